/*
 * Tests for the element settings dialog (TForm3), the page settings dialog (TForm4), the editable
 * lists and the about box (TForm2). Most tests describe a window's expected controls as tables of
 * ControlRow and check them with ExpectLayout, while TabOrder walks the Tab key through a shown
 * window. The page settings tests build a ScriptedDesktop before the window. Its queues (fonts,
 * colors, openFiles) supply the answers to the choosers the window opens, and it records what the
 * window reports in messages and dialogsShown. Element settings tests reach the main window's
 * document through the EditorTest fixture.
 */
#include "support/Editor.h"
#include "support/ScriptedDesktop.h"

#include "toolkit/Controls.h"
#include "ui/info.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// One control's expected place, size and text. An empty size means "as large
// as its text".
struct ControlRow {
    // Shown by SCOPED_TRACE on a failure and returned by TabOrder, so it must be unique within one
    // table.
    const char* name;
    // Not owned; the window under test owns it and must outlive the row.
    QWidget* widget;
    QPoint position;
    // A default-constructed QSize is -1 by -1 and so invalid, which makes ExpectLayout compare
    // against sizeHint() instead.
    QSize size;
    // Compared with whatever TextOf reads for the widget's type.
    QString text;
};

// Tried in order, and the first matching cast decides: QAbstractButton covers push buttons and
// check boxes, and a combo box yields its current text; any other type gives "?", so an unexpected
// control fails visibly.
QString TextOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentText();
    return "?";
}

// Position is relative to the parent, as QWidget::pos() gives it; each row is checked in full, so
// one bad row reports all its differences.
void ExpectLayout(const std::vector<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->pos(), row.position);
        EXPECT_EQ(row.widget->size(), row.size.isValid() ? row.size : row.widget->sizeHint());
        EXPECT_EQ(TextOf(row.widget), row.text);
    }
}

// The controls in the order the Tab key visits them, starting from the first
// row, named by the rows.
QStringList TabOrder(QWidget& window, const std::vector<ControlRow>& rows) {
    // Maps the focus widget to a row name, also when focus sits on a direct child of a row's
    // control; anything unknown reports its class name, so a stray stop shows up readably in the
    // result.
    auto name = [&rows](const QWidget* widget) -> QString {
        for (const ControlRow& row : rows)
            if (row.widget == widget || row.widget == widget->parentWidget())
                return row.name;
        return widget->metaObject()->className();
    };
    // Key clicks move focus only in an active window, so the test waits for activation before
    // pressing Tab.
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // The walk always starts at the first row, whatever the window focused on showing.
    rows.front().widget->setFocus(Qt::TabFocusReason);
    QStringList order;
    // Exactly one Tab per row, so the result has as many entries as rows; a cycle that returns
    // early shows as repeated names rather than a shorter list.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        order << name(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Hidden again so later checks that expect a hidden window still hold.
    window.hide();
    return order;
}

// The expected TabOrder result when a table is already listed in tab order.
QStringList NamesOf(const std::vector<ControlRow>& rows) {
    QStringList names;
    for (const ControlRow& row : rows)
        names << row.name;
    return names;
}

// The Base role is the fill behind a line edit's text, which is where the swatch edits show their
// colour.
QColor EditColor(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}

// Sends a real press and release at the centre, so labels and line edits, which have no click(),
// react as they do to the mouse.
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// ---------------------------------------------------------------------------
// Element settings dialog

class ElementSettings : public EditorTest {
protected:
    // The base SetUp runs first because the dialog is built against *form, the main window it
    // stores into.
    void SetUp() override {
        EditorTest::SetUp();
        dialog = std::make_unique<TForm3>(*form);
    }

    // One dialog per test, owned by the fixture.
    std::unique_ptr<TForm3> dialog;
};

