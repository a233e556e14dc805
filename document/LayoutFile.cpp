// The layout file: the writer of its JSON text, the reader that checks every
// value of it, and the file itself.

#include "document/LayoutFile.h"

#include "toolkit/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace layoutfile {

namespace {

// ---- UTF-8

// The length of the well-formed UTF-8 sequence that begins at `at`, or 0:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t SequenceLength(const unsigned char* at, const unsigned char* end) {
    const unsigned lead = at[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // Lead bytes C0 and C1 could only begin overlong two-byte forms, so two-byte leads start at
    // C2. Bytes 80 to BF are continuation bytes and F5 and above would pass U+10FFFF; both fall
    // through to the final else and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0 or more, which rules out overlong three-byte forms.
        // After ED it must be 9F or less, which rules out the surrogates: ED A0 80 would be U+D800
        // and gives 0.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the second byte must be 90 or more, which rules out overlong four-byte forms.
        // After F4 it must be 8F or less, so F4 90 80 80, which is past U+10FFFF, gives 0.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is compared before at[1] is read, so a sequence cut off by the end of the text
    // gives 0 without reading past `end`. Precondition: at < end, since at[0] is read unchecked.
    if (static_cast<std::size_t>(end - at) < length || at[1] < low || at[1] > high)
        return 0;
    // The second byte's limits already cover the special leads, so the later bytes only have to be
    // of the form 10xxxxxx.
    for (std::size_t i = 2; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// Where the first byte that is not well-formed UTF-8 lies, or npos.
std::size_t FirstInvalidByte(std::string_view text) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    // ASCII steps one byte; anything else must be a whole sequence. For "a\xC3\xA9\xFF" the loop
    // takes "a", then the two-byte é, and returns 3, the offset of FF.
    for (const unsigned char* at = begin; at < end;) {
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(at, end);
        if (length == 0)
            return static_cast<std::size_t>(at - begin);
        at += length;
    }
    return std::string_view::npos;
}

// A value the user wrote, as a message quotes it: cut short, at a character's
// boundary, when it is long.
std::string Shown(std::string_view value) {
    constexpr std::size_t kLongest = 40;
    if (value.size() <= kLongest)
        return std::string(value);
    // Since the value is longer than 40 bytes, value[40] exists. The cut backs up while value[cut]
    // is a continuation byte, so the kept prefix ends where a character begins. If a two-byte
    // character fills bytes 39 and 40, value[40] is its second byte and the cut moves to 39.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(value.substr(0, cut)) + "…";
}

// ---- What a message names

// A part of the file, an element by its slot, or one of an element's
// pictures. The words are made only when a message needs them.
struct Where {
    enum class What { kFile, kCanvas, kPage, kElement, kPicture, kEarlierPicture };
    What what = What::kFile;
    // Of an element: 0 for the page body, i + 1 for elements[i], -1 for an
    // element read alone.
    int slot = 0;
    // Of an earlier picture: its place from 1, bottom first.
    std::size_t earlier = 0;

    // Picture and EarlierPicture keep the element's slot, so a message about a picture also names
    // the element it belongs to.
    static Where Element(int number) { return {What::kElement, number, 0}; }
    Where Picture() const { return {What::kPicture, slot, 0}; }
    Where EarlierPicture(std::size_t number) const { return {What::kEarlierPicture, slot, number}; }

    // A negative slot gives the wording for an element read or written on its own, with no number.
    std::string ElementName() const {
        if (slot < 0)
            return "az elem";
        if (slot == 0)
            return "az oldal (0. elem)";
        return "a(z) " + std::to_string(slot) + ". elem";
    }
    // As the subject of a sentence.
    std::string Name() const {
        switch (what) {
        case What::kFile:
            return "a fájl";
        case What::kCanvas:
            return "a vászon";
        case What::kPage:
            return "az oldalbeállítások";
        case What::kElement:
            return ElementName();
        case What::kPicture:
            return ElementName() + " képe";
        case What::kEarlierPicture:
            return ElementName() + " " + std::to_string(earlier) + ". korábbi képe";
        }
        // Reached only for a value outside the enumeration.
        return {};
    }
    // As the owner of a field: "a(z) 3. elem képének "path" mezője".
    std::string Field(std::string_view key) const {
        std::string owner = Name();
        // Name() ends in "képe" for both picture kinds, and that ending is swapped for the
        // possessive "képének". strlen counts the UTF-8 bytes of the literal, é included, so the
        // replaced tail matches the bytes Name() produced.
        if (what == What::kPicture || what == What::kEarlierPicture)
            owner.replace(owner.size() - std::strlen("képe"), std::string::npos, "képének");
        return owner + " \"" + std::string(key) + "\" mezője";
    }
};

// Every check in this file leaves through this throw. Being [[noreturn]] lets callers go on as if
// the checked value were good.
[[noreturn]] void Refuse(const std::string& sentence) {
    throw FormatError(sentence);
}

// Undefined, the type of a missing value, has no case of its own and is named "semmi".
const char* TypeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "logikai érték";
    case QJsonValue::Double:
        return "szám";
    case QJsonValue::String:
        return "szöveg";
    case QJsonValue::Array:
        return "lista";
    case QJsonValue::Object:
        return "objektum";
    case QJsonValue::Undefined:
        break;
    }
    return "semmi";
}

