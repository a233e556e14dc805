// Qt's own translation of its dialogs and standard buttons.
#pragma once

#include <QString>

class QTranslator;

namespace toolkit {

// Installs Qt's own translation of its dialogs and standard buttons
// (qtbase_<language>.qm from the folder) in the application, whatever the
// user's locale. Installing it again returns the one already installed.
// Returns the translator, owned by the application (deleting it uninstalls
// it), or nullptr when the file is missing or unreadable: Qt's texts then
// stay in English. Needs the application object.
QTranslator* InstallQtTranslation(const QString& language, const QString& folder);

// Where the platform keeps Qt's translations.
QString QtTranslationsFolder();

} // namespace toolkit
