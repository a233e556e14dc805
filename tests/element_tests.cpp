/*
 * Tests a single layout element through DocumentTest: where a new element's box, sizer, plus and
 * caption are placed and stacked, and how its controls change with pictures, content, selection
 * and removal. Apply takes the fields as text, and an empty field or a missing colour leaves that
 * value unchanged. A text that is not a whole number throws toolkit::Error and leaves the element
 * as it was. The handles follow the box's bottom-right corner: the 17-pixel sizer sits in that
 * corner and the plus sits 17 pixels left of the sizer.
 */
#include "support/Document.h"

#include "toolkit/Error.h"

#include <QFile>
#include <QTest>

#include <optional>

using toolkit::RGB;

namespace {

QRect Bounds(const MyItem::Part* part) {
    return part->geometry();
}

// Writes an 8x6 BMP so that SetPicture has a readable file to load.
void WriteTestPicture(const std::string& path) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

} // namespace

using Element = DocumentTest;

TEST_F(Element, IsBornAtItsPlaceWithHandlesInTheCorner) {
    MyItem& item = AddElement("Div");
    EXPECT_EQ(Bounds(item.Box()), QRect(50, 100, 80, 150));
    // The sizer ends at the box's corner: 50+80-17 = 113 and 100+150-17 = 233. The plus lies 17
    // further left, at 96.
    EXPECT_EQ(Bounds(item.Sizer()), QRect(113, 233, 17, 17));
    EXPECT_EQ(Bounds(item.Plus()), QRect(96, 233, 17, 17));
    EXPECT_EQ(Bounds(item.Caption()), QRect(50, 100, 100, 100));
    EXPECT_EQ(item.Picture(), nullptr);
    EXPECT_EQ(item.Selected(), MyItem::Selection::kNever);
    EXPECT_EQ(item.Kind(), "Div");
    for (const std::string* text :
         {&item.ImagePath(), &item.Content(), &item.ExtraCode(), &item.Name(), &item.Alignment()})
        EXPECT_TRUE(text->empty());

    EXPECT_EQ(item.Box()->BrushColor(), RGB(166, 202, 240));
    EXPECT_EQ(item.Box()->BrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(item.Box()->PenColor(), RGB(128, 0, 0));
    EXPECT_EQ(item.Box()->PenWidth(), 1);
    EXPECT_EQ(item.Box()->PenStyle(), Qt::SolidLine);
    EXPECT_EQ(item.Box()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(item.Sizer()->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_TRUE(item.Sizer()->Stretch() && item.Sizer()->Transparent());
    EXPECT_TRUE(item.Plus()->Stretch() && item.Plus()->Transparent());

    for (const MyItem::Part* part : {static_cast<const MyItem::Part*>(item.Box()),
                                     static_cast<const MyItem::Part*>(item.Sizer()),
                                     static_cast<const MyItem::Part*>(item.Plus()),
                                     static_cast<const MyItem::Part*>(item.Caption())})
        EXPECT_FALSE(part->isHidden());
    // The stacking order from bottom to top is box, sizer, plus, caption.
    EXPECT_LT(Layer(item.Box()), Layer(item.Sizer()));
    EXPECT_LT(Layer(item.Sizer()), Layer(item.Plus()));
    EXPECT_LT(Layer(item.Plus()), Layer(item.Caption()));
    // A later element lies above an earlier one.
    MyItem& later = AddElement("Logo");
    EXPECT_LT(Layer(item.Caption()), Layer(later.Box()));
}

TEST_F(Element, ApplyChangesOnlyWhatIsGiven) {
    MyItem& item = AddElement("Div");
    // The rows below run in order on this same item, each starting from what the row before left.
    item.Apply({.left = "10",
                .top = "20",
                .width = "200",
                .height = "100",
                .color = RGB(1, 2, 3),
                .name = "fejlec",
                .alignmentCode = 1});

    struct Row {
        const char* name;
        const char *left, *top, *width, *height;
        std::optional<toolkit::TColor> color;
        const char* nameText;
        int code;
        QRect box;
        toolkit::TColor fill;
        const char* itemName;
        const char* alignment;
    };
    // Empty text and a missing colour leave those values as they are. Leading blanks before a
    // number are accepted.
    const Row rows[] = {
        {"nothing given",
         "",
         "",
         "",
         "",
         std::nullopt,
         "",
         0,
         {10, 20, 200, 100},
         RGB(1, 2, 3),
         "fejlec",
         "alTop"},
        {"left alone",
         "-30",
         "",
         "",
         "",
         std::nullopt,
         "",
         0,
         {-30, 20, 200, 100},
         RGB(1, 2, 3),
         "fejlec",
         "alTop"},
        {"size alone",
         "",
         "",
         "40",
         "60",
         std::nullopt,
         "",
         0,
         {-30, 20, 40, 60},
         RGB(1, 2, 3),
         "fejlec",
         "alTop"},
        {"colour and name",
         "",
         "",
         "",
         "",
         RGB(9, 8, 7),
         "lab",
         0,
         {-30, 20, 40, 60},
         RGB(9, 8, 7),
         "lab",
         "alTop"},
        {"blanks before a number",
         " 5",
         "  6",
         "",
         "",
         std::nullopt,
         "",
         0,
         {5, 6, 40, 60},
         RGB(9, 8, 7),
         "lab",
         "alTop"},
        {"black, a colour like any other",
         "",
         "",
         "",
         "",
         RGB(0, 0, 0),
         "",
         0,
         {5, 6, 40, 60},
         RGB(0, 0, 0),
         "lab",
         "alTop"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        item.Apply({.left = row.left,
                    .top = row.top,
                    .width = row.width,
                    .height = row.height,
                    .color = row.color,
                    .name = row.nameText,
                    .alignmentCode = row.code});
        EXPECT_EQ(Bounds(item.Box()), row.box);
        EXPECT_EQ(item.Box()->BrushColor(), row.fill);
        EXPECT_EQ(item.Name(), row.itemName);
        EXPECT_EQ(item.Alignment(), row.alignment);
        // Handles are recomputed from the box every time. For 5,6 40x60, right()+1 is 45 and
        // bottom()+1 is 66, so the sizer is at 28,49 and the plus at 11,49.
        EXPECT_EQ(item.Sizer()->pos(), QPoint(row.box.right() + 1 - 17, row.box.bottom() + 1 - 17));
        EXPECT_EQ(item.Plus()->pos(), item.Sizer()->pos() - QPoint(17, 0));
    }
}

// Codes 1 to 6 map to the alignments listed; 0 gives alClient, and any other code gives alNone.
TEST_F(Element, AlignmentCodes) {
    MyItem& item = AddElement("Div");
    const struct {
        int code;
        const char* alignment;
    } rows[] = {{1, "alTop"},    {2, "alBottom"}, {3, "alRight"}, {4, "alLeft"}, {5, "alNone"},
                {6, "alClient"}, {0, "alClient"}, {7, "alNone"},  {-1, "alNone"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        item.Apply({.alignmentCode = row.code});
        EXPECT_EQ(item.Alignment(), row.alignment);
    }
}

TEST_F(Element, ApplyReplacesHandlesMovedOutOfPlace) {
    MyItem& item = AddElement("Div");
    // Place moves only the box, to 200,150 60x70, and leaves the handles at their old spots.
    item.Place({QRect(200, 150, 60, 70), item.Sizer()->pos(), item.Plus()->pos(),
                item.Caption()->pos(), QRect()});
    // Apply with nothing given still puts the handles back against the new corner: 200+60-17 = 243
    // and 150+70-17 = 203, with the plus at 226.
    item.Apply({});
    EXPECT_EQ(item.Sizer()->pos(), QPoint(243, 203));
    EXPECT_EQ(item.Plus()->pos(), QPoint(226, 203));
}

TEST_F(Element, NarrowBoxPutsThePlusLeftOfIt) {
    MyItem& item = AddElement("Div");
    // At width 20 the sizer starts at 50+20-17 = 53. The plus stays 17 pixels left of it, at 36,
    // which is left of the box; at width 0 they are at 33 and 16.
    item.Apply({.width = "20"});
    EXPECT_EQ(item.Sizer()->x(), 50 + 3);
    EXPECT_EQ(item.Plus()->x(), 50 - 14);
    item.Apply({.width = "0"});
    EXPECT_EQ(item.Sizer()->x(), 50 - 17);
    EXPECT_EQ(item.Plus()->x(), 50 - 34);
}

// Every row gives a valid colour, name and alignment together with one bad number. The whole Apply
// must throw and none of the values may change, including a good left that comes before the bad
// field. The message quotes the rejected text exactly, trailing blank included.
TEST_F(Element, ApplyWithANonNumberChangesNothing) {
    MyItem& item = AddElement("Div");
    item.Apply({.color = RGB(1, 1, 1), .name = "eredeti", .alignmentCode = 2});
    const auto before = std::make_tuple(Bounds(item.Box()), item.Sizer()->pos(), item.Plus()->pos(),
                                        item.Box()->BrushColor(), item.Name(), item.Alignment());
    const struct {
        const char* name;
        const char *left, *top, *width, *height;
        const char* message;
    } rows[] = {
        {"top after a good left", "120", "abc", "", "", "A(z) \"abc\" nem érvényes egész szám."},
        {"height last", "1", "2", "3", "4.5", "A(z) \"4.5\" nem érvényes egész szám."},
        {"trailing blank", "7 ", "", "", "", "A(z) \"7 \" nem érvényes egész szám."},
        {"out of range", "", "", "99999999999", "",
         "A(z) \"99999999999\" nem érvényes egész szám."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            item.Apply({.left = row.left,
                        .top = row.top,
                        .width = row.width,
                        .height = row.height,
                        .color = RGB(200, 0, 0),
                        .name = "uj",
                        .alignmentCode = 3});
            ADD_FAILURE() << "no error";
        } catch (const toolkit::Error& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        EXPECT_EQ(std::make_tuple(Bounds(item.Box()), item.Sizer()->pos(), item.Plus()->pos(),
                                  item.Box()->BrushColor(), item.Name(), item.Alignment()),
                  before);
    }
}

TEST_F(Element, ExtremeNumbersStayWithinWhatTheCanvasCanHold) {
    MyItem& item = AddElement("Div");
    // These values parse as ints but lie beyond the canvas. Left and width are clamped to
    // kMaxExtent, top to -kMaxExtent, and a negative height to 0. The sizer then sits at
    // x+width-17.
    item.Apply({.left = "2147483647", .top = "-2147483648", .width = "2147483647", .height = "-5"});
    EXPECT_EQ(item.Box()->x(), toolkit::kMaxExtent);
    EXPECT_EQ(item.Box()->y(), -toolkit::kMaxExtent);
    EXPECT_EQ(item.Box()->width(), toolkit::kMaxExtent);
    EXPECT_EQ(item.Box()->height(), 0);
    EXPECT_EQ(item.Sizer()->x(), 2 * toolkit::kMaxExtent - 17);
}

TEST_F(Element, HiddenElementKeepsItsPlusClickable) {
    MyItem& item = AddElement("Div");
    // Hiding takes away the box and the sizer, but the plus and the caption stay visible.
    item.SetShown(false);
    EXPECT_TRUE(item.Box()->isHidden());
    EXPECT_TRUE(item.Sizer()->isHidden());
    EXPECT_FALSE(item.Plus()->isHidden());
    EXPECT_FALSE(item.Caption()->isHidden());
    window->show();
    // The point 8,8 lies inside the 17x17 plus, so exactly one click is recorded, naming this
    // element and its plus.
    QTest::mouseClick(Canvas()->Surface(), Qt::LeftButton, {}, item.Plus()->pos() + QPoint(8, 8));
    EXPECT_EQ(view.clicked, (std::vector<std::pair<int, MyItem::PartKind>>{
                                {item.Index(), MyItem::PartKind::kPlus}}));
    // Where the box was, the canvas's own background takes the click.
    QTest::mouseClick(Canvas()->Surface(), Qt::LeftButton, {}, item.Box()->pos() + QPoint(8, 8));
    EXPECT_EQ(view.clicked.size(), 1u);
}

TEST_F(Element, EachPictureIsANewControlOnePixelInsideTheBox) {
    MyItem& item = AddElement("Div");
    const std::string first = workdir.Path("elso.bmp");
    const std::string second = workdir.Path("masodik.bmp");
    WriteTestPicture(first);
    WriteTestPicture(second);

    item.SetPicture(first);
    const MyItem::PicturePart* firstControl = item.Picture();
    ASSERT_NE(firstControl, nullptr);
    // The picture control lies one pixel inside the 50,100 80x150 box: 51,101 78x148.
    EXPECT_EQ(Bounds(firstControl), QRect(51, 101, 78, 148));
    EXPECT_EQ(firstControl->Picture().size(), QSize(8, 6));
    EXPECT_TRUE(firstControl->Stretch());
    EXPECT_FALSE(firstControl->Transparent());
    // The picture is stacked above the caption but below the sizer and the plus, so the handles
    // stay reachable.
    EXPECT_GT(Layer(firstControl), Layer(item.Caption()));
    EXPECT_GT(Layer(item.Sizer()), Layer(firstControl));
    EXPECT_GT(Layer(item.Plus()), Layer(item.Sizer()));

    // After the box moves to a left of 60, the new picture is a separate control at 61. The old
    // control is neither moved nor hidden.
    item.Apply({.left = "60"});
    item.SetPicture(second);
    EXPECT_NE(item.Picture(), firstControl);
    EXPECT_EQ(item.ImagePath(), second);
    EXPECT_FALSE(firstControl->isHidden());
    EXPECT_EQ(Bounds(firstControl), QRect(51, 101, 78, 148));
    EXPECT_EQ(Bounds(item.Picture()), QRect(61, 101, 78, 148));
}

TEST_F(Element, UnreadablePictureChangesNothing) {
    MyItem& item = AddElement("Div");
    const std::string good = workdir.Path("jo.bmp");
    WriteTestPicture(good);
    item.SetPicture(good);
    const MyItem::PicturePart* before = item.Picture();
    const std::size_t pictures = item.Pictures().size();

    // Each case must throw: a file that is missing, and a text file that is not a picture. The
    // path, the current control and the number of pictures all stay as they were.
    for (const char* name : {"hianyzik.bmp", "rossz.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(item.SetPicture(workdir.Path(name)), toolkit::Error);
        EXPECT_EQ(item.ImagePath(), good);
        EXPECT_EQ(item.Picture(), before);
        EXPECT_EQ(item.Pictures().size(), pictures);
    }
}

TEST_F(Element, ContentAndExtraCodeAreSetAsGiven) {
    MyItem& item = AddElement("Div");
    // Text is stored verbatim, markup and newlines included, and setting an empty string clears
    // it.
    item.SetContent("Szia <b>világ</b>");
    item.SetExtraCode("border: 1px solid black;\ncolor: red;");
    EXPECT_EQ(item.Content(), "Szia <b>világ</b>");
    EXPECT_EQ(item.ExtraCode(), "border: 1px solid black;\ncolor: red;");
    item.SetContent("");
    item.SetExtraCode("");
    EXPECT_TRUE(item.Content().empty());
    EXPECT_TRUE(item.ExtraCode().empty());
}

TEST_F(Element, SelectSetsTheLookAndShowsTheElementEitherWay) {
    MyItem& item = AddElement("Div");
    item.Apply({.left = "12",
                .top = "34",
                .width = "56",
                .height = "78",
                .color = RGB(1, 2, 3),
                .name = "név"});
    // Both Select calls must show Id 1 with the applied box, fill and name. The add already showed
    // the element once, so its record is cleared first.
    const RecordingPanel::Shown shown{1, {12, 34, 56, 78}, RGB(1, 2, 3), "név"};
    panel.shown.clear(); // what the add showed

    item.Select(true);
    EXPECT_EQ(item.Selected(), MyItem::Selection::kSelected);
    // Selecting gives a red outline of width 3. Deselecting gives a black outline of width 1, not
    // the outline a new element is born with.
    EXPECT_EQ(item.Box()->PenWidth(), 3);
    EXPECT_EQ(item.Box()->PenColor(), RGB(255, 0, 0));
    EXPECT_EQ(panel.shown, std::vector{shown});

    item.Select(false);
    EXPECT_EQ(item.Selected(), MyItem::Selection::kDeselected);
    EXPECT_EQ(item.Box()->PenWidth(), 1);
    EXPECT_EQ(item.Box()->PenColor(), RGB(0, 0, 0));
    EXPECT_EQ(panel.shown, std::vector({shown, shown}));
}

TEST_F(Element, RemoveTakesEveryControlOffTheCanvas) {
    MyItem& item = AddElement("Div");
    const std::string path = workdir.Path("kep.bmp");
    WriteTestPicture(path);
    item.SetPicture(path);
    const MyItem::PicturePart* first = item.Picture();
    // A second SetPicture makes a new control, so the first one must also be hidden by Remove.
    item.SetPicture(path);

    item.Remove();
    EXPECT_TRUE(item.IsRemoved());
    for (const MyItem::Part* part :
         {static_cast<const MyItem::Part*>(item.Box()),
          static_cast<const MyItem::Part*>(item.Sizer()),
          static_cast<const MyItem::Part*>(item.Plus()),
          static_cast<const MyItem::Part*>(item.Caption()), static_cast<const MyItem::Part*>(first),
          static_cast<const MyItem::Part*>(item.Picture())})
        EXPECT_TRUE(part->isHidden());
    // Nothing of it takes the pointer.
    EXPECT_EQ(document->PartAt(item.Box()->geometry().center()), toolkit::Panel::kNoPart);
}
