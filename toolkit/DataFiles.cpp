// Where the program's own data files are read from: the working folder first,
// then the installed data folder.

#include "toolkit/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace toolkit {

std::string DataFilePath(const std::string& name, const QString& installedFolder) {
    const QString fileName = QFile::decodeName(name.c_str());
    if (!QFileInfo::exists(fileName)) {
        const QString installed = QDir(installedFolder).filePath(fileName);
        if (QFileInfo::exists(installed))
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
