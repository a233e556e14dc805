#include "support/Editor.h"
#include "support/Pointer.h"
#include "support/Screen.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using toolkit::RGB;

namespace {

QRect Bounds(const MyItem::Part* control) {
    return control->geometry();
}

} // namespace

class Drag : public ShownEditorTest {
protected:
    void GivePicture(MyItem& element) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = workdir.Dir() + "/hatter.bmp";
        ASSERT_TRUE(image.save(path, "BMP"));
        desktop.openFiles.push_back(path);
        ASSERT_EQ(&element, &form->Document().Current());
        form->Button4->click();
    }

    Pointer pointer;
};

TEST_F(Drag, PressOnABoxDragsThatElement) {
    MyItem& first = Add();
    first.Apply({.left = "200", .top = "250"});
    MyItem& second = Add();
    ASSERT_EQ(form->Document().CurrentIndex(), 2);

    pointer.Drag(first.Box(), 20, 30);
    EXPECT_EQ(form->Document().CurrentIndex(), 1);
    EXPECT_EQ(Bounds(first.Box()), QRect(220, 280, 80, 150));
    EXPECT_EQ(first.Sizer()->pos(), QPoint(283, 413));
    EXPECT_EQ(first.Plus()->pos(), QPoint(266, 413));
    EXPECT_EQ(Bounds(second.Box()), QRect(50, 100, 80, 150));
    EXPECT_EQ(first.Selected(), MyItem::Selection::kNever);
    EXPECT_FALSE(form->Document().Moving());
}

// The body has no handlers of its own: with it current, a press on a box
// makes that box's element current, and the hidden body stays where it is.
TEST_F(Drag, WithTheBodyCurrentAPressDragsThePressedBox) {
    MyItem& element = Add();
    form->BitBtn1->click();
    ASSERT_EQ(form->Document().CurrentIndex(), 0);
    MyItem& body = Item(0);
    const QPoint bodyPlus = body.Plus()->pos();

    pointer.Press(element.Box());
    EXPECT_EQ(form->Document().CurrentIndex(), 1);
    pointer.MoveBy(10, 20);
    EXPECT_EQ(element.Caption()->text(), "120.60");
    EXPECT_EQ(body.Caption()->text(), "");
    pointer.Release();
    EXPECT_EQ(Bounds(element.Box()), QRect(60, 120, 80, 150));
    EXPECT_EQ(Bounds(body.Box()), QRect(50, 100, 80, 150));
    EXPECT_EQ(body.Plus()->pos(), bodyPlus);
}

TEST_F(Drag, ClickTestTogglesTheSelection) {
    MyItem& element = Add();
    const struct {
        const char* name;
        int dx, dy;
        QPoint position;
        MyItem::Selection selected;
    } rows[] = {
        {"press and release: selects", 0, 0, {50, 100}, MyItem::Selection::kSelected},
        {"again: deselects", 0, 0, {50, 100}, MyItem::Selection::kDeselected},
        {"50 pixels sideways, under 3 down: moves and toggles",
         50,
         2,
         {100, 102},
         MyItem::Selection::kSelected},
        {"diagonal 10 by 10: moves only", 10, 10, {110, 112}, MyItem::Selection::kSelected},
        {"2 sideways, 40 down: toggles", 2, 40, {112, 152}, MyItem::Selection::kDeselected},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pointer.Drag(element.Box(), row.dx, row.dy);
        EXPECT_EQ(element.Box()->pos(), row.position);
        EXPECT_EQ(element.Selected(), row.selected);
    }
    // A click shows the element in the panel; its selected look is the thick
    // red outline.
    pointer.Drag(element.Box(), 0, 0);
    EXPECT_EQ(element.Box()->PenWidth(), 3);
    EXPECT_EQ(element.Box()->PenColor(), RGB(255, 0, 0));
    EXPECT_EQ(Panel(), QStringList({"Tulajdonságok:\nId: 1", "112", "152", "80", "150", ""}));
}

