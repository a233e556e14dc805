// The export on its own: the page and style sheet text of each element, and
// ExportLayout writing both files for a document on a bare canvas.

#include "support/Document.h"
#include "support/Texts.h"

#include "export/Export.h"

#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using toolkit::RGB;

namespace {

// Gives an element a picture path: the file must exist and load, so a copy of
// a small JPEG is put there under that name.
void GivePicture(MyItem& item, const std::string& path) {
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(QString::fromStdString(path));
    ASSERT_TRUE(QFile::copy(TARVELIN_FIXTURES "/good.jpg", QString::fromStdString(path)));
    // The path is used as a literal file name here, so backslashes and drive letters end up in the
    // name itself.
    item.SetPicture(path);
}

// What a writer call puts into a stream.
template <typename Write> std::string Captured(Write write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    write(stream);
    // open_memstream fills in buffer and size only when the stream is flushed or closed, so the
    // text is read after fclose.
    std::fclose(stream);
    std::string text(buffer, size);
    // The buffer was allocated by open_memstream, so the caller frees it.
    std::free(buffer);
    return text;
}

} // namespace

class Export : public DocumentTest {
protected:
    // A div with text and a red logo with a picture and extra code, on a
    // canvas 500 x 400.
    void BuildExample() {
        // Style sheet percentages are taken against this size. For the logo, 300/500 gives left
        // 60%, 20/400 gives top 5%, 150/500 gives width 30% and 60/400 gives height 15%.
        Canvas()->resize(500, 400);
        MyItem& div = AddElement("Div");
        div.SetContent("Hello");
        MyItem& logo = AddElement("Logo");
        logo.Apply(
            {.left = "300", .top = "20", .width = "150", .height = "60", .color = RGB(255, 0, 0)});
        GivePicture(logo, "C:\\kepek\\logo.jpg");
        logo.SetExtraCode("border: 1px solid black;");
    }

    // The style sheet's name varies between tests, but the page is always temp.html in the working
    // folder.
    void ExportTo(const std::string& css) {
        exporter::ExportLayout(*document, css, workdir.Path("temp.html"));
    }
};

TEST_F(Export, PageAndStyleSheetOfTwoElementsComeOutByteForByte) {
    BuildExample();
    ExportTo("C:\\web\\stil.css");

    EXPECT_EQ(Read("temp.html"), PageHead("C:\\web\\stil.css") + "\n"
                                                                 "<div class=\"Div\" id=\"s1\">\n"
                                                                 "Hello(1)\n"
                                                                 "</div>\n"
                                                                 "<div class=\"Logo\" id=\"s2\">\n"
                                                                 "(2)\n"
                                                                 "</div>\n"
                                                                 "</body></html>");
    // The div has no picture, so its url is empty. Empty extra code leaves a blank line before the
    // closing brace. The last rule has no newline after its "}".
    EXPECT_EQ(Read("C:\\web\\stil.css"), "@charset \"utf-8\";\n"
                                         "\n"
                                         "#s1{\n"
                                         "width: 16%;\n"
                                         "height:37%;\n"
                                         "left: 10%;\n"
                                         "top: 25%;\n"
                                         "position: absolute;\n"
                                         "background-image: url(file:///);\n"
                                         "background-color: #A6CAF0;\n"
                                         "\n"
                                         "}\n"
                                         "\n"
                                         "#s2{\n"
                                         "width: 30%;\n"
                                         "height:15%;\n"
                                         "left: 60%;\n"
                                         "top: 5%;\n"
                                         "position: absolute;\n"
                                         "background-image: url(file:///C|/kepek/logo.jpg);\n"
                                         "background-color: #FF0000;\n"
                                         "border: 1px solid black;\n"
                                         "}");
}

TEST_F(Export, EmptyDocumentIsTheFrameAlone) {
    ExportTo(workdir.Path("ures.css"));
    // With no elements, the page is only the head and the closing tags, and the sheet is only the
    // charset line.
    EXPECT_EQ(Read("temp.html"), PageHead(workdir.Path("ures.css")) + "\n</body></html>");
    EXPECT_EQ(Read("ures.css"), "@charset \"utf-8\";");
}

