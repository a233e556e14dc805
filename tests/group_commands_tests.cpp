// Commands on the marked elements together, through the main window: lining
// up, spacing and sizing them by the key, restacking, moving them with the
// mouse and the keys, deleting them, marking all, and what undo, the menus,
// the popup menu, the canvas's description and the export make of them.

#include "support/Editor.h"
#include "support/Pointer.h"
#include "support/Screen.h"
#include "support/Texts.h"
#include "ui/Clipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Failures show boxes as their place and size.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

using Boxes = std::vector<QRect>;
using Slots = std::vector<int>;
using Entry = QAction* TForm1::*;

// What the user sees of the layout: each slot's box from slot 1 on (a null
// box for a deleted one), the marked elements, the current one, and how the
// slots stack.
struct Seen {
    Boxes boxes;
    Slots marked;
    int current = 0;
    Slots stacking;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& seen, std::ostream* out) {
        *out << "boxes";
        for (const QRect& box : seen.boxes) {
            *out << " ";
            PrintTo(box, out);
        }
        *out << ", marked";
        for (int slot : seen.marked)
            *out << " " << slot;
        *out << ", current " << seen.current << ", stacking";
        for (int slot : seen.stacking)
            *out << " " << slot;
    }
};

// A change made on the marked elements: the boxes, the marks, the key and
// the stacking it starts from, the menu entry, and the boxes it leaves.
struct PlacementRow {
    const char* name;
    Boxes boxes;    // slots 1 and on, each a Div
    Slots stacking; // none: slot order
    Slots marked;
    int key;
    Entry entry;
    Boxes after;          // none: nothing moves and no step is recorded
    const char* stepName; // what "Visszavonás" names then
    bool enabled = true;  // whether the entry may be chosen
};

} // namespace

class GroupCommands : public WholeEditorTest {
protected:
    // A fresh editor with a Div for each box, in slot order.
    void Build(const Boxes& boxes) {
        TearDown();
        SetUp();
        ASSERT_EQ(form->Document().CanvasSize(), QSize(495, 477));
        for (const QRect& box : boxes)
            Add("Div").Apply({.left = std::to_string(box.left()),
                              .top = std::to_string(box.top()),
                              .width = std::to_string(box.width()),
                              .height = std::to_string(box.height())});
    }

    // Marks exactly the elements listed and makes the key current, as the
    // user leaves them by clicking the boxes.
    void MarkWithKey(const Slots& marked, int key) {
        form->Document().MarkOnly(marked);
        form->Document().ChangeCurrent(key);
    }

    Seen Now() const {
        const LayoutDocument& layout = form->Document();
        Seen seen{{}, layout.Marked(), layout.CurrentIndex(), layout.Stacking()};
        for (int slot = 1; slot <= layout.lastIndex(); ++slot) {
            const MyItem& element = layout.Element(slot);
            seen.boxes.push_back(element.IsRemoved() ? QRect() : element.Box()->geometry());
        }
        return seen;
    }

    int Done() const { return form->Document().History().index(); }

    // A right press on the canvas, which opens the popup menu of the box on
    // top there; the release lands on the menu, opened under the pointer.
    void OpenPopupAt(QPoint onCanvas) {
        pointer.PressAt(form->Panel1, onCanvas, Qt::RightButton);
        ASSERT_TRUE(form->PopupMenu1->isVisible());
        QTest::mouseRelease(form->PopupMenu1, Qt::RightButton, {},
                            form->PopupMenu1->mapFromGlobal(QCursor::pos()));
        ASSERT_TRUE(form->PopupMenu1->isVisible());
    }
    // A click on an entry of the popup menu, which closes it.
    void ChooseFromPopup(QAction* entry) {
        QTest::mouseClick(form->PopupMenu1, Qt::LeftButton, {},
                          form->PopupMenu1->actionGeometry(entry).center());
        EXPECT_FALSE(form->PopupMenu1->isVisible());
        QApplication::processEvents();
    }

    void FocusCanvas() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Panel1->setFocus();
    }

    // Takes the last step back and makes it again, each time from the page
    // body: the step itself brings back the current element of `before` and
    // of `after`, and a step made on several elements their marks too, from
    // none marked.
    void ExpectUndoAndRedo(const Seen& before, const Seen& after, bool onSeveral = true) {
        const auto away = [&] {
            if (onSeveral)
                form->Panel1Click();
            else
                form->Document().ChangeCurrent(0);
        };
        away();
        form->Visszavons1->trigger();
        EXPECT_EQ(Now(), before) << "taken back";
        away();
        form->jra1->trigger();
        EXPECT_EQ(Now(), after) << "made again";
    }

    void RunPlacementRows(const std::vector<PlacementRow>& rows) {
        for (const PlacementRow& row : rows) {
            SCOPED_TRACE(row.name);
            Build(row.boxes);
            if (!row.stacking.empty())
                form->Document().SetStacking(row.stacking);
            MarkWithKey(row.marked, row.key);
            const Seen before = Now();
            const int done = Done();
            const QString undoText = form->Visszavons1->text();
            QAction* const action = form.get()->*row.entry;
            EXPECT_EQ(action->isEnabled(), row.enabled);

            action->trigger();
            const Seen after = Now();
            EXPECT_EQ(after.boxes, row.after.empty() ? before.boxes : row.after);
            EXPECT_EQ(after.marked, before.marked);
            EXPECT_EQ(after.current, row.key);
            if (row.after.empty()) {
                EXPECT_EQ(Done(), done);
                EXPECT_EQ(form->Visszavons1->text(), undoText);
                continue;
            }
            EXPECT_EQ(Done(), done + 1);
            EXPECT_EQ(form->Visszavons1->text(), QString("Visszavonás: ") + row.stepName);
            // The property panel shows the key, which stayed.
            if (row.key != 0) {
                EXPECT_EQ(Panel().mid(1, 4),
                          QStringList({QString::number(after.boxes[row.key - 1].left()),
                                       QString::number(after.boxes[row.key - 1].top()),
                                       QString::number(after.boxes[row.key - 1].width()),
                                       QString::number(after.boxes[row.key - 1].height())}));
            }
            ExpectUndoAndRedo(before, after);
        }
    }

    Pointer pointer;
};

