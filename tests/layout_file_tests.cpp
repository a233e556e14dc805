// The layout file on its own: the text Write gives, Read taking it back or
// refusing it with a sentence that names the element and the field, and the
// file read and replaced on disk.

#include "support/Workdir.h"

#include "document/LayoutFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using layoutfile::Element;
using layoutfile::FormatError;
using layoutfile::kMaxExtent;
using layoutfile::kMaxFileBytes;
using layoutfile::kMaxSlots;
using layoutfile::Layout;
using layoutfile::Mark;
using layoutfile::Picture;
using toolkit::RGB;

namespace {

// Exercises the layout file format through layoutfile's Write and Read, their single-element and
// recovery-copy forms, and the on-disk ReadFile and WriteFile. Helpers build one example Layout
// and write it relative to kFolder. They then change that text by JSON path, by cutting or by
// replacing bytes, and hand it to Read. Each test checks either that the layout reads back equal
// and writes back byte for byte, or that Read or Write throws FormatError with an exact message.
// The disk tests work in a Workdir folder with FIFOs, folders, links, sparse files, a read-only
// folder and a child process with a file-size limit. They check that ReadFile and WriteFile name
// the path, and that a failed save leaves every file and folder entry as it was.
const std::string kFolder = "/home/anna/tervek";

// Every element made here gets the same fill, so two calls with the same kind and box compare
// equal; all other fields keep Element's defaults.
Element Box(const std::string& kind, QRect box) {
    Element element;
    element.kind = kind;
    element.box = box;
    element.fill = RGB(0xA6, 0xCA, 0xF0);
    return element;
}

// Only `deleted` is set; the tests rely on such a slot being written as a lone "deleted": true and
// reading back equal to this value.
Element Deleted() {
    Element element;
    element.deleted = true;
    return element;
}

// A layout of every kind of value: a page body with a picture, a plain box, a
// deleted slot, and a box with a picture over two earlier ones.
Layout Example() {
    // Slots count from 1 in Read's messages and the body is element 0, so elements[2] here is the
    // "3." element of the refusal tests. The pictures lie one pixel inside their boxes: the body
    // box 0,0,495,477 gives 1,1,493,475.
    Layout layout;
    layout.canvas = QSize(495, 477);
    layout.page.fontName = "Tahoma";
    layout.page.fontSize = "12";
    layout.page.textColor = RGB(0x12, 0x34, 0x56);
    layout.page.backgroundColor = RGB(0xFF, 0xFF, 0xFF);
    layout.page.pictureRepeat = "no-repeat";
    layout.page.title = "Első oldal";
    layout.page.documentType = "XHTML 1.0 Strict";
    layout.page.encoding = "utf-8";
    layout.body = Box("Oldal", QRect(0, 0, 495, 477));
    layout.body.alignment = "alClient";
    // The picture is under kFolder, so Write with that folder stores it as the relative
    // "hatter.jpg", and Read with the same folder joins it back.
    layout.body.picture = Picture{kFolder + "/hatter.jpg", QRect(1, 1, 493, 475)};
    layout.elements.push_back(Box("Div", QRect(50, 100, 80, 150)));
    // A deleted slot in the middle keeps the numbering: the JSON path "elements/1" is this slot,
    // and the logo after it is "elements/2".
    layout.elements.push_back(Deleted());
    Element logo = Box("Logo", QRect(300, 20, 150, 60));
    logo.fill = RGB(0xFF, 0, 0);
    logo.name = "fejléc";
    logo.alignment = "alTop";
    logo.content = "Üdv";
    logo.extraCode = "border: 1px solid black;";
    logo.picture = Picture{kFolder + "/kepek/logo.jpg", QRect(301, 21, 148, 58)};
    // The first earlier picture lies outside kFolder and stays absolute in the text; the second is
    // relative, as the first round-trip row expects.
    logo.earlierPictures = {{"/usr/share/kepek/regi.png", QRect(301, 21, 148, 58)},
                            {kFolder + "/kozbenso.bmp", QRect(0, 0, 10, 10)}};
    logo.mark = Mark::kSelected;
    layout.elements.push_back(logo);
    return layout;
}

// A missing file gives a marker string instead of a failure, so the comparisons after a failed
// save report a plain difference.
std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

// The ASSERTs here only return from this helper, as gtest does in a void function, so the calling
// test goes on after a failed write.
void WriteAll(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())),
              static_cast<qint64>(text.size()));
}

// Everything in the folder, whatever its kind, hidden files included.
QStringList Entries(const QString& dir) {
    // Hidden and System make dot-named and special entries visible too, so any entry a save leaves
    // behind shows up. Sorting by name keeps comparisons with literal lists stable.
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What Read raised, or "<accepted>".
template <typename Read> std::string Refusal(Read read) {
    try {
        read();
    } catch (const FormatError& error) {
        return error.what();
    }
    return "<accepted>";
}

// The example's text, or the layout's, with the value at `path`
// ("elements/2/picture/width") replaced by `value`, or taken out when `value`
// is undefined. The keys come out sorted, which the reader does not mind.
std::string Changed(const QString& path, const QJsonValue& value,
                    const Layout& layout = Example()) {
    // The std::function lets the lambda call itself. Each step takes the first key: in an array it
    // is parsed as an index, in an object it names a member. At the last key an undefined value
    // removes the member. For example, "elements/2/picture/width" goes through object, array index
    // 2, object, object, and then sets width.
    const std::function<QJsonValue(const QJsonValue&, QStringList)> change =
        [&](const QJsonValue& at, QStringList keys) -> QJsonValue {
        if (keys.isEmpty())
            return value;
        const QString key = keys.takeFirst();
        if (at.isArray()) {
            QJsonArray array = at.toArray();
            array[key.toInt()] = change(array[key.toInt()], keys);
            return array;
        }
        QJsonObject object = at.toObject();
        if (keys.isEmpty() && value.isUndefined())
            object.remove(key);
        else
            object[key] = change(object[key], keys);
        return object;
    };
    // The example is written and parsed again, so the result is QJsonDocument's indented output
    // with sorted keys. Byte offsets in it differ from Write's, which is why the byte-counting
    // tests use Replaced and CutAfter instead.
    const QJsonDocument example =
        QJsonDocument::fromJson(QByteArray::fromStdString(layoutfile::Write(layout, kFolder)));
    return QJsonDocument(change(example.object(), path.split('/')).toObject())
        .toJson()
        .toStdString();
}

// Changed takes an undefined value as the sign to remove the key rather than set it.
std::string Without(const QString& path) {
    return Changed(path, QJsonValue(QJsonValue::Undefined));
}

// The example's text cut just after the first `needle`.
std::string CutAfter(const std::string& needle) {
    // The prefix ends inside a JSON token, string or list, so Read sees text that stops early. The
    // truncation rows build their texts this way.
    const std::string text = layoutfile::Write(Example(), kFolder);
    return text.substr(0, text.find(needle) + needle.size());
}

// The example's text with the first `needle` replaced.
std::string Replaced(const std::string& needle, const std::string& by) {
    // Unlike Changed, this keeps Write's exact bytes, so every position before the needle matches
    // positions found in Write's text.
    std::string text = layoutfile::Write(Example(), kFolder);
    return text.replace(text.find(needle), needle.size(), by);
}

// Where `needle` begins in the example's text, counting bytes from 1.
std::string ByteOf(const std::string& needle) {
    // The position counts from 1, as Read's messages do: a needle found at index 0 gives "1".
    return std::to_string(layoutfile::Write(Example(), kFolder).find(needle) + 1);
}

// The example with `count` deleted slots for elements, stacked in slot order.
std::string Slots(int count) {
    // Both arrays are removed and rebuilt as text and spliced before the last closing brace. For a
    // count of 3 this gives three {"deleted": true} entries and a stacking of [1, 2, 3].
    QJsonObject layout =
        QJsonDocument::fromJson(QByteArray::fromStdString(Without("elements"))).object();
    layout.remove("stacking");
    std::string text = QJsonDocument(layout).toJson().toStdString();
    std::string elements;
    std::string stacking;
    for (int i = 1; i <= count; ++i) {
        elements += i == 1 ? "{\"deleted\": true}" : ", {\"deleted\": true}";
        stacking += (i == 1 ? "" : ", ") + std::to_string(i);
    }
    // rfind finds the object's own closing brace, since QJsonDocument's output ends with "}\n".
    return text.replace(text.rfind('}'), 1,
                        ", \"elements\": [" + elements + "], \"stacking\": [" + stacking + "]}");
}

std::string Nested(int depth) {
    // Nested(3) is "[[[]]]": the given number of opening brackets, then as many closing ones. It
    // probes how deep the JSON parser goes.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Whether a line of the text is `line` after its indentation.
bool HasLine(const std::string& text, const std::string& line) {
    // Each occurrence counts only when it is followed straight by a newline and preceded by
    // nothing but spaces back to a newline or the text's start. So "\"width\": 0," does not match
    // inside a longer line.
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        // npos here means only spaces, or nothing, come before the match in the whole text.
        const std::size_t start = at == 0 ? std::string::npos : text.find_last_not_of(' ', at - 1);
        if ((start == std::string::npos || text[start] == '\n') &&
            text.compare(at + line.size(), 1, "\n") == 0)
            return true;
    }
    return false;
}

// `expected` followed by nothing or by the parser's own words in parentheses.
void ExpectMessage(const std::string& message, const std::string& expected) {
    // An exact match passes. Otherwise, an expected "X." also accepts "X (detail).", the form in
    // which Read adds the JSON parser's own words.
    if (message == expected)
        return;
    EXPECT_TRUE(message.starts_with(expected.substr(0, expected.size() - 1) + " (") &&
                message.ends_with(").") && expected.ends_with("."))
        << "message:  " << message << "\nexpected: " << expected;
}

} // namespace

