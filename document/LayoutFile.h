// The layout file: a plain value of a whole layout, the JSON text it is kept
// in, and reading that text back with every value checked. The layout file,
// the recovery copy and the clipboard all speak it; nothing here knows a
// widget, so tests and the fuzzer reach it without a window.
#pragma once

#include "toolkit/Colors.h"
#include "toolkit/Error.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layoutfile {

inline constexpr char kFormat[] = "tarvelin-layout";
inline constexpr int kVersion = 2;
// What a file may hold: more would only be a wrong or hostile file, and
// would take the memory of the editor to build.
inline constexpr int kMaxSlots = 100000;
inline constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;
// The farthest "Ment" places a box and the largest it makes one: the largest
// size a widget may have.
inline constexpr int kMaxExtent = 16777215;
// A picture is attached one pixel inside its box, so it may lie a pixel past
// the farthest place of a box.
inline constexpr int kMaxPicturePlace = kMaxExtent + 1;

// Why a text is not a layout, or an element object not an element: a
// Hungarian sentence that names the element and the field where there are
// ones, without the file's name, which the caller adds.
class FormatError : public toolkit::Error {
public:
    using toolkit::Error::Error;
};

// A picture on the canvas: the file it shows and where its control lies.
// The path is absolute, or as the user gave it.
struct Picture {
    std::string path;
    QRect place;
    bool operator==(const Picture&) const = default;
};

// The selection mark an element shows: none before it was first shown in
// the panel, then its outline says whether it is selected.
enum class Mark { kNever, kDeselected, kSelected };

// One slot of the table. A deleted slot keeps its number and nothing else of
// it is kept.
struct Element {
    bool deleted = false;
    std::string kind;
    QRect box;
    toolkit::TColor fill = 0;
    std::string name;
    std::string alignment; // "" or the name Apply stores, such as "alTop"
    std::string content;
    std::string extraCode;
    // The picture the element shows and the style sheet names.
    std::optional<Picture> picture;
    // Pictures attached before it, which stay on the canvas beneath it,
    // bottom first.
    std::vector<Picture> earlierPictures;
    Mark mark = Mark::kNever;
    bool operator==(const Element&) const = default;
};

// The page settings window's values, as its controls hold them.
struct PageSettings {
    std::string fontName;
    std::string fontSize;
    toolkit::TColor textColor = 0;
    toolkit::TColor backgroundColor = 0;
    std::string backgroundPicture;
    std::string pictureRepeat;
    std::string marginLeft;
    std::string marginRight;
    std::string marginTop;
    std::string marginBottom;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string title;
    std::string documentType;
    std::string encoding;
    toolkit::TColor linkColor = 0;
    toolkit::TColor visitedLinkColor = 0;
    toolkit::TColor hoverLinkColor = 0;
    toolkit::TColor activeLinkColor = 0;
    bool operator==(const PageSettings&) const = default;
};

struct Layout {
    // The canvas the percentages of the export are of.
    QSize canvas;
    PageSettings page;
    // Slot 0, the page itself.
    Element body;
    // Slots 1 and on, in order.
    std::vector<Element> elements;
    // How slots 1 and on stack, bottom first, each once; empty while they
    // stack in slot order. The body is always lowest.
    std::vector<int> stacking;
    bool operator==(const Layout&) const = default;
};

// The layout as the file's UTF-8 JSON text, one key a line. A picture that
// lies in `folder` or below it is written relative to it; with no folder,
// every path is written as it stands. A value Read would refuse (a negative
// size, as of a canvas never sized; a place or size beyond kMaxExtent; an
// unknown alignment; an empty picture path; a deleted body; more than
// kMaxSlots slots; a stacking that is not every slot from 1 once) raises
// FormatError instead, so that no text written is one that cannot be read.
// The text is always of kVersion, with the stacking listed in full.
std::string Write(const Layout& layout, const std::string& folder = {});
// Reads the text back, checking all of it: raises FormatError on anything
// that is not a layout this editor could have written, or that holds a
// value the editor never gives. Unknown keys are ignored. A relative
// picture path is taken from `folder`. A file of version 1 knows no
// stacking, and one of version 2 that lists the slots in their order gives
// the same empty stacking, so that the two read equal.
Layout Read(std::string_view text, const std::string& folder = {});

// One element alone, as the file holds it in "elements" (the clipboard's
// content). Its picture paths are written as they stand; WriteElement
// refuses what Write does.
std::string WriteElement(const Element& element);
Element ReadElement(std::string_view text);
// Several elements, bottom first, as the clipboard carries them: one alone
// is WriteElement's object, so that any editor pastes it; more are a list
// of such objects. ReadElements reads either, refusing the whole text for
// one bad element.
std::string WriteElements(const std::vector<Element>& elements);
std::vector<Element> ReadElements(std::string_view text);

// The file itself. ReadFile refuses anything but a regular file without
// waiting on it, and a file over kMaxFileBytes before reading it; every
// refusal raises toolkit::Error naming the file. WriteFile writes through
// QSaveFile, so that a failure leaves the file as it was and no temporary
// file beside it, and raises toolkit::Error naming the file and the
// system's reason. Relative picture paths are of the file's own folder.
Layout ReadFile(const std::string& path);
void WriteFile(const Layout& layout, const std::string& path);

// What a recovery copy says of the layout it keeps: the file the layout
// belongs to, absolute, or nothing for a layout never saved, and when it was
// last edited (ISO 8601, with its offset from UTC).
struct RecoveryNote {
    std::string file;
    std::string edited;
    bool operator==(const RecoveryNote&) const = default;
};
struct Copy {
    Layout layout;
    RecoveryNote note;
};
// A recovery copy is a layout file with the note under "recovery"; its
// picture paths are written as they stand, so that it may lie anywhere. A
// layout file reader that does not know the note ignores it. WriteCopy
// refuses what Write does; ReadCopy refuses what ReadFile does, and a file
// without the note, with toolkit::Error naming the copy.
std::string WriteCopy(const Layout& layout, const RecoveryNote& note);
Copy ReadCopy(const std::string& path);

} // namespace layoutfile
