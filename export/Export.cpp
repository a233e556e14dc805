// ExportLayout: both files written in full, then put in place of the old ones.

#include "export/Export.h"

#include "document/LayoutDocument.h"
#include "document/MyItem.h"
#include "export/ReplacementFile.h"
#include "toolkit/Error.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace exporter {

namespace {

// The first lines of the preview page, up to the opening of its title.
constexpr char kPageHead[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
    "<title>";

// Whether two names lead to one file: by device and inode when both exist, by
// their resolved paths when neither does.
bool SameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    const bool firstExists = ::stat(first.c_str(), &a) == 0;
    const bool secondExists = ::stat(second.c_str(), &b) == 0;
    if (firstExists && secondExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (firstExists || secondExists)
        return false;
    const auto resolved = [](const std::string& path) {
        std::error_code error;
        auto result =
            std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
        return error ? std::filesystem::path() : result;
    };
    const std::filesystem::path resolvedFirst = resolved(first);
    return !resolvedFirst.empty() && resolvedFirst == resolved(second);
}

// The style sheet's name as an attribute value: markup characters in a file
// name must not end the attribute or the tag.
std::string AttributeValue(const std::string& text) {
    std::string value;
    for (const char c : text) {
        switch (c) {
        case '&':
            value += "&amp;";
            break;
        case '<':
            value += "&lt;";
            break;
        case '>':
            value += "&gt;";
            break;
        case '"':
            value += "&quot;";
            break;
        default:
            value += c;
        }
    }
    return value;
}

// The element writes its own fragments of the page; the text around them
// goes out through the body, as a fragment that is only its suffix.
void WriteText(const MyItem& body, std::FILE* file, const std::string& text) {
    body.WriteHtml(file, "", "", text, false);
}

// The page up to the body's opening tag. The page body writes it as it
// writes a div, so the title is its kind followed by the text of the id
// attribute a div has (`Hello World" id="s0`), and its content and index
// come after the opening of the body.
void WritePageHead(const MyItem& body, std::FILE* file, const std::string& cssPath) {
    body.WriteHtml(file, kPageHead,
                   "</title>\n<link href=\"" + AttributeValue(cssPath) +
                       "\" rel=\"stylesheet\" type=\"text/css\" />\n</head>\n<body>",
                   "", true);
}

void WriteDiv(const MyItem& element, std::FILE* file) {
    element.WriteHtml(file, "\n<div class=\"", "\">\n", "\n</div>", true);
}

// The z-index of each slot's rule. The page's divs stay in slot order, which
// stacks them as the canvas does while the elements are in slot order: the
// style sheet then says nothing of it. Otherwise each exported element is
// numbered by its place among them from the bottom, 1 for the lowest.
std::vector<std::optional<int>> ZIndexes(const LayoutDocument& document) {
    const LayoutDocument::Items& items = document.Elements();
    std::vector<std::optional<int>> zIndexes(items.size());
    if (document.StackedInSlotOrder())
        return zIndexes;
    int place = 0;
    for (const int slot : document.Stacking()) {
        const auto at = static_cast<std::size_t>(slot);
        if (slot != 0 && !items.at(at)->IsRemoved())
            zIndexes[at] = ++place;
    }
    return zIndexes;
}

} // namespace

void ExportLayout(const LayoutDocument& document, const std::string& cssPath,
                  const std::string& htmlPath) {
    RequireCanvasArea(document.CanvasSize());
    if (SameFile(cssPath, htmlPath))
        throw toolkit::Error("Nem sikerült menteni a(z) \"" + cssPath +
                             "\" fájlt: ez ugyanaz a fájl, mint az előnézeti oldal (" + htmlPath +
                             "), így az egyik felülírná a másikat. Válasszon más nevet.");

    ReplacementFile html(htmlPath);
    ReplacementFile css(cssPath);
    std::FILE* htmlFile = html.Stream();
    std::FILE* cssFile = css.Stream();
    errno = 0;

    const LayoutDocument::Items& items = document.Elements();
    const std::vector<std::optional<int>> zIndexes = ZIndexes(document);
    const MyItem& body = *items.front();
    WritePageHead(body, htmlFile, cssPath);
    WriteText(body, cssFile, "@charset \"utf-8\";");
    for (std::size_t i = 1; i < items.size(); ++i) {
        const MyItem& element = *items[i];
        if (element.IsRemoved())
            continue;
        WriteDiv(element, htmlFile);
        element.WriteCss(cssFile, zIndexes[i]);
    }
    WriteText(body, htmlFile, "\n</body></html>");

    html.Finish();
    css.Finish();
    css.Replace();
    try {
        html.Replace();
    } catch (const toolkit::Error& error) {
        throw toolkit::Error(std::string(error.what()) + "\nA(z) \"" + cssPath +
                             "\" fájl már az új változat, így a két fájl most nem illik össze.");
    }
}

} // namespace exporter