std::string Number(double value) {
    // The shortest text that reads back to the same double, so a message shows the number without
    // spurious trailing digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

void RequireRange(std::int64_t value, int lowest, int highest, const Where& where,
                  std::string_view key) {
    // Both bounds are inclusive. The value comes in as 64-bit, so a QRect edge or QSize side of
    // any int value compares correctly.
    if (value < lowest || value > highest) {
        Refuse(where.Field(key) + ", " + std::to_string(value) + ", nincs " +
               std::to_string(lowest) + " és " + std::to_string(highest) + " között.");
    }
}

// The empty string is itself an accepted alignment.
constexpr std::array<std::string_view, 7> kAlignments = {
    "", "alTop", "alBottom", "alRight", "alLeft", "alClient", "alNone"};

// A name's index is the numeric value of Mark. MarkName and Reader::Element convert through this
// order, so reordering the array changes what files mean.
constexpr std::array<std::string_view, 3> kMarks = {"never", "deselected", "selected"};

void RequireAlignment(std::string_view alignment, const Where& where) {
    if (std::find(kAlignments.begin(), kAlignments.end(), alignment) == kAlignments.end()) {
        Refuse(where.Field("alignment") + ", \"" + Shown(alignment) +
               "\", nem ismert igazítás: üres, \"alTop\", \"alBottom\", \"alRight\", "
               "\"alLeft\", \"alClient\" vagy \"alNone\" lehet.");
    }
}

std::string_view MarkName(Mark mark, const Where& where) {
    // A Mark made from an out-of-range integer is refused instead of indexing past the array.
    const auto index = static_cast<std::size_t>(mark);
    if (index >= kMarks.size())
        Refuse(where.Field("mark") + " nem ismert jelölés.");
    return kMarks[index];
}

// The prefix a picture path within `folder` begins with, or nothing when
// paths are taken as they stand.
std::string FolderPrefix(const std::string& folder) {
    // An empty folder stays empty, which turns relativizing off. "/d/site" becomes "/d/site/", and
    // "/" stays "/".
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

// Whether `rest` plainly names a file below the folder it follows: no empty,
// "." or ".." component. Such a path stays below the folder wherever the
// folder goes, and joined to it again gives the very same bytes.
bool IsPlainRelative(std::string_view rest) {
    // For example, "img/a.png" is plain, while "img//a.png", "./a.png", "../a.png" and "img/" are
    // not; the trailing slash leaves an empty last component.
    if (rest.empty())
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = rest.find('/', start);
        const std::string_view component =
            rest.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::string TooManySlots(std::size_t count) {
    return "a fájlban " + std::to_string(count) + " elem van, legfeljebb " +
           std::to_string(kMaxSlots) + " lehet.";
}

// ---- The stacking: slots 1 to `slotCount`, each once, bottom first

// The value at `place` of the list, counting from 1.
std::string StackingEntry(std::size_t place) {
    return "a fájl \"stacking\" mezőjének " + std::to_string(place) + ". értéke";
}

void RequireStackingCount(std::size_t listed, std::size_t slotCount) {
    if (listed != slotCount) {
        Refuse("a fájl \"stacking\" mezője " + std::to_string(listed) +
               " elemet sorol fel, de a fájlban " + std::to_string(slotCount) + " elem van.");
    }
}

// Taken as a double, so that a reader's value beyond 32 bits is named as
// it stands.
void RequireStackedSlot(double slot, std::size_t place, std::size_t slotCount) {
    // Compared as a double before any cast, so a value like 5e9 is refused rather than wrapped to
    // some int.
    if (slot < 1 || slot > static_cast<double>(slotCount)) {
        Refuse(StackingEntry(place) + ", " + Number(slot) + ", nincs 1 és " +
               std::to_string(slotCount) + " között.");
    }
}

// As many values as slots, each a slot, none twice: then every slot is
// there once.
void RequireStacking(const std::vector<int>& stacking, std::size_t slotCount) {
    // If the count equals slotCount and every value is in range and none repeats, the list is a
    // permutation of 1..slotCount. For 3 slots, [2,3,1] passes and [2,2,1] is refused at place 2.
    RequireStackingCount(stacking.size(), slotCount);
    // Sized slotCount + 1 so a slot indexes it directly; index 0 stays unused.
    std::vector<bool> seen(slotCount + 1);
    for (std::size_t i = 0; i < stacking.size(); ++i) {
        // The range is checked before the value becomes an index, so seen[slot] stays in bounds.
        RequireStackedSlot(stacking[i], i + 1, slotCount);
        const auto slot = static_cast<std::size_t>(stacking[i]);
        if (seen[slot]) {
            Refuse(StackingEntry(i + 1) + ", " + std::to_string(slot) +
                   ", már korábban szerepelt: minden elemnek pontosan egyszer kell szerepelnie.");
        }
        seen[slot] = true;
    }
}

// ---- Writing

class Writer {
public:
    // The prefix is used only by Relative.
    explicit Writer(std::string folder) : prefix(FolderPrefix(folder)) {}

    // Rvalue-qualified so the text is moved out, as in std::move(writer).Text(); it ends with a
    // newline.
    std::string Text() && {
        text += '\n';
        return std::move(text);
    }

    // The checks run while the text is built, so a refusal throws partway through and the
    // half-built text goes away with the Writer. The order of the Key calls is the order of keys
    // in the file.
    void Layout(const layoutfile::Layout& layout, const RecoveryNote* note = nullptr) {
        // Checked before any slot is cast to int below, and before reserving space.
        if (layout.elements.size() > static_cast<std::size_t>(kMaxSlots))
            Refuse(TooManySlots(layout.elements.size()));
        // What an element with short texts takes, so that the text grows
        // seldom.
        text.reserve(2048 + 512 * layout.elements.size());
        BeginObject();
        Key("format");
        String(kFormat);
        Key("version");
        Integer(kVersion);
        // Only WriteCopy passes a note, so only recovery copies have a "recovery" object.
        if (note) {
            Key("recovery");
            BeginObject();
            Key("file");
            String(note->file);
            Key("edited");
            String(note->edited);
            EndObject();
        }

        const Where canvas{Where::What::kCanvas};
        RequireRange(layout.canvas.width(), 0, kMaxExtent, canvas, "width");
        RequireRange(layout.canvas.height(), 0, kMaxExtent, canvas, "height");
        Key("canvas");
        BeginObject();
        Key("width");
        Integer(layout.canvas.width());
        Key("height");
        Integer(layout.canvas.height());
        EndObject();

        Key("page");
        Page(layout.page);

        // The reader refuses a deleted body too, so no file written here can fail to read for this
        // reason.
        if (layout.body.deleted)
            Refuse("az oldal (0. elem) nem lehet törölt.");
        Key("body");
        Element(layout.body, Where::Element(0));

        Key("elements");
        BeginArray();
        for (std::size_t i = 0; i < layout.elements.size(); ++i) {
            Item();
            Element(layout.elements[i], Where::Element(static_cast<int>(i) + 1));
        }
        EndArray();

        // Listed in full even in slot order, so that every file of this
        // version says how its elements stack.
        const std::size_t slotCount = layout.elements.size();
        // An empty stacking stands for slot order; a non-empty one must be a permutation.
        if (!layout.stacking.empty())
            RequireStacking(layout.stacking, slotCount);
        Key("stacking");
        BeginArray();
        for (std::size_t i = 0; i < slotCount; ++i) {
            Item();
            // With 3 elements and an empty stacking this writes [1, 2, 3].
            Integer(layout.stacking.empty() ? static_cast<int>(i) + 1 : layout.stacking[i]);
        }
        EndArray();
        EndObject();
    }

    void Element(const layoutfile::Element& element, const Where& where) {
        BeginObject();
        // A deleted element is written as {"deleted": true} alone. Reader::Element returns a
        // deleted element as soon as it sees that key, without asking for the others.
        if (element.deleted) {
            Key("deleted");
            Boolean(true);
            EndObject();
            return;
        }
        Key("kind");
        String(element.kind);
        // The box's four keys go straight into the element's object, not into a nested one.
        Place(element.box, kMaxExtent, where);
        Key("fill");
        Colour(element.fill);
        Key("name");
        String(element.name);
        // The alignment is checked before it is written, so no file holds one the reader would
        // refuse.
        RequireAlignment(element.alignment, where);
        Key("alignment");
        String(element.alignment);
        Key("content");
        String(element.content);
        Key("extraCode");
        String(element.extraCode);
        Key("picture");
        // An element with no picture writes null, which the reader accepts as the only alternative
        // to an object.
        if (element.picture)
            Picture(*element.picture, where.Picture());
        else
            Null();
        Key("earlierPictures");
        BeginArray();
        for (std::size_t i = 0; i < element.earlierPictures.size(); ++i) {
            Item();
            Picture(element.earlierPictures[i], where.EarlierPicture(i + 1));
        }
        EndArray();
        Key("mark");
        // An unknown Mark is refused here, before the key's value is written.
        String(MarkName(element.mark, where));
        EndObject();
    }

private:
    // Every page field is written, because the reader requires each one.
    void Page(const PageSettings& page) {
        BeginObject();
        Key("fontName");
        String(page.fontName);
        Key("fontSize");
        String(page.fontSize);
        Key("textColor");
        Colour(page.textColor);
        Key("backgroundColor");
        Colour(page.backgroundColor);
        Key("backgroundPicture");
        String(page.backgroundPicture);
        Key("pictureRepeat");
        String(page.pictureRepeat);
        Key("marginLeft");
        String(page.marginLeft);
        Key("marginRight");
        String(page.marginRight);
        Key("marginTop");
        String(page.marginTop);
        Key("marginBottom");
        String(page.marginBottom);
        Key("bold");
        Boolean(page.bold);
        Key("italic");
        Boolean(page.italic);
        Key("underline");
        Boolean(page.underline);
        Key("title");
        String(page.title);
        Key("documentType");
        String(page.documentType);
        Key("encoding");
        String(page.encoding);
        Key("linkColor");
        Colour(page.linkColor);
        Key("visitedLinkColor");
        Colour(page.visitedLinkColor);
        Key("hoverLinkColor");
        Colour(page.hoverLinkColor);
        Key("activeLinkColor");
        Colour(page.activeLinkColor);
        EndObject();
    }

    void Picture(const layoutfile::Picture& picture, const Where& where) {
        // An empty path is refused; the reader refuses an empty "path" as well.
        if (picture.path.empty())
            Refuse(where.Field("path") + " üres.");
        BeginObject();
        Key("path");
        String(Relative(picture.path));
        Place(picture.place, kMaxPicturePlace, where);
        EndObject();
    }

    // "left", "top", "width" and "height", within what a file may hold.
    void Place(const QRect& place, int farthest, const Where& where) {
        RequireRange(place.left(), -farthest, farthest, where, "left");
        RequireRange(place.top(), -farthest, farthest, where, "top");
        RequireRange(place.width(), 0, kMaxExtent, where, "width");
        RequireRange(place.height(), 0, kMaxExtent, where, "height");
        Key("left");
        Integer(place.left());
        Key("top");
        Integer(place.top());
        Key("width");
        Integer(place.width());
        Key("height");
        Integer(place.height());
    }

    std::string_view Relative(std::string_view path) const {
        // With prefix "/d/site/", "/d/site/img/a.png" becomes "img/a.png", while
        // "/d/site/../x.png" stays whole because its rest is not plain. Thanks to the prefix's
        // trailing slash, "/d/sitex/a.png" does not match. Reader::Picture puts the prefix back in
        // front of every path not starting with '/', so the joined result is the original bytes.
        if (prefix.empty() || !path.starts_with(prefix))
            return path;
        const std::string_view rest = path.substr(prefix.size());
        return IsPlainRelative(rest) ? rest : path;
    }

    // Containers: each member on a line of its own, indented 4 spaces a level.
    void BeginObject() { Open('{'); }
    // A container closed with no member is written as "{}" or "[]" on one line.
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // A key counts as a member, so it gets the comma and the new line; its value follows on the
    // same line after ": ".
    void Key(std::string_view key) {
        Item();
        String(key);
        text += ": ";
    }
    void Item() {
        // Every member but a container's first is preceded by a comma.
        if (!empty)
            text += ',';
        empty = false;
        NewLine();
    }
    // Opening resets `empty`, because the new container has no member yet.
    void Open(char bracket) {
        text += bracket;
        ++depth;
        empty = true;
    }
    // The depth drops first, so the closing bracket lines up with the line that opened it. After
    // closing, the enclosing container does have a member, so `empty` becomes false. For example,
    // {"a": []} is written as "{", a line "    \"a\": []", then "}".
    void Close(char bracket) {
        --depth;
        if (!empty)
            NewLine();
        text += bracket;
        empty = false;
    }
    void NewLine() {
        text += '\n';
        text.append(static_cast<std::size_t>(depth) * 4, ' ');
    }

    void Integer(int value) {
        // 16 characters are enough for the longest int, "-2147483648", which has 11.
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, result.ptr);
    }
    void Boolean(bool value) { text += value ? "true" : "false"; }
    void Null() { text += "null"; }
    void Colour(toolkit::TColor colour) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // The low byte of TColor is written first, as the red pair. A colour whose low byte is
        // 0xFF and whose other bytes are 0 is written as "#FF0000".
        const unsigned channels[] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
        // The buffer holds a quote, '#', six hex digits and a closing quote.
        char written[9] = {'"', '#'};
        for (int i = 0; i < 3; ++i) {
            written[2 + 2 * i] = kHex[channels[i] >> 4];
            written[3 + 2 * i] = kHex[channels[i] & 0xF];
        }
        written[8] = '"';
        text.append(written, sizeof written);
    }
    // Bytes of well-formed UTF-8 go out as they are. The editor makes no other
    // text, but a byte that is not would make a file no reader takes: it
    // becomes U+FFFD.
    void String(std::string_view value) {
        text += '"';
        const auto* at = reinterpret_cast<const unsigned char*>(value.data());
        const auto* const end = at + value.size();
        const auto* run = at;
        while (at < end) {
            const unsigned byte = *at;
            if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
                ++at;
                continue;
            }
            // A byte that begins a well-formed sequence skips the whole sequence. Otherwise only
            // this one byte goes to Escaped, and the scan goes on from the next byte.
            if (byte >= 0x80) {
                if (const std::size_t length = SequenceLength(at, end)) {
                    at += length;
                    continue;
                }
            }
            text.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(at - run));
            Escaped(byte);
            run = ++at;
        }
        text.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
        text += '"';
    }
    void Escaped(unsigned byte) {
        switch (byte) {
        case '"':
            text += "\\\"";
            return;
        case '\\':
            text += "\\\\";
            return;
        case '\n':
            text += "\\n";
            return;
        case '\t':
            text += "\\t";
            return;
        case '\r':
            text += "\\r";
            return;
        case '\b':
            text += "\\b";
            return;
        case '\f':
            text += "\\f";
            return;
        }
        // Any byte of 0x80 or more that reaches here did not begin a well-formed sequence; it is
        // replaced by the three UTF-8 bytes of U+FFFD.
        if (byte >= 0x80) {
            text += "\xEF\xBF\xBD";
            return;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
        text.append(escape, sizeof escape);
    }

    std::string prefix;
    std::string text;
    int depth = 0;
    // Whether the container last opened has no member yet.
    bool empty = true;
};