// Equal minimum and maximum sizes mean the dialog cannot be resized.
TEST_F(ElementSettings, FixedSizeTitleFontControlsAndTabOrder) {
    EXPECT_EQ(dialog->windowTitle(), "Beállitások");
    EXPECT_EQ(dialog->size(), QSize(598, 437));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->pos(), QPoint(0, 0));
    EXPECT_EQ(dialog->font().family(), "Tahoma");
    EXPECT_EQ(dialog->font().pixelSize(), 11);
    EXPECT_TRUE(dialog->isHidden());

    // The three focusable controls come first, so TabOrder below can take just those; labels take
    // no focus.
    const std::vector<ControlRow> rows = {
        {"Button1", dialog->Button1, {496, 404}, {75, 25}, "Ok"},
        {"Edit1", dialog->Edit1, {24, 308}, {547, 90}, ""},
        {"Edit2", dialog->Edit2, {24, 164}, {547, 119}, ""},
        {"Label2", dialog->Label2, {24, 145}, {}, "Extra kódrészlet:"},
        {"Label1", dialog->Label1, {24, 289}, {}, "Doboz tartalma:"},
    };
    ExpectLayout(rows);
    EXPECT_EQ(TabOrder(*dialog, {rows.begin(), rows.begin() + 3}),
              QStringList({"Button1", "Edit1", "Edit2"}));
}

// The dialog keeps no link to an element: "Ok" stores into whichever element
// is current when it is pressed.
TEST_F(ElementSettings, OkStoresIntoTheElementCurrentWhenItIsPressed) {
    // stepsBack is how often the main window's BitBtn1 is pressed, and receiver is the index
    // expected to be current afterwards.
    struct Case {
        const char* name;
        int stepsBack;
        int receiver;
    };
    // With the body at 0 and two added elements, the last one is current at 2; one step back
    // leaves 1 and two steps leave 0.
    for (const Case& c : {Case{"element 1", 1, 1}, Case{"the body", 2, 0}}) {
        SCOPED_TRACE(c.name);
        // A fresh window pair per case, so no element or field text leaks between cases.
        TForm1 main;
        TForm3 settings(main);
        main.Document().AddElement("Div");
        // The last element gets known texts so the test can prove Ok left it alone.
        MyItem& last = main.Document().AddElement("Div");
        last.SetContent("keep");
        last.SetExtraCode("keep: 1;");
        for (int i = 0; i < c.stepsBack; ++i)
            main.BitBtn1->click();
        ASSERT_EQ(main.Document().CurrentIndex(), c.receiver);

        // The dialog is shown only after the current element changed, so it can only find the
        // receiver at the moment Ok is pressed.
        settings.ShowDialog();
        settings.Edit1->setText("Árvíztűrő <b>tükör</b>");
        settings.Edit2->setText("color: red;");
        settings.Button1->click();

        const MyItem& receiver = main.Document().Element(c.receiver);
        EXPECT_EQ(receiver.Content(), "Árvíztűrő <b>tükör</b>");
        EXPECT_EQ(receiver.ExtraCode(), "color: red;");
        EXPECT_EQ(last.Content(), "keep");
        EXPECT_EQ(last.ExtraCode(), "keep: 1;");
        EXPECT_EQ(main.Label2->text(), "Elmentve...");
        EXPECT_TRUE(settings.isHidden());
    }
}

// Empty fields are written as they are: they clear the element instead of being skipped.
TEST_F(ElementSettings, OkWithEmptyFieldsClearsTheCurrentElement) {
    MyItem& element = form->Document().AddElement("Div");
    element.SetContent("old content");
    element.SetExtraCode("old: code;");
    dialog->ShowDialog();
    dialog->Button1->click();
    EXPECT_EQ(element.Content(), "");
    EXPECT_EQ(element.ExtraCode(), "");
    EXPECT_EQ(form->Label2->text(), "Elmentve...");
}

// The fields are neither cleared by Ok nor by reopening, and closing through the title bar stores
// nothing.
TEST_F(ElementSettings, TextsSurviveHidingAndTheCloseButtonStoresNothing) {
    MyItem& first = form->Document().AddElement("Div");
    dialog->ShowDialog();
    QTest::keyClicks(dialog->Edit1, "Hello");
    QTest::keyClicks(dialog->Edit2, "margin: 0;");
    dialog->Button1->click();
    // Changed by hand so the check at the end can tell whether a close would have set the saved
    // status.
    form->Label2->setText("Tulajdonságok:");

    // Another element's plus: the fields still show what was typed for the
    // first one.
    MyItem& second = form->Document().AddElement("Div");
    // Captured after the second element became current, as the baseline that closing must not
    // change.
    const QString status = form->Label2->text();
    dialog->ShowDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Edit1->text(), "Hello");
    EXPECT_EQ(dialog->Edit2->text(), "margin: 0;");

    QTest::keyClicks(dialog->Edit1, " again");
    // close() returns true only when the window accepts the close event, so the dialog does not
    // veto it.
    EXPECT_TRUE(dialog->close());
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(second.Content(), "");
    EXPECT_EQ(second.ExtraCode(), "");
    EXPECT_EQ(first.Content(), "Hello");
    EXPECT_EQ(form->Label2->text(), status);

    // The text typed before the close is still there, so closing keeps the fields as they were.
    dialog->ShowDialog();
    EXPECT_EQ(dialog->Edit1->text(), "Hello again");
    EXPECT_EQ(dialog->Edit2->text(), "margin: 0;");
}

