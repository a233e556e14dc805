// The common dialogs (colour, font, open file, save file), each keeping the value
// last confirmed in it.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace toolkit {

// The common dialogs. Each keeps the value last confirmed in it from one run
// to the next; a cancelled run leaves that value as it was. Execute() runs the
// dialog modally through the current Desktop and tells whether the user
// confirmed.

class ColorDialog {
public:
    bool Execute();
    QColor Color() const { return color; }
    void SetColor(const QColor& chosen) { color = chosen; }

private:
    QColor color = Qt::black;
};

class FontDialog {
public:
    // Tahoma, 11 pixels high (8 points at 96 dots per inch), in the window
    // text colour, no style.
    FontDialog();
    bool Execute();
    const QFont& Font() const { return font; }
    // Qt's font chooser offers no colour: the font keeps the one it was given.
    QColor Color() const { return color; }
    void SetFont(const QFont& chosen) { font = chosen; }

private:
    QFont font;
    QColor color;
};

// The pictures the open dialogs offer, in their filter notation.
inline constexpr char kPictureFilter[] = "JPG|*.jpg|BMP|*.bmp|GIF|*.gif";

// A file chooser, for a file to open or a name to save under. It opens at
// the name last confirmed in it.
class FileDialog {
public:
    bool Execute();
    const QString& FileName() const { return fileName; }
    // The name the next run opens at, as if it had been confirmed.
    void SetFileName(const QString& name) { fileName = name; }
    const QString& Filter() const { return filter; }
    const QString& Title() const { return title; }

protected:
    enum class Purpose { kOpen, kSave };
    FileDialog(Purpose kind, const QString& fileFilter, const QString& dialogTitle)
        : purpose(kind), filter(fileFilter), title(dialogTitle) {}

private:
    Purpose purpose;
    QString filter;
    QString title;
    QString fileName;
};

class OpenDialog : public FileDialog {
public:
    explicit OpenDialog(const QString& fileFilter, const QString& dialogTitle = {})
        : FileDialog(Purpose::kOpen, fileFilter, dialogTitle) {}
};

// Adds no default suffix and asks nothing before overwriting.
class SaveDialog : public FileDialog {
public:
    explicit SaveDialog(const QString& fileFilter, const QString& dialogTitle = {})
        : FileDialog(Purpose::kSave, fileFilter, dialogTitle) {}
    // Free for the program's own use.
    int Tag = 0;
};

} // namespace toolkit