// ---- Reading

// Reads the fields of one object of the file, each required and of its type.
class Fields {
public:
    // `where` is kept by reference: the Where passed in must outlive the Fields.
    Fields(QJsonObject fields, const Where& owner) : object(std::move(fields)), where(owner) {}

    // Only a missing key is refused here. A present null is returned, so the caller's type check
    // gives the message.
    QJsonValue Value(QLatin1String key) const {
        QJsonValue value = object.value(key);
        if (value.isUndefined())
            Refuse("hiányzik " + where.Field(Key(key)) + ".");
        return value;
    }
    [[noreturn]] void WrongType(QLatin1String key, const char* expected,
                                const QJsonValue& value) const {
        Refuse(where.Field(Key(key)) + " nem " + expected + ", hanem " + TypeName(value) + ".");
    }

    std::string Text(QLatin1String key) const {
        const QJsonValue value = Value(key);
        if (!value.isString())
            WrongType(key, "szöveg", value);
        return value.toString().toStdString();
    }
    bool Boolean(QLatin1String key) const {
        const QJsonValue value = Value(key);
        if (!value.isBool())
            WrongType(key, "logikai érték", value);
        return value.toBool();
    }
    // JSON numbers arrive as doubles. They are checked in order: whole, then fitting in 32 bits,
    // then the caller's range. So 3.5 is refused as not whole, 3e9 as not fitting, and 70000
    // against the range.
    int Integer(QLatin1String key, int lowest, int highest) const {
        const QJsonValue value = Value(key);
        if (!value.isDouble())
            WrongType(key, "egész szám", value);
        const double number = value.toDouble();
        if (std::trunc(number) != number)
            Refuse(where.Field(Key(key)) + ", " + Number(number) + ", nem egész szám.");
        if (number < INT_MIN || number > INT_MAX)
            Refuse(where.Field(Key(key)) + ", " + Number(number) + ", nem fér el 32 biten.");
        const int integer = static_cast<int>(number);
        RequireRange(integer, lowest, highest, where, Key(key));
        return integer;
    }
    toolkit::TColor Colour(QLatin1String key) const {
        const std::string text = Text(key);
        toolkit::TColor rgb = 0;
        // from_chars in base 16 takes either letter case, and it must take all six digits.
        // "#1a2B3c" is accepted; "#12345G" stops at G and is refused.
        const bool hex =
            text.size() == 7 && text[0] == '#' &&
            std::from_chars(text.data() + 1, text.data() + 7, rgb, 16).ptr == text.data() + 7;
        if (!hex) {
            Refuse(where.Field(Key(key)) + ", \"" + Shown(text) +
                   "\", nem \"#RRGGBB\" alakú szín.");
        }
        // Splits the parsed RRGGBB number into red, green and blue for toolkit::RGB, so
        // Writer::Colour writes the same hex digits back.
        return toolkit::RGB(rgb >> 16, rgb >> 8, rgb);
    }
    QJsonObject Object(QLatin1String key) const {
        const QJsonValue value = Value(key);
        if (!value.isObject())
            WrongType(key, "objektum", value);
        return value.toObject();
    }
    QJsonArray Array(QLatin1String key) const {
        const QJsonValue value = Value(key);
        if (!value.isArray())
            WrongType(key, "lista", value);
        return value.toArray();
    }

private:
    // The keys are ASCII literals, so their Latin-1 bytes also serve as UTF-8 in a message.
    static std::string_view Key(QLatin1String key) {
        return {key.data(), static_cast<std::size_t>(key.size())};
    }

