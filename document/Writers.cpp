// The page and style sheet text of one element.

#include "document/MyItem.h"

#include <QWidget>

#include <cstdint>

namespace {

void Write(std::FILE* file, const std::string& text) {
    for (const char c : text)
        std::fputc(static_cast<unsigned char>(c), file);
}

// value * 100 / total, truncated toward zero.
std::string Percent(int value, int total) {
    return std::to_string(std::int64_t{value} * 100 / total);
}

std::string Hex2(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

// One byte of a picture path inside an unquoted url(): blanks, controls,
// quotes and parentheses would end or break it, and a '%' of the file name
// would be read as an escape, so these go percent-encoded. Every other byte,
// UTF-8 included, stays as it is.
std::string UrlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '(' || c == ')' || c == '%')
        return "%" + Hex2(byte);
    return std::string(1, c);
}

} // namespace

void MyItem::WriteHtml(std::FILE* file, std::string prefix, std::string middle, std::string suffix,
                       bool element) const {
    if (element) {
        const std::string number = std::to_string(index);
        const std::string tail = content + "(" + number + ")";
        const std::string head = prefix + kind + "\" id=\"s";
        Write(file, head);
        Write(file, number);
        Write(file, middle);
        Write(file, tail);
    }
    Write(file, suffix);
}

void MyItem::WriteCss(std::FILE* file, std::optional<int> zIndex) const {
    RequireCanvasArea(canvas->size());
    const int canvasWidth = canvas->width();
    const int canvasHeight = canvas->height();

    std::string selector;
    if (index != 0)
        selector = "\n\n#s" + std::to_string(index) + "{\n";
    else
        selector = "\n\nbody{\n" + content;
    Write(file, selector);

    std::string url;
    for (const char c : imagePath)
        url += UrlByte(c == ':' ? '|' : c == '\\' ? '/' : c);

    const toolkit::TColor color = box.BrushColor();
    const QRect bounds = box.geometry();
    const std::string declarations =
        "width: " + Percent(bounds.width(), canvasWidth) + "%;\n" +
        "height:" + Percent(bounds.height(), canvasHeight) + "%;\n" +
        "left: " + Percent(bounds.left(), canvasWidth) + "%;\n" +
        "top: " + Percent(bounds.top(), canvasHeight) + "%;\n" + "position: absolute;\n" +
        (zIndex ? "z-index: " + std::to_string(*zIndex) + ";\n" : std::string()) +
        "background-image: url(file:///" + url + ");\n" + "background-color: #" + Hex2(color) +
        Hex2(color >> 8) + Hex2(color >> 16) + ";\n" + extraCode + "\n";
    Write(file, declarations);
    std::fputc('}', file);
}
