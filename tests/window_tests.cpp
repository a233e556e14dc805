/*
 * Exercises the editor's main window, built by the shared editor fixtures: its start-up geometry,
 * texts, tab order and menus, and how it lays out after a resize. Further tests check that an
 * element selected or deselected fills the property panel, and that the stepping buttons enable
 * and disable themselves around removed elements. The StartUp tests run the whole program through
 * RunEditor, inject their checks into its event loop, and look at the exit code and the messages
 * the scripted desktop recorded. The last test walks every input control of three windows and
 * requires a non-empty accessible name, including the canvas handles that are not widgets.
 */
#include "support/Editor.h"

#include "ui/Startup.h"
#include "ui/info.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using toolkit::RGB;

using MainWindow = ShownEditorTest;

// The central widget must be exactly 698x520 at the screen origin, in an 11-pixel Tahoma font.
TEST_F(MainWindow, TitleSizeFontControlsAndKeyboardOrderAtStart) {
    EXPECT_EQ(form->windowTitle(), "Tarvelin (alfa)");
    EXPECT_EQ(form->centralWidget()->size(), QSize(698, 520));
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->font().family(), "Tahoma");
    EXPECT_EQ(form->font().pixelSize(), 11);

    // Controls of a fixed size; labels that size themselves to their text
    // are checked for their place and text only.
    const struct {
        const char* name;
        QWidget* control;
        QRect bounds;
        QString text;
    } sized[] = {
        {"Panel2", form->Panel2, {0, 0, 201, 520}, ""},
        {"ComboBox1", form->ComboBox1, {14, 16, 155, 21}, "Elem kiválasztása"},
        {"Button1", form->Button1, {14, 43, 155, 25}, "Hozzáadás"},
        {"Edit1", form->Edit1, {82, 74, 32, 21}, ""},
        {"Edit2", form->Edit2, {135, 74, 34, 21}, ""},
        {"Edit3", form->Edit3, {82, 101, 32, 21}, ""},
        {"Edit4", form->Edit4, {135, 101, 34, 21}, ""},
        {"Label6", form->Label6, {82, 128, 87, 21}, ""},
        {"Edit5", form->Edit5, {82, 155, 87, 21}, ""},
        {"ComboBox2", form->ComboBox2, {14, 182, 155, 21}, "Igazítás"},
        {"Button4", form->Button4, {15, 209, 66, 25}, "Háttérkép"},
        {"Button5", form->Button5, {15, 240, 66, 25}, "Font"},
        {"Button6", form->Button6, {15, 271, 154, 25}, "Oldal beállízásai"},
        {"Button2", form->Button2, {14, 313, 67, 25}, "Ment"},
        {"Button3", form->Button3, {96, 313, 73, 25}, "CSS"},
        {"Label2", form->Label2, {1, 379, 199, 140}, "Tulajdonságok:"},
        {"Panel3", form->Panel3, {201, 0, 497, 520}, ""},
        {"Panel4", form->Panel4, {1, 1, 495, 41}, "Váltás az elemek között:"},
        {"BitBtn1", form->BitBtn1, {320, 0, 25, 40}, ""},
        {"BitBtn2", form->BitBtn2, {351, 0, 25, 40}, ""},
        {"Panel1", form->Panel1, {1, 42, 495, 477}, ""},
        {"Label1", form->Label1, {1, 459, 489, 13}, "Brisco (0.2 Alpha Build)"},
    };
    // Reads whatever text the control shows. For a combo box this is its current text, so
    // ComboBox1's "Elem kiválasztása" is not one of its items. Any other kind gives an empty
    // string, so a row expecting text passes only for a control of one of these four kinds.
    const auto textOf = [](QWidget* control) {
        if (auto* label = qobject_cast<QLabel*>(control))
            return label->text();
        if (auto* button = qobject_cast<QPushButton*>(control))
            return button->text();
        if (auto* list = qobject_cast<QComboBox*>(control))
            return list->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            return edit->text();
        return QString();
    };
    // The bounds are in the parent's coordinates. Panel1 at 1,42 therefore lies inside Panel3, as
    // the resize test confirms when Panel3 moves and Panel1 does not.
    for (const auto& row : sized) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->geometry(), row.bounds);
        EXPECT_EQ(textOf(row.control), row.text);
    }
    const struct {
        const char* name;
        toolkit::AutoLabel* label;
        QPoint position;
        QString text;
    } labels[] = {
        {"Label3", form->Label3, {14, 77}, "Pozíci         X:"},
        {"Label7", form->Label7, {120, 77}, "Y:"},
        {"Label4", form->Label4, {15, 104}, "Méret        W:"},
        {"Label8", form->Label8, {120, 104}, "H:"},
        {"Label5", form->Label5, {15, 128}, "Szín"},
        {"Label9", form->Label9, {15, 160}, "Név"},
        {"Label10", form->Label10, {87, 214}, "img:"},
    };
    // These labels size themselves to their text, so only their top-left corner and text are
    // compared.
    for (const auto& row : labels) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.label->pos(), row.position);
        EXPECT_EQ(row.label->text(), row.text);
    }

    EXPECT_FALSE(form->Button1->isEnabled());
    EXPECT_EQ(form->ComboBox1->Tag, 1);
    EXPECT_EQ(form->ComboBox2->Tag, 0);
    EXPECT_EQ(form->Label6->Color(), QColor(166, 202, 240));
    EXPECT_EQ(form->Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(form->Label2->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(form->BitBtn1->icon().isNull());
    EXPECT_FALSE(form->BitBtn2->icon().isNull());

    // The item lists are read entry by entry and must match exactly, in order.
    QStringList kinds, alignments;
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        kinds << form->ComboBox1->itemText(i);
    for (int i = 0; i < form->ComboBox2->count(); ++i)
        alignments << form->ComboBox2->itemText(i);
    EXPECT_EQ(kinds, QStringList({"Div", "Kép", "Háttérkép", "Logo"}));
    EXPECT_EQ(alignments, QStringList({"Szabadon", "Fel", "Le", "Jobbra", "Balra"}));

    // Keyboard order through the property panel, the colour swatch after the
    // height.
    const QList<QWidget*> order = {form->Button1, form->ComboBox1, form->Edit1,     form->Button2,
                                   form->Button3, form->Edit2,     form->Edit3,     form->Edit4,
                                   form->Label6,  form->Edit5,     form->ComboBox2, form->Button4,
                                   form->Button5, form->Button6};
    // Follows the focus chain, skipping widgets whose policy lacks TabFocus and widgets that hand
    // their focus to a proxy. What remains is the widget Tab actually reaches next.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy())
            next = next->nextInFocusChain();
        return next;
    };
    // Each consecutive pair in the order must be linked. The failure message gives i, the position
    // of the widget that was expected next.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_EQ(nextTabStop(order[i - 1]), order[i]) << i;
}