// With the body and one element the table holds indices 0 and 1, so -1 lies before it and 2 one
// past its end; Ok must then change no element and no status, yet still hide.
TEST_F(ElementSettings, OkWithTheCurrentIndexOutsideTheTableWritesNothing) {
    MyItem& element = form->Document().AddElement("Div");
    element.SetContent("kept");
    dialog->Edit1->setText("new");
    dialog->Edit2->setText("new: 1;");
    const QString status = form->Label2->text();
    for (int outside : {-1, 2}) {
        SCOPED_TRACE(outside);
        // The probe sets the index directly, since no user action reaches a value outside the
        // table.
        LayoutDocumentProbe::SetCurrent(form->Document(), outside);
        dialog->ShowDialog();
        dialog->Button1->click();
        EXPECT_EQ(element.Content(), "kept");
        EXPECT_EQ(Item(0).Content(), "");
        EXPECT_EQ(form->Label2->text(), status);
        EXPECT_TRUE(dialog->isHidden());
    }
}

// ShowDialog focuses Ok only when the dialog was hidden.
TEST_F(ElementSettings, OpensWithTheKeyboardOnOk) {
    dialog->ShowDialog();
    EXPECT_EQ(dialog->focusWidget(), dialog->Button1);
    // Brought to the front while open, it keeps the field the user is in.
    dialog->Edit2->setFocus();
    dialog->ShowDialog();
    EXPECT_EQ(dialog->focusWidget(), dialog->Edit2);
    dialog->hide();
    dialog->ShowDialog();
    EXPECT_EQ(dialog->focusWidget(), dialog->Button1);
}

// The editable lists offer fixed entries: Enter leaves the typed text as the
// list's text and adds nothing, and the chosen entry stays chosen.
using EditableLists = EditorTest;

