#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary working directory holding the handle bitmaps, current for the
// object's lifetime, as the editor expects to run in.
class Workdir {
public:
    Workdir() : previous_(QDir::currentPath()) {
        QFile::copy(TARVELIN_ASSETS "/sizer.bmp", dir_.filePath("sizer.bmp"));
        QFile::copy(TARVELIN_ASSETS "/plus.bmp", dir_.filePath("plus.bmp"));
        QDir::setCurrent(dir_.path());
    }
    ~Workdir() { QDir::setCurrent(previous_); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
    QString previous_;
    QTemporaryDir dir_;
};