TEST_F(GroupCommands, AlignMovesTheMarkedToTheKey) {
    // The key is the tall narrow box in the middle; the fourth, unmarked,
    // never moves.
    const Boxes boxes = {
        {100, 50, 80, 60}, {200, 150, 40, 100}, {300, 300, 120, 50}, {10, 400, 50, 50}};
    const QRect key = boxes[1];
    const QRect other = boxes[3];
    const std::vector<PlacementRow> rows = {
        {"left edges",
         boxes,
         {},
         {1, 2, 3},
         2,
         &TForm1::Balraigazts1,
         {{200, 50, 80, 60}, key, {200, 300, 120, 50}, other},
         "balra igazítás"},
        {"horizontal centres",
         boxes,
         {},
         {1, 2, 3},
         2,
         &TForm1::Vzszintesenkzpre1,
         {{180, 50, 80, 60}, key, {160, 300, 120, 50}, other},
         "vízszintesen középre"},
        {"right edges",
         boxes,
         {},
         {1, 2, 3},
         2,
         &TForm1::Jobbraigazts1,
         {{160, 50, 80, 60}, key, {120, 300, 120, 50}, other},
         "jobbra igazítás"},
        {"top edges",
         boxes,
         {},
         {1, 2, 3},
         2,
         &TForm1::Felulreigazts1,
         {{100, 150, 80, 60}, key, {300, 150, 120, 50}, other},
         "felülre igazítás"},
        {"vertical centres",
         boxes,
         {},
         {1, 2, 3},
         2,
         &TForm1::Fuggolegesenkzpre1,
         {{100, 170, 80, 60}, key, {300, 175, 120, 50}, other},
         "függőlegesen középre"},
        {"bottom edges",
         boxes,
         {},
         {1, 2, 3},
         2,
         &TForm1::Alulraigazts1,
         {{100, 190, 80, 60}, key, {300, 200, 120, 50}, other},
         "alulra igazítás"},
        {"the key current but not marked",
         boxes,
         {},
         {1, 3},
         2,
         &TForm1::Balraigazts1,
         {{200, 50, 80, 60}, key, {200, 300, 120, 50}, other},
         "balra igazítás"},
        {"one marked box besides the key is enough",
         boxes,
         {},
         {3},
         2,
         &TForm1::Alulraigazts1,
         {boxes[0], key, {300, 200, 120, 50}, other},
         "alulra igazítás"},
        {"a wide box stops at the right edge of the canvas",
         {{400, 20, 80, 60}, {10, 200, 200, 50}},
         {},
         {1, 2},
         1,
         &TForm1::Balraigazts1,
         {{400, 20, 80, 60}, {495 - 1 - 200, 200, 200, 50}},
         "balra igazítás"},
        {"a tall box stops at the bottom edge of the canvas",
         {{20, 400, 60, 70}, {200, 10, 50, 200}},
         {},
         {1, 2},
         1,
         &TForm1::Felulreigazts1,
         {{20, 400, 60, 70}, {200, 477 - 1 - 200, 50, 200}},
         "felülre igazítás"},
        {"already lined up: no step",
         {{100, 50, 80, 60}, {100, 200, 40, 100}},
         {},
         {1, 2},
         2,
         &TForm1::Balraigazts1,
         {},
         ""},
        {"only the key marked: nothing to line up",
         boxes,
         {},
         {2},
         2,
         &TForm1::Balraigazts1,
         {},
         "",
         false},
        {"the page body is no key", boxes, {}, {1, 2, 3}, 0, &TForm1::Balraigazts1, {}, "", false},
    };
    RunPlacementRows(rows);
}

TEST_F(GroupCommands, DistributeSpacesTheMarkedAndTheKeyEvenly) {
    // Slot order runs against the order on the canvas: the first and last
    // stay by their edges, not by their slots.
    const Boxes apart = {{300, 10, 60, 40}, {100, 60, 30, 40}, {10, 110, 50, 40}};
    const Boxes spaced = {apart[0], {165, 60, 30, 40}, apart[2]};
    // Two boxes share their left edge: the lower one goes first.
    const Boxes tied = {
        {10, 10, 50, 40}, {100, 60, 30, 40}, {100, 110, 30, 40}, {300, 160, 60, 40}};
    const std::vector<PlacementRow> rows = {
        {"horizontally, first and last by their left edges",
         apart,
         {},
         {1, 2, 3},
         3,
         &TForm1::Eloszts1,
         spaced,
         "elosztás vízszintesen"},
        {"the key, not marked, taken too",
         apart,
         {},
         {1, 3},
         2,
         &TForm1::Eloszts1,
         spaced,
         "elosztás vízszintesen"},
        // The body is no key: with it current, nothing is spaced.
        {"marked, with the page body current",
         apart,
         {},
         {1, 2, 3},
         0,
         &TForm1::Eloszts1,
         {},
         "",
         false},
        {"190 pixels in three gaps: 64, 63, 63",
         {{10, 10, 50, 40}, {100, 60, 30, 40}, {150, 110, 20, 40}, {300, 160, 60, 40}},
         {},
         {1, 2, 3, 4},
         1,
         &TForm1::Eloszts1,
         {{10, 10, 50, 40}, {124, 60, 30, 40}, {217, 110, 20, 40}, {300, 160, 60, 40}},
         "elosztás vízszintesen"},
        {"overlapping: -221 pixels in three gaps, -73, -74, -74",
         {{10, 10, 100, 40}, {30, 60, 100, 40}, {60, 110, 100, 40}, {89, 160, 60, 40}},
         {},
         {1, 2, 3, 4},
         1,
         &TForm1::Eloszts1,
         {{10, 10, 100, 40}, {37, 60, 100, 40}, {63, 110, 100, 40}, {89, 160, 60, 40}},
         "elosztás vízszintesen"},
        {"a tie in slot order",
         tied,
         {},
         {1, 2, 3, 4},
         1,
         &TForm1::Eloszts1,
         {tied[0], {120, 60, 30, 40}, {210, 110, 30, 40}, tied[3]},
         "elosztás vízszintesen"},
        {"a tie restacked",
         tied,
         {0, 1, 3, 2, 4},
         {1, 2, 3, 4},
         1,
         &TForm1::Eloszts1,
         {tied[0], {210, 60, 30, 40}, {120, 110, 30, 40}, tied[3]},
         "elosztás vízszintesen"},
        {"vertically, by the top edges",
         {{10, 10, 40, 40}, {60, 200, 40, 30}, {110, 400, 40, 50}},
         {},
         {1, 2, 3},
         1,
         &TForm1::Eloszts2,
         {{10, 10, 40, 40}, {60, 210, 40, 30}, {110, 400, 40, 50}},
         "elosztás függőlegesen"},
        {"already even: no step", spaced, {}, {1, 2, 3}, 1, &TForm1::Eloszts1, {}, ""},
        {"two marked, the key among them: too few",
         apart,
         {},
         {1, 2},
         2,
         &TForm1::Eloszts1,
         {},
         "",
         false},
        {"two marked with the page body current: too few",
         apart,
         {},
         {1, 2},
         0,
         &TForm1::Eloszts2,
         {},
         "",
         false},
    };
    RunPlacementRows(rows);
}

