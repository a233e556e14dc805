// What tests compare written files with: a file's bytes, the head every
// preview page begins with, and Qt texts printed as text when a check fails.
#pragma once

#include <QFile>
#include <QString>

#include <ostream>
#include <string>

// Failures show Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// How every preview page begins, up to the page body's own text: the head,
// whose title the page body writes as it writes a div (its kind, then its id
// attribute's text), the link to the style sheet, and the opening of the body
// with the page body's index. The tests' one copy of what export/Export.cpp
// writes.
inline std::string PageHead(const std::string& styleSheetHref) {
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
           "<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
           "<title>Hello World\" id=\"s0</title>\n"
           "<link href=\"" +
           styleSheetHref +
           "\" rel=\"stylesheet\" type=\"text/css\" />\n"
           "</head>\n"
           "<body>(0)";
}

// A file's bytes, or "<missing>".
inline std::string Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}