TEST_F(MainWindow, MenusAndPopup) {
    // Action texts are taken as stored, with '&' markers, and a separator gives "".
    const auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        return texts;
    };
    EXPECT_EQ(form->Kilps1->title(), "&Menü");
    EXPECT_EQ(captions(form->Kilps1),
              QStringList({"Új", "Megnyitás…", "Mentés", "Mentés másként…", "", "&Kilépés"}));
    QStringList bar;
    for (QAction* menu : form->menuBar()->actions())
        bar << menu->text();
    EXPECT_EQ(bar, QStringList({"&Menü", "&Szerkesztés", "&Elrendezés", "Súgó"}));
    // Nothing to take back or make again yet: the entries are their bare verbs.
    EXPECT_EQ(captions(form->Szerkeszts1),
              QStringList({"Visszavonás", "Újra", "Kivágás", "Másolás", "Beillesztés", "Kettőzés",
                           "", "Illesztés", "", "Az összes kijelölése"}));
    EXPECT_EQ(form->Azsszeskijellse1->shortcut(), QKeySequence("Ctrl+A"));
    // Every entry has an access key of its own.
    EXPECT_EQ(captions(form->Elrendezs1),
              QStringList({"&Balra igazítás", "&Vízszintesen középre", "&Jobbra igazítás",
                           "&Felülre igazítás", "Füg&gőlegesen középre", "&Alulra igazítás", "",
                           "&Elosztás vízszintesen", "Elo&sztás függőlegesen", "",
                           "Azonos s&zélesség", "Azonos &magasság", "", "Előre &hoz", "Hátra &küld",
                           "Eggyel elő&re", "Eggyel há&tra"}));
    // The character after each '&' is collected in lower case. Fourteen distinct keys for the
    // fourteen non-separator entries means no two entries share an access key.
    QSet<QChar> accessKeys;
    for (QAction* action : form->Elrendezs1->actions())
        if (!action->isSeparator())
            accessKeys.insert(action->text().at(action->text().indexOf('&') + 1).toLower());
    EXPECT_EQ(accessKeys.size(), 14);
    // Nothing to act on in an empty layout.
    for (QAction* action : form->Elrendezs1->actions())
        EXPECT_TRUE(action->isSeparator() || !action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(form->Illeszts1->isCheckable());
    EXPECT_TRUE(form->Illeszts1->isChecked());
    EXPECT_FALSE(form->Visszavons1->isEnabled());
    EXPECT_FALSE(form->jra1->isEnabled());
    EXPECT_EQ(form->Sg1->title(), "Súgó");
    EXPECT_EQ(captions(form->Sg1), QStringList({"Help", "About Brisco"}));
    EXPECT_EQ(form->Help1->shortcut(), QKeySequence("Ctrl+H"));
    EXPECT_FALSE(form->Help1->icon().isNull());
    EXPECT_EQ(captions(form->PopupMenu1),
              QStringList({"&Törlés", "Előre hoz", "Hátra küld", "Lefagy", "", "Kivágás", "Másolás",
                           "Beillesztés", "Kettőzés"}));
}