TEST_F(GroupCommands, SameSizeGivesTheMarkedTheKeysWidthOrHeight) {
    const Boxes boxes = {{100, 100, 120, 60}, {10, 10, 50, 40}, {300, 300, 80, 80}};
    const std::vector<PlacementRow> rows = {
        {"width, keeping the top-left corners",
         boxes,
         {},
         {1, 2, 3},
         1,
         &TForm1::Azonosszlessg1,
         {boxes[0], {10, 10, 120, 40}, {300, 300, 120, 80}},
         "azonos szélesség"},
        {"height",
         boxes,
         {},
         {1, 2, 3},
         1,
         &TForm1::Azonosmagassg1,
         {boxes[0], {10, 10, 50, 60}, {300, 300, 80, 60}},
         "azonos magasság"},
        {"the key current but not marked",
         boxes,
         {},
         {2, 3},
         1,
         &TForm1::Azonosszlessg1,
         {boxes[0], {10, 10, 120, 40}, {300, 300, 120, 80}},
         "azonos szélesség"},
        {"a key narrower than the smallest box",
         {{100, 100, 20, 20}, {10, 10, 50, 40}, {300, 300, 80, 80}},
         {},
         {1, 2, 3},
         1,
         &TForm1::Azonosszlessg1,
         {{100, 100, 20, 20}, {10, 10, 28, 40}, {300, 300, 28, 80}},
         "azonos szélesség"},
        {"a key lower than the smallest box",
         {{100, 100, 20, 20}, {10, 10, 50, 40}},
         {},
         {1, 2},
         1,
         &TForm1::Azonosmagassg1,
         {{100, 100, 20, 20}, {10, 10, 50, 28}},
         "azonos magasság"},
        {"no wider than the canvas lets the sizer go",
         {{10, 10, 300, 60}, {400, 100, 50, 40}},
         {},
         {1, 2},
         1,
         &TForm1::Azonosszlessg1,
         {{10, 10, 300, 60}, {400, 100, 495 - 2 - 400, 40}},
         "azonos szélesség"},
        {"no taller than the canvas lets the sizer go",
         {{10, 10, 60, 300}, {100, 400, 50, 40}},
         {},
         {1, 2},
         1,
         &TForm1::Azonosmagassg1,
         {{10, 10, 60, 300}, {100, 400, 50, 477 - 2 - 400}},
         "azonos magasság"},
        {"the same width already: no step",
         {{10, 10, 50, 60}, {100, 100, 50, 40}},
         {},
         {1, 2},
         1,
         &TForm1::Azonosszlessg1,
         {},
         ""},
        {"only the key marked", boxes, {}, {1}, 1, &TForm1::Azonosmagassg1, {}, "", false},
    };
    RunPlacementRows(rows);
}

namespace {

enum class Restack { kToFront, kToBack, kForward, kBackward };
// How a restacking command is given.
enum class Way { kMenu, kShortcut, kCanvasKey };

// Each restacking command's menu entry, shortcut and canvas key.
struct RestackCommand {
    Entry entry;
    Qt::Key shortcut;
    Qt::KeyboardModifiers shortcutModifiers;
    Qt::Key canvasKey;
};

RestackCommand CommandOf(Restack how) {
    switch (how) {
    case Restack::kToFront:
        return {&TForm1::Elrehoz1, Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier,
                Qt::Key_Home};
    case Restack::kToBack:
        return {&TForm1::Htrakld1, Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier,
                Qt::Key_End};
    case Restack::kForward:
        return {&TForm1::Eggyelelre1, Qt::Key_BracketRight, Qt::ControlModifier, Qt::Key_PageUp};
    case Restack::kBackward:
        break;
    }
    return {&TForm1::Eggyelhtra1, Qt::Key_BracketLeft, Qt::ControlModifier, Qt::Key_PageDown};
}

// Five boxes: 1, 2 and 4 overlap one another around the top-left corner,
// 3 and 5 lie apart from every other.
const Boxes kStackedBoxes = {
    {10, 10, 100, 100}, {50, 50, 100, 100}, {300, 300, 50, 50},
    {80, 80, 100, 100}, {400, 10, 50, 50},
};

} // namespace