// Each row changes the example, writes it with the row's folder, and checks the listed lines. It
// then reads the text back to an equal layout and writes that again to the same bytes, so Write is
// deterministic and Read undoes it.
TEST(LayoutFile, WhatIsWrittenReadsBackEqual) {
    struct Row {
        const char* name;
        std::function<void(Layout&)> change;
        // This folder is passed to both Write and Read. Picture paths below it are written
        // relative and joined back on reading.
        std::string folder = kFolder;
        // Lines the text holds.
        std::vector<std::string> lines = {};
    };
    const std::string oddText =
        std::string("\"quoted\" \\back\\ line\nbreak\ttab\rreturn\b\f") + '\0' + "\x01\x1F\x7F end";
    const Row rows[] = {
        {"the example",
         [](Layout&) {},
         kFolder,
         {"\"path\": \"hatter.jpg\",", "\"path\": \"kepek/logo.jpg\",",
          "\"path\": \"/usr/share/kepek/regi.png\",", "\"path\": \"kozbenso.bmp\","}},
        {"an empty layout",
         [](Layout& layout) {
             layout = Layout{};
             // A default QSize is -1 by -1, which Write refuses, as the "canvas never sized" row
             // shows. This is why the empty layout gets 0 by 0.
             layout.canvas = QSize(0, 0);
         },
         kFolder,
         {"\"elements\": [],", "\"stacking\": []", "\"earlierPictures\": [],",
          "\"picture\": null,"}},
        {"texts with quotes, backslashes and control characters",
         [&](Layout& layout) {
             Element& div = layout.elements[0];
             div.kind = div.name = div.content = div.extraCode = oddText;
             layout.page.title = layout.page.fontName = oddText;
         },
         kFolder,
         {"\"content\": \"\\\"quoted\\\" \\\\back\\\\ "
          "line\\nbreak\\ttab\\rreturn\\b\\f\\u0000\\u0001\\u001F\\u007F end\","}},
        {"markup, accents and other scripts",
         [](Layout& layout) {
             Element& div = layout.elements[0];
             div.content = "<p class=\"a\">Tom & Jerry</p>";
             div.name = "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ";
             div.extraCode = "content: \"→ 日本語 🙂\";";
             layout.page.marginLeft = "3 cm";
         },
         kFolder,
         {"\"name\": \"árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ\",",
          "\"extraCode\": \"content: \\\"→ 日本語 🙂\\\";\","}},
        {"only deleted slots",
         [](Layout& layout) {
             // The expected lines show each deleted slot written as an object holding only
             // "deleted": true, at the indentation of the elements list.
             layout.elements = {Deleted(), Deleted()};
         },
         kFolder,
         {"        {", "\"deleted\": true", "        },"}},
        {"pictures that stay absolute",
         [](Layout& layout) {
             // With an empty folder none of these paths is rewritten. The folder's text with "x"
             // added shares only a prefix, not a path component.
             const std::string outside[] = {
                 "/home/anna/kepek/a.jpg",      kFolder + "x/b.jpg",
                 kFolder + "/../kepek/c.jpg",   kFolder + "/./d.jpg",
                 kFolder + "//e.jpg",           kFolder + "/kepek/../f.jpg",
                 kFolder + "/kepek/",           kFolder + "/",
                 kFolder + "/kepek/.",          "/",
                 "relatív/de/mappa/nélkül.jpg",
             };
             layout.elements.clear();
             for (const std::string& path : outside) {
                 Element element = Box("Kép", QRect(1, 2, 3, 4));
                 element.picture = Picture{path, QRect(2, 3, 1, 1)};
                 layout.elements.push_back(element);
             }
         },
         "",
         {"\"path\": \"/home/anna/kepek/a.jpg\",", "\"path\": \"/home/anna/tervekx/b.jpg\",",
          "\"path\": \"/home/anna/tervek/../kepek/c.jpg\","}},
        {"the same pictures, kept absolute beside a folder",
         [](Layout& layout) {
             // With kFolder given, only clean paths strictly below it become relative. The
             // expected lines show paths with "." or ".." components, doubled slashes, a trailing
             // slash, or the folder itself all kept absolute.
             const std::string outside[] = {
                 "/home/anna/kepek/a.jpg",
                 kFolder + "x/b.jpg",
                 kFolder + "/../kepek/c.jpg",
                 kFolder + "/./d.jpg",
                 kFolder + "//e.jpg",
                 kFolder + "/kepek/../f.jpg",
                 kFolder + "/kepek/",
                 kFolder + "/",
                 kFolder + "/kepek/.",
                 kFolder + "/kepek/..",
                 kFolder,
                 "/",
             };
             layout.elements.clear();
             for (const std::string& path : outside) {
                 Element element = Box("Kép", QRect(1, 2, 3, 4));
                 element.picture = Picture{path, QRect(2, 3, 1, 1)};
                 layout.elements.push_back(element);
             }
         },
         kFolder,
         {"\"path\": \"/home/anna/tervek/../kepek/c.jpg\",",
          "\"path\": \"/home/anna/tervek/./d.jpg\",", "\"path\": \"/home/anna/tervek//e.jpg\",",
          "\"path\": \"/home/anna/tervek/kepek/../f.jpg\",",
          "\"path\": \"/home/anna/tervek/kepek/\",", "\"path\": \"/home/anna/tervek/\",",
          "\"path\": \"/home/anna/tervek/kepek/.\",", "\"path\": \"/home/anna/tervek/kepek/..\",",
          "\"path\": \"/home/anna/tervek\","}},
        {"pictures below the folder, with names that only look special",
         [](Layout& layout) {
             // Names that begin with dots but are not "." or ".." are ordinary components, so all
             // four are written relative.
             layout.elements[2].earlierPictures = {
                 {kFolder + "/.rejtett.jpg", QRect()},
                 {kFolder + "/.../x.jpg", QRect()},
                 {kFolder + "/a/b/c/..d.jpg", QRect()},
                 {kFolder + "/szóköz és ékezet.png", QRect()},
             };
         },
         kFolder,
         {"\"path\": \".rejtett.jpg\",", "\"path\": \".../x.jpg\",", "\"path\": \"a/b/c/..d.jpg\",",
          "\"path\": \"szóköz és ékezet.png\","}},
        {"the root folder",
         [](Layout& layout) {
             // Below the root folder a single leading slash is dropped, but the doubled-slash path
             // is kept as it stands.
             layout.body.picture->path = "/hatter.jpg";
             layout.elements[2].picture->path = "/kepek/logo.jpg";
             layout.elements[2].earlierPictures[0].path = "//dupla.jpg";
         },
         "/",
         {"\"path\": \"hatter.jpg\",", "\"path\": \"kepek/logo.jpg\",",
          "\"path\": \"//dupla.jpg\","}},
        {"no folder: every path as it stands",
         [](Layout& layout) { layout.elements[2].picture->path = "kepek/logo.jpg"; },
         "",
         {"\"path\": \"/home/anna/tervek/hatter.jpg\",", "\"path\": \"kepek/logo.jpg\","}},
        {"every mark and alignment",
         [](Layout& layout) {
             // Seven alignments, with the empty one included, and three marks taken by i % 3, so
             // every alignment appears once and every mark at least twice.
             const char* alignments[] = {"",       "alTop",    "alBottom", "alRight",
                                         "alLeft", "alClient", "alNone"};
             const Mark marks[] = {Mark::kNever, Mark::kDeselected, Mark::kSelected};
             layout.elements.clear();
             for (int i = 0; i < 7; ++i) {
                 Element element = Box("Div", QRect(i, i, 30, 30));
                 element.alignment = alignments[i];
                 element.mark = marks[i % 3];
                 layout.elements.push_back(element);
             }
         },
         kFolder,
         {"\"alignment\": \"alBottom\",", "\"mark\": \"deselected\""}},
        {"every page setting",
         [](Layout& layout) {
             layoutfile::PageSettings& page = layout.page;
             // Aggregate order follows PageSettings' declaration, so adding or moving a field
             // there shifts these values. Page colours are written as upper-case #RRGGBB.
             page = {"Times New Roman",
                     "14",
                     RGB(1, 2, 3),
                     RGB(4, 5, 6),
                     kFolder + "/hatter.png",
                     "repeat-x",
                     "1",
                     "2",
                     "3",
                     "4",
                     true,
                     false,
                     true,
                     "Cím \"idézve\"",
                     "HTML 4.01",
                     "iso-8859-2",
                     RGB(0xAB, 0xCD, 0xEF),
                     RGB(0x10, 0x20, 0x30),
                     RGB(0xFE, 0xDC, 0xBA),
                     RGB(0, 0, 0)};
         },
         kFolder,
         // Not an element's picture: a text of the page settings, kept as it is.
         {"\"backgroundPicture\": \"/home/anna/tervek/hatter.png\",", "\"linkColor\": \"#ABCDEF\",",
          "\"textColor\": \"#010203\","}},
        {"the farthest places and sizes",
         [](Layout& layout) {
             // Boxes may start as far as -kMaxExtent and measure up to kMaxExtent, which the
             // messages give as 16777215. A picture's place may go one more: its left of -16777216
             // is in the expected lines, while the refusal test rejects 16777217.
             layout.canvas = QSize(kMaxExtent, kMaxExtent);
             layout.elements[0].box = QRect(-kMaxExtent, -kMaxExtent, kMaxExtent, kMaxExtent);
             layout.elements[2].box = QRect(kMaxExtent, kMaxExtent, 0, 0);
             // A picture lies one pixel inside its box, so a pixel farther.
             layout.elements[2].picture->place =
                 QRect(-kMaxExtent - 1, kMaxExtent + 1, 0, kMaxExtent);
             layout.elements[2].fill = RGB(0xFF, 0xFF, 0xFF);
         },
         kFolder,
         {"\"left\": -16777215,", "\"left\": -16777216,", "\"width\": 16777215,", "\"width\": 0,",
          "\"fill\": \"#FFFFFF\","}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layout layout = Example();
        row.change(layout);
        const std::string text = layoutfile::Write(layout, row.folder);
        // HasLine matches whole lines, so a line missing from the text fails here and shows the
        // full text.
        for (const std::string& line : row.lines)
            EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
        // Reading with the same folder turns the relative paths back into the absolute ones, which
        // is what makes the equality hold.
        const Layout read = layoutfile::Read(text, row.folder);
        EXPECT_TRUE(read == layout) << text;
        EXPECT_EQ(layoutfile::Write(read, row.folder), text);
    }
}

// Fixes the exact text. Keys come in a set order, one to a line, with four-space indentation and a
// final newline. Every page setting and element field is written even when it is empty, false,
// black, null or "never". A deleted slot holds only its flag. The stacking lists every slot in
// slot order even though the layout's stacking is empty.
TEST(LayoutFile, TextHasOneKeyALineInAFixedOrder) {
    Layout layout;
    layout.canvas = QSize(495, 477);
    layout.page.fontName = "Tahoma";
    layout.page.textColor = RGB(0x12, 0x34, 0x56);
    layout.page.bold = true;
    layout.body = Box("Oldal", QRect(0, 0, 495, 477));
    layout.body.alignment = "alClient";
    Element logo = Box("Logo", QRect(-3, 20, 150, 60));
    // Written with folder "/a", this path becomes "kepek/logo.jpg"; "/b.png" is not below "/a" and
    // stays absolute.
    logo.picture = Picture{"/a/kepek/logo.jpg", QRect(-2, 21, 148, 58)};
    logo.earlierPictures = {{"/b.png", QRect(1, 2, 3, 4)}};
    logo.mark = Mark::kDeselected;
    layout.elements = {logo, Deleted()};

    // The raw string is compared byte for byte, the trailing newline included.
    EXPECT_EQ(layoutfile::Write(layout, "/a"), R"({
    "format": "tarvelin-layout",
    "version": 2,
    "canvas": {
        "width": 495,
        "height": 477
    },
    "page": {
        "fontName": "Tahoma",
        "fontSize": "",
        "textColor": "#123456",
        "backgroundColor": "#000000",
        "backgroundPicture": "",
        "pictureRepeat": "",
        "marginLeft": "",
        "marginRight": "",
        "marginTop": "",
        "marginBottom": "",
        "bold": true,
        "italic": false,
        "underline": false,
        "title": "",
        "documentType": "",
        "encoding": "",
        "linkColor": "#000000",
        "visitedLinkColor": "#000000",
        "hoverLinkColor": "#000000",
        "activeLinkColor": "#000000"
    },
    "body": {
        "kind": "Oldal",
        "left": 0,
        "top": 0,
        "width": 495,
        "height": 477,
        "fill": "#A6CAF0",
        "name": "",
        "alignment": "alClient",
        "content": "",
        "extraCode": "",
        "picture": null,
        "earlierPictures": [],
        "mark": "never"
    },
    "elements": [
        {
            "kind": "Logo",
            "left": -3,
            "top": 20,
            "width": 150,
            "height": 60,
            "fill": "#A6CAF0",
            "name": "",
            "alignment": "",
            "content": "",
            "extraCode": "",
            "picture": {
                "path": "kepek/logo.jpg",
                "left": -2,
                "top": 21,
                "width": 148,
                "height": 58
            },
            "earlierPictures": [
                {
                    "path": "/b.png",
                    "left": 1,
                    "top": 2,
                    "width": 3,
                    "height": 4
                }
            ],
            "mark": "deselected"
        },
        {
            "deleted": true
        }
    ],
    "stacking": [
        1,
        2
    ]
}
)");
}

