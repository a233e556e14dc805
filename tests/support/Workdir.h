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
    explicit Workdir(bool withBitmaps = true) : previous_(QDir::currentPath()) {
        if (withBitmaps) {
            QFile::copy(TARVELIN_ASSETS "/sizer.bmp", dir_.filePath("sizer.bmp"));
            QFile::copy(TARVELIN_ASSETS "/plus.bmp", dir_.filePath("plus.bmp"));
        }
        QDir::setCurrent(dir_.path());
    }
    ~Workdir() { QDir::setCurrent(previous_); }

    QString Dir() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    std::string Path(const QString& name) const { return FilePath(name).toStdString(); }

private:
    QString previous_;
    QTemporaryDir dir_;
};