TEST_F(GroupCommands, RestackingMovesTheTargetsAsOneBlock) {
    const struct {
        const char* name;
        Slots stacking; // none: slot order
        Slots deleted;
        Slots marked;
        int key;
        Restack how;
        Way way;
        Slots after;          // none: the stacking stays and no step is recorded
        const char* stepName; // what "Visszavonás" names then
    } rows[] = {
        {"the current element forward, just over the one it overlaps",
         {},
         {},
         {},
         1,
         Restack::kForward,
         Way::kCanvasKey,
         {0, 2, 1, 3, 4, 5},
         "eggyel előre"},
        {"the current element to the front",
         {},
         {},
         {},
         1,
         Restack::kToFront,
         Way::kShortcut,
         {0, 2, 3, 4, 5, 1},
         "előre hozás"},
        {"the current element to the back, never below the body",
         {},
         {},
         {},
         4,
         Restack::kToBack,
         Way::kMenu,
         {0, 4, 1, 2, 3, 5},
         "hátra küldés"},
        {"backward past one it does not overlap",
         {},
         {},
         {},
         4,
         Restack::kBackward,
         Way::kCanvasKey,
         {0, 1, 4, 2, 3, 5},
         "eggyel hátra"},
        {"a group forward as one block, past one that overlaps neither",
         {},
         {},
         {1, 2},
         2,
         Restack::kForward,
         Way::kShortcut,
         {0, 3, 4, 1, 2, 5},
         "eggyel előre"},
        {"a group to the front keeps its own order",
         {0, 2, 1, 3, 4, 5},
         {},
         {1, 2},
         1,
         Restack::kToFront,
         Way::kCanvasKey,
         {0, 3, 4, 5, 2, 1},
         "előre hozás"},
        {"a group apart closes up below the highest element under it",
         {},
         {},
         {2, 4},
         4,
         Restack::kBackward,
         Way::kShortcut,
         {0, 2, 4, 1, 3, 5},
         "eggyel hátra"},
        {"a group to the back, the key not marked and left where it is",
         {},
         {},
         {4, 5},
         1,
         Restack::kToBack,
         Way::kMenu,
         {0, 4, 5, 1, 2, 3},
         "hátra küldés"},
        {"forward over a deleted element that overlapped",
         {},
         {2},
         {},
         1,
         Restack::kForward,
         Way::kCanvasKey,
         {0, 2, 3, 4, 1, 5},
         "eggyel előre"},
        {"to the back below deleted slots",
         {},
         {2},
         {},
         4,
         Restack::kToBack,
         Way::kShortcut,
         {0, 4, 1, 2, 3, 5},
         "hátra küldés"},
        {"forward with nothing above overlapping: no step",
         {},
         {},
         {},
         3,
         Restack::kForward,
         Way::kCanvasKey,
         {},
         ""},
        {"backward with nothing below overlapping: no step",
         {},
         {},
         {},
         5,
         Restack::kBackward,
         Way::kShortcut,
         {},
         ""},
        {"backward with only a deleted element below overlapping: no step",
         {},
         {1},
         {},
         2,
         Restack::kBackward,
         Way::kCanvasKey,
         {},
         ""},
        {"to the front when on top already: no step",
         {},
         {},
         {},
         5,
         Restack::kToFront,
         Way::kMenu,
         {},
         ""},
        {"to the back when only the body is below: no step",
         {},
         {},
         {},
         1,
         Restack::kToBack,
         Way::kCanvasKey,
         {},
         ""},
        {"with the page body current, nothing to restack",
         {},
         {},
         {},
         0,
         Restack::kToBack,
         Way::kCanvasKey,
         {},
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(kStackedBoxes);
        if (!row.stacking.empty())
            form->Document().SetStacking(row.stacking);
        for (int slot : row.deleted) {
            form->Document().ChangeCurrent(slot);
            form->Document().DeleteCurrent();
        }
        MarkWithKey(row.marked, row.key);
        FocusCanvas();
        const Seen before = Now();
        const int done = Done();
        const QString undoText = form->Visszavons1->text();
        const RestackCommand command = CommandOf(row.how);
        QAction* const action = form.get()->*command.entry;
        EXPECT_EQ(action->isEnabled(), row.key != 0 || !row.marked.empty());

        switch (row.way) {
        case Way::kMenu:
            action->trigger();
            break;
        case Way::kShortcut:
            QTest::keyClick(form->Panel1, command.shortcut, command.shortcutModifiers);
            break;
        case Way::kCanvasKey:
            QTest::keyClick(form->Panel1, command.canvasKey);
            break;
        }
        Seen after = Now();
        EXPECT_EQ(after.boxes, before.boxes);
        EXPECT_EQ(after.marked, before.marked);
        EXPECT_EQ(after.current, row.key);
        if (row.after.empty()) {
            EXPECT_EQ(after.stacking, before.stacking);
            EXPECT_EQ(Done(), done);
            EXPECT_EQ(form->Visszavons1->text(), undoText);
            continue;
        }
        EXPECT_EQ(after.stacking, row.after);
        EXPECT_EQ(Done(), done + 1);
        EXPECT_EQ(form->Visszavons1->text(), QString("Visszavonás: ") + row.stepName);
        ExpectUndoAndRedo(before, after);
    }
}

// The popup menu's commands act on the marked elements when opened on one
// of them, and on the box it was opened on alone otherwise; the marks stay.
TEST_F(GroupCommands, PopupOnABoxNotMarkedActsOnThatBoxAlone) {
    const struct {
        const char* name;
        QPoint at; // where the right press goes: on top there is the box
        int box;
        Slots marked;
        Entry entry;
        Slots stacking;
        Boxes boxes; // none: as they were
    } rows[] = {
        {"Előre hoz on an unmarked box",
         {130, 130},
         4,
         {1, 2},
         &TForm1::bta1,
         {0, 1, 2, 3, 5, 4},
         {}},
        {"Előre hoz on a marked box", {20, 20}, 1, {1, 2}, &TForm1::bta1, {0, 3, 4, 5, 1, 2}, {}},
        {"Hátra küld on an unmarked box",
         {425, 35},
         5,
         {1, 2},
         &TForm1::eli1,
         {0, 5, 1, 2, 3, 4},
         {}},
        {"Hátra küld on a marked box", {425, 35}, 5, {2, 5}, &TForm1::eli1, {0, 2, 5, 1, 3, 4}, {}},
        {"Törlés on an unmarked box",
         {130, 130},
         4,
         {1, 2},
         &TForm1::alfa1,
         {},
         {kStackedBoxes[0], kStackedBoxes[1], kStackedBoxes[2], {}, kStackedBoxes[4]}},
        {"Törlés on a marked box",
         {60, 60},
         2,
         {1, 2},
         &TForm1::alfa1,
         {},
         {{}, {}, kStackedBoxes[2], kStackedBoxes[3], kStackedBoxes[4]}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(kStackedBoxes);
        MarkWithKey(row.marked, 2);
        const Seen before = Now();
        const bool deletes = row.entry == &TForm1::alfa1;
        const bool onMarked = std::ranges::find(row.marked, row.box) != row.marked.end();

        OpenPopupAt(row.at);
        ASSERT_EQ(form->Document().CurrentIndex(), row.box);
        ChooseFromPopup(form.get()->*row.entry);

        const Seen after = Now();
        EXPECT_EQ(after.boxes, row.boxes.empty() ? before.boxes : row.boxes);
        EXPECT_EQ(after.stacking, row.stacking.empty() ? before.stacking : row.stacking);
        // A delete unmarks what it deletes; otherwise the marks stay.
        EXPECT_EQ(after.marked, deletes && onMarked ? Slots{} : row.marked);
        ExpectUndoAndRedo({before.boxes, before.marked, row.box, before.stacking}, after, onMarked);
    }

    // Once the menu is gone, the keys act on the marked elements again.
    Build(kStackedBoxes);
    MarkWithKey({1, 2}, 2);
    OpenPopupAt({130, 130});
    ChooseFromPopup(form->bta1);
    FocusCanvas();
    QTest::keyClick(form->Panel1, Qt::Key_Home);
    EXPECT_EQ(form->Document().Stacking(), Slots({0, 3, 5, 4, 1, 2}));
}

TEST_F(GroupCommands, DraggingAMarkedBoxMovesEveryMarkedOne) {
    // The two marked boxes' outer rectangle runs from 100, 100 to 310, 260;
    // the third box lies apart, unmarked.
    const Boxes boxes = {{100, 100, 80, 60}, {250, 200, 60, 60}, {400, 400, 50, 50}};
    const struct {
        const char* name;
        int pressed;
        int dx, dy;
        bool stepwise;
        bool snapping;
        Boxes after;
        Slots marked;
    } rows[] = {
        {"both by the pointer's offset",
         1,
         30,
         20,
         false,
         false,
         {{130, 120, 80, 60}, {280, 220, 60, 60}, boxes[2]},
         {1, 2}},
        {"along one axis, still marked",
         2,
         40,
         0,
         false,
         false,
         {{140, 100, 80, 60}, {290, 200, 60, 60}, boxes[2]},
         {1, 2}},
        {"stopped as one at the right edge, still following down",
         1,
         300,
         10,
         true,
         false,
         {{100 + 184, 110, 80, 60}, {250 + 184, 210, 60, 60}, boxes[2]},
         {1, 2}},
        {"stopped as one at the top edge",
         2,
         -5,
         -150,
         true,
         false,
         {{95, 1, 80, 60}, {245, 101, 60, 60}, boxes[2]},
         {1, 2}},
        // 87 to the right takes the outer right edge to 397, three pixels
        // from the third box's left edge; the pressed box's own edges lie
        // near no line.
        {"snapped by the outer rectangle",
         1,
         87,
         0,
         false,
         true,
         {{190, 100, 80, 60}, {340, 200, 60, 60}, boxes[2]},
         {1, 2}},
        {"an unmarked box moves alone",
         3,
         -20,
         -20,
         false,
         false,
         {boxes[0], boxes[1], {380, 380, 50, 50}},
         {1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(boxes);
        form->Illeszts1->setChecked(row.snapping);
        // Marked as the user marks them: a click on each.
        pointer.Drag(Item(1).Box(), 0, 0);
        pointer.Drag(Item(2).Box(), 0, 0);
        ASSERT_EQ(form->Document().Marked(), Slots({1, 2}));
        const Seen before = Now();
        const int done = Done();

        pointer.Drag(Item(row.pressed).Box(), row.dx, row.dy, row.stepwise);
        EXPECT_FALSE(form->Document().Moving());
        const Seen after = Now();
        EXPECT_EQ(after.boxes, row.after);
        EXPECT_EQ(after.marked, row.marked);
        EXPECT_EQ(after.current, row.pressed);
        EXPECT_EQ(Done(), done + 1);
        EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: áthelyezés");
        EXPECT_EQ(Panel().mid(1, 2),
                  QStringList({QString::number(after.boxes[row.pressed - 1].left()),
                               QString::number(after.boxes[row.pressed - 1].top())}));
        ExpectUndoAndRedo({before.boxes, before.marked, row.pressed, before.stacking}, after,
                          row.pressed != 3);
    }

    // A drag back to where it began records nothing, and a click on a
    // marked box still unmarks it.
    Build(boxes);
    pointer.Drag(Item(1).Box(), 0, 0);
    pointer.Drag(Item(2).Box(), 0, 0);
    const int done = Done();
    pointer.Press(Item(1).Box());
    pointer.MoveBy(30, 30);
    pointer.MoveBy(-30, -30);
    pointer.Release();
    EXPECT_EQ(Done(), done);
    EXPECT_EQ(Now().boxes, boxes);
    pointer.Drag(Item(1).Box(), 0, 0);
    EXPECT_EQ(form->Document().Marked(), Slots({2}));
}

TEST_F(GroupCommands, ArrowKeysMoveTheMarkedAsOneStep) {
    const Boxes boxes = {{100, 100, 80, 60}, {250, 200, 60, 60}, {400, 400, 50, 50}};
    Build(boxes);
    MarkWithKey({1, 2}, 2);
    FocusCanvas();
    const Seen before = Now();
    const int done = Done();

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form->Panel1, Qt::Key_Right);
    QTest::keyClick(form->Panel1, Qt::Key_Down, Qt::ShiftModifier);
    const Seen after = Now();
    EXPECT_EQ(after.boxes, Boxes({{103, 110, 80, 60}, {253, 210, 60, 60}, boxes[2]}));
    EXPECT_EQ(after.marked, Slots({1, 2}));
    EXPECT_EQ(after.current, 2);
    EXPECT_EQ(Done(), done + 1);
    EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: áthelyezés");
    ExpectUndoAndRedo(before, after);

    // Steps that end where they began leave no step behind.
    Build(boxes);
    MarkWithKey({1, 2}, 2);
    FocusCanvas();
    const int start = Done();
    QTest::keyClick(form->Panel1, Qt::Key_Left);
    QTest::keyClick(form->Panel1, Qt::Key_Right);
    EXPECT_EQ(Now().boxes, boxes);
    EXPECT_EQ(Done(), start);
    EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: hozzáadás");

    // Against the canvas's edge the group moves no farther on that axis,
    // and records nothing.
    Build({{1, 100, 80, 60}, {250, 200, 60, 60}});
    MarkWithKey({1, 2}, 1);
    FocusCanvas();
    const int atEdge = Done();
    QTest::keyClick(form->Panel1, Qt::Key_Left);
    QTest::keyClick(form->Panel1, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Now().boxes, Boxes({{1, 100, 80, 60}, {250, 200, 60, 60}}));
    EXPECT_EQ(Done(), atEdge);
}

TEST_F(GroupCommands, DeletingTheMarkedIsOneStepAndUndoMarksThemAgain) {
    const struct {
        const char* name;
        bool fromTheKey; // Delete on the canvas, or "Törlés" from the keyboard's popup
    } rows[] = {{"Delete on the canvas", true}, {"the popup's Törlés", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(kStackedBoxes);
        MarkWithKey({1, 3, 4}, 3);
        FocusCanvas();
        const Seen before = Now();
        const int done = Done();
        if (row.fromTheKey) {
            QTest::keyClick(form->Panel1, Qt::Key_Delete);
        } else {
            QTest::keyClick(form->Panel1, Qt::Key_Menu);
            ASSERT_TRUE(form->PopupMenu1->isVisible());
            QTest::keyClick(form->PopupMenu1, Qt::Key_T);
            QApplication::processEvents();
        }
        const Seen after = Now();
        EXPECT_EQ(after.boxes, Boxes({{}, kStackedBoxes[1], {}, {}, kStackedBoxes[4]}));
        EXPECT_EQ(after.marked, Slots{});
        // Current falls to the nearest element below the key still there.
        EXPECT_EQ(after.current, 2);
        EXPECT_EQ(Done(), done + 1);
        EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: törlés");
        ExpectUndoAndRedo(before, after);
    }
}

TEST_F(GroupCommands, SelectAllMarksEveryElementButInAFieldSelectsItsText) {
    Build(kStackedBoxes);
    form->Document().ChangeCurrent(3);
    form->Document().DeleteCurrent();
    form->Document().ChangeCurrent(4);
    FocusCanvas();
    const int done = Done();

    QTest::keyClick(form->Panel1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->Document().Marked(), Slots({1, 2, 4, 5}));
    EXPECT_EQ(form->Document().CurrentIndex(), 4);
    EXPECT_EQ(Done(), done) << "marking is no edit";
    EXPECT_TRUE(form->Eloszts1->isEnabled());

    // In a field of the panel the keys select the field's text; the marks
    // stay as they are.
    form->Panel1Click();
    ASSERT_EQ(form->Document().Marked(), Slots{});
    form->Document().ChangeCurrent(1);
    Type(form->Edit5, "fejléc");
    form->Edit5->setFocus();
    ASSERT_FALSE(form->Edit5->hasSelectedText());
    QTest::keyClick(form->Edit5, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->Edit5->selectedText(), "fejléc");
    EXPECT_EQ(form->Document().Marked(), Slots{});

    // From the menu, as from the canvas.
    form->Azsszeskijellse1->trigger();
    EXPECT_EQ(form->Document().Marked(), Slots({1, 2, 4, 5}));
    // Escape on the canvas unmarks them all.
    FocusCanvas();
    QTest::keyClick(form->Panel1, Qt::Key_Escape);
    EXPECT_EQ(form->Document().Marked(), Slots{});
    EXPECT_EQ(form->Document().CurrentIndex(), 0);
}

TEST_F(GroupCommands, MenuEntriesAreEnabledWhileTheyHaveSomethingToActOn) {
    const struct {
        const char* name;
        Slots marked;
        int key;
        bool align; // the six alignments and both sizes
        bool distribute;
        bool restack;
    } rows[] = {
        {"the page body current, nothing marked", {}, 0, false, false, false},
        {"an element current, nothing marked", {}, 1, false, false, true},
        {"the key marked alone", {1}, 1, false, false, true},
        {"one marked besides the key, which is not", {2}, 1, true, false, true},
        {"two marked, the key among them", {1, 2}, 2, true, false, true},
        {"two marked and the key", {1, 2}, 3, true, true, true},
        {"three marked, the page body current", {1, 2, 3}, 0, false, false, true},
        {"two marked, the page body current", {1, 2}, 0, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(kStackedBoxes);
        MarkWithKey(row.marked, row.key);
        for (Entry entry :
             {&TForm1::Balraigazts1, &TForm1::Vzszintesenkzpre1, &TForm1::Jobbraigazts1,
              &TForm1::Felulreigazts1, &TForm1::Fuggolegesenkzpre1, &TForm1::Alulraigazts1,
              &TForm1::Azonosszlessg1, &TForm1::Azonosmagassg1})
            EXPECT_EQ((form.get()->*entry)->isEnabled(), row.align)
                << (form.get()->*entry)->text().toStdString();
        EXPECT_EQ(form->Eloszts1->isEnabled(), row.distribute);
        EXPECT_EQ(form->Eloszts2->isEnabled(), row.distribute);
        for (Entry entry :
             {&TForm1::Elrehoz1, &TForm1::Htrakld1, &TForm1::Eggyelelre1, &TForm1::Eggyelhtra1})
            EXPECT_EQ((form.get()->*entry)->isEnabled(), row.restack)
                << (form.get()->*entry)->text().toStdString();
    }

    // The entries follow the marks as the user changes them: by clicks, a
    // delete, and undo.
    Build(kStackedBoxes);
    pointer.Drag(Item(3).Box(), 0, 0);
    EXPECT_FALSE(form->Balraigazts1->isEnabled());
    pointer.Drag(Item(5).Box(), 0, 0);
    EXPECT_TRUE(form->Balraigazts1->isEnabled());
    EXPECT_FALSE(form->Eloszts1->isEnabled());
    pointer.PressAt(form->Panel1, {130, 130});
    pointer.Release();
    EXPECT_TRUE(form->Eloszts1->isEnabled());
    FocusCanvas();
    QTest::keyClick(form->Panel1, Qt::Key_Delete);
    EXPECT_FALSE(form->Balraigazts1->isEnabled());
    EXPECT_FALSE(form->Eloszts1->isEnabled());
    form->Visszavons1->trigger();
    EXPECT_TRUE(form->Balraigazts1->isEnabled());
    EXPECT_TRUE(form->Eloszts1->isEnabled());
}

TEST_F(GroupCommands, TheCanvasDescriptionCountsTheMarked) {
    Build({{100, 50, 80, 60}, {200, 150, 40, 100}, {300, 300, 120, 50}});
    const QString second = "2. elem (Div): X 200, Y 150, W 40, H 100";
    const struct {
        const char* name;
        Slots marked;
        int key;
        QString description;
    } rows[] = {
        {"one marked", {2}, 2, second},
        {"two marked", {1, 2}, 2, second + "; 2 elem kijelölve"},
        {"two marked, the key not among them", {1, 3}, 2, second + "; 2 elem kijelölve"},
        {"marked with the page body current",
         {1, 2, 3},
         0,
         "0. elem: a teljes oldal; 3 elem kijelölve"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MarkWithKey(row.marked, row.key);
        EXPECT_EQ(form->Panel1->accessibleDescription(), row.description);
    }
    // The description follows the marks the user makes, and a move.
    form->Panel1Click();
    EXPECT_EQ(form->Panel1->accessibleDescription(), "0. elem: a teljes oldal");
    form->Document().ChangeCurrent(2);
    form->Azsszeskijellse1->trigger();
    EXPECT_EQ(form->Panel1->accessibleDescription(), second + "; 3 elem kijelölve");
    FocusCanvas();
    QTest::keyClick(form->Panel1, Qt::Key_Right);
    EXPECT_EQ(form->Panel1->accessibleDescription(),
              "2. elem (Div): X 201, Y 150, W 40, H 100; 3 elem kijelölve");
}

// Restacked on the canvas, the elements come out of "CSS" numbered from the
// bottom; taken back, the style sheet is as before. The page keeps slot
// order either way.
TEST_F(GroupCommands, ExportNumbersRestackedElementsFromTheBottom) {
    // Percentages of the canvas, 495 x 477, truncated.
    Build({{99, 95, 198, 190}, {198, 143, 99, 95}, {396, 381, 49, 47}});
    // The third rule left out when `third` is none.
    const auto sheet = [](const std::string& first, const std::string& second,
                          const std::optional<std::string>& third) {
        const auto rule = [](const std::string& id, const std::string& declarations,
                             const std::string& zIndex) {
            return "#" + id + "{\n" + declarations + "position: absolute;\n" + zIndex +
                   "background-image: url(file:///);\n"
                   "background-color: #A6CAF0;\n"
                   "\n"
                   "}";
        };
        return "@charset \"utf-8\";\n\n" +
               rule("s1", "width: 40%;\nheight:39%;\nleft: 20%;\ntop: 19%;\n", first) + "\n\n" +
               rule("s2", "width: 20%;\nheight:19%;\nleft: 40%;\ntop: 29%;\n", second) +
               (third
                    ? "\n\n" + rule("s3", "width: 9%;\nheight:9%;\nleft: 80%;\ntop: 79%;\n", *third)
                    : std::string());
    };
    const std::string html = PageHead((workdir.Dir() + "/oldal.css").toStdString()) +
                             "\n"
                             "<div class=\"Div\" id=\"s1\">\n"
                             "(1)\n"
                             "</div>\n"
                             "<div class=\"Div\" id=\"s2\">\n"
                             "(2)\n"
                             "</div>\n"
                             "<div class=\"Div\" id=\"s3\">\n"
                             "(3)\n"
                             "</div>\n"
                             "</body></html>";
    const auto exported = [&] {
        form->Button3->click();
        return std::pair(Read(workdir.Dir() + "/oldal.css"), Read(workdir.Dir() + "/temp.html"));
    };
    desktop.saveFiles.push_back(workdir.Dir() + "/oldal.css");
    EXPECT_EQ(exported(), std::pair(sheet("", "", ""), html));

    // The first box to the front from its popup menu: it is now on top where
    // it overlaps the second.
    OpenPopupAt({110, 110});
    ChooseFromPopup(form->bta1);
    ASSERT_EQ(form->Document().Stacking(), Slots({0, 2, 3, 1}));
    EXPECT_EQ(exported(),
              std::pair(sheet("z-index: 3;\n", "z-index: 1;\n", "z-index: 2;\n"), html));
    pointer.PressAt(form->Panel1, {250, 200});
    pointer.Release();
    EXPECT_EQ(form->Document().CurrentIndex(), 1) << "the first box is on top of the second";

    // A deleted element takes no number; the others close up.
    form->Document().ChangeCurrent(3);
    FocusCanvas();
    QTest::keyClick(form->Panel1, Qt::Key_Delete);
    EXPECT_EQ(exported().first, sheet("z-index: 2;\n", "z-index: 1;\n", std::nullopt));

    // Taken back to slot order, the style sheet says nothing of stacking.
    form->Visszavons1->trigger();
    form->Visszavons1->trigger();
    ASSERT_EQ(form->Document().Stacking(), Slots({0, 1, 2, 3}));
    EXPECT_EQ(exported(), std::pair(sheet("", "", ""), html));
}

namespace {

// A pointer event sent straight to the canvas's surface, as the window
// system delivers it there.
void SendToCanvas(TForm1& form, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* surface = form.Panel1->Surface();
    QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(surface, &event);
}

} // namespace

TEST_F(GroupCommands, ARectangleSpannedOnTheBackgroundMarksTheBoxesInsideIt) {
    const Boxes boxes = {{20, 20, 60, 60}, {100, 20, 60, 60}, {300, 300, 60, 60}};
    const struct {
        const char* name;
        Slots markedBefore;
        Slots stacking; // none: slot order
        QPoint from;
        QPoint to;
        Qt::KeyboardModifiers modifiers;
        Slots marked;
        int current; // the body until the band: -1 for it staying 0
    } rows[] = {
        {"two boxes wholly inside; the topmost current",
         {},
         {},
         {10, 10},
         {200, 100},
         {},
         {1, 2},
         2},
        {"a box only partly inside is left out", {}, {}, {10, 10}, {130, 100}, {}, {1}, 1},
        {"the rectangle may be spanned either way", {}, {}, {200, 100}, {10, 10}, {}, {1, 2}, 2},
        {"the topmost by stacking, not by slot",
         {},
         {0, 2, 1, 3},
         {10, 10},
         {200, 100},
         {},
         {1, 2},
         1},
        {"without Shift the others are unmarked", {1, 2}, {}, {290, 290}, {400, 400}, {}, {3}, 3},
        {"with Shift they are added",
         {1, 2},
         {},
         {290, 290},
         {400, 400},
         Qt::ShiftModifier,
         {1, 2, 3},
         3},
        {"holding no box it marks nothing and current stays",
         {1, 2},
         {},
         {200, 200},
         {280, 280},
         {},
         {},
         -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Build(boxes);
        if (!row.stacking.empty())
            form->Document().SetStacking(row.stacking);
        MarkWithKey(row.markedBefore, 0);
        const int done = Done();
        SendToCanvas(*form, QEvent::MouseButtonPress, row.from, Qt::LeftButton, Qt::LeftButton);
        // Still within the click's reach: no rectangle yet.
        SendToCanvas(*form, QEvent::MouseMove, row.from + QPoint(2, 2), Qt::NoButton,
                     Qt::LeftButton);
        EXPECT_TRUE(form->Panel1->Band().isNull());
        SendToCanvas(*form, QEvent::MouseMove, row.to, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(form->Panel1->Band(), QRect(row.from, row.to).normalized());
        SendToCanvas(*form, QEvent::MouseButtonRelease, row.to, Qt::LeftButton, Qt::NoButton,
                     row.modifiers);
        EXPECT_TRUE(form->Panel1->Band().isNull());
        EXPECT_EQ(form->Document().Marked(), row.marked);
        EXPECT_EQ(form->Document().CurrentIndex(), row.current < 0 ? 0 : row.current);
        // Marking is no edit, and nothing moved.
        EXPECT_EQ(Done(), done);
        EXPECT_EQ(Now().boxes, boxes);
    }

    // A press and release within the click's reach stays the canvas click.
    Build(boxes);
    MarkWithKey({1, 2}, 2);
    SendToCanvas(*form, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    SendToCanvas(*form, QEvent::MouseMove, {202, 198}, Qt::NoButton, Qt::LeftButton);
    SendToCanvas(*form, QEvent::MouseButtonRelease, {202, 198}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(form->Document().Marked().empty());
    EXPECT_EQ(form->Document().CurrentIndex(), 0);
}

TEST_F(GroupCommands, TheClipboardCarriesTheMarkedTogether) {
    const Boxes boxes = {{20, 20, 60, 60}, {100, 20, 60, 60}, {300, 300, 60, 60}};
    Build(boxes);
    // Slot 2 lies beneath slot 1: the copies keep that.
    form->Document().SetStacking({0, 2, 1, 3});
    MarkWithKey({1, 2}, 1);
    form->Msols1->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(ElementClipboard::kMimeType));
    EXPECT_TRUE(data->data(ElementClipboard::kMimeType).startsWith("["));
    // The text is their style rules, bottom first.
    EXPECT_TRUE(data->text().startsWith("#s2{")) << data->text().toStdString();
    EXPECT_TRUE(data->text().contains("\n\n#s1{")) << data->text().toStdString();

    const int done = Done();
    form->Beilleszts1->trigger();
    Seen pasted = Now();
    EXPECT_EQ(pasted.boxes,
              Boxes({boxes[0], boxes[1], boxes[2], {110, 30, 60, 60}, {30, 30, 60, 60}}));
    // The copy of slot 2 first, beneath the copy of slot 1; both marked, the
    // topmost current; one step.
    EXPECT_EQ(pasted.stacking, Slots({0, 2, 1, 3, 4, 5}));
    EXPECT_EQ(form->Document().Element(4).Box()->geometry(), QRect(110, 30, 60, 60));
    EXPECT_EQ(pasted.marked, Slots({4, 5}));
    EXPECT_EQ(pasted.current, 5);
    EXPECT_EQ(Done(), done + 1);
    EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: beillesztés");
    form->Visszavons1->trigger();
    EXPECT_EQ(form->Document().Marked(), Slots({}));
    EXPECT_TRUE(form->Document().Element(4).IsRemoved());
    EXPECT_TRUE(form->Document().Element(5).IsRemoved());

    // A duplicate lands them a step on, and a cut takes them off as one step.
    MarkWithKey({1, 2}, 1);
    form->Kettzs1->trigger();
    EXPECT_EQ(form->Document().Marked(), Slots({6, 7}));
    EXPECT_EQ(form->Document().Element(6).Box()->geometry(), QRect(110, 30, 60, 60));
    EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: kettőzés");
    MarkWithKey({1, 2}, 1);
    const int beforeCut = Done();
    form->Kivgs1->trigger();
    EXPECT_TRUE(form->Document().Element(1).IsRemoved());
    EXPECT_TRUE(form->Document().Element(2).IsRemoved());
    EXPECT_EQ(Done(), beforeCut + 1);
    EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: kivágás");

    // A list with one element that is not one is refused whole.
    QByteArray list = QGuiApplication::clipboard()->mimeData()->data(ElementClipboard::kMimeType);
    ASSERT_TRUE(list.startsWith("["));
    list.replace(list.lastIndexOf("\"kind\""), 6, "\"kindx\"");
    auto bad = std::make_unique<QMimeData>();
    bad->setData(ElementClipboard::kMimeType, list);
    QGuiApplication::clipboard()->setMimeData(bad.release());
    EXPECT_FALSE(form->Beilleszts1->isEnabled());
}

// While the marked boxes move, the canvas keeps copies of what lies beneath
// and above their levels, and shows exactly what it shows without them: the
// unmarked box between them still drawn between them.
TEST_F(GroupCommands, WhileTheMarkedMoveTheCanvasLooksAsItDoes) {
    Build({{40, 40, 100, 100}, {80, 80, 100, 100}, {120, 120, 100, 100}, {160, 160, 100, 100}});
    MarkWithKey({2, 4}, 4);
    const auto onScreen = [&] {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return ShownOnScreen(*form->Panel1);
    };
    pointer.Press(Item(4).Box());
    pointer.MoveBy(30, 12);
    ASSERT_EQ(Item(2).Box()->x(), 110);
    ASSERT_TRUE(form->Panel1->Frozen());
    const QImage frozen = onScreen();
    form->Panel1->Unfreeze();
    EXPECT_EQ(onScreen(), frozen);
    pointer.Release();
    EXPECT_FALSE(form->Panel1->Frozen());
}
