// Workdir: a fresh temporary working folder for one test.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

// A fresh temporary working directory for the test's lifetime, holding copies
// of the two handle bitmaps unless told otherwise. The previous working
// directory comes back at the end.
class Workdir {
public:
    explicit Workdir(bool withBitmaps = true) : previous(QDir::currentPath()) {
        if (withBitmaps) {
            QFile::copy(TARVELIN_ASSETS "/sizer.bmp", dir.filePath("sizer.bmp"));
            QFile::copy(TARVELIN_ASSETS "/plus.bmp", dir.filePath("plus.bmp"));
        }
        QDir::setCurrent(dir.path());
    }
    ~Workdir() { QDir::setCurrent(previous); }

    QString Dir() const { return dir.path(); }
    QString FilePath(const QString& name) const { return dir.filePath(name); }
    std::string Path(const QString& name) const { return FilePath(name).toStdString(); }

private:
    QString previous;
    QTemporaryDir dir;
};