TEST_F(Export, ElementEdgeCases) {
    Canvas()->resize(400, 300);
    struct Row {
        const char* name;
        std::function<void(MyItem&)> setUp;
        std::string div;  // the element's page fragment
        std::string rule; // the element's style rule, from the picture line on
                          // when `geometry` is empty
        std::string geometry;
    };
    const std::string plainTail = "background-image: url(file:///);\n"
                                  "background-color: #A6CAF0;\n\n}";
    const Row rows[] = {
        {"left of and above the canvas", [](MyItem& e) { e.Apply({.left = "-30", .top = "-5"}); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>", plainTail,
         "width: 20%;\nheight:50%;\nleft: -7%;\ntop: -1%;\n"},
        {"past the right and bottom edges",
         [](MyItem& e) { e.Apply({.left = "350", .top = "200", .width = "100", .height = "250"}); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>", plainTail,
         "width: 25%;\nheight:83%;\nleft: 87%;\ntop: 66%;\n"},
        {"colour with its top byte set", [](MyItem& e) { e.Apply({.color = 0xFF123456}); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>",
         "background-image: url(file:///);\nbackground-color: #563412;\n\n}", ""},
        {"extra code over several lines",
         [](MyItem& e) { e.SetExtraCode("border: 1px solid black;\ncolor: red;\n"); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>",
         "background-image: url(file:///);\nbackground-color: #A6CAF0;\n"
         "border: 1px solid black;\ncolor: red;\n\n}",
         ""},
        {"markup and quotes unescaped",
         [](MyItem& e) { e.SetContent("<b>\"Szia\" & jó napot</b>"); },
         "\n<div class=\"Div\" id=\"s1\">\n<b>\"Szia\" & jó napot</b>(1)\n</div>", plainTail, ""},
        {"picture path with colon, backslashes and spaces",
         [](MyItem& e) { GivePicture(e, "D:\\my pics\\a b.jpg"); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>",
         "background-image: url(file:///D|/my%20pics/a%20b.jpg);\nbackground-color: #A6CAF0;\n\n}",
         ""},
        {"picture path with the bytes an unquoted url() cannot hold",
         [](MyItem& e) { GivePicture(e, "a\tb(1)'\"c\"%20\x7f.jpg"); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>",
         "background-image: url(file:///a%09b%281%29%27%22c%22%2520%7F.jpg);\n"
         "background-color: #A6CAF0;\n\n}",
         ""},
        {"picture path with non-ASCII letters", [](MyItem& e) { GivePicture(e, "képek:ősz.jpg"); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>",
         "background-image: url(file:///képek|ősz.jpg);\nbackground-color: #A6CAF0;\n\n}", ""},
        {"network path", [](MyItem& e) { GivePicture(e, "\\\\szerver\\megosztas\\x.jpg"); },
         "\n<div class=\"Div\" id=\"s1\">\n(1)\n</div>",
         "background-image: url(file://///szerver/megosztas/x.jpg);\n"
         "background-color: #A6CAF0;\n\n}",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp is run again so each row starts from a fresh document.
        SetUp();
        Canvas()->resize(400, 300);
        MyItem& element = AddElement("Div");
        row.setUp(element);
        const std::string div = Captured([&](std::FILE* f) {
            // The writer emits the prefix, the class, the id, the middle text, the content with
            // its number, and then the suffix.
            element.WriteHtml(f, "\n<div class=\"", "\">\n", "\n</div>", true);
        });
        const std::string rule = Captured([&](std::FILE* f) { element.WriteCss(f); });
        EXPECT_EQ(div, row.div);
        // Using rfind from position 0 is a starts-with test: each rule opens with two newlines and
        // the selector.
        ASSERT_EQ(rule.rfind("\n\n#s1{\n", 0), 0u) << rule;
        EXPECT_EQ(rule.substr(rule.size() - row.rule.size()), row.rule);
        if (!row.geometry.empty()) {
            // "\n\n#s1{\n" is 7 characters long, so the geometry lines start right after it.
            EXPECT_EQ(rule.substr(7, row.geometry.size()), row.geometry);
        }
    }
}

TEST_F(Export, BigIndexesAreWrittenInFull) {
    for (int i = 0; i < 12; ++i)
        AddElement("Div");
    MyItem& twelfth = Item(12);
    // For element 12, this gives "<" + "Div" + "\" id=\"s12" + ">" + "(12)" + "!", so both numbers
    // are written with all their digits.
    EXPECT_EQ(Captured([&](std::FILE* f) { twelfth.WriteHtml(f, "<", ">", "!", true); }),
              "<Div\" id=\"s12>(12)!");
    // The selector with a two-digit number is 8 characters long.
    EXPECT_EQ(Captured([&](std::FILE* f) { twelfth.WriteCss(f); }).substr(0, 8), "\n\n#s12{\n");
    // With the element flag off only the suffix is written.
    EXPECT_EQ(Captured([&](std::FILE* f) { twelfth.WriteHtml(f, "<", ">", "!", false); }), "!");
}

TEST_F(Export, RemovedElementIsLeftOutAndOthersKeepTheirIds) {
    AddElement("Div");
    AddElement("Kép");
    AddElement("Logo");
    // Removing element 2 leaves a gap. The ids are slot numbers, so the third element keeps s3.
    Item(2).Remove();
    ExportTo(workdir.Path("stil.css"));
    const std::string page = Read("temp.html");
    const std::string sheet = Read("stil.css");
    EXPECT_NE(page.find("id=\"s1\""), std::string::npos);
    EXPECT_EQ(page.find("id=\"s2\""), std::string::npos);
    EXPECT_NE(page.find("<div class=\"Logo\" id=\"s3\">\n(3)\n</div>"), std::string::npos);
    EXPECT_NE(sheet.find("#s1{"), std::string::npos);
    EXPECT_EQ(sheet.find("#s2{"), std::string::npos);
    EXPECT_NE(sheet.find("#s3{"), std::string::npos);
}

// Four slots, the third deleted: the example's div and logo, and a second
// div over the middle of the canvas. The page keeps slot order whatever the
// stacking; the style sheet says nothing of it while the elements that are
// exported stack in slot order, and otherwise numbers each rule by its
// element's place among them from the bottom.
TEST_F(Export, RestackedElementsGetZIndexesAndThePageKeepsSlotOrder) {
    const auto rules = [](const std::string& first, const std::string& second,
                          const std::string& fourth) {
        return "@charset \"utf-8\";\n"
               "\n"
               "#s1{\n"
               "width: 16%;\n"
               "height:37%;\n"
               "left: 10%;\n"
               "top: 25%;\n"
               "position: absolute;\n" +
               first +
               "background-image: url(file:///);\n"
               "background-color: #A6CAF0;\n"
               "\n"
               "}\n"
               "\n"
               "#s2{\n"
               "width: 30%;\n"
               "height:15%;\n"
               "left: 60%;\n"
               "top: 5%;\n"
               "position: absolute;\n" +
               second +
               "background-image: url(file:///C|/kepek/logo.jpg);\n"
               "background-color: #FF0000;\n"
               "border: 1px solid black;\n"
               "}\n"
               "\n"
               "#s4{\n"
               "width: 50%;\n"
               "height:25%;\n"
               "left: 20%;\n"
               "top: 50%;\n"
               "position: absolute;\n" +
               fourth +
               "background-image: url(file:///);\n"
               "background-color: #A6CAF0;\n"
               "\n"
               "}";
    };
    const std::string inSlotOrder = rules("", "", "");
    const struct {
        const char* name;
        std::vector<int> stacking; // none: never restacked
        std::string sheet;
    } rows[] = {
        {"never restacked", {}, inSlotOrder},
        {"restacked and put back", {0, 1, 2, 3, 4}, inSlotOrder},
        {"only the deleted slot moved", {0, 3, 1, 2, 4}, inSlotOrder},
        {"the top one lowered, the deleted one between",
         {0, 4, 3, 1, 2},
         rules("z-index: 2;\n", "z-index: 3;\n", "z-index: 1;\n")},
        {"reversed", {0, 4, 3, 2, 1}, rules("z-index: 3;\n", "z-index: 2;\n", "z-index: 1;\n")},
        {"the lowest raised over the deleted one",
         {0, 2, 3, 1, 4},
         rules("z-index: 2;\n", "z-index: 1;\n", "z-index: 3;\n")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        BuildExample();
        AddElement("Kép");
        // Slot 4 on 500 x 400: 100/500 gives 20%, 200/400 gives 50%, 250/500 gives 50% and 100/400
        // gives 25%.
        MyItem& second = AddElement("Div");
        second.Apply({.left = "100", .top = "200", .width = "250", .height = "100"});
        Item(3).Remove();
        // An empty row leaves the stacking untouched rather than setting it.
        if (!row.stacking.empty())
            document->SetStacking(row.stacking);

        ExportTo(workdir.Path("stil.css"));
        EXPECT_EQ(Read("stil.css"), row.sheet);
        EXPECT_EQ(Read("temp.html"), PageHead(workdir.Path("stil.css")) +
                                         "\n"
                                         "<div class=\"Div\" id=\"s1\">\n"
                                         "Hello(1)\n"
                                         "</div>\n"
                                         "<div class=\"Logo\" id=\"s2\">\n"
                                         "(2)\n"
                                         "</div>\n"
                                         "<div class=\"Div\" id=\"s4\">\n"
                                         "(4)\n"
                                         "</div>\n"
                                         "</body></html>");
    }
}

TEST_F(Export, PageIsValidXhtmlTransitional) {
    BuildExample();
    // The content mixes non-ASCII text with inline markup, which the page must still carry as
    // valid markup.
    Item(1).SetContent("Első <em>doboz</em>");
    // The style sheet's name is an attribute value: markup characters in it
    // are written as entities there, and the file keeps its real name.
    const struct {
        const char* name;
        std::string css;
        std::string href;
    } rows[] = {
        {"plain name", "stil.css", "stil.css"},
        {"markup characters", "a&b <x> \"y\".css", "a&amp;b &lt;x&gt; &quot;y&quot;.css"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The file really is created under the name with markup characters. Only the href inside
        // the page is escaped.
        ExportTo(workdir.Path(QString::fromStdString(row.css)));
        EXPECT_NE(Read(QString::fromStdString(row.css)).find("#s2{"), std::string::npos);
        EXPECT_NE(
            Read("temp.html")
                .find("<link href=\"" + workdir.Dir().toStdString() + "/" + row.href + "\" rel="),
            std::string::npos)
            << Read("temp.html");
        QProcess xmllint;
        // --valid checks the page against its declared DTD, and --nonet forbids fetching anything
        // over the network.
        xmllint.start("xmllint", {"--noout", "--valid", "--nonet", workdir.Dir() + "/temp.html"});
        ASSERT_TRUE(xmllint.waitForStarted()) << "xmllint is missing: install libxml2-utils";
        ASSERT_TRUE(xmllint.waitForFinished());
        // An exit code of 0 means the page is valid. Otherwise xmllint's complaints are printed.
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    }
}