// Text the editor never makes would still give a file no reader takes.
TEST(LayoutFile, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    // Each row's text goes into a content field and the page title, and comes back with U+FFFD for
    // bytes that are not UTF-8. Per the rows, each rejected byte gets its own replacement: the cut
    // sequence E2 82 before a quote gives two, and the four-byte sequence past U+10FFFF gives
    // four.
    const struct {
        const char* name;
        std::string text;
        std::string readBack;
    } rows[] = {
        {"Latin-2 byte", "\xE1rv\xEDz", "\uFFFDrv\uFFFDz"},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a\uFFFD"
         "b"},
        {"sequence cut at the end", "ab\xC3", "ab\uFFFD"},
        {"sequence cut by a quote", "\xE2\x82\"", "\uFFFD\uFFFD\""},
        {"overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"0xFF", "\xFF", "\uFFFD"},
        {"well-formed around a bad byte", "é\xFF€", "é\uFFFD€"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Layout layout = Example();
        layout.elements[0].content = row.text;
        layout.page.title = row.text;
        // These strings hold no path, so the folder that Write and Read take does not affect what
        // comes back.
        const Layout read = layoutfile::Read(layoutfile::Write(layout));
        EXPECT_EQ(read.elements[0].content, row.readBack);
        EXPECT_EQ(read.page.title, row.readBack);
    }
}

TEST(LayoutFile, ReadRefusesWhatTheEditorNeverWrites) {
    // The byte counts below come from Write's own text. "Comma missing" removes one byte before
    // "canvas", so the position named, the key's index in the original, is that key's opening
    // quote counted from 1 in the changed text. "A literal misspelt" names the byte after the
    // first f of the first "false", where "l" stands.
    const std::string example = layoutfile::Write(Example(), kFolder);
    // Fields that place a box may go from -16777215 to 16777215; the suffix below is for sizes,
    // which go from 0.
    const std::string range = ", nincs -16777215 és 16777215 között.";
    const std::string size = ", nincs 0 és 16777215 között.";
    // Per the rows, emptiness, truncation, JSON syntax, UTF-8, and a top-level list are refused
    // before format and version. Version is checked before any other field: a version-3 object
    // with nothing else gets the version message, not a missing canvas. Nesting of 100000 fails at
    // byte 1025, the first bracket the parser refuses, while 1000 deep parses into a list.
    const struct {
        const char* name;
        std::string text;
        // The element rows show the order of checks for a number: its type, then whether it is
        // whole (1e-300 is not), then 32 bits, then the field's range. So 2147483647 fits 32 bits
        // but is out of range, and 1e300 is echoed as 1e+300.
        std::string message;
    } rows[] = {
        {"empty text", "", "a fájl üres."},
        {"blanks alone", " \n\t\r\n", "a fájl üres."},

        {"cut after the first brace", "{", "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut in a key", CutAfter("\"fo"), "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut after a colon", CutAfter("\"version\":"),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut in a number", CutAfter("\"width\": 49"),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut in a string", CutAfter("\"kind\": \"Ol"),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut in true", CutAfter("\"deleted\": tr"),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut in null", CutAfter("\"picture\": nu"),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut after a comma", CutAfter("\"kind\": \"Div\","),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"cut in the list of elements", CutAfter("\"elements\": ["),
         "a fájl csonka: a JSON szöveg a végén megszakad."},
        {"last brace missing", example.substr(0, example.size() - 2),
         "a fájl csonka: a JSON szöveg a végén megszakad."},

        {"plain text", "Tarvelin", "a fájl nem érvényes JSON: hiba a(z) 1. bájtnál."},
        // The byte named is the first the parser could not take.
        {"comma missing in the middle", Replaced("\"version\": 2,", "\"version\": 2"),
         "a fájl nem érvényes JSON: hiba a(z) " + std::to_string(example.find("\"canvas\"")) +
             ". bájtnál."},
        {"a literal misspelt", Replaced("\"bold\": false", "\"bold\": flase"),
         "a fájl nem érvényes JSON: hiba a(z) " + std::to_string(example.find("false") + 2) +
             ". bájtnál."},
        {"something after the layout", example + "}",
         "a fájl nem érvényes JSON: hiba a(z) " + std::to_string(example.size() + 1) +
             ". bájtnál."},
        {"a number alone", "495", "a fájl nem érvényes JSON: hiba a(z) 1. bájtnál."},
        {"nesting deeper than the parser goes", Nested(100000),
         "a fájl nem érvényes JSON: hiba a(z) 1025. bájtnál."},

        {"an empty list", "[]", "a fájl nem elrendezés: a JSON szöveg lista, nem objektum."},
        {"the layout in a list", "[" + example + "]",
         "a fájl nem elrendezés: a JSON szöveg lista, nem objektum."},
        {"a thousand lists deep", Nested(1000),
         "a fájl nem elrendezés: a JSON szöveg lista, nem objektum."},

        {"a Latin-2 byte", Replaced("Div", "D\xEDv"),
         "a fájl nem érvényes UTF-8 szöveg: hiba a(z) " + std::to_string(example.find("Div") + 2) +
             ". bájtnál."},
        {"a lone continuation byte", "\x80{}",
         "a fájl nem érvényes UTF-8 szöveg: hiba a(z) 1. bájtnál."},
        {"an overlong slash", Replaced("Oldal", "\xC0\xAF"),
         "a fájl nem érvényes UTF-8 szöveg: hiba a(z) " + ByteOf("Oldal") + ". bájtnál."},
        {"a surrogate", Replaced("Logo", "\xED\xA0\x80"),
         "a fájl nem érvényes UTF-8 szöveg: hiba a(z) " + ByteOf("Logo") + ". bájtnál."},
        {"beyond U+10FFFF", Replaced("Logo", "\xF4\x90\x80\x80"),
         "a fájl nem érvényes UTF-8 szöveg: hiba a(z) " + ByteOf("Logo") + ". bájtnál."},
        {"a sequence cut at the end", example + "\xE2\x82",
         "a fájl nem érvényes UTF-8 szöveg: hiba a(z) " + std::to_string(example.size() + 1) +
             ". bájtnál."},

        {"no format", Without("format"),
         "a fájl nem Tarvelin-elrendezés: hiányzik a \"format\" mezője."},
        {"another format", Changed("format", "tarvelin-layout-2"),
         "a fájl nem Tarvelin-elrendezés: a \"format\" mezője nem \"tarvelin-layout\"."},
        {"format in capitals", Changed("format", "Tarvelin-Layout"),
         "a fájl nem Tarvelin-elrendezés: a \"format\" mezője nem \"tarvelin-layout\"."},
        {"format as a number", Changed("format", 1),
         "a fájl nem Tarvelin-elrendezés: a \"format\" mezője nem \"tarvelin-layout\"."},

        {"no version", Without("version"), "hiányzik a fájl \"version\" mezője."},
        {"version as text", Changed("version", "1"),
         "a fájl \"version\" mezője nem egész szám, hanem szöveg."},
        {"fractional version", Changed("version", 1.5),
         "a fájl \"version\" mezője, 1.5, nem egész szám."},
        {"newer version", Changed("version", 3),
         "a fájl a formátum 3. változatával készült, ez a program legfeljebb a(z) 2. változatot "
         "ismeri."},
        {"version far ahead", Changed("version", 2147483647),
         "a fájl a formátum 2147483647. változatával készült, ez a program legfeljebb a(z) 2. "
         "változatot ismeri."},
        {"version 0", Changed("version", 0),
         "a fájl \"version\" mezője, 0, nem érvényes változat: a változatok 1-től számozódnak."},
        {"version beyond 32 bits", Changed("version", 4294967297.0),
         "a fájl \"version\" mezője, 4294967297, nem fér el 32 biten."},
        {"newer version missing what this one needs",
         QJsonDocument(QJsonObject{{"format", "tarvelin-layout"}, {"version", 3}})
             .toJson()
             .toStdString(),
         "a fájl a formátum 3. változatával készült, ez a program legfeljebb a(z) 2. változatot "
         "ismeri."},

        {"no canvas", Without("canvas"), "hiányzik a fájl \"canvas\" mezője."},
        {"canvas as a list", Changed("canvas", QJsonArray{495, 477}),
         "a fájl \"canvas\" mezője nem objektum, hanem lista."},
        {"canvas width as text", Changed("canvas/width", "495"),
         "a vászon \"width\" mezője nem egész szám, hanem szöveg."},
        {"negative canvas height", Changed("canvas/height", -1),
         "a vászon \"height\" mezője, -1" + size},
        {"canvas too wide", Changed("canvas/width", kMaxExtent + 1),
         "a vászon \"width\" mezője, 16777216" + size},

        {"no page settings", Without("page"), "hiányzik a fájl \"page\" mezője."},
        {"page setting missing", Without("page/title"),
         "hiányzik az oldalbeállítások \"title\" mezője."},
        {"bold as text", Changed("page/bold", "true"),
         "az oldalbeállítások \"bold\" mezője nem logikai érték, hanem szöveg."},
        {"margin as a number", Changed("page/marginLeft", 3),
         "az oldalbeállítások \"marginLeft\" mezője nem szöveg, hanem szám."},
        {"colour by name", Changed("page/textColor", "red"),
         "az oldalbeállítások \"textColor\" mezője, \"red\", nem \"#RRGGBB\" alakú szín."},
        {"colour one digit short", Changed("page/linkColor", "#12345"),
         "az oldalbeállítások \"linkColor\" mezője, \"#12345\", nem \"#RRGGBB\" alakú szín."},
        {"colour one digit long", Changed("page/linkColor", "#1234567"),
         "az oldalbeállítások \"linkColor\" mezője, \"#1234567\", nem \"#RRGGBB\" alakú szín."},
        {"colour with a sign", Changed("page/linkColor", "#-12345"),
         "az oldalbeállítások \"linkColor\" mezője, \"#-12345\", nem \"#RRGGBB\" alakú szín."},
        {"colour without #", Changed("page/linkColor", "0x1234"),
         "az oldalbeállítások \"linkColor\" mezője, \"0x1234\", nem \"#RRGGBB\" alakú szín."},
        {"colour not hexadecimal", Changed("page/activeLinkColor", "#GG0000"),
         "az oldalbeállítások \"activeLinkColor\" mezője, \"#GG0000\", nem \"#RRGGBB\" alakú "
         "szín."},
        {"colour as a number", Changed("page/backgroundColor", 16777215),
         "az oldalbeállítások \"backgroundColor\" mezője nem szöveg, hanem szám."},

        {"no body", Without("body"), "hiányzik a fájl \"body\" mezője."},
        {"body deleted", Changed("body", QJsonObject{{"deleted", true}}),
         "az oldal (0. elem) nem lehet törölt."},
        {"body kind missing", Without("body/kind"), "hiányzik az oldal (0. elem) \"kind\" mezője."},
        {"body picture path empty", Changed("body/picture/path", ""),
         "az oldal (0. elem) képének \"path\" mezője üres."},

        {"no elements", Without("elements"), "hiányzik a fájl \"elements\" mezője."},
        {"elements as an object", Changed("elements", QJsonObject{{"1", QJsonObject()}}),
         "a fájl \"elements\" mezője nem lista, hanem objektum."},
        {"an element as a number", Changed("elements/1", 7),
         "a(z) 2. elem nem objektum, hanem szám."},
        {"an element as null", Changed("elements/0", QJsonValue::Null),
         "a(z) 1. elem nem objektum, hanem null."},
        {"one slot too many", Slots(kMaxSlots + 1),
         "a fájlban 100001 elem van, legfeljebb 100000 lehet."},

        {"kind missing", Without("elements/0/kind"), "hiányzik a(z) 1. elem \"kind\" mezője."},
        {"mark missing", Without("elements/2/mark"), "hiányzik a(z) 3. elem \"mark\" mezője."},
        {"live element with deleted false", Changed("elements/1", QJsonObject{{"deleted", false}}),
         "hiányzik a(z) 2. elem \"kind\" mezője."},
        {"deleted as text", Changed("elements/1/deleted", "true"),
         "a(z) 2. elem \"deleted\" mezője nem logikai érték, hanem szöveg."},
        {"deleted as a number", Changed("elements/1/deleted", 1),
         "a(z) 2. elem \"deleted\" mezője nem logikai érték, hanem szám."},
        {"left as text", Changed("elements/0/left", "50"),
         "a(z) 1. elem \"left\" mezője nem egész szám, hanem szöveg."},
        {"top as null", Changed("elements/0/top", QJsonValue::Null),
         "a(z) 1. elem \"top\" mezője nem egész szám, hanem null."},
        {"fractional width", Changed("elements/0/width", 80.5),
         "a(z) 1. elem \"width\" mezője, 80.5, nem egész szám."},
        {"tiny fraction", Changed("elements/0/width", 1e-300),
         "a(z) 1. elem \"width\" mezője, 1e-300, nem egész szám."},
        {"left beyond 32 bits", Changed("elements/0/left", 4294967296.0),
         "a(z) 1. elem \"left\" mezője, 4294967296, nem fér el 32 biten."},
        {"top beyond 32 bits below", Changed("elements/0/top", -2147483649.0),
         "a(z) 1. elem \"top\" mezője, -2147483649, nem fér el 32 biten."},
        {"huge height", Changed("elements/0/height", 1e300),
         "a(z) 1. elem \"height\" mezője, 1e+300, nem fér el 32 biten."},
        {"negative width", Changed("elements/0/width", -1),
         "a(z) 1. elem \"width\" mezője, -1" + size},
        {"negative height", Changed("elements/2/height", -80),
         "a(z) 3. elem \"height\" mezője, -80" + size},
        {"height beyond the largest", Changed("elements/0/height", kMaxExtent + 1),
         "a(z) 1. elem \"height\" mezője, 16777216" + size},
        {"left beyond the farthest", Changed("elements/0/left", -kMaxExtent - 1),
         "a(z) 1. elem \"left\" mezője, -16777216" + range},
        {"top within 32 bits but far out", Changed("elements/2/top", 2147483647),
         "a(z) 3. elem \"top\" mezője, 2147483647" + range},
        {"fill as a number", Changed("elements/0/fill", 0),
         "a(z) 1. elem \"fill\" mezője nem szöveg, hanem szám."},
        {"fill without #", Changed("elements/0/fill", "A6CAF0"),
         "a(z) 1. elem \"fill\" mezője, \"A6CAF0\", nem \"#RRGGBB\" alakú szín."},
        {"unknown alignment", Changed("elements/2/alignment", "alMiddle"),
         "a(z) 3. elem \"alignment\" mezője, \"alMiddle\", nem ismert igazítás: üres, \"alTop\", "
         "\"alBottom\", \"alRight\", \"alLeft\", \"alClient\" vagy \"alNone\" lehet."},
        {"alignment in lower case", Changed("elements/2/alignment", "altop"),
         "a(z) 3. elem \"alignment\" mezője, \"altop\", nem ismert igazítás: üres, \"alTop\", "
         "\"alBottom\", \"alRight\", \"alLeft\", \"alClient\" vagy \"alNone\" lehet."},
        {"unknown mark", Changed("elements/2/mark", "maybe"),
         "a(z) 3. elem \"mark\" mezője, \"maybe\", nem ismert jelölés: \"never\", "
         "\"deselected\" vagy \"selected\" lehet."},
        {"long unknown mark", Changed("elements/2/mark", QString(100, QChar(u'é'))),
         "a(z) 3. elem \"mark\" mezője, \"" + std::string("éééééééééééééééééééé") +
             "…\", nem ismert jelölés: \"never\", \"deselected\" vagy \"selected\" lehet."},
        {"content as a list", Changed("elements/0/content", QJsonArray{"a"}),
         "a(z) 1. elem \"content\" mezője nem szöveg, hanem lista."},

        {"picture as text", Changed("elements/2/picture", "logo.jpg"),
         "a(z) 3. elem \"picture\" mezője nem objektum vagy null, hanem szöveg."},
        {"picture missing", Without("elements/2/picture"),
         "hiányzik a(z) 3. elem \"picture\" mezője."},
        {"picture path empty", Changed("elements/2/picture/path", ""),
         "a(z) 3. elem képének \"path\" mezője üres."},
        {"picture path missing", Without("elements/2/picture/path"),
         "hiányzik a(z) 3. elem képének \"path\" mezője."},
        {"picture path as null", Changed("elements/2/picture/path", QJsonValue::Null),
         "a(z) 3. elem képének \"path\" mezője nem szöveg, hanem null."},
        {"picture of negative width", Changed("elements/2/picture/width", -1),
         "a(z) 3. elem képének \"width\" mezője, -1" + size},
        {"picture beyond the farthest", Changed("elements/2/picture/left", 16777217),
         "a(z) 3. elem képének \"left\" mezője, 16777217, nincs -16777216 és 16777216 között."},
        {"earlier pictures as null", Changed("elements/2/earlierPictures", QJsonValue::Null),
         "a(z) 3. elem \"earlierPictures\" mezője nem lista, hanem null."},
        {"earlier picture as text", Changed("elements/2/earlierPictures/1", "regi.png"),
         "a(z) 3. elem 2. korábbi képe nem objektum, hanem szöveg."},
        {"earlier picture path empty", Changed("elements/2/earlierPictures/1/path", ""),
         "a(z) 3. elem 2. korábbi képének \"path\" mezője üres."},
        {"earlier picture of negative height", Changed("elements/2/earlierPictures/0/height", -5),
         "a(z) 3. elem 1. korábbi képének \"height\" mezője, -5" + size},
    };
    // ExpectMessage, not EXPECT_EQ, so the truncation and syntax rows pass whether or not the
    // parser adds its own detail in parentheses.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectMessage(Refusal([&] { layoutfile::Read(row.text, kFolder); }), row.message);
    }
}