// With one element present, choosing Lefagy must show no message and leave the table and the
// element's default box as they were.
TEST_F(MainWindow, PlaceholderEntryChangesNothing) {
    form->Document().AddElement("Div");
    const struct {
        const char* name;
        std::function<void()> choose;
        QStringList messages;
    } rows[] = {
        {"Lefagy", [&] { form->Lefagy1->trigger(); }, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        desktop.messages.clear();
        row.choose();
        EXPECT_EQ(desktop.messages, row.messages);
        EXPECT_EQ(form->Document().CurrentIndex(), 1);
        EXPECT_EQ(form->Document().lastIndex(), 1);
        EXPECT_EQ(Item(1).Box()->geometry(), QRect(50, 100, 80, 150));
    }
}

// The window grows by 100x50 pixels. processEvents lets the new size reach the layouts before any
// geometry is read.
TEST_F(MainWindow, OnlyThePropertyPanelTakesChangesOfWidth) {
    form->resize(form->width() + 100, form->height() + 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->centralWidget()->size(), QSize(798, 570));
    // Panel2 takes the whole extra width, going from 201 to 301 pixels wide. Panel3 keeps its 497
    // pixels and only moves right, while the canvas grows 50 pixels taller, from 477 to 527.
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, 0, 301, 570));
    EXPECT_EQ(form->Panel3->geometry(), QRect(301, 0, 497, 570));
    EXPECT_EQ(form->Panel1->geometry(), QRect(1, 42, 495, 527));
    // Label2 stays 140 pixels tall and is pushed down by the extra height, while Label1 keeps its
    // offset from the bottom.
    EXPECT_EQ(form->Label2->geometry(), QRect(1, 429, 299, 140));
    EXPECT_EQ(form->Label1->geometry(), QRect(1, 509, 489, 13));
    // The body's plus stays where it was put at start.
    EXPECT_EQ(Item(0).Plus()->pos(), QPoint(478, 460));
}

// The main window is the panel an element shows itself in: selected or
// deselected, the element's index, geometry, fill and name appear in the
// property panel.
using ElementInTheWindow = EditorTest;

