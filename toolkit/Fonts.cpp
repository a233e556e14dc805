// Adds the layout fonts' files to the program's own font database.

#include "toolkit/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

namespace toolkit {

QStringList RegisterFonts(const QString& folder, const QStringList& files) {
    // Qt would keep a second copy of a file added twice, and start-up may run
    // more than once in one process (the tests do): each file is added once,
    // and what it brought is remembered.
    static QHash<QString, QStringList> added;
    QStringList families;
    for (const QString& name : files) {
        const QFileInfo file(QDir(folder), name);
        const QString path = file.canonicalFilePath();
        if (path.isEmpty() || !file.isFile())
            continue;
        auto known = added.constFind(path);
        if (known == added.constEnd()) {
            const int id = QFontDatabase::addApplicationFont(path);
            if (id < 0)
                continue;
            known = added.insert(path, QFontDatabase::applicationFontFamilies(id));
        }
        for (const QString& family : *known) {
            if (!families.contains(family))
                families += family;
        }
    }
    return families;
}

} // namespace toolkit