// Each row is text another writer might produce and that Read must take to the example, or to the
// example with the listed change. The variations are: compact, reordered or unknown keys; other
// keys beside "deleted": true; "deleted": false on a live slot; lower-case colours; whole numbers
// written as 5e1, 100.0 or -0; and exactly kMaxSlots slots.
TEST(LayoutFile, ReadTakesWhatAnotherWriterMayVary) {
    const struct {
        const char* name;
        std::string text;
        std::function<void(Layout&)> expected;
    } rows[] = {
        {"keys in another order, on one line",
         QJsonDocument(QJsonDocument::fromJson(
                           QByteArray::fromStdString(layoutfile::Write(Example(), kFolder)))
                           .object())
             .toJson(QJsonDocument::Compact)
             .toStdString(),
         [](Layout&) {}},
        {"an unknown key nested 900 lists deep",
         Changed(
             "x",
             QJsonObject{
                 {"y", QJsonDocument::fromJson(QByteArray::fromStdString(Nested(900))).array()}}),
         [](Layout&) {}},
        {"unknown key of an element", Changed("elements/0/rotation", 90), [](Layout&) {}},
        {"unknown key of a picture", Changed("elements/2/picture/alt", "Logó"), [](Layout&) {}},
        {"unknown key of the page settings", Changed("page/fontWeight", 700), [](Layout&) {}},
        {"a deleted slot keeps nothing else", Changed("elements/1/kind", 17), [](Layout&) {}},
        {"deleted false on a live element", Changed("elements/0/deleted", false), [](Layout&) {}},
        {"colours in lower case", Changed("elements/2/fill", "#abcdef"),
         [](Layout& layout) { layout.elements[2].fill = RGB(0xAB, 0xCD, 0xEF); }},
        {"a number with an exponent", Replaced("\"left\": 50", "\"left\": 5e1"), [](Layout&) {}},
        {"a number with a zero fraction", Replaced("\"top\": 100", "\"top\": 100.0"),
         [](Layout&) {}},
        {"minus zero", Replaced("\"left\": 0", "\"left\": -0"), [](Layout&) {}},
        {"a relative path that climbs out", Changed("elements/2/picture/path", "../kepek/logo.jpg"),
         [](Layout& layout) { layout.elements[2].picture->path = kFolder + "/../kepek/logo.jpg"; }},
        {"as many slots as may be", Slots(kMaxSlots),
         [](Layout& layout) { layout.elements.assign(kMaxSlots, Deleted()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Layout expected = Example();
        row.expected(expected);
        // A refusal is caught and reported with its message, so one failing row neither stops the
        // loop nor hides its reason.
        try {
            EXPECT_TRUE(layoutfile::Read(row.text, kFolder) == expected);
        } catch (const FormatError& error) {
            ADD_FAILURE() << error.what();
        }
    }

    // Which of two equal keys counts is the JSON parser's choice; either way
    // the text is read or refused, and nothing worse.
    const std::string twice = Replaced("\"top\": 100,", "\"top\": 100, \"top\": \"x\",");
    // Any message and the accepted marker both differ from "", so this only checks that Read
    // either returns or throws FormatError. Any other exception escapes Refusal and fails the
    // test.
    EXPECT_NE(Refusal([&] { layoutfile::Read(twice); }), "");
}

// Write applies Read's rules before producing any text, with the same sentences, so an in-memory
// layout that would be refused is never written.
TEST(LayoutFile, WriteRefusesWhatReadWouldRefuse) {
    const struct {
        const char* name;
        std::function<void(Layout&)> change;
        std::string message;
    } rows[] = {
        {"canvas never sized", [](Layout& layout) { layout.canvas = QSize(); },
         "a vászon \"width\" mezője, -1, nincs 0 és 16777215 között."},
        {"box beyond the farthest",
         [](Layout& layout) { layout.elements[0].box.moveLeft(kMaxExtent + 1); },
         "a(z) 1. elem \"left\" mezője, 16777216, nincs -16777215 és 16777215 között."},
        {"picture too large",
         [](Layout& layout) { layout.body.picture->place.setHeight(kMaxExtent + 1); },
         "az oldal (0. elem) képének \"height\" mezője, 16777216, nincs 0 és 16777215 között."},
        {"earlier picture without a path",
         [](Layout& layout) { layout.elements[2].earlierPictures[1].path.clear(); },
         "a(z) 3. elem 2. korábbi képének \"path\" mezője üres."},
        {"unknown alignment", [](Layout& layout) { layout.elements[0].alignment = "Fel"; },
         "a(z) 1. elem \"alignment\" mezője, \"Fel\", nem ismert igazítás: üres, \"alTop\", "
         "\"alBottom\", \"alRight\", \"alLeft\", \"alClient\" vagy \"alNone\" lehet."},
        {"mark out of range",
         [](Layout& layout) { layout.elements[2].mark = static_cast<Mark>(3); },
         "a(z) 3. elem \"mark\" mezője nem ismert jelölés."},
        {"body deleted", [](Layout& layout) { layout.body.deleted = true; },
         "az oldal (0. elem) nem lehet törölt."},
        {"one slot too many",
         [](Layout& layout) { layout.elements.assign(kMaxSlots + 1, Deleted()); },
         "a fájlban 100001 elem van, legfeljebb 100000 lehet."},
        {"stacking a slot short",
         [](Layout& layout) {
             // Two entries for three slots, refused on the count before any value is checked.
             layout.stacking = {3, 1};
         },
         "a fájl \"stacking\" mezője 2 elemet sorol fel, de a fájlban 3 elem van."},
        {"stacking left from slots since cleared",
         [](Layout& layout) {
             layout.stacking = {2, 1, 3};
             // The stacking is left over after the slots were cleared, so it lists 3 for 0.
             layout.elements.clear();
         },
         "a fájl \"stacking\" mezője 3 elemet sorol fel, de a fájlban 0 elem van."},
        {"stacking a slot twice",
         [](Layout& layout) {
             layout.stacking = {3, 1, 3};
         },
         "a fájl \"stacking\" mezőjének 3. értéke, 3, már korábban szerepelt: minden elemnek "
         "pontosan egyszer kell szerepelnie."},
        {"stacking the body",
         [](Layout& layout) {
             // Slot 0 is the body, which is not stacked: the values must lie between 1 and the
             // number of slots.
             layout.stacking = {0, 1, 2};
         },
         "a fájl \"stacking\" mezőjének 1. értéke, 0, nincs 1 és 3 között."},
        {"stacking a slot past the last",
         [](Layout& layout) {
             layout.stacking = {1, 4, 2};
         },
         "a fájl \"stacking\" mezőjének 2. értéke, 4, nincs 1 és 3 között."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Layout layout = Example();
        row.change(layout);
        EXPECT_EQ(Refusal([&] { layoutfile::Write(layout, kFolder); }), row.message);
    }

    // A deleted slot keeps nothing, whatever the value held.
    Layout layout = Example();
    // A deleted slot writes only its flag, so the box and alignment Write would refuse on a live
    // element are never checked. The read slot equals Deleted(), and the whole layout equals the
    // example.
    layout.elements[1].box = QRect(-kMaxExtent - 5, 0, -3, -3);
    layout.elements[1].alignment = "Fel";
    EXPECT_TRUE(layoutfile::Read(layoutfile::Write(layout)) == Example());
}

namespace {

// The example with two slots more, a picture box and a deleted one: five
// slots, the second and the fifth deleted.
Layout FiveSlots() {
    // Five slots: 1, 3 and 4 live, and 2 and 5 deleted, giving stacking rows a deleted slot both
    // in the middle and at the top.
    Layout layout = Example();
    layout.elements.push_back(Box("Kép", QRect(10, 10, 40, 40)));
    layout.elements.push_back(Deleted());
    return layout;
}

// The end of a text whose stacking lists `listed`.
std::string StackingEnd(const std::vector<int>& listed) {
    // Reproduces how Write ends a text. For {1, 2} that is "\n    \"stacking\": [\n        1,\n
    // 2\n    ]\n}\n", with a comma after every value but the last; an empty list stays on one
    // line.
    if (listed.empty())
        return "\n    \"stacking\": []\n}\n";
    std::string end = "\n    \"stacking\": [";
    for (std::size_t i = 0; i < listed.size(); ++i)
        end += "\n        " + std::to_string(listed[i]) + (i + 1 < listed.size() ? "," : "");
    return end + "\n    ]\n}\n";
}

// Write's text parsed back, so a test can change keys on the object and turn it back into text
// with AsText.
QJsonObject AsJson(const Layout& layout) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(layoutfile::Write(layout, kFolder)))
        .object();
}

std::string AsText(const QJsonObject& object) {
    return QJsonDocument(object).toJson().toStdString();
}

} // namespace

// Every text is of version 2 and lists every slot, deleted ones too, bottom
// first; a stacking in slot order, listed or not, reads back empty, so that
// a layout that was restacked and put back compares equal to one never
// restacked, and a recovery copy keeps the stacking as the file does.
TEST(LayoutFile, TheStackingIsListedInFullAndReadBack) {
    Workdir workdir(false);
    const std::string copy = workdir.Path("masolat.tarvelin");
    // `listed` is what the text must end with and `readBack` is what Read returns. Both a missing
    // stacking and a full slot-order one are written as slot order and read back empty. Any other
    // order is kept, even when only a deleted slot moved, as in {2, 1, 3, 4, 5}.
    const struct {
        const char* name;
        std::vector<int> stacking;
        std::vector<int> listed;
        std::vector<int> readBack;
        bool noElements = false;
    } rows[] = {
        {"never restacked", {}, {1, 2, 3, 4, 5}, {}},
        {"slot order given in full", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {}},
        {"the top slot lowered to the bottom", {5, 1, 2, 3, 4}, {5, 1, 2, 3, 4}, {5, 1, 2, 3, 4}},
        {"reversed", {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}},
        {"live ones in order, a deleted one moved",
         {2, 1, 3, 4, 5},
         {2, 1, 3, 4, 5},
         {2, 1, 3, 4, 5}},
        {"a live one raised past deleted ones", {2, 3, 5, 4, 1}, {2, 3, 5, 4, 1}, {2, 3, 5, 4, 1}},
        {"no elements", {}, {}, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Layout layout = FiveSlots();
        if (row.noElements)
            layout.elements.clear();
        // The stacking is set after the slots may have been cleared, so the "no elements" row
        // writes an empty list.
        layout.stacking = row.stacking;
        Layout expected = layout;
        expected.stacking = row.readBack;

        const std::string text = layoutfile::Write(layout, kFolder);
        // Whatever the stacking, the text starts with the format key and version 2.
        EXPECT_TRUE(
            text.starts_with("{\n    \"format\": \"tarvelin-layout\",\n    \"version\": 2,\n"))
            << text;
        EXPECT_TRUE(text.ends_with(StackingEnd(row.listed))) << text;
        const Layout read = layoutfile::Read(text, kFolder);
        EXPECT_TRUE(read == expected) << text;
        // Written again, the read layout gives the same bytes, so slot order and an empty stacking
        // are indistinguishable in the file.
        EXPECT_EQ(layoutfile::Write(read, kFolder), text);

        // The copy is written with an empty file name in its note, which ReadCopy accepts, and
        // must give back the same stacking as the plain file.
        WriteAll(QString::fromStdString(copy), layoutfile::WriteCopy(layout, {"", "2026-12-13"}));
        EXPECT_TRUE(layoutfile::ReadCopy(copy).layout == expected);
    }
}

// Version 1 knew no stacking: its elements stack in slot order, whatever
// "stacking" such a file holds, as an unknown key.
TEST(LayoutFile, AVersion1FileStacksInSlotOrder) {
    // A stacking other than slot order, so a version-1 file holding it shows the stacking being
    // ignored.
    Layout restacked = FiveSlots();
    restacked.stacking = {4, 3, 5, 1, 2};
    // The version is set to 1 and "stacking" is replaced or removed, and AsText sorts the keys
    // again.
    const auto asVersion1 = [](const Layout& layout, const std::optional<QJsonValue>& stacking) {
        QJsonObject object = AsJson(layout);
        object["version"] = 1;
        object.remove("stacking");
        if (stacking)
            object["stacking"] = *stacking;
        return AsText(object);
    };
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"as version 1 wrote it", asVersion1(FiveSlots(), std::nullopt)},
        {"with the stacking of a restacked layout",
         asVersion1(restacked, AsJson(restacked)["stacking"])},
        {"with a stacking version 2 would refuse", asVersion1(FiveSlots(), QJsonArray{7, "x", 7})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            const Layout read = layoutfile::Read(row.text, kFolder);
            // Version 1 stacks in slot order, which reads back as an empty stacking.
            EXPECT_TRUE(read.stacking.empty());
            EXPECT_TRUE(read == FiveSlots());
            // Saved again, it is a file of version 2 in slot order.
            EXPECT_TRUE(layoutfile::Write(read, kFolder).ends_with(StackingEnd({1, 2, 3, 4, 5})));
        } catch (const FormatError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// The example has three slots, the second deleted.
TEST(LayoutFile, ReadRefusesAStackingThatIsNotEverySlotOnce) {
    // The field prefix starts messages about the whole list; the value prefix starts those about
    // one entry, counted from 1.
    const std::string field = "a fájl \"stacking\" mezője";
    const std::string value = "a fájl \"stacking\" mezőjének ";
    const std::string twice =
        ", már korábban szerepelt: minden elemnek pontosan egyszer kell szerepelnie.";
    Layout empty;
    // Sized 0 by 0 so Write accepts it; the stacking is then set to one entry where there are no
    // slots.
    empty.canvas = QSize(0, 0);
    QJsonObject noElements = AsJson(empty);
    noElements["stacking"] = QJsonArray{1};
    // Per the rows, the list's type is checked first, then its length against the slot count, so
    // listing the body as well gives the count message. Then each value is checked in turn: type,
    // whole number, range 1 to the slot count, and no repeat. Here 2.0 counts as 2, and values
    // beyond 32 bits or 1e300 get the range message.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } rows[] = {
        {"missing", Without("stacking"), "hiányzik " + field + "."},
        {"an object", Changed("stacking", QJsonObject{{"1", 1}}),
         field + " nem lista, hanem objektum."},
        {"null", Changed("stacking", QJsonValue::Null), field + " nem lista, hanem null."},
        {"a number", Changed("stacking", 123), field + " nem lista, hanem szám."},
        {"the slots as text", Changed("stacking", "1, 2, 3"), field + " nem lista, hanem szöveg."},

        {"empty", Changed("stacking", QJsonArray{}),
         field + " 0 elemet sorol fel, de a fájlban 3 elem van."},
        {"a slot missing", Changed("stacking", QJsonArray{3, 1}),
         field + " 2 elemet sorol fel, de a fájlban 3 elem van."},
        {"a slot too many", Changed("stacking", QJsonArray{1, 2, 3, 4}),
         field + " 4 elemet sorol fel, de a fájlban 3 elem van."},
        {"the body listed besides", Changed("stacking", QJsonArray{0, 1, 2, 3}),
         field + " 4 elemet sorol fel, de a fájlban 3 elem van."},
        {"a slot where no element is", AsText(noElements),
         field + " 1 elemet sorol fel, de a fájlban 0 elem van."},

        {"a slot twice", Changed("stacking", QJsonArray{2, 3, 2}), value + "3. értéke, 2" + twice},
        {"a slot twice, one after the other", Changed("stacking", QJsonArray{1, 1, 2}),
         value + "2. értéke, 1" + twice},
        {"a slot twice, once with a zero fraction",
         Replaced("\"stacking\": [\n        1,\n        2,",
                  "\"stacking\": [\n        2.0,\n        2,"),
         value + "2. értéke, 2" + twice},
        {"the body", Changed("stacking", QJsonArray{3, 0, 1}),
         value + "2. értéke, 0, nincs 1 és 3 között."},
        {"past the last slot", Changed("stacking", QJsonArray{1, 2, 4}),
         value + "3. értéke, 4, nincs 1 és 3 között."},
        {"negative", Changed("stacking", QJsonArray{-1, 2, 3}),
         value + "1. értéke, -1, nincs 1 és 3 között."},
        {"beyond 32 bits", Changed("stacking", QJsonArray{4294967297.0, 2, 3}),
         value + "1. értéke, 4294967297, nincs 1 és 3 között."},
        {"huge", Changed("stacking", QJsonArray{1, 1e300, 3}),
         value + "2. értéke, 1e+300, nincs 1 és 3 között."},
        {"fractional", Changed("stacking", QJsonArray{1, 2.5, 3}),
         value + "2. értéke, 2.5, nem egész szám."},
        {"a slot as text", Changed("stacking", QJsonArray{1, "2", 3}),
         value + "2. értéke nem egész szám, hanem szöveg."},
        {"a slot as null", Changed("stacking", QJsonArray{1, 2, QJsonValue::Null}),
         value + "3. értéke nem egész szám, hanem null."},
        {"a slot as a list", Changed("stacking", QJsonArray{QJsonArray{1}, 2, 3}),
         value + "1. értéke nem egész szám, hanem lista."},
        {"a slot as a boolean", Changed("stacking", QJsonArray{1, true, 3}),
         value + "2. értéke nem egész szám, hanem logikai érték."},
        {"a slot as an element", Changed("stacking", QJsonArray{1, QJsonObject{{"slot", 2}}, 3}),
         value + "2. értéke nem egész szám, hanem objektum."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Exact equality: none of these messages carries parser detail.
        EXPECT_EQ(Refusal([&] { layoutfile::Read(row.text, kFolder); }), row.message);
    }
}

// A lone element is written and read with no folder, so every path stays as it stands. Its keys
// are indented four spaces, its picture's eight, and earlier pictures' twelve. Messages call it
// "the element" with no number.
TEST(LayoutFile, OneElementAloneKeepsItsPathsAsTheyStand) {
    Element logo = Example().elements[2];
    logo.picture->path = "kepek/logo.jpg";
    const std::string text = layoutfile::WriteElement(logo);
    EXPECT_TRUE(text.starts_with("{\n    \"kind\": \"Logo\",\n")) << text;
    EXPECT_NE(text.find("\n        \"path\": \"kepek/logo.jpg\",\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n            \"path\": \"/home/anna/tervek/kozbenso.bmp\",\n"),
              std::string::npos)
        << text;
    // The picture's relative path comes back relative, since nothing joins it to a folder.
    EXPECT_TRUE(layoutfile::ReadElement(text) == logo);

    EXPECT_EQ(layoutfile::WriteElement(Deleted()), "{\n    \"deleted\": true\n}\n");
    EXPECT_TRUE(layoutfile::ReadElement("{\"deleted\": true}") == Deleted());

    // A whole layout is refused only because it has no top-level "kind". The empty-path row is
    // made by cutting the path's characters out of the written text.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } refusals[] = {
        {"empty", "", "a szöveg üres."},
        {"a list", "[]", "a szöveg nem elem: a JSON szöveg lista, nem objektum."},
        {"kind as a number", "{\"kind\": 5}", "az elem \"kind\" mezője nem szöveg, hanem szám."},
        {"a whole layout", layoutfile::Write(Example()), "hiányzik az elem \"kind\" mezője."},
        {"picture path empty",
         text.substr(0, text.find("kepek/logo.jpg")) +
             text.substr(text.find("kepek/logo.jpg") + std::strlen("kepek/logo.jpg")),
         "az elem képének \"path\" mezője üres."},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Refusal([&] { layoutfile::ReadElement(row.text); }), row.message);
    }
}

// WriteFile writes paths relative to the file's own folder, so moving that folder with its
// pictures lets ReadFile resolve them against the new place.
TEST(LayoutFile, SavedFolderMovedWithItsPicturesStillFindsThem) {
    Workdir workdir(false);
    ASSERT_TRUE(QDir(workdir.Dir()).mkpath("elso/kepek"));
    const std::string first = workdir.Path("elso");
    Layout layout = Example();
    layout.body.picture->path = first + "/hatter.jpg";
    layout.elements[2].picture->path = first + "/kepek/logo.jpg";
    layoutfile::WriteFile(layout, first + "/terv.tarvelin");
    // Only the pictures' folder and the saved file are present, so the save leaves no other entry
    // behind.
    EXPECT_EQ(Entries(workdir.FilePath("elso")), QStringList({"kepek", "terv.tarvelin"}));
    EXPECT_TRUE(layoutfile::ReadFile(first + "/terv.tarvelin") == layout);

    ASSERT_TRUE(QDir(workdir.Dir()).rename("elso", "masodik"));
    const std::string second = workdir.Path("masodik");
    layout.body.picture->path = second + "/hatter.jpg";
    layout.elements[2].picture->path = second + "/kepek/logo.jpg";
    EXPECT_TRUE(layoutfile::ReadFile(second + "/terv.tarvelin") == layout);
    // Named from the working folder, through a folder that goes back up.
    EXPECT_TRUE(layoutfile::ReadFile("masodik/kepek/../terv.tarvelin") == layout);
}

// Every failure must come as toolkit::Error beginning with the path; a FormatError reaching the
// test counts as a failure, since its message lacks the file name. Non-regular files are refused
// by kind. A FIFO with no writer would block a plain open for reading, and /dev/zero reached
// through the link would never end.
TEST(LayoutFile, ReadFileRefusesAnythingButALayoutNamingTheFile) {
    Workdir workdir(false);
    const QString dir = workdir.Dir();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/cso.tarvelin").constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir).mkdir("mappa.tarvelin"));
    ASSERT_TRUE(QFile::link("/dev/zero", dir + "/nulla.tarvelin"));
    // ftruncate makes files of the given size full of zero bytes without writing them, so the 64
    // MiB cases cost no real data.
    const auto sized = [&](const QString& name, std::int64_t size) {
        const int file = ::open(QFile::encodeName(dir + "/" + name).constData(),
                                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(::ftruncate(file, size), 0);
        ::close(file);
    };
    // One byte over the limit is refused by size. Exactly the limit is read whole and then refused
    // as JSON at byte 1, whose zero byte no JSON text starts with.
    sized("nagy.tarvelin", kMaxFileBytes + 1);
    sized("hatar.tarvelin", kMaxFileBytes);
    WriteAll(dir + "/lista.tarvelin", "[]");
    // A file the version check refuses, to see that message reach the caller with the path in
    // front.
    WriteAll(dir + "/uj.tarvelin", Changed("version", 3));

    const struct {
        const char* name;
        QString file;
        std::string detail;
    } rows[] = {
        {"pipe that no writer opens", "cso.tarvelin",
         "ez nem közönséges fájl, hanem névvel ellátott csővezeték (FIFO)."},
        {"folder", "mappa.tarvelin", "ez nem közönséges fájl, hanem mappa."},
        {"link to /dev/zero", "nulla.tarvelin", "ez nem közönséges fájl, hanem karakteres eszköz."},
        {"file over 64 MiB", "nagy.tarvelin",
         "a fájl túl nagy: 67108865 bájt, legfeljebb 67108864 bájt lehet."},
        // Read whole, and refused for what it holds.
        {"file of 64 MiB", "hatar.tarvelin", "a fájl nem érvényes JSON: hiba a(z) 1. bájtnál"},
        {"missing file", "nincs.tarvelin",
         "a fájl nem nyitható meg (" + std::string(std::strerror(ENOENT)) + ")."},
        {"a list", "lista.tarvelin", "a fájl nem elrendezés: a JSON szöveg lista, nem objektum."},
        {"a newer version", "uj.tarvelin",
         "a fájl a formátum 3. változatával készült, ez a program legfeljebb a(z) 2. változatot "
         "ismeri."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = workdir.Path(row.file);
        try {
            layoutfile::ReadFile(path);
            ADD_FAILURE() << "read";
        } catch (const FormatError& error) {
            ADD_FAILURE() << "the file is not named: " << error.what();
        } catch (const toolkit::Error& error) {
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("Nem sikerült megnyitni a(z) \"" + path +
                                         "\" elrendezést: " + row.detail))
                << error.what();
        }
    }
}

namespace {

// What WriteFile raises in a child process whose files may grow to 64 bytes
// at most, as on a disk with no room left.
std::string WriteOnAFullDisk(const Layout& layout, const std::string& path) {
    // The child ignores SIGXFSZ, so exceeding RLIMIT_FSIZE makes write fail with EFBIG ("File too
    // large") instead of killing the process. The 64-byte limit is smaller than any layout text.
    // The child sends its message back through the pipe and leaves with _exit.
    int ends[2];
    if (::pipe(ends) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string message = "<written>";
        try {
            layoutfile::WriteFile(layout, path);
        } catch (const toolkit::Error& error) {
            message = error.what();
        }
        (void)!::write(ends[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string message;
    char buffer[512];
    // Reads until end of file or an error, then reaps the child with waitpid.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

} // namespace

// WriteFile replaces the old content with Write's text relative to the file's folder, and only the
// saved file remains. Each failing row then checks that the saved file, the plain file, the
// folder's contents and the list of entries are all unchanged.
TEST(LayoutFile, WriteFileReplacesTheFileOrLeavesItAsItWas) {
    Workdir workdir(false);
    const QString dir = workdir.Dir();
    const QString saved = dir + "/terv.tarvelin";
    WriteAll(saved, "régi tartalom");
    layoutfile::WriteFile(Example(), saved.toStdString());
    EXPECT_EQ(ReadAll(saved), layoutfile::Write(Example(), dir.toStdString()));
    EXPECT_EQ(Entries(dir), QStringList{"terv.tarvelin"});

    ASSERT_TRUE(QDir(dir).mkdir("mappa.tarvelin"));
    WriteAll(dir + "/mappa.tarvelin/benne.txt", "benne");
    WriteAll(dir + "/fajl.txt", "fájl, nem mappa");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/cso.tarvelin").constData(), 0644), 0);
    const std::string before = ReadAll(saved);
    const QStringList entries = Entries(dir);
    Layout unsized = Example();
    unsized.canvas = QSize();

    // A reason starting with " (" expects a system error in parentheses. Reasons starting with ":
    // " are the sentences WriteFile gives for a non-regular target or a layout it refuses before
    // touching the disk.
    const struct {
        const char* name;
        std::string path;
        std::string reason;
        Layout layout = Example();
    } rows[] = {
        {"/proc, where no file can be made", "/proc/terv.tarvelin", " ("},
        {"a folder that is a file", workdir.Path("fajl.txt/terv.tarvelin"), " ("},
        {"a missing folder", workdir.Path("nincs/terv.tarvelin"), " ("},
        {"a folder where the file should be", workdir.Path("mappa.tarvelin"),
         ": ez nem közönséges fájl, hanem mappa."},
        {"a pipe where the file should be", workdir.Path("cso.tarvelin"),
         ": ez nem közönséges fájl, hanem névvel ellátott csővezeték (FIFO)."},
        {"a layout the file cannot hold", saved.toStdString(),
         ": a vászon \"width\" mezője, -1, nincs 0 és 16777215 között.", unsized},
        {"a full disk", saved.toStdString(), " (File too large)."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string message;
        // Only the full-disk row needs the child process with its file-size limit; the rest call
        // WriteFile here.
        if (row.reason.starts_with(" (File too large")) {
            message = WriteOnAFullDisk(row.layout, row.path);
        } else {
            try {
                layoutfile::WriteFile(row.layout, row.path);
                message = "<written>";
            } catch (const toolkit::Error& error) {
                message = error.what();
            }
        }
        EXPECT_TRUE(message.starts_with("Nem sikerült menteni a(z) \"" + row.path +
                                        "\" elrendezést" + row.reason))
            << message;
        // Either the message ends with a system error in parentheses, or the row's reason is
        // itself a full sentence.
        EXPECT_TRUE(message.ends_with(").") || row.reason.ends_with(".")) << message;
        EXPECT_EQ(ReadAll(saved), before);
        EXPECT_EQ(ReadAll(dir + "/fajl.txt"), "fájl, nem mappa");
        EXPECT_EQ(Entries(dir + "/mappa.tarvelin"), QStringList{"benne.txt"});
        EXPECT_EQ(Entries(dir), entries);
    }
}

// A folder without write permission: saving must fail and leave the old file and the single entry
// as they were.
TEST(LayoutFile, WriteFileInAFolderNotWritableLeavesItAsItWas) {
    Workdir workdir(false);
    const QString dir = workdir.Dir() + "/csakolvas";
    ASSERT_TRUE(QDir().mkdir(dir));
    WriteAll(dir + "/terv.tarvelin", "régi");
    ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    // Under root the permission bits do not stop writing, so the test restores the folder and
    // skips.
    if (::access(QFile::encodeName(dir).constData(), W_OK) == 0) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions do not bind this user (root): /proc stands in for them";
    }
    const std::string path = (dir + "/terv.tarvelin").toStdString();
    try {
        layoutfile::WriteFile(Example(), path);
        ADD_FAILURE() << "written";
    } catch (const toolkit::Error& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("Nem sikerült menteni a(z) \"" + path + "\" elrendezést ("))
            << error.what();
    }
    EXPECT_EQ(ReadAll(dir + "/terv.tarvelin"), "régi");
    EXPECT_EQ(Entries(dir), QStringList{"terv.tarvelin"});
    // Write permission comes back so the file inside can be removed afterwards.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A recovery copy is a layout file with its note: any layout reader takes it,
// ReadCopy gives back the layout with the note, paths as they stand, and
// refuses what is no copy, naming it.
TEST(LayoutFile, ARecoveryCopyKeepsItsNote) {
    Workdir workdir(false);
    const Layout layout = Example();
    // The quotes and non-ASCII letters in the file name come out escaped in the note, as the text
    // check below shows.
    const layoutfile::RecoveryNote note{kFolder + "/terv \"ő\".tarvelin", "2026-12-13T14:05:09Z"};
    const std::string text = layoutfile::WriteCopy(layout, note);
    EXPECT_NE(text.find("\n    \"recovery\": {\n        \"file\": \"/home/anna/tervek/terv "
                        "\\\"ő\\\".tarvelin\",\n        \"edited\": \"2026-12-13T14:05:09Z\"\n"),
              std::string::npos)
        << text;
    // A plain Read with another folder still gives the layout, so the copy's pictures are stored
    // as absolute paths and the "recovery" key is passed over.
    EXPECT_TRUE(layoutfile::Read(text, "/elsewhere") == layout);

    const QString copy = workdir.FilePath("masolat.tarvelin");
    WriteAll(copy, text);
    const layoutfile::Copy read = layoutfile::ReadCopy(copy.toStdString());
    EXPECT_TRUE(read.layout == layout);
    EXPECT_EQ(read.note, note);
    // An empty file in the note is read back empty; the refusals below show that a non-empty one
    // must be absolute.
    WriteAll(copy, layoutfile::WriteCopy(layout, {"", "2026-12-13T14:05:09Z"}));
    EXPECT_EQ(layoutfile::ReadCopy(copy.toStdString()).note.file, "");

    // Every refusal names the copy's path and then gives the reason after the colon.
    const std::string start =
        "Nem sikerült beolvasni a(z) \"" + copy.toStdString() + "\" helyreállítási másolatot: ";
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } refusals[] = {
        {"a layout file without the note", layoutfile::Write(layout),
         "hiányzik a fájl \"recovery\" mezője."},
        {"a relative file", layoutfile::WriteCopy(layout, {"terv.tarvelin", "x"}),
         "a \"recovery\" mező \"file\" értéke nem abszolút útvonal."},
        {"cut short", text.substr(0, text.size() / 2), "a fájl csonka"},
    };
    for (const auto& row : refusals) {
        SCOPED_TRACE(row.name);
        WriteAll(copy, row.text);
        std::string message = "<accepted>";
        try {
            layoutfile::ReadCopy(copy.toStdString());
        } catch (const toolkit::Error& error) {
            message = error.what();
        }
        // starts_with lets the cut-short row match the start of the truncation message, whatever
        // detail follows.
        EXPECT_TRUE(message.starts_with(start + row.message)) << message;
    }
}