// Apply is given every field as text plus the fill, so the panel can be compared field for field.
TEST_F(ElementInTheWindow, SelectSetsTheLookAndShowsTheElementEitherWay) {
    MyItem& item = form->Document().AddElement("Div");
    item.Apply({.left = "12",
                .top = "34",
                .width = "56",
                .height = "78",
                .color = RGB(1, 2, 3),
                .name = "név"});

    // Selecting draws a 3-pixel red pen and fills the panel with the id, the four numbers, the
    // name and the swatch colour.
    item.Select(true);
    EXPECT_EQ(item.Selected(), MyItem::Selection::kSelected);
    EXPECT_EQ(item.Box()->PenWidth(), 3);
    EXPECT_EQ(item.Box()->PenColor(), RGB(255, 0, 0));
    EXPECT_EQ(Panel(), QStringList({"Tulajdonságok:\nId: 1", "12", "34", "56", "78", "név"}));
    EXPECT_EQ(form->Label6->Color(), QColor(1, 2, 3));

    // Edit1 is emptied first, so that its 12 coming back proves that deselecting shows the element
    // in the panel too.
    form->Edit1->setText("");
    item.Select(false);
    EXPECT_EQ(item.Selected(), MyItem::Selection::kDeselected);
    EXPECT_EQ(item.Box()->PenWidth(), 1);
    EXPECT_EQ(item.Box()->PenColor(), RGB(0, 0, 0));
    EXPECT_EQ(form->Edit1->text(), "12");
}