// Qt's default insert policy appends text entered with Return, so an unchanged count shows that
// these lists add no entry.
TEST_F(EditableLists, EnterAddsNoEntry) {
    TForm4 page;
    page.Prepare();
    // Non-zero choices beforehand show that Return does not reset the chosen index to 0.
    page.ComboBox2->setCurrentIndex(2);
    form->ComboBox2->setCurrentIndex(1);
    const struct {
        const char* name;
        QComboBox* list;
    } rows[] = {
        {"kind", form->ComboBox1},          {"alignment", form->ComboBox2},
        {"picture repeat", page.ComboBox1}, {"document type", page.ComboBox2},
        {"encoding", page.ComboBox3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int entries = row.list->count();
        const int chosen = row.list->currentIndex();
        // Cleared first so the typed text replaces the current text instead of extending it.
        row.list->lineEdit()->clear();
        QTest::keyClicks(row.list->lineEdit(), "Sajat szoveg");
        QTest::keyClick(row.list->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(row.list->count(), entries);
        EXPECT_EQ(row.list->currentText(), "Sajat szoveg");
        EXPECT_EQ(row.list->currentIndex(), chosen);
        EXPECT_EQ(row.list->findText("Sajat szoveg"), -1);
    }
}

// ---------------------------------------------------------------------------
// Page settings dialog

class PageSettings : public ::testing::Test {
protected:
    // Prepare builds the controls, which a TForm4 otherwise lacks until its first showing.
    PageSettings() { page.Prepare(); }

    // Declared before page, so it is constructed first and destroyed last, around every chooser
    // the page opens.
    ScriptedDesktop desktop;
    TForm4 page;

    // Every value the window collects, to compare across showings.
    QStringList Values() const {
        QStringList values;
        for (const QLineEdit* edit :
             {page.Edit1, page.Edit2, page.Edit3, page.Edit4, page.Edit5, page.Edit6, page.Edit11})
            values << edit->text();
        for (const QComboBox* list : {page.ComboBox1, page.ComboBox2, page.ComboBox3})
            values << list->currentText();
        for (const QCheckBox* box : {page.CheckBox1, page.CheckBox2, page.CheckBox3})
            values << (box->isChecked() ? "on" : "off");
        values << page.Label12->text() << page.Label13->Color().name()
               << page.Label14->Color().name();
        for (const QLineEdit* swatch : {page.Edit7, page.Edit8, page.Edit9, page.Edit10})
            values << EditColor(swatch).name();
        return values;
    }
};

// Unlike the element dialog, this window can be resized: its minimum and maximum differ.
TEST_F(PageSettings, FirstShowing) {
    EXPECT_EQ(page.windowTitle(), "Oldal Beállításai");
    EXPECT_EQ(page.size(), QSize(600, 358));
    EXPECT_NE(page.minimumSize(), page.maximumSize());
    EXPECT_EQ(page.pos(), QPoint(0, 0));
    EXPECT_EQ(page.font().family(), "Tahoma");
    EXPECT_EQ(page.font().pixelSize(), 11);
    EXPECT_TRUE(page.isHidden());

    // Focusable controls first, in tab order.
    const std::vector<ControlRow> rows = {
        {"Button1", page.Button1, {295, 19}, {34, 25}, "F  "},
        {"Edit1", page.Edit1, {152, 48}, {72, 21}, ""},
        {"Edit2", page.Edit2, {152, 133}, {137, 21}, ""},
        {"BitBtn1", page.BitBtn1, {295, 131}, {34, 25}, ""},
        {"ComboBox1", page.ComboBox1, {152, 165}, {145, 21}, "Nincs ismétlés"},
        {"Edit3", page.Edit3, {176, 197}, {28, 21}, ""},
        {"Edit4", page.Edit4, {176, 221}, {28, 21}, ""},
        {"Edit5", page.Edit5, {240, 197}, {28, 21}, ""},
        {"Edit6", page.Edit6, {240, 221}, {28, 21}, ""},
        {"Edit7", page.Edit7, {441, 149}, {28, 21}, ""},
        {"Edit8", page.Edit8, {549, 149}, {28, 21}, ""},
        {"Edit9", page.Edit9, {441, 178}, {28, 21}, ""},
        {"Edit10", page.Edit10, {549, 173}, {28, 21}, ""},
        {"Edit11", page.Edit11, {402, 65}, {175, 21}, ""},
        {"ComboBox2", page.ComboBox2, {460, 92}, {117, 21}, "HTML 4.0 Transitional"},
        {"ComboBox3", page.ComboBox3, {460, 119}, {117, 21}, "Unicode (UTF-8)"},
        {"Button2", page.Button2, {496, 205}, {81, 39}, "OK"},
        {"CheckBox1", page.CheckBox1, {344, 23}, {25, 17}, "B"},
        {"CheckBox2", page.CheckBox2, {390, 23}, {25, 17}, "I"},
        {"CheckBox3", page.CheckBox3, {429, 23}, {25, 17}, "U"},
    };
    // Labels take no focus, so they stay out of the tab order walk.
    const std::vector<ControlRow> labels = {
        {"Label1", page.Label1, {24, 24}, {}, "Alapértelmezett betűtípus:"},
        {"Label12", page.Label12, {158, 24}, {115, 13}, ""},
        {"Label2", page.Label2, {24, 51}, {}, "Betűméret:"},
        {"Label3", page.Label3, {24, 80}, {}, "Betűszín:"},
        {"Label13", page.Label13, {152, 80}, {72, 13}, " "},
        {"Label4", page.Label4, {24, 107}, {}, "Háttérszín:"},
        {"Label14", page.Label14, {152, 107}, {72, 13}, " "},
        {"Label5", page.Label5, {24, 136}, {}, "Háttérkép:"},
        {"Label6", page.Label6, {24, 168}, {}, "Háttérkép ismétlése:"},
        {"Label7", page.Label7, {24, 205}, {}, "Margók:"},
        {"Label15", page.Label15, {152, 200}, {}, "Bal"},
        {"Label17", page.Label17, {211, 200}, {}, "Jobb"},
        {"Label16", page.Label16, {152, 224}, {}, "Fent"},
        {"Label18", page.Label18, {213, 224}, {}, "Lent"},
        {"Label9", page.Label9, {344, 69}, {}, "Oldal címe:"},
        {"Label10", page.Label10, {344, 96}, {}, "Document Type (DTD):"},
        {"Label11", page.Label11, {344, 125}, {}, "Kódolás:"},
        {"Label19", page.Label19, {414, 152}, {}, "Alap"},
        {"Label20", page.Label20, {475, 152}, {}, "Meglátogatott"},
        {"Label8", page.Label8, {344, 165}, {}, "Link színe:"},
        {"Label21", page.Label21, {406, 176}, {}, "Hover"},
        {"Label22", page.Label22, {519, 176}, {}, "Aktív"},
    };
    ExpectLayout(rows);
    ExpectLayout(labels);
    // The rows above are listed in tab order, so their names are the expected order.
    EXPECT_EQ(TabOrder(page, rows), NamesOf(rows));

    auto items = [](const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(page.ComboBox1), QStringList({"Nincs ismétlés", "Ismétlés",
                                                  "Vízszintes ismétlés", "Függőleges ismétlés"}));
    EXPECT_EQ(items(page.ComboBox2),
              QStringList({"HTML 4.0 Transitional", "HTML 4.0 Stric", "XHTML 1.0 Transitional",
                           "XHTML 1.0 Stric", "XHTML 1.1", "HTML 5"}));
    EXPECT_EQ(items(page.ComboBox3), QStringList({"Unicode (UTF-8)"}));
    for (const QComboBox* list : {page.ComboBox1, page.ComboBox2, page.ComboBox3})
        EXPECT_TRUE(list->isEditable());

    // Edit8 to Edit10 start with the palette's ordinary edit fill; only Edit7 starts black.
    const QColor window = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(page.Label13->Color(), QColor(Qt::black));
    EXPECT_EQ(page.Label14->Color(), QColor(Qt::white));
    EXPECT_EQ(EditColor(page.Edit7), QColor(Qt::black));
    for (const QLineEdit* swatch : {page.Edit7, page.Edit8, page.Edit9, page.Edit10})
        EXPECT_TRUE(swatch->isReadOnly());
    for (const QLineEdit* swatch : {page.Edit8, page.Edit9, page.Edit10})
        EXPECT_EQ(EditColor(swatch), window);
    for (const QCheckBox* box : {page.CheckBox1, page.CheckBox2, page.CheckBox3})
        EXPECT_FALSE(box->isChecked());

    const QFont button1 = page.Button1->font();
    EXPECT_EQ(button1.family(), "H_Shelley Volante BT");
    EXPECT_EQ(button1.pixelSize(), 16);
    EXPECT_TRUE(button1.bold() && button1.italic());
    EXPECT_EQ(page.Button2->font().family(), "Tahoma");
    EXPECT_EQ(page.Button2->font().pixelSize(), 19);
    EXPECT_TRUE(page.CheckBox1->font().bold());
    EXPECT_TRUE(page.CheckBox2->font().italic());
    EXPECT_TRUE(page.CheckBox3->font().underline());

    // The middle pixel of the folder button's icon must fall in the given colour ranges.
    EXPECT_EQ(page.BitBtn1->iconSize(), QSize(17, 25));
    const QImage folder = page.BitBtn1->icon().pixmap(17, 25).toImage();
    const QColor middle = folder.pixelColor(8, 14);
    EXPECT_GT(middle.red(), 200);
    EXPECT_GT(middle.green(), 150);
    EXPECT_LT(middle.blue(), 120);
}

// The reported number adds 1 for bold, 2 for italic, 4 for underline and 8 for strike-out, so "all
// three" is 1+2+4 = 7 and "all four" is 15; every case with strike-out expects all three boxes
// off.
TEST(PageSettingsFont, StyleNumberSetsTheThreeBoxes) {
    auto font = [](bool bold, bool italic, bool underline, bool strikeOut) {
        QFont chosen("DejaVu Sans");
        chosen.setPointSize(12);
        chosen.setBold(bold);
        chosen.setItalic(italic);
        chosen.setUnderline(underline);
        chosen.setStrikeOut(strikeOut);
        return chosen;
    };
    QFont sixteenPixels("DejaVu Serif");
    sixteenPixels.setPixelSize(16);

    struct Case {
        const char* name;
        std::vector<std::optional<QFont>> answers;
        QString family, size, message;
        bool b, i, u;
    };
    const std::vector<Case> cases = {
        {"cancel at first use", {std::nullopt}, "Tahoma", "8", "0", false, false, false},
        {"bold", {font(1, 0, 0, 0)}, "DejaVu Sans", "12", "1", true, false, false},
        {"italic", {font(0, 1, 0, 0)}, "DejaVu Sans", "12", "2", false, true, false},
        {"bold italic", {font(1, 1, 0, 0)}, "DejaVu Sans", "12", "3", true, true, false},
        {"underline", {font(0, 0, 1, 0)}, "DejaVu Sans", "12", "4", false, false, true},
        {"all three", {font(1, 1, 1, 0)}, "DejaVu Sans", "12", "7", true, true, true},
        {"strike-out alone", {font(0, 0, 0, 1)}, "DejaVu Sans", "12", "8", false, false, false},
        {"bold with strike-out", {font(1, 0, 0, 1)}, "DejaVu Sans", "12", "9", false, false, false},
        {"all four", {font(1, 1, 1, 1)}, "DejaVu Sans", "12", "15", false, false, false},
        {"cancel keeps the last choice",
         {font(0, 1, 1, 0), std::nullopt},
         "DejaVu Sans",
         "12",
         "6",
         false,
         true,
         true},
        {"given in pixels", {sixteenPixels}, "DejaVu Serif", "12", "0", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDesktop desktop;
        TForm4 page;
        page.Prepare();
        // One answer per press of Button1; std::nullopt plays a cancelled chooser.
        desktop.fonts.assign(c.answers.begin(), c.answers.end());
        // Ticked by hand beforehand, so "off" is the handler's doing.
        for (QCheckBox* box : {page.CheckBox1, page.CheckBox2, page.CheckBox3})
            box->setChecked(true);
        // One press per queued answer, so the last case chooses once and then cancels.
        for (std::size_t run = 0; run < c.answers.size(); ++run)
            page.Button1->click();

        EXPECT_EQ(page.Label12->text(), c.family);
        EXPECT_EQ(page.Edit1->text(), c.size);
        // One message per press, the cancelled ones included, and the last one carries the number.
        ASSERT_EQ(desktop.messages.size(), qsizetype(c.answers.size()));
        EXPECT_EQ(desktop.messages.back(), c.message);
        EXPECT_EQ(page.CheckBox1->isChecked(), c.b);
        EXPECT_EQ(page.CheckBox2->isChecked(), c.i);
        EXPECT_EQ(page.CheckBox3->isChecked(), c.u);
        // Qt's font chooser has no colour: the swatch takes the window text
        // colour the chooser keeps.
        EXPECT_EQ(page.Label13->Color(), QApplication::palette().color(QPalette::WindowText));
    }
}

// Every swatch takes only a colour the user confirms: "Mégse" leaves it as it
// was, before any choice and after one made at another swatch.
TEST_F(PageSettings, SwatchesTakeOnlyAConfirmedColour) {
    // Label swatches report Color(), while edit swatches show their colour as the Base fill, hence
    // a getter per swatch.
    struct Swatch {
        const char* name;
        QWidget* control;
        std::function<QColor()> color;
    };
    const std::vector<Swatch> swatches = {
        {"Label13", page.Label13, [this] { return page.Label13->Color(); }},
        {"Label14", page.Label14, [this] { return page.Label14->Color(); }},
        {"Edit7", page.Edit7, [this] { return EditColor(page.Edit7); }},
        {"Edit8", page.Edit8, [this] { return EditColor(page.Edit8); }},
        {"Edit9", page.Edit9, [this] { return EditColor(page.Edit9); }},
        {"Edit10", page.Edit10, [this] { return EditColor(page.Edit10); }},
    };
    // Shown so the mouse clicks reach visible widgets.
    page.show();

    // No colour is queued yet, so every chooser ends cancelled; the count of 6 proves each click
    // opened one.
    for (const Swatch& swatch : swatches) {
        SCOPED_TRACE(swatch.name);
        const QColor before = swatch.color();
        Click(swatch.control);
        EXPECT_EQ(swatch.color(), before);
    }
    EXPECT_EQ(desktop.dialogsShown, 6);

    const QColor orange(255, 128, 0), teal(0, 128, 128);
    // Each round queues a single colour: the chosen swatch takes it and its neighbour then meets
    // an empty queue and cancels. For i = 5 the chosen swatch is Edit10, the cancelled one is
    // (5+1)%6 = 0, Label13, and the colour is orange.
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        SCOPED_TRACE(swatches[i].name);
        const Swatch& chosen = swatches[i];
        const Swatch& cancelled = swatches[(i + 1) % swatches.size()];
        // Alternating colours make neighbouring swatches differ, so a colour landing on the wrong
        // one would show.
        const QColor color = i % 2 ? orange : teal;
        const QColor kept = cancelled.color();
        desktop.colors.push_back(color);
        Click(chosen.control);
        Click(cancelled.control);
        EXPECT_EQ(chosen.color(), color);
        EXPECT_EQ(cancelled.color(), kept);
    }
}

// Nothing was confirmed yet, so a cancelled chooser empties the field instead of keeping the typed
// path.
TEST_F(PageSettings, PictureChooserShowsTheLastConfirmedPath) {
    page.Edit2->setText("/typed/by/hand.jpg");
    page.BitBtn1->click();
    EXPECT_EQ(page.Edit2->text(), "");

    desktop.openFiles = {QString("/pictures/hatter.jpg")};
    page.BitBtn1->click();
    EXPECT_EQ(page.Edit2->text(), "/pictures/hatter.jpg");

    // A cancel after a confirmed choice restores that choice over the typed text.
    page.Edit2->setText("/typed/again.gif");
    page.BitBtn1->click();
    EXPECT_EQ(page.Edit2->text(), "/pictures/hatter.jpg");
    // Pairs of description and pattern, separated by "|".
    EXPECT_EQ(page.OpenDialog1.Filter(), "JPG|*.jpg|BMP|*.bmp|GIF|*.gif");
}

// A window that start-up makes but nobody opens holds no controls; the
// first showing builds them, and later showings keep the same ones.
TEST(PageSettingsControls, AreBuiltOnceAtTheFirstShowing) {
    // Without Prepare or a showing, the window has no child widgets and Button2 is still null.
    ScriptedDesktop desktop;
    TForm4 page;
    EXPECT_TRUE(page.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(page.Button2, nullptr);

    page.ShowDialog();
    QPushButton* const ok = page.Button2;
    ASSERT_NE(ok, nullptr);
    // Counted after the first showing to compare with the second.
    const qsizetype controls = page.findChildren<QWidget*>().size();
    EXPECT_GT(controls, 40);

    // Ok hides the window; the second showing must reuse the same button and add no widgets.
    ok->click();
    page.ShowDialog();
    EXPECT_EQ(page.Button2, ok);
    EXPECT_EQ(page.findChildren<QWidget*>().size(), controls);
}

// Every value set here must survive both Ok and a close from the title bar.
TEST_F(PageSettings, ValuesStayForTheNextShowing) {
    page.ShowDialog();
    desktop.fonts = {QFont("DejaVu Sans", 14, QFont::Bold)};
    page.Button1->click();
    // Colours are taken in click order: Label14 gets the first and Edit9 the second.
    desktop.colors = {QColor(10, 20, 30), QColor(200, 100, 50)};
    Click(page.Label14);
    Click(page.Edit9);
    desktop.openFiles = {QString("/pictures/a.bmp")};
    page.BitBtn1->click();
    QTest::keyClicks(page.Edit3, "10");
    QTest::keyClicks(page.Edit4, "20");
    QTest::keyClicks(page.Edit5, "30");
    QTest::keyClicks(page.Edit6, "40");
    page.Edit11->setText("Kezdőlap");
    page.ComboBox1->setCurrentIndex(2);
    page.ComboBox2->setCurrentIndex(5);
    page.ComboBox3->setEditText("ISO-8859-2");
    page.CheckBox3->setChecked(true);
    const QStringList before = Values();
    // The first seven values are the line edits, in the order Values lists them.
    ASSERT_EQ(before.mid(0, 7),
              QStringList({"14", "/pictures/a.bmp", "10", "20", "30", "40", "Kezdőlap"}));

    page.Button2->click();
    EXPECT_TRUE(page.isHidden());
    page.ShowDialog();
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(Values(), before);

    EXPECT_TRUE(page.close());
    EXPECT_TRUE(page.isHidden());
    page.ShowDialog();
    EXPECT_EQ(Values(), before);
}

// ---------------------------------------------------------------------------
// About box

TEST(AboutBox, ShownTwiceIsOneWindowAndClosingOnlyHidesIt) {
    // QPointer turns null if the box is deleted, which the ASSERT after the close relies on.
    QPointer<TForm2> about = new TForm2;
    EXPECT_TRUE(about->isHidden());
    EXPECT_EQ(about->windowTitle(), "        -: Infó :-");
    EXPECT_EQ(about->windowType(), Qt::Tool);
    EXPECT_EQ(about->size(), QSize(347, 261));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->pos(), QPoint(0, 0));

    // Counts visible top-level windows carrying the box's title, so a second box window would
    // count 2.
    auto shownBoxes = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->isVisible() && window->windowTitle() == "        -: Infó :-";
        return count;
    };
    // A second ShowDialog on a shown box opens no second window.
    about->ShowDialog();
    about->ShowDialog();
    EXPECT_EQ(shownBoxes(), 1);

    EXPECT_TRUE(about->close());
    ASSERT_FALSE(about.isNull());
    EXPECT_EQ(shownBoxes(), 0);
    about->ShowDialog();
    EXPECT_EQ(shownBoxes(), 1);
    // Deleted by hand: it has no parent and closing only hid it.
    delete about;
}

TEST(AboutBox, WarmPictureUnderTransparentLabels) {
    TForm2 about;
    about.ShowDialog();
    const toolkit::ImageControl* image = about.Image1;
    EXPECT_EQ(image->geometry(), QRect(0, 0, 350, 263));
    EXPECT_TRUE(image->Stretch());
    const QImage picture = image->Picture();
    ASSERT_EQ(picture.size(), QSize(350, 263));
    // Samples every 50 rows and 60 columns from 10: y = 10 to 260 and x = 10 to 310, 36 pixels,
    // each with red at least 110 and above green and blue.
    for (int y = 10; y < 263; y += 50) {
        for (int x = 10; x < 350; x += 60) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const QColor pixel = picture.pixelColor(x, y);
            EXPECT_GE(pixel.red(), 110);
            EXPECT_GT(pixel.red(), pixel.green());
            EXPECT_GT(pixel.red(), pixel.blue());
        }
    }

    EXPECT_EQ(about.Label1->text(), "Brisco ");
    EXPECT_EQ(about.Label1->pos(), QPoint(32, 24));
    EXPECT_EQ(about.Label1->size(), about.Label1->sizeHint());
    EXPECT_EQ(about.Label1->font().family(), "Fixedsys");
    EXPECT_EQ(about.Label1->font().pixelSize(), 40);
    EXPECT_EQ(about.Label1->palette().color(QPalette::WindowText), QColor(255, 251, 240));

    // The credits start with the heading line and must carry more text after it.
    EXPECT_TRUE(about.Label2->text().startsWith("Készítette:\n"));
    EXPECT_GT(about.Label2->text().size(), QString("Készítette:\n").size());
    EXPECT_EQ(about.Label2->geometry().topLeft(), QPoint(40, 112));
    EXPECT_EQ(about.Label2->width(), 97);
    EXPECT_TRUE(about.Label2->wordWrap());
    // Word wrap at width 97 sets the height to what the label needs for that width.
    EXPECT_EQ(about.Label2->height(), about.Label2->heightForWidth(97));
    EXPECT_EQ(about.Label2->font().family(), "Californian FB");
    EXPECT_EQ(about.Label2->font().pixelSize(), 15);
    EXPECT_TRUE(about.Label2->font().bold());
    EXPECT_EQ(about.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));

    // Drawn over the picture: the label's letters show in its own colour, and
    // between them the picture shows through.
    QImage shown(about.size(), QImage::Format_RGB32);
    about.render(&shown);
    // Both bounds are inclusive, matching QRect's right() and bottom().
    auto countIn = [&shown](const QRect& area, auto accept) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += accept(shown.pixelColor(x, y));
        return count;
    };
    const QRect name = about.Label1->geometry();
    EXPECT_GT(countIn(name, [](QColor c) { return c == QColor(255, 251, 240); }), 0);
    // More than half of the name label's area stays warm, so the label paints no opaque background
    // of its own.
    EXPECT_GT(countIn(name, [](QColor c) { return c.red() > 100 && c.blue() < 100; }),
              name.width() * name.height() / 2);
    const QRect credits = about.Label2->geometry();
    EXPECT_GT(countIn(credits, [](QColor c) { return c == QColor(Qt::white); }), 0);
}
