// The editor without a mouse: the keyboard's way through the main window,
// the keys of the focused canvas, and what a screen reader is told of it.

#include "support/Editor.h"
#include "support/Pointer.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a key opened, if anything.
enum class Opened { kNothing, kSettings, kPopup };

const char* NameOf(Opened opened) {
    switch (opened) {
    case Opened::kSettings:
        return "Beállitások";
    case Opened::kPopup:
        return "popup menu";
    default:
        return "nothing";
    }
}

} // namespace

// Three boxes apart on the canvas, as in the pointer tests; the canvas has
// the keyboard.
class Keyboard : public WholeEditorTest {
protected:
    void SetUp() override {
        WholeEditorTest::SetUp();
        Add().Apply({.left = "200", .top = "20"});
        Add().Apply({.left = "300", .top = "20"});
        Add().Apply({.left = "300", .top = "250"});
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Panel1->setFocus();
    }

    Opened WhatOpened() const {
        if (form->PopupMenu1->isVisible())
            return Opened::kPopup;
        if (Form3->isVisible())
            return Opened::kSettings;
        return Opened::kNothing;
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    Pointer pointer;
};

TEST_F(Keyboard, KeysOnTheCanvasActOnTheCurrentElementAsTheMouseWould) {
    // A box placed so that its right edge and its sizer lie at the farthest
    // a drag can take them: left 200, sizer at 495 - 19.
    const QRect atTheRightEdge(200, 20, 476 - 200 + 17, 150);
    const struct {
        const char* name;
        int current;
        std::optional<QRect> start; // the current element's box, when placed
        int deleted;                // an element deleted first, or 0
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QRect after; // the box of the element current at the start
        int currentAfter;
        Opened opened = Opened::kNothing;
    } rows[] = {
        {"Right moves by a pixel", 1, {}, 0, Qt::Key_Right, {}, {201, 20, 80, 150}, 1},
        {"Left", 1, {}, 0, Qt::Key_Left, {}, {199, 20, 80, 150}, 1},
        {"Up", 1, {}, 0, Qt::Key_Up, {}, {200, 19, 80, 150}, 1},
        {"Down", 1, {}, 0, Qt::Key_Down, {}, {200, 21, 80, 150}, 1},
        {"Shift+Left moves by ten",
         1,
         {},
         0,
         Qt::Key_Left,
         Qt::ShiftModifier,
         {190, 20, 80, 150},
         1},
        {"Shift+Down", 1, {}, 0, Qt::Key_Down, Qt::ShiftModifier, {200, 30, 80, 150}, 1},
        {"Up at the top edge is refused",
         1,
         QRect(200, 1, 80, 150),
         0,
         Qt::Key_Up,
         {},
         {200, 1, 80, 150},
         1},
        {"Shift+Up near the top edge is refused, not cut short",
         1,
         QRect(200, 5, 80, 150),
         0,
         Qt::Key_Up,
         Qt::ShiftModifier,
         {200, 5, 80, 150},
         1},
        {"Right at the right edge is refused",
         1,
         QRect(414, 20, 80, 150),
         0,
         Qt::Key_Right,
         {},
         {414, 20, 80, 150},
         1},
        {"Down at the bottom edge is refused",
         1,
         QRect(200, 326, 80, 150),
         0,
         Qt::Key_Down,
         {},
         {200, 326, 80, 150},
         1},
        {"Ctrl+Right widens by a pixel",
         1,
         {},
         0,
         Qt::Key_Right,
         Qt::ControlModifier,
         {200, 20, 81, 150},
         1},
        {"Ctrl+Up shortens by a pixel",
         1,
         {},
         0,
         Qt::Key_Up,
         Qt::ControlModifier,
         {200, 20, 80, 149},
         1},
        {"Ctrl+Shift+Down makes it ten higher",
         1,
         {},
         0,
         Qt::Key_Down,
         Qt::ControlModifier | Qt::ShiftModifier,
         {200, 20, 80, 160},
         1},
        {"Ctrl+Shift+Left makes it ten narrower",
         1,
         {},
         0,
         Qt::Key_Left,
         Qt::ControlModifier | Qt::ShiftModifier,
         {200, 20, 70, 150},
         1},
        {"Ctrl+Left at the smallest width is refused",
         1,
         QRect(200, 20, MyItem::kSmallestBox, 150),
         0,
         Qt::Key_Left,
         Qt::ControlModifier,
         {200, 20, MyItem::kSmallestBox, 150},
         1},
        {"Ctrl+Shift+Up below the smallest height is refused, not cut short",
         1,
         QRect(200, 20, 80, 35),
         0,
         Qt::Key_Up,
         Qt::ControlModifier | Qt::ShiftModifier,
         {200, 20, 80, 35},
         1},
        {"Ctrl+Right at the canvas's edge is refused", 1, atTheRightEdge, 0, Qt::Key_Right,
         Qt::ControlModifier, atTheRightEdge, 1},
        // The restacking keys leave current and every place as they are.
        {"Page Up restacks; current stays", 3, {}, 0, Qt::Key_PageUp, {}, {300, 250, 80, 150}, 3},
        {"Page Down restacks; current stays",
         1,
         {},
         0,
         Qt::Key_PageDown,
         {},
         {200, 20, 80, 150},
         1},
        {"Home restacks; current stays", 1, {}, 0, Qt::Key_Home, {}, {200, 20, 80, 150}, 1},
        {"End restacks; current stays", 3, {}, 0, Qt::Key_End, {}, {300, 250, 80, 150}, 3},
        // Ctrl steps as the arrow buttons, over deleted elements.
        {"Ctrl+Page Up steps back",
         3,
         {},
         0,
         Qt::Key_PageUp,
         Qt::ControlModifier,
         {300, 250, 80, 150},
         2},
        {"Ctrl+Page Up passes over a deleted neighbour",
         3,
         {},
         2,
         Qt::Key_PageUp,
         Qt::ControlModifier,
         {300, 250, 80, 150},
         1},
        {"Ctrl+Page Down on the last stays",
         3,
         {},
         0,
         Qt::Key_PageDown,
         Qt::ControlModifier,
         {300, 250, 80, 150},
         3},
        {"Delete deletes it; the one below becomes current",
         2,
         {},
         0,
         Qt::Key_Delete,
         {},
         {300, 20, 80, 150},
         1},
        {"Return opens Beállitások",
         2,
         {},
         0,
         Qt::Key_Return,
         {},
         {300, 20, 80, 150},
         2,
         Opened::kSettings},
        {"Enter opens Beállitások",
         2,
         {},
         0,
         Qt::Key_Enter,
         Qt::KeypadModifier,
         {300, 20, 80, 150},
         2,
         Opened::kSettings},
        {"the Menu key opens the popup menu",
         2,
         {},
         0,
         Qt::Key_Menu,
         {},
         {300, 20, 80, 150},
         2,
         Opened::kPopup},
        {"Shift+F10 opens the popup menu",
         2,
         {},
         0,
         Qt::Key_F10,
         Qt::ShiftModifier,
         {300, 20, 80, 150},
         2,
         Opened::kPopup},
        {"F10 alone does not", 2, {}, 0, Qt::Key_F10, {}, {300, 20, 80, 150}, 2},
        {"Escape is a click on the canvas", 2, {}, 0, Qt::Key_Escape, {}, {300, 20, 80, 150}, 0},
        {"with the body current, Right moves nothing",
         0,
         {},
         0,
         Qt::Key_Right,
         {},
         {50, 100, 80, 150},
         0},
        {"with the body current, Ctrl+Right resizes nothing",
         0,
         {},
         0,
         Qt::Key_Right,
         Qt::ControlModifier,
         {50, 100, 80, 150},
         0},
        {"with the body current, Delete deletes nothing",
         0,
         {},
         0,
         Qt::Key_Delete,
         {},
         {50, 100, 80, 150},
         0},
        {"with the body current, Return opens nothing",
         0,
         {},
         0,
         Qt::Key_Return,
         {},
         {50, 100, 80, 150},
         0},
        {"with the body current, the Menu key opens nothing",
         0,
         {},
         0,
         Qt::Key_Menu,
         {},
         {50, 100, 80, 150},
         0},
        {"with the body current, Page Down restacks nothing",
         0,
         {},
         0,
         Qt::Key_PageDown,
         {},
         {50, 100, 80, 150},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        LayoutDocument& document = form->Document();
        if (row.deleted) {
            document.ChangeCurrent(row.deleted);
            form->alfa1->trigger();
        }
        document.ChangeCurrent(row.current);
        MyItem& element = Item(row.current);
        if (row.start)
            element.Apply({.left = std::to_string(row.start->left()),
                           .top = std::to_string(row.start->top()),
                           .width = std::to_string(row.start->width()),
                           .height = std::to_string(row.start->height())});
        const int live =
            static_cast<int>(std::count_if(document.Elements().begin(), document.Elements().end(),
                                           [](const auto& each) { return !each->IsRemoved(); }));

        QTest::keyClick(form->Panel1, row.key, row.modifiers);

        EXPECT_EQ(element.Box()->geometry(), row.after);
        // The handles follow the box.
        EXPECT_EQ(element.Sizer()->geometry().bottomRight(),
                  element.Box()->geometry().bottomRight());
        EXPECT_EQ(document.CurrentIndex(), row.currentAfter);
        EXPECT_STREQ(NameOf(WhatOpened()), NameOf(row.opened));
        const bool deletes = row.key == Qt::Key_Delete && row.current != 0;
        EXPECT_EQ(std::count_if(document.Elements().begin(), document.Elements().end(),
                                [](const auto& each) { return !each->IsRemoved(); }),
                  live - (deletes ? 1 : 0));
        form->PopupMenu1->hide();
        Form3->hide();
        TearDown();
    }
}

// A key's drag ends as the mouse's does, and the panel's fields follow it.
TEST_F(Keyboard, AKeyDragEndsAsAMouseDragEndsAndThePanelFollows) {
    MyItem& element = Item(1);
    pointer.Drag(element.Box(), 0, 0); // selects it, and makes it current
    Type(form->Edit2, "77");
    QTest::keyClick(form->Panel1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(form->Panel1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(element.Box()->geometry(), QRect(210, 20, 80, 151));
    EXPECT_EQ(Panel(), QStringList({"Tulajdonságok:\nId: 1", "210", "77", "80", "151", ""}));
    EXPECT_EQ(element.Box()->BrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(element.Box()->PenStyle(), Qt::SolidLine);
    EXPECT_EQ(element.Caption()->text(), "");
    EXPECT_EQ(element.Selected(), MyItem::Selection::kSelected);
    EXPECT_TRUE(form->Document().Modified());
}

// Tab goes through the panel in its designed order with the colour swatch
// after the height, then the stepping buttons and the canvas, and comes
// round to the first control.
TEST_F(Keyboard, TabOrder) {
    form->ComboBox1->setEditText("Div"); // enables "Hozzáadás"
    form->Document().ChangeCurrent(1);   // enables both stepping buttons
    const struct {
        const char* name;
        QWidget* control;
    } order[] = {
        {"Hozzáadás", form->Button1},
        {"kind list", form->ComboBox1},
        {"X", form->Edit1},
        {"Ment", form->Button2},
        {"CSS", form->Button3},
        {"Y", form->Edit2},
        {"W", form->Edit3},
        {"H", form->Edit4},
        {"Szín", form->Label6},
        {"Név", form->Edit5},
        {"Igazítás", form->ComboBox2},
        {"Háttérkép", form->Button4},
        {"Font", form->Button5},
        {"Oldal beállízásai", form->Button6},
        {"◀", form->BitBtn1},
        {"▶", form->BitBtn2},
        {"the canvas", form->Panel1},
        {"round to Hozzáadás", form->Button1},
    };
    form->Button1->setFocus();
    ASSERT_EQ(Focused(), form->Button1);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i].name);
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QWidget* focused = Focused();
        EXPECT_TRUE(focused == order[i].control || order[i].control->isAncestorOf(focused))
            << (focused ? focused->metaObject()->className() : "nothing");
    }
}

TEST_F(Keyboard, TheSwatchOpensTheColourDialogFromTheKeyboard) {
    QAccessibleInterface* swatch = QAccessible::queryAccessibleInterface(form->Label6);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->role(), QAccessible::Button);
    EXPECT_EQ(swatch->text(QAccessible::Name), "Szín");

    const MyItem& element = Item(3);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        desktop.colors.push_back(QColor(10, 20, 30 + key % 7));
        const int shown = desktop.dialogsShown;
        form->Label6->setFocus();
        QTest::keyClick(form->Label6, key);
        EXPECT_EQ(desktop.dialogsShown, shown + 1) << key;
        EXPECT_EQ(toolkit::ToQColor(element.Box()->BrushColor()), QColor(10, 20, 30 + key % 7));
    }
}

