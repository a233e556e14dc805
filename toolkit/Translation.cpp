// Installs Qt's translation of its dialogs and standard buttons.

#include "toolkit/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace toolkit {

// The translator is named "qtbase_<language>" so that findChild among the application's direct
// children finds the one an earlier call installed, and a second call returns it instead of
// loading the file again.
QTranslator* InstallQtTranslation(const QString& language, const QString& folder) {
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = "qtbase_" + language;
    if (auto* installed = application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return installed;
    auto* translator = new QTranslator(application);
    translator->setObjectName(name);
    // A translator that fails to load or install is deleted, which also removes it from the
    // application's children, so a later call tries the file again.
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace toolkit