    QJsonObject object;
    const Where& where;
};

// Builds the QLatin1String for a key at compile time from the literal and its length.
constexpr QLatin1String operator""_key(const char* text, std::size_t size) {
    return QLatin1String(text, static_cast<qsizetype>(size));
}

// Used for members of a list, which have no key, so the message names the member itself.
QJsonObject AsObject(const QJsonValue& value, const Where& where) {
    if (!value.isObject())
        Refuse(where.Name() + " nem objektum, hanem " + TypeName(value) + ".");
    return value.toObject();
}

class Reader {
public:
    explicit Reader(const std::string& folder) : prefix(FolderPrefix(folder)) {}

    layoutfile::Layout Layout(const QJsonObject& top) const {
        const Where file;
        const Fields fields(top, file);
        // "format" is looked up directly, not through Fields, so that a missing or different value
        // says the file is not a layout at all. A generic missing-field message would not say
        // that.
        const QJsonValue format = top.value("format"_key);
        if (format.isUndefined())
            Refuse("a fájl nem Tarvelin-elrendezés: hiányzik a \"format\" mezője.");
        if (!format.isString() || format.toString() != QLatin1String(kFormat)) {
            Refuse(std::string("a fájl nem Tarvelin-elrendezés: a \"format\" mezője nem \"") +
                   kFormat + "\".");
        }
        // Read over the whole int range, so that a newer version and a version below 1 each get a
        // message of their own instead of a generic range message.
        const int version = fields.Integer("version"_key, INT_MIN, INT_MAX);
        if (version > kVersion) {
            Refuse("a fájl a formátum " + std::to_string(version) +
                   ". változatával készült, ez a program legfeljebb a(z) " +
                   std::to_string(kVersion) + ". változatot ismeri.");
        }
        if (version < 1) {
            Refuse(file.Field("version") + ", " + std::to_string(version) +
                   ", nem érvényes változat: a változatok 1-től számozódnak.");
        }

        layoutfile::Layout layout;
        const Where canvasWhere{Where::What::kCanvas};
        const Fields canvas(fields.Object("canvas"_key), canvasWhere);
        layout.canvas = QSize(canvas.Integer("width"_key, 0, kMaxExtent),
                              canvas.Integer("height"_key, 0, kMaxExtent));
        layout.page = Page(fields.Object("page"_key));

        const Where body = Where::Element(0);
        layout.body = Element(fields.Object("body"_key), body);
        if (layout.body.deleted)
            Refuse("az oldal (0. elem) nem lehet törölt.");

        const QJsonArray elements = fields.Array("elements"_key);
        // The count is checked before reserving, so a huge list is refused before any memory is
        // set aside.
        if (elements.size() > kMaxSlots)
            Refuse(TooManySlots(static_cast<std::size_t>(elements.size())));
        layout.elements.reserve(static_cast<std::size_t>(elements.size()));
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const Where where = Where::Element(static_cast<int>(i) + 1);
            // Each member is named by its slot, counting from 1, in any message about it.
            layout.elements.push_back(Element(AsObject(elements.at(i), where), where));
        }
        // Version 1 knew no stacking: its elements stack in slot order.
        if (version >= 2)
            layout.stacking = Stacking(fields.Array("stacking"_key), layout.elements.size());
        return layout;
    }

    // Only a "deleted" of true cuts the reading short. A "deleted" of false goes on to require
    // every other field, and a non-boolean "deleted" is refused.
    layoutfile::Element Element(const QJsonObject& object, const Where& where) const {
        const Fields fields(object, where);
        layoutfile::Element element;
        if (object.contains("deleted"_key) && fields.Boolean("deleted"_key)) {
            element.deleted = true;
            return element;
        }
        element.kind = fields.Text("kind"_key);
        element.box = Place(fields, kMaxExtent);
        element.fill = fields.Colour("fill"_key);
        element.name = fields.Text("name"_key);
        element.alignment = fields.Text("alignment"_key);
        RequireAlignment(element.alignment, where);
        element.content = fields.Text("content"_key);
        element.extraCode = fields.Text("extraCode"_key);

        // "picture" must be present, and must be an object or null.
        const QJsonValue picture = fields.Value("picture"_key);
        if (picture.isObject())
            element.picture = Picture(picture.toObject(), where.Picture());
        else if (!picture.isNull())
            fields.WrongType("picture"_key, "objektum vagy null", picture);

        const QJsonArray earlier = fields.Array("earlierPictures"_key);
        element.earlierPictures.reserve(static_cast<std::size_t>(earlier.size()));
        for (qsizetype i = 0; i < earlier.size(); ++i) {
            const Where pictureWhere = where.EarlierPicture(static_cast<std::size_t>(i) + 1);
            element.earlierPictures.push_back(
                Picture(AsObject(earlier.at(i), pictureWhere), pictureWhere));
        }

        const std::string mark = fields.Text("mark"_key);
        const auto found = std::find(kMarks.begin(), kMarks.end(), mark);
        if (found == kMarks.end()) {
            Refuse(where.Field("mark") + ", \"" + Shown(mark) +
                   "\", nem ismert jelölés: \"never\", \"deselected\" vagy \"selected\" lehet.");
        }
        // The index of the matching name becomes the Mark, following the order of kMarks.
        element.mark = static_cast<Mark>(found - kMarks.begin());
        return element;
    }