TEST_F(Keyboard, AnyPressOnTheCanvasGivesItTheKeyboard) {
    desktop.openFiles.push_back(TARVELIN_FIXTURES "/good.bmp");
    form->Button4->click(); // a picture for element 3
    ASSERT_NE(Item(3).Picture(), nullptr);
    const struct {
        const char* name;
        const MyItem::Part* pressed;
    } rows[] = {
        {"a box", Item(1).Box()},
        {"a sizer", Item(1).Sizer()},
        {"a plus", Item(2).Plus()},
        {"a picture", Item(3).Picture()},
        {"the page body's plus", Item(0).Plus()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form->Edit5->setFocus();
        ASSERT_FALSE(form->Panel1->hasFocus());
        pointer.Press(row.pressed);
        EXPECT_TRUE(form->Panel1->hasFocus());
        pointer.Release();
        // The plus's click opens "Beállitások", which takes the keyboard.
        Form3->hide();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    form->Edit5->setFocus();
    QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(30, 420));
    EXPECT_TRUE(form->Panel1->hasFocus());
}

// A screen reader hears the canvas's name and the current element from its
// description, which changes as the element does. (Qt sends the event that
// has it read out only to a listening accessibility bus, which the offscreen
// platform has not.)
TEST_F(Keyboard, TheCanvasDescribesTheCurrentElement) {
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(form->Panel1);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->text(QAccessible::Name), "Vászon");
    Item(2).Apply({.name = "Logó"}); // the kind, not the name, is told
    form->Document().ChangeCurrent(2);
    EXPECT_EQ(canvas->text(QAccessible::Description), "2. elem (Div): X 300, Y 20, W 80, H 150");

    QTest::keyClick(form->Panel1, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(canvas->text(QAccessible::Description), "2. elem (Div): X 310, Y 20, W 80, H 150");

    pointer.Drag(Item(2).Sizer(), 20, 30);
    EXPECT_EQ(canvas->text(QAccessible::Description), "2. elem (Div): X 310, Y 20, W 100, H 180");
    pointer.Drag(Item(1).Box(), 0, 0);
    EXPECT_EQ(canvas->text(QAccessible::Description), "1. elem (Div): X 200, Y 20, W 80, H 150");
    QTest::keyClick(form->Panel1, Qt::Key_Escape);
    EXPECT_EQ(canvas->text(QAccessible::Description), "0. elem: a teljes oldal");
}

// A screen reader walking the canvas meets the label laid on it, then every
// part of every element, bottom first, each a child of its own with its name
// and place, and nothing else: the guides and the copies held during a drag
// are the canvas's own drawing. A point is answered with the part a click
// there would reach.
TEST_F(Keyboard, TheCanvasShowsAScreenReaderItsLabelAndEveryPart) {
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(form->Panel1);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Border);
    struct Seen {
        QString name;
        QAccessible::Role role;
        QRect place; // on the canvas
        bool invisible;
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [&] {
        std::vector<Seen> children;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* child = canvas->child(i);
            EXPECT_NE(child, nullptr);
            if (!child)
                continue;
            EXPECT_EQ(canvas->indexOfChild(child), i);
            EXPECT_EQ(child->parent()->object(), form->Panel1);
            const QRect place = child->rect();
            children.push_back({child->text(QAccessible::Name), child->role(),
                                QRect(form->Panel1->mapFromGlobal(place.topLeft()), place.size()),
                                static_cast<bool>(child->state().invisible)});
        }
        return children;
    };
    const auto partsOf = [](const MyItem& element, const QString& kind) {
        return std::vector<Seen>{
            {kind, QAccessible::Client, element.Box()->geometry(), element.Box()->isHidden()},
            {"Átméretezés", QAccessible::Client, element.Sizer()->geometry(),
             element.Sizer()->isHidden()},
            {"Elem beállításai", QAccessible::Client, element.Plus()->geometry(), false},
            {"", QAccessible::StaticText, element.Caption()->geometry(), false},
        };
    };
    // The label, then the elements' parts, the elements bottom first.
    const auto stackedAs = [&](std::initializer_list<int> stacking) {
        std::vector<Seen> children = {
            {"Brisco (0.2 Alpha Build)", QAccessible::StaticText, form->Label1->geometry(), false}};
        for (int index : stacking) {
            const std::vector<Seen> parts =
                partsOf(Item(index), index == 0 ? "Hello World" : "Div");
            children.insert(children.end(), parts.begin(), parts.end());
        }
        return children;
    };
    const std::vector<Seen> expected = stackedAs({0, 1, 2, 3});
    EXPECT_EQ(seen(), expected);
    EXPECT_TRUE(expected[1].invisible); // the page body's box

    // Box 1's right edge comes within 3 px of box 2's left: it snaps, a guide
    // shows and the canvas keeps its copies; the children stay the same.
    pointer.Press(Item(1).Box());
    pointer.MoveBy(17, 0);
    ASSERT_FALSE(form->Panel1->VerticalGuides().empty());
    ASSERT_TRUE(form->Panel1->Frozen());
    EXPECT_EQ(seen().size(), expected.size());
    pointer.Release();

    const auto at = [&](QPoint onCanvas) -> QString {
        const QPoint global = form->Panel1->mapToGlobal(onCanvas);
        QAccessibleInterface* hit = canvas->childAt(global.x(), global.y());
        return hit ? hit->text(QAccessible::Name) + "@" + QString::number(hit->rect().x()) : "";
    };
    const auto named = [&](const MyItem::Part* part, const QString& name) {
        return name + "@" + QString::number(form->Panel1->mapToGlobal(part->pos()).x());
    };
    EXPECT_EQ(at(Item(2).Box()->geometry().center()), named(Item(2).Box(), "Div"));
    EXPECT_EQ(at(Item(2).Sizer()->geometry().center()), named(Item(2).Sizer(), "Átméretezés"));
    EXPECT_EQ(at(QPoint(30, 420)), ""); // the bare canvas answers for itself

    // Brought to the front, element 1 comes last among the children, its
    // parts together, and each child still knows its place.
    form->Document().ChangeCurrent(1);
    form->Elrehoz1->trigger();
    EXPECT_EQ(seen(), stackedAs({0, 2, 3, 1}));
    EXPECT_EQ(canvas->child(static_cast<int>(expected.size())), nullptr);
}
