// Where the program's own data files are read from: the working folder first,
// then the installed data folder.

#include "toolkit/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace toolkit {

std::string DataFilePath(const std::string& name, const QString& installedFolder) {
    // Only looked at, never opened: QFileInfo stats the name, following
    // links, and a pipe or a folder of the name is no copy to read.
    const QString fileName = QFile::decodeName(name.c_str());
    if (!QFileInfo(fileName).isFile()) {
        const QString installed = QDir(installedFolder).filePath(fileName);
        if (QFileInfo(installed).isFile())
            return QFile::encodeName(installed).toStdString();
    }
    return name;
}

std::string DataFilePath(const std::string& name) {
    return DataFilePath(name, InstalledDataFolder());
}

QString InstalledDataFolder() {
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(TARVELIN_DATA_FROM_BIN)));
}

} // namespace toolkit