// The stepping buttons: each disables itself on reaching the last element
// still on the canvas in its direction, and enables the other.
TEST_F(ElementInTheWindow, SteppingButtonsFollowTheElementsLeftOnTheCanvas) {
    // Both buttons start enabled, although only the body exists.
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    LayoutDocument& document = form->Document();
    for (int i = 0; i < 5; ++i)
        document.AddElement("Div");
    // Triggering alfa1 with 4 current and then with 2 current takes those two off the canvas.
    document.ChangeCurrent(4);
    form->alfa1->trigger();
    document.ChangeCurrent(2);
    form->alfa1->trigger();
    document.ChangeCurrent(0);
    // Left on the canvas: the body, 1, 3 and 5.

    const struct {
        const char* name;
        // A pointer to member selects which stepping button a row clicks: BitBtn2 steps forward,
        // BitBtn1 steps back.
        QPushButton* TForm1::*button;
        int current;
        bool previousEnabled, nextEnabled;
    } rows[] = {
        {"body to 1", &TForm1::BitBtn2, 1, true, true},
        {"1 to 3, over 2", &TForm1::BitBtn2, 3, true, true},
        {"3 to 5, over 4: the last left disables next", &TForm1::BitBtn2, 5, true, false},
        {"nothing left beyond 5: stays", &TForm1::BitBtn2, 5, true, false},
        {"back to 3, over 4", &TForm1::BitBtn1, 3, true, true},
        {"back to 1, over 2", &TForm1::BitBtn1, 1, true, true},
        {"back to the body disables previous", &TForm1::BitBtn1, 0, false, true},
        {"nothing before the body: stays", &TForm1::BitBtn1, 0, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ((*form).*row.button)->click();
        // After each click, current passes over removed slots, and the button facing the last
        // element left in its direction is disabled. Label2 names the new current element's id.
        EXPECT_EQ(document.CurrentIndex(), row.current);
        EXPECT_EQ(form->BitBtn1->isEnabled(), row.previousEnabled);
        EXPECT_EQ(form->BitBtn2->isEnabled(), row.nextEnabled);
        EXPECT_EQ(form->Label2->text(), "Tulajdonságok:\nId: " + QString::number(row.current));
    }
}

// The whole start-up, in this process: windows are made, the loop runs until
// something inside it quits.
int RunEditorThen(const std::function<void()>& inside) {
    // A zero-delay single shot runs inside only once control reaches the event loop, so it sees
    // the windows that start-up has made.
    QTimer::singleShot(0, inside);
    return RunEditor();
}

// The lambda checks that the four windows exist, that only Form1 is shown at the origin, and then
// ends the run from the menu. The checked flag proves the lambda reached its end. The run returns
// 0, leaves Form1 null and shows no message.
TEST(StartUp, CreatesTheFourWindowsAndEndsWithZero) {
    Workdir workdir;
    ScriptedDesktop desktop;
    bool checked = false;
    const int code = RunEditorThen([&] {
        ASSERT_TRUE(Form1 && Form2 && Form3 && Form4);
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_FALSE(Form2->isVisible());
        EXPECT_FALSE(Form3->isVisible());
        EXPECT_FALSE(Form4->isVisible());
        EXPECT_EQ(Form1->pos(), QPoint(0, 0));
        checked = true;
        Form1->Kilps2->trigger();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// The About window and the page settings window are opened. Closing the main window must still end
// the run with 0.
TEST(StartUp, ClosingTheMainWindowEndsTheRunWithOtherWindowsOpen) {
    Workdir workdir;
    ScriptedDesktop desktop;
    const int code = RunEditorThen([&] {
        Form1->AboutBrisco1->trigger();
        Form1->Button6->click();
        ASSERT_TRUE(Form2->isVisible() && Form4->isVisible());
        Form1->close();
    });
    EXPECT_EQ(code, 0);
}

// With no bitmaps, start-up shows exactly one message naming sizer.bmp and its system error. It
// still returns 0, and Form1 is never set.
TEST(StartUp, WithoutTheBitmapsShowsTheErrorAndEndsWithZero) {
    Workdir workdir(false);
    ScriptedDesktop desktop;
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(desktop.messages,
              QStringList{
                  "Nem sikerült megnyitni a(z) \"sizer.bmp\" fájlt (No such file or directory)."});
    EXPECT_EQ(Form1, nullptr);
}

// Every control a user can act on, in every window, says what it is to
// assistive technology: by its own text, its label or a name of its own.
TEST_F(MainWindow, EveryControlHasAnAccessibleName) {
    // The settings and page windows are built next to the main window, and one element is added so
    // that its handles exist on the canvas.
    TForm3 settings(*form);
    TForm4 page;
    page.Prepare();
    MyItem& element = form->Document().AddElement("Div");
    // A control with no accessible interface counts as unnamed.
    const auto nameOf = [](QWidget* control) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&settings),
                            static_cast<QWidget*>(&page)}) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Buttons, combo boxes, colour labels, image controls and line edits with no focus
            // proxy count as input controls. Controls hidden in their own right are skipped.
            const bool actsOnInput = qobject_cast<QAbstractButton*>(control) ||
                                     qobject_cast<QComboBox*>(control) ||
                                     qobject_cast<toolkit::ColorLabel*>(control) ||
                                     qobject_cast<toolkit::ImageControl*>(control) ||
                                     (qobject_cast<QLineEdit*>(control) && !control->focusProxy());
            if (!actsOnInput || control->isHidden())
                continue;
            SCOPED_TRACE(control->metaObject()->className());
            // On failure, the control's position in its window and the window's title identify it.
            EXPECT_FALSE(nameOf(control).trimmed().isEmpty())
                << "at " << control->mapTo(window, QPoint(0, 0)).x() << ","
                << control->mapTo(window, QPoint(0, 0)).y() << " in "
                << window->windowTitle().toStdString();
        }
    }
    // Edit1 takes its name from Label3's text exactly, inner spaces included.
    EXPECT_EQ(nameOf(form->Edit1), "Pozíci         X:");
    // The handles are parts of the canvas, named to assistive technology.
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(form->Panel1);
    // The handles are not found among the widgets. Instead, the canvas's accessible interface is
    // hit-tested at the global centre of each part, and the name of whatever child answers is
    // read.
    const auto partNamed = [&](const MyItem::Part* part) {
        const QPoint global = form->Panel1->mapToGlobal(part->geometry().center());
        QAccessibleInterface* hit = canvas->childAt(global.x(), global.y());
        return hit ? hit->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(partNamed(element.Sizer()), "Átméretezés");
    EXPECT_EQ(partNamed(element.Plus()), "Elem beállításai");
}
