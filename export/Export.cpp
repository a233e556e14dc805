#include "export/Export.h"

#include "document/MyItem.h"
#include "export/ReplacementFile.h"
#include "toolkit/Error.h"

#include <QWidget>

#include <cerrno>

namespace exporter {

const char* const kPageHead =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
    "<title>";

void RequireCanvasArea(const QWidget& canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0)
        throw toolkit::Error("A vászon szélessége vagy magassága nulla, így az elemek helye nem "
                             "számítható ki. Nagyítsa meg az ablakot, és mentsen újra.");
}

void ExportLayout(const std::vector<std::unique_ptr<MyItem>>& items, const QWidget& canvas,
                  const std::string& cssPath, const std::string& htmlPath) {
    RequireCanvasArea(canvas);

    ReplacementFile html(htmlPath);
    ReplacementFile css(cssPath);
    std::FILE* htmlFile = html.Stream();
    std::FILE* cssFile = css.Stream();
    errno = 0;

    const MyItem& body = *items.front();
    body.WriteHtml(htmlFile, kPageHead,
                   "</title>\n<link href=\"" + cssPath +
                       "\" rel=\"stylesheet\" type=\"text/css\" />\n</head>\n<body>",
                   "", true);
    body.WriteHtml(cssFile, "", "", "@charset \"utf-8\";", false);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const MyItem& element = *items[i];
        if (element.IsRemoved())
            continue;
        element.WriteHtml(htmlFile, "\n<div class=\"", "\">\n", "\n</div>", true);
        element.WriteCss(cssFile);
    }
    body.WriteHtml(htmlFile, "", "", "\n</body></html>", false);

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