private:
    // Slot order comes back empty, as a layout never restacked holds it, so
    // that it reads equal to one of version 1.
    static std::vector<int> Stacking(const QJsonArray& listed, std::size_t slotCount) {
        RequireStackingCount(static_cast<std::size_t>(listed.size()), slotCount);
        std::vector<int> stacking;
        stacking.reserve(slotCount);
        bool inSlotOrder = true;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const auto place = static_cast<std::size_t>(i) + 1;
            const QJsonValue value = listed.at(i);
            if (!value.isDouble()) {
                Refuse(StackingEntry(place) + " nem egész szám, hanem " + TypeName(value) + ".");
            }
            const double slot = value.toDouble();
            if (std::trunc(slot) != slot)
                Refuse(StackingEntry(place) + ", " + Number(slot) + ", nem egész szám.");
            RequireStackedSlot(slot, place, slotCount);
            stacking.push_back(static_cast<int>(slot));
            // The flag stays true only if every value equals its own place.
            inSlotOrder = inSlotOrder && stacking.back() == static_cast<int>(place);
        }
        RequireStacking(stacking, slotCount);
        if (inSlotOrder)
            stacking.clear();
        return stacking;
    }

    // Every page field is required; a missing one is refused with its key named.
    static PageSettings Page(const QJsonObject& object) {
        const Where where{Where::What::kPage};
        const Fields fields(object, where);
        PageSettings page;
        page.fontName = fields.Text("fontName"_key);
        page.fontSize = fields.Text("fontSize"_key);
        page.textColor = fields.Colour("textColor"_key);
        page.backgroundColor = fields.Colour("backgroundColor"_key);
        page.backgroundPicture = fields.Text("backgroundPicture"_key);
        page.pictureRepeat = fields.Text("pictureRepeat"_key);
        page.marginLeft = fields.Text("marginLeft"_key);
        page.marginRight = fields.Text("marginRight"_key);
        page.marginTop = fields.Text("marginTop"_key);
        page.marginBottom = fields.Text("marginBottom"_key);
        page.bold = fields.Boolean("bold"_key);
        page.italic = fields.Boolean("italic"_key);
        page.underline = fields.Boolean("underline"_key);
        page.title = fields.Text("title"_key);
        page.documentType = fields.Text("documentType"_key);
        page.encoding = fields.Text("encoding"_key);
        page.linkColor = fields.Colour("linkColor"_key);
        page.visitedLinkColor = fields.Colour("visitedLinkColor"_key);
        page.hoverLinkColor = fields.Colour("hoverLinkColor"_key);
        page.activeLinkColor = fields.Colour("activeLinkColor"_key);
        return page;
    }

    layoutfile::Picture Picture(const QJsonObject& object, const Where& where) const {
        const Fields fields(object, where);
        layoutfile::Picture picture;
        picture.path = fields.Text("path"_key);
        if (picture.path.empty())
            Refuse(where.Field("path") + " üres.");
        // Paths starting with '/' stay as they are. Any other path is joined to the folder's
        // prefix. With an empty prefix, as in ReadElement and ReadCopy, a path is kept exactly as
        // written.
        if (!prefix.empty() && picture.path.front() != '/')
            picture.path.insert(0, prefix);
        picture.place = Place(fields, kMaxPicturePlace);
        return picture;
    }

    // Reads the same four keys, with the same limits, that Writer::Place writes.
    static QRect Place(const Fields& fields, int farthest) {
        const int left = fields.Integer("left"_key, -farthest, farthest);
        const int top = fields.Integer("top"_key, -farthest, farthest);
        const int width = fields.Integer("width"_key, 0, kMaxExtent);
        const int height = fields.Integer("height"_key, 0, kMaxExtent);
        return QRect(left, top, width, height);
    }

    std::string prefix;
};