TEST_F(Drag, EachAxisStopsStrictlyInsideTheCanvas) {
    // The canvas measures 495 x 477; a new box is 80 x 150 at 50, 100.
    const struct {
        const char* name;
        int dx, dy;
        bool stepwise;
        QPoint position;
    } rows[] = {
        {"left edge, step by step", -70, 0, true, {1, 100}},
        {"left edge, in one jump", -70, 0, false, {50, 100}},
        {"right edge, step by step", 420, 0, true, {495 - 1 - 80, 100}},
        {"top edge, keeps following sideways", 15, -120, true, {65, 1}},
        {"bottom edge, step by step", 0, 260, true, {50, 477 - 1 - 150}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MyItem& element = Add();
        pointer.Drag(element.Box(), row.dx, row.dy, row.stepwise);
        EXPECT_EQ(element.Box()->pos(), row.position);
        element.Remove();
    }
}

TEST_F(Drag, LooksDraggedOnlyWhileTheDragLasts) {
    MyItem& element = Add();
    pointer.Press(element.Box());
    pointer.MoveBy(-43, 150);
    EXPECT_TRUE(form->Document().Moving());
    EXPECT_EQ(element.Caption()->text(), "250.7");
    EXPECT_EQ(element.Caption()->pos(), QPoint(7, 250));
    EXPECT_EQ(element.Box()->BrushStyle(), Qt::DiagCrossPattern);
    EXPECT_EQ(element.Box()->cursor().shape(), Qt::DragMoveCursor);
    pointer.Release();
    EXPECT_EQ(element.Caption()->text(), "");
    EXPECT_EQ(element.Box()->BrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(element.Box()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Drag, RightPressOpensThePopupAndStartsNoDrag) {
    MyItem& element = Add();
    pointer.Press(element.Box(), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_FALSE(form->Document().Moving());
    form->PopupMenu1->hide();
    pointer.MoveBy(30, 30);
    pointer.Release(Qt::RightButton);
    EXPECT_EQ(element.Box()->pos(), QPoint(50, 100));
    EXPECT_EQ(element.Selected(), MyItem::Selection::kNever);
}

// A right press during a left drag opens the popup, and the popup takes
// the left release: the first move that arrives without the left button
// ends the drag as the release would have, without the click test.
TEST_F(Drag, DragWhoseReleaseWentElsewhereEndsAtTheNextMove) {
    const struct {
        const char* name;
        bool resize;
    } rows[] = {{"move", false}, {"resize", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MyItem& element = Add();
        const MyItem::Part* handle =
            row.resize ? static_cast<const MyItem::Part*>(element.Sizer()) : element.Box();
        pointer.Press(handle);
        pointer.MoveBy(10, 0);
        ASSERT_TRUE(row.resize ? form->Document().Resizing() : form->Document().Moving());
        const QRect dragged = element.Box()->geometry();

        PressPart(handle, Qt::RightButton);
        EXPECT_EQ(form->PopupMenu1->isVisible(), !row.resize);
        QTest::mouseRelease(form->PopupMenu1, Qt::RightButton);
        QTest::mouseRelease(form->PopupMenu1, Qt::LeftButton);
        form->PopupMenu1->hide();

        // The pointer goes on over the box with no button held.
        HoverPart(element.Box(), element.Box()->rect().center() + QPoint(7, 9));
        EXPECT_FALSE(form->Document().Moving());
        EXPECT_FALSE(form->Document().Resizing());
        EXPECT_EQ(element.Box()->geometry(), dragged);
        EXPECT_EQ(element.Box()->BrushStyle(), Qt::SolidPattern);
        EXPECT_EQ(element.Box()->PenStyle(), Qt::SolidLine);
        EXPECT_EQ(element.Caption()->text(), "");
        EXPECT_EQ(element.Selected(), MyItem::Selection::kNever);

        HoverPart(element.Box(), element.Box()->rect().center() + QPoint(30, 30));
        EXPECT_EQ(element.Box()->geometry(), dragged);
        element.Remove();
    }
}

TEST_F(Drag, MiddleClickMakesNoClickTest) {
    MyItem& element = Add();
    pointer.Press(element.Box(), Qt::MiddleButton);
    pointer.Release(Qt::MiddleButton);
    EXPECT_EQ(element.Selected(), MyItem::Selection::kNever);
    EXPECT_EQ(element.Box()->pos(), QPoint(50, 100));
}

TEST_F(Drag, PictureFollowsTheBoxExactly) {
    MyItem& element = Add();
    GivePicture(element);
    EXPECT_EQ(Bounds(element.Picture()), QRect(51, 101, 78, 148));
    // Pressing the picture drags the element like pressing its box.
    pointer.Drag(element.Picture(), 20, 10);
    EXPECT_EQ(element.Box()->pos(), QPoint(70, 110));
    EXPECT_EQ(Bounds(element.Picture()), QRect(70, 110, 78, 148));
}

// What the window holds after the repaints of a drag is what painting the
// whole window afresh gives: nothing under a moving box is left unpainted and
// nothing stale stays behind. The canvas holds a stack of overlapping boxes,
// a selected one with its thick outline, a tiny one and one reaching past the
// window's left edge.
TEST_F(Drag, ScreenMatchesAFreshPaintThroughoutADragAndAResize) {
    const char* const places[][4] = {
        {"30", "120", "", ""},   {"60", "140", "", ""},        {"90", "160", "120", "90"},
        {"70", "300", "1", "1"}, {"-400", "330", "450", "40"},
    };
    for (const auto& place : places)
        Add().Apply({.left = place[0], .top = place[1], .width = place[2], .height = place[3]});
    // The widest of the stack selected: a 3-pixel outline.
    form->BitBtn1->click();
    form->BitBtn1->click();
    MyItem& dragged = Add();
    dragged.Apply({.left = "20", .top = "100"});
    // A blinking text cursor in the focused field would change the window
    // between the two pictures compared; it stays lit for this test.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlashTime =
        qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });

    const auto onScreen = [this] { return ShownOnScreen(*form); };
    const auto afresh = [this] {
        return form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The caption's text is drawn black; nothing else on the canvas is.
    QRect captionArea;
    const auto black = [&](const QImage& shown) {
        int count = 0;
        for (int y = captionArea.top(); y <= captionArea.bottom(); ++y)
            for (int x = captionArea.left(); x <= captionArea.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                count += std::max({pixel.red(), pixel.green(), pixel.blue()}) < 60;
            }
        return count;
    };

    // A move zigzags to the right, a resize down; each step's move lands.
    const struct {
        const char* name;
        const MyItem::Part* handle;
        int steps;
        QPoint (*by)(int step);
    } drags[] = {
        {"move", dragged.Box(), 12, [](int step) { return QPoint(9, step % 2 ? 7 : -3); }},
        {"resize", dragged.Sizer(), 8, [](int step) { return QPoint(step % 2 ? 11 : -4, 6); }},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        pointer.Press(drag.handle);
        for (int step = 1; step <= drag.steps; ++step) {
            SCOPED_TRACE(step);
            const QPoint by = drag.by(step);
            pointer.MoveBy(by.x(), by.y());
            const QImage shown = onScreen();
            ASSERT_EQ(shown, afresh());
            captionArea = QRect(form->Panel1->mapTo(form.get(), dragged.Caption()->pos()),
                                dragged.Caption()->size());
            EXPECT_GT(black(shown), 0);
        }
        pointer.Release();
        EXPECT_EQ(onScreen(), afresh());
        EXPECT_EQ(black(onScreen()), 0);
    }
}

class Resize : public Drag {};

TEST_F(Resize, SizerResizesItsOwnElement) {
    MyItem& first = Add();
    first.Apply({.left = "250"});
    MyItem& second = Add();
    pointer.Press(first.Sizer());
    EXPECT_EQ(form->Document().CurrentIndex(), 1);
    pointer.MoveBy(30, 0);
    EXPECT_TRUE(form->Document().Resizing());
    EXPECT_EQ(first.Box()->PenStyle(), Qt::DashDotDotLine);
    EXPECT_EQ(first.Caption()->text(), "110x150");
    pointer.Release();
    EXPECT_EQ(Bounds(first.Box()), QRect(250, 100, 110, 150));
    EXPECT_EQ(first.Sizer()->pos(), QPoint(343, 233));
    EXPECT_EQ(first.Plus()->pos(), QPoint(326, 233));
    EXPECT_EQ(Bounds(second.Box()), QRect(50, 100, 80, 150));
    EXPECT_EQ(first.Box()->PenStyle(), Qt::SolidLine);
    EXPECT_EQ(first.Caption()->text(), "");
    EXPECT_EQ(first.Selected(), MyItem::Selection::kNever);
    EXPECT_EQ(second.Box()->PenStyle(), Qt::SolidLine);
}

TEST_F(Resize, StaysWithinItsBounds) {
    const struct {
        const char* name;
        int dx, dy;
        bool stepwise;
        QSize size;
    } rows[] = {
        {"shrinks to the smallest box at the least",
         -100,
         -200,
         true,
         {MyItem::kSmallestBox, MyItem::kSmallestBox}},
        {"a jump past the bound is refused", -100, -200, false, {80, 150}},
        {"grows to 2 pixels short of the canvas edges",
         500,
         400,
         true,
         {495 - 2 - 50, 477 - 2 - 100}},
        {"only sideways changes only the width", 40, 0, false, {120, 150}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MyItem& element = Add();
        pointer.Drag(element.Sizer(), row.dx, row.dy, row.stepwise);
        EXPECT_EQ(element.Box()->size(), row.size);
        EXPECT_EQ(element.Box()->pos(), QPoint(50, 100));
        element.Remove();
    }
}

TEST_F(Resize, PictureTakesTheBoxSizeAndKeepsItsPlace) {
    MyItem& element = Add();
    GivePicture(element);
    pointer.Drag(element.Sizer(), 20, 30);
    EXPECT_EQ(Bounds(element.Picture()), QRect(51, 101, 100, 180));
}

TEST_F(Resize, CaptionStaysWhereTheLastMoveLeftIt) {
    MyItem& element = Add();
    Type(form->Edit1, "200");
    Type(form->Edit2, "150");
    form->Button2->click();
    pointer.Press(element.Sizer());
    pointer.MoveBy(10, 10);
    EXPECT_EQ(element.Caption()->pos(), QPoint(50, 100));
    EXPECT_EQ(element.Caption()->text(), "90x160");
    pointer.Release();
}

TEST_F(Resize, RightPressDoesNothing) {
    MyItem& element = Add();
    pointer.Press(element.Sizer(), Qt::RightButton);
    EXPECT_FALSE(form->Document().Resizing());
    EXPECT_FALSE(form->PopupMenu1->isVisible());
    pointer.MoveBy(30, 30);
    pointer.Release(Qt::RightButton);
    EXPECT_EQ(element.Box()->size(), QSize(80, 150));
    EXPECT_EQ(element.Box()->PenStyle(), Qt::SolidLine);
}

// Snapping while dragging. Another box at 300, 20, 80 x 150 gives the lines
// x 300, 340, 380 and y 20, 95, 170; the canvas gives its centre lines, 247
// and 238, and its limits. The dragged box starts at 50, 100, 80 x 150.
class Snapping : public Drag {
protected:
    void SetUp() override {
        Drag::SetUp();
        Add().Apply({.left = "300", .top = "20"});
    }

    std::vector<int> Vertical() const { return form->Panel1->VerticalGuides(); }
    std::vector<int> Horizontal() const { return form->Panel1->HorizontalGuides(); }
};

TEST_F(Snapping, ADragMeetsTheLinesWithinFivePixels) {
    const struct {
        const char* name;
        bool resize;
        QPoint by;
        std::function<void()> free; // what makes the drag free, if anything
        QRect box;                  // while held, and after the release
        std::vector<int> vertical, horizontal;
        const char* caption;
    } rows[] = {
        {"a move 3 px short of every edge of the other box",
         false,
         {247, -77},
         {},
         {300, 20, 80, 150},
         {300, 340, 380},
         {20, 95, 170},
         "20.300"},
        {"a move 6 px away meets nothing",
         false,
         {244, -74},
         {},
         {294, 26, 80, 150},
         {},
         {},
         "26.294"},
        {"a move with Ctrl held",
         false,
         {247, -77},
         [&] { pointer.Hold(Qt::ControlModifier); },
         {297, 23, 80, 150},
         {},
         {},
         "23.297"},
        {"a move with Illesztés unchecked",
         false,
         {247, -77},
         [&] { form->Illeszts1->trigger(); },
         {297, 23, 80, 150},
         {},
         {},
         "23.297"},
        {"a resize whose right and bottom edges come 3 px short",
         true,
         {167, -77},
         {},
         {50, 100, 250, 70},
         {300},
         {170},
         "250x70"},
        {"a resize with Ctrl held",
         true,
         {167, -77},
         [&] { pointer.Hold(Qt::ControlModifier); },
         {50, 100, 247, 73},
         {},
         {},
         "247x73"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        pointer.Hold(Qt::NoModifier);
        MyItem& dragged = Add();
        if (row.free)
            row.free();
        pointer.Press(row.resize ? static_cast<const MyItem::Part*>(dragged.Sizer())
                                 : dragged.Box());
        pointer.MoveBy(row.by.x(), row.by.y());
        EXPECT_EQ(Bounds(dragged.Box()), row.box);
        EXPECT_EQ(dragged.Caption()->text(), row.caption);
        EXPECT_EQ(Vertical(), row.vertical);
        EXPECT_EQ(Horizontal(), row.horizontal);
        pointer.Release();
        EXPECT_EQ(Bounds(dragged.Box()), row.box);
        EXPECT_EQ(dragged.Sizer()->pos(), row.box.bottomRight() - QPoint(16, 16));
        EXPECT_TRUE(Vertical().empty());
        EXPECT_TRUE(Horizontal().empty());
        TearDown();
    }
}

// Ctrl is read at every step: let go of during a drag, the box snaps at once;
// held again, it follows the pointer and the guides go.
TEST_F(Snapping, CtrlTakesEffectAtTheNextStep) {
    MyItem& dragged = Add();
    pointer.Hold(Qt::ControlModifier);
    pointer.Press(dragged.Box());
    pointer.MoveBy(247, -77);
    EXPECT_EQ(Bounds(dragged.Box()), QRect(297, 23, 80, 150));
    pointer.Hold(Qt::NoModifier);
    pointer.MoveBy(0, 0);
    EXPECT_EQ(Bounds(dragged.Box()), QRect(300, 20, 80, 150));
    EXPECT_EQ(Vertical(), std::vector<int>({300, 340, 380}));
    pointer.Hold(Qt::ControlModifier);
    pointer.MoveBy(0, 0);
    EXPECT_EQ(Bounds(dragged.Box()), QRect(297, 23, 80, 150));
    EXPECT_TRUE(Vertical().empty());
    pointer.Release();
}

// The resize keeps its smallest box: a line that would make the box narrower
// than that is not met, and the box takes the pointer's width.
TEST_F(Snapping, AResizeKeepsTheSmallestBox) {
    MyItem& dragged = Add();
    // A box whose left edge, at 77, lies 3 px short of where the resize
    // leaves the dragged box's right edge, 50 + 30.
    Add().Apply({.left = "77", .top = "300"});
    form->Document().ChangeCurrent(dragged.Index());
    pointer.Drag(dragged.Sizer(), -50, 0, true);
    EXPECT_EQ(dragged.Box()->width(), 30);
    pointer.Drag(dragged.Sizer(), -1, 0);
    EXPECT_EQ(dragged.Box()->width(), 29);
    pointer.Drag(dragged.Sizer(), -1, 0);
    EXPECT_EQ(dragged.Box()->width(), MyItem::kSmallestBox);
    pointer.Drag(dragged.Sizer(), -1, 0);
    EXPECT_EQ(dragged.Box()->width(), MyItem::kSmallestBox);
}

// A press is a click until the pointer has gone 3 px from it on either axis:
// a shake of a pixel or two moves the box by exactly that, even 3 px from
// the other box's lines on both axes, shows no guide and leaves the canvas
// unfrozen; a box the shake leaves where it was is no edit. Once the pointer
// has gone that far, the drag snaps to the end, back near the press too.
// The moved box lies at 297, 23, its edges 3 px short of x 300, 340, 380
// and y 20, 95, 170; the resized one at 50, 100 reaches 297, 167, 3 px short
// of x 300 and y 170.
TEST_F(Snapping, AClickNeverSnapsAndADragSnapsOnceOutOfItsReach) {
    constexpr QRect kMoved(297, 23, 80, 150);
    constexpr QRect kResized(50, 100, 247, 67);
    const struct {
        const char* name;
        bool resize;
        std::vector<QPoint> path; // where the pointer goes, from the press
        QRect box;
        std::vector<int> vertical, horizontal; // the guides at the path's end
        int edits;
    } rows[] = {
        {"a move 1 px right", false, {{1, 0}}, {298, 23, 80, 150}, {}, {}, 1},
        {"a move 2 px right", false, {{2, 0}}, {299, 23, 80, 150}, {}, {}, 1},
        {"a move 1 px down", false, {{0, 1}}, {297, 24, 80, 150}, {}, {}, 1},
        {"a move 2 px up", false, {{0, -2}}, {297, 21, 80, 150}, {}, {}, 1},
        {"a move 1 px on both axes", false, {{1, 1}}, {298, 24, 80, 150}, {}, {}, 1},
        {"a move 2 px on both axes", false, {{2, -2}}, {299, 21, 80, 150}, {}, {}, 1},
        {"a move 2 px right and back", false, {{2, 0}, {0, 0}}, kMoved, {}, {}, 0},
        {"a move 1 px on both axes and back", false, {{1, 1}, {0, 0}}, kMoved, {}, {}, 0},
        {"a move 3 px right is out of reach",
         false,
         {{3, 0}},
         {300, 20, 80, 150},
         {300, 340, 380},
         {20, 95, 170},
         1},
        {"a move out and back to the press",
         false,
         {{10, 0}, {0, 0}},
         {300, 20, 80, 150},
         {300, 340, 380},
         {20, 95, 170},
         1},
        {"a move out and back beside the press",
         false,
         {{-12, 6}, {1, 1}},
         {300, 20, 80, 150},
         {300, 340, 380},
         {20, 95, 170},
         1},
        {"a resize 1 px right", true, {{1, 0}}, {50, 100, 248, 67}, {}, {}, 1},
        {"a resize 2 px on both axes", true, {{2, 2}}, {50, 100, 249, 69}, {}, {}, 1},
        {"a resize 1 px down and back", true, {{0, 1}, {0, 0}}, kResized, {}, {}, 0},
        {"a resize out and back beside the press",
         true,
         {{10, 10}, {1, 1}},
         {50, 100, 250, 70},
         {300},
         {170},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        MyItem& dragged = Add();
        const QRect from = row.resize ? kResized : kMoved;
        dragged.Apply({.left = std::to_string(from.x()),
                       .top = std::to_string(from.y()),
                       .width = std::to_string(from.width()),
                       .height = std::to_string(from.height())});
        const int edits = form->Document().History().count();

        pointer.Press(row.resize ? static_cast<const MyItem::Part*>(dragged.Sizer())
                                 : dragged.Box());
        QPoint at;
        for (const QPoint& to : row.path) {
            pointer.MoveBy(to.x() - at.x(), to.y() - at.y());
            at = to;
        }
        EXPECT_EQ(Bounds(dragged.Box()), row.box);
        EXPECT_EQ(Vertical(), row.vertical);
        EXPECT_EQ(Horizontal(), row.horizontal);
        // Frozen at the first guide: a drag that showed none never froze.
        EXPECT_EQ(form->Panel1->Frozen(), !row.vertical.empty() || !row.horizontal.empty());
        pointer.Release();
        EXPECT_EQ(Bounds(dragged.Box()), row.box);
        EXPECT_EQ(form->Document().History().count() - edits, row.edits);
        EXPECT_TRUE(Vertical().empty());
        EXPECT_FALSE(form->Panel1->Frozen());
        TearDown();
    }
}

// However a drag ends, its guides go and the canvas beneath it is unfrozen.
TEST_F(Snapping, EveryEndOfADragUnfreezesTheCanvas) {
    const struct {
        const char* name;
        std::function<void()> end;
        bool released; // else the button is let go of after the drag ended
    } rows[] = {
        {"released", [&] { pointer.Release(); }, true},
        {"another element made current", [&] { form->BitBtn1->click(); }, false},
        {"taken back", [&] { form->Document().Undo(); }, false},
        {"a move without the button", [&] { form->Document().DragMove(Qt::NoButton); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MyItem& dragged = Add();
        pointer.Press(dragged.Box());
        pointer.MoveBy(247, -77);
        ASSERT_EQ(Vertical(), std::vector<int>({300, 340, 380}));
        ASSERT_TRUE(form->Panel1->Frozen());
        row.end();
        EXPECT_FALSE(form->Document().Moving());
        EXPECT_TRUE(Vertical().empty());
        EXPECT_TRUE(Horizontal().empty());
        EXPECT_FALSE(form->Panel1->Frozen());
        if (!row.released)
            pointer.Release();
        dragged.Remove();
    }
}

// The keys step exactly, a pixel or ten at a time, and never snap.
TEST_F(Snapping, KeysNeverSnap) {
    MyItem& element = Add();
    element.Apply({.left = "297", .top = "23"});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Panel1->setFocus();
    QTest::keyClick(form->Panel1, Qt::Key_Right);
    EXPECT_EQ(Bounds(element.Box()), QRect(298, 23, 80, 150));
    QTest::keyClick(form->Panel1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Bounds(element.Box()), QRect(298, 23, 80, 149));
    EXPECT_TRUE(Vertical().empty());
}

// While the canvas is frozen beneath the dragged element, the screen shows
// exactly what it shows without that: after earlier drags, with
// the element selected and others above it, its guide shown.
TEST_F(Drag, FrozenTheCanvasLooksAsItDoes) {
    MyItem& first = Add();
    pointer.Drag(first.Box(), 190, 40);
    Add();
    MyItem& third = Add();
    pointer.Drag(third.Box(), 10, 200);
    pointer.Drag(first.Box(), 0, 0); // selects it
    const auto onScreen = [&] {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return ShownOnScreen(*form->Panel1);
    };
    // Onto the canvas's centre line, 247: the guide comes, and the canvas is
    // frozen beneath the box from then on.
    pointer.Press(first.Box());
    pointer.MoveBy(7, 0);
    ASSERT_EQ(first.Box()->x(), 247);
    ASSERT_TRUE(form->Panel1->Frozen());
    const QImage frozen = onScreen();
    form->Panel1->Unfreeze();
    EXPECT_EQ(onScreen(), frozen);
    pointer.Release();
}