// Where Qt's parser stopped: its offset counts the bytes it took, the one it
// could not take included, except after a whole document.
std::size_t StoppedAt(const QJsonParseError& error) {
    // Adding 1 after a whole document brings both cases to the same meaning: the 1-based position
    // of the byte the parser could not take. A negative offset counts as 0.
    const auto offset = static_cast<std::size_t>(std::max<int>(error.offset, 0));
    return error.error == QJsonParseError::GarbageAtEnd ? offset + 1 : offset;
}

// Whether a parse that failed ran out of text: the text ends inside a value,
// a string, an object or a list.
bool EndsTooSoon(std::string_view text, const QJsonParseError& error) {
    // Extra text after a document, or nesting that is too deep, does not mean the text was cut
    // short.
    if (error.error == QJsonParseError::GarbageAtEnd || error.error == QJsonParseError::DeepNesting)
        return false;
    // Parse has already refused blank text, so `last` is the index of the last byte that is not
    // whitespace.
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const std::size_t stopped = StoppedAt(error);
    // The 1-based stopping point lies past the 0-based `last`, so the parser failed at or after
    // the final meaningful byte.
    if (stopped > last)
        return true;
    // A literal cut in two is refused at its first letter.
    const std::size_t first = stopped == 0 ? 0 : stopped - 1;
    const std::string_view rest = text.substr(first, last + 1 - first);
    return error.error == QJsonParseError::IllegalValue &&
           (std::string_view("true").starts_with(rest) ||
            std::string_view("false").starts_with(rest) ||
            std::string_view("null").starts_with(rest));
}

// The text as a JSON object, or FormatError saying why it is none. `subject`
// names the text ("a fájl"), `meant` what it should hold ("elrendezés").
QJsonObject Parse(std::string_view text, const std::string& subject, const std::string& meant) {
    // Blank text is refused first, then bad UTF-8 with its 1-based byte position, then bad JSON.
    // Invalid bytes therefore get an exact position instead of the parser's message.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        Refuse(subject + " üres.");
    if (const std::size_t invalid = FirstInvalidByte(text); invalid != std::string_view::npos) {
        Refuse(subject + " nem érvényes UTF-8 szöveg: hiba a(z) " + std::to_string(invalid + 1) +
               ". bájtnál.");
    }
    QJsonParseError error{};
    // fromRawData wraps the bytes without copying them, so `text` must stay valid while fromJson
    // runs.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        const std::string detail = " (" + error.errorString().toStdString() + ").";
        if (EndsTooSoon(text, error))
            Refuse(subject + " csonka: a JSON szöveg a végén megszakad" + detail);
        // Clamped so that the reported position always lies within the text, from 1 to its size.
        const std::size_t at = std::clamp<std::size_t>(StoppedAt(error), 1, text.size());
        Refuse(subject + " nem érvényes JSON: hiba a(z) " + std::to_string(at) + ". bájtnál" +
               detail);
    }
    if (!document.isObject())
        Refuse(subject + " nem " + meant + ": a JSON szöveg lista, nem objektum.");
    return document.object();
}

// The folder relative picture paths of the file at `path` are of.
std::string FolderOf(const std::string& path) {
    // The absolute, cleaned folder that holds the file. A relative path is resolved against the
    // current directory, so "site/a.json" read from "/d" gives "/d/site".
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absolutePath()).toStdString();
}

// The whole of a regular file no larger than kMaxFileBytes; anything else
// raises toolkit::Error with `refused` given the sentence that says why.
template <typename Refused> std::string ReadWhole(const std::string& path, Refused refused) {
    // Both helpers build a toolkit::Error through `refused`, and their callers throw it.
    const auto failed = [&](const char* what, int error) {
        return refused(std::string("a fájl nem ") + what + " (" + std::strerror(error) + ").");
    };
    const auto tooLarge = [&](std::int64_t size) {
        return refused("a fájl túl nagy: " + std::to_string(size) + " bájt, legfeljebb " +
                       std::to_string(kMaxFileBytes) + " bájt lehet.");
    };
    // Opened as every file the editor reads is, so that no kind of file
    // keeps it waiting; the refusals are worded as this file's.
    const toolkit::ReadOnlyFile file(path, {.failed = failed, .notRegular = [&](mode_t mode) {
                                                return refused(toolkit::NotARegularFile(mode));
                                            }});
    // The descriptor belongs to the stream `file` owns, so it is used only while `file` lives.
    const int descriptor = ::fileno(file.Stream());
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw failed("olvasható", errno);
    // A file that is too large by its stat size is refused before anything is read.
    if (status.st_size > kMaxFileBytes)
        throw tooLarge(status.st_size);

    // One byte more than it had shows a file that grew meanwhile.
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        // A full buffer doubles, but never past kMaxFileBytes + 1. Filling that size means the
        // file went over the limit, and it is refused.
        if (got == text.size()) {
            if (text.size() > static_cast<std::size_t>(kMaxFileBytes))
                throw tooLarge(static_cast<std::int64_t>(got));
            text.resize(std::min(text.size() * 2, static_cast<std::size_t>(kMaxFileBytes) + 1));
        }
        const ssize_t count = ::read(descriptor, text.data() + got, text.size() - got);
        // A read interrupted by a signal is simply retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw failed("olvasható", errno);
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    // Trimmed to the bytes actually read, which also covers a file that shrank after the stat.
    text.resize(got);
    return text;
}

} // namespace

// A FormatError from the Writer reaches the caller as it is.
std::string Write(const Layout& layout, const std::string& folder) {
    Writer writer(folder);
    writer.Layout(layout);
    return std::move(writer).Text();
}

Layout Read(std::string_view text, const std::string& folder) {
    return Reader(folder).Layout(Parse(text, "a fájl", "elrendezés"));
}

std::string WriteElement(const Element& element) {
    // With an empty folder, picture paths are written exactly as stored.
    Writer writer({});
    writer.Element(element, Where::Element(-1));
    return std::move(writer).Text();
}

Element ReadElement(std::string_view text) {
    // With an empty prefix, relative picture paths stay relative.
    return Reader({}).Element(Parse(text, "a szöveg", "elem"), Where::Element(-1));
}

std::string WriteElements(const std::vector<Element>& elements) {
    // A single element is written as a lone object, the same text WriteElement gives, and
    // ReadElements takes either form. Each Writer's text ends with a newline, so members are
    // separated by a comma on a line of its own.
    if (elements.size() == 1)
        return WriteElement(elements.front());
    std::string text = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Writer writer({});
        writer.Element(elements[i], Where::Element(static_cast<int>(i)));
        text += i == 0 ? "\n" : ",\n";
        text += std::move(writer).Text();
    }
    return text + "]\n";
}

std::vector<Element> ReadElements(std::string_view text) {
    // The first byte that is not whitespace picks the form. Only '[' means a list; anything else,
    // blank text included, goes to ReadElement and its messages.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '[')
        return {ReadElement(text)};
    if (const std::size_t invalid = FirstInvalidByte(text); invalid != std::string_view::npos)
        Refuse("a szöveg nem érvényes UTF-8 szöveg: hiba a(z) " + std::to_string(invalid + 1) +
               ". bájtnál.");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &error);
    // Any parse failure, and any valid JSON that is not a list, gets this one message.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        Refuse("a szöveg nem elemek listája (" + error.errorString().toStdString() + ").");
    const QJsonArray list = document.array();
    if (list.isEmpty())
        Refuse("a szöveg egy elemet sem sorol fel.");
    std::vector<Element> elements;
    elements.reserve(static_cast<std::size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list[i].isObject())
            Refuse("a lista " + std::to_string(i + 1) + ". tagja nem elem.");
        // Each member gets a fresh Reader with an empty prefix, so its picture paths are kept as
        // written.
        elements.push_back(
            Reader({}).Element(list[i].toObject(), Where::Element(static_cast<int>(i))));
    }
    return elements;
}

std::string WriteCopy(const Layout& layout, const RecoveryNote& note) {
    // With an empty folder, picture paths keep their absolute form in the copy, whatever folder
    // the copy is saved in.
    Writer writer({});
    writer.Layout(layout, &note);
    return std::move(writer).Text();
}

Copy ReadCopy(const std::string& path) {
    const auto refused = [&](const std::string& sentence) {
        return toolkit::Error("Nem sikerült beolvasni a(z) \"" + path +
                              "\" helyreállítási másolatot: " + sentence);
    };
    // ReadWhole throws its own toolkit::Error from `refused`, so this call sits outside the try.
    const std::string text = ReadWhole(path, refused);
    try {
        const QJsonObject top = Parse(text, "a fájl", "elrendezés");
        // The layout is read and checked before the "recovery" object, so a damaged layout is
        // reported first.
        Copy copy{Reader({}).Layout(top), {}};
        const Where file;
        const Fields note(Fields(top, file).Object("recovery"_key), file);
        copy.note.file = note.Text("file"_key);
        copy.note.edited = note.Text("edited"_key);
        // An empty "file" is accepted; any other value must start with '/'.
        if (!copy.note.file.empty() && !copy.note.file.starts_with('/'))
            Refuse("a \"recovery\" mező \"file\" értéke nem abszolút útvonal.");
        return copy;
    } catch (const FormatError& error) {
        // Every FormatError, whether from parsing, the layout or the note, becomes a
        // toolkit::Error naming the copy's path.
        throw refused(error.what());
    }
}

Layout ReadFile(const std::string& path) {
    const auto refused = [&](const std::string& sentence) {
        return toolkit::Error("Nem sikerült megnyitni a(z) \"" + path +
                              "\" elrendezést: " + sentence);
    };
    const std::string text = ReadWhole(path, refused);
    try {
        // The file's own folder becomes the prefix for relative picture paths.
        return Read(text, FolderOf(path));
    } catch (const FormatError& error) {
        throw refused(error.what());
    }
}

void WriteFile(const Layout& layout, const std::string& path) {
    const std::string start = "Nem sikerült menteni a(z) \"" + path + "\" elrendezést";
    std::string text;
    try {
        // The whole text is built and checked before the path is touched, so a refused layout
        // leaves the existing file as it was.
        text = Write(layout, FolderOf(path));
    } catch (const FormatError& error) {
        throw toolkit::Error(start + ": " + error.what());
    }
    toolkit::ReplaceFile(path, text, start);
}

} // namespace layoutfile
