// Which element an edit reaches. A press on an element's box, picture, sizer
// or plus makes that element current, so the user edits the box pointed at;
// "Ment" applies only the fields the user typed into since the panel last
// showed an element, so stale values in the panel undo nothing.

#include "support/Editor.h"
#include "support/Pointer.h"

#include "toolkit/Colors.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using toolkit::RGB;

namespace {

// Each box gets its own fill so a row can tell which element a change reached. kNewFill is the
// fill an added element starts with, so the default fill of Seen matches a freshly added box.
constexpr toolkit::TColor kRed = RGB(200, 40, 40);
constexpr toolkit::TColor kGreen = RGB(40, 160, 40);
constexpr toolkit::TColor kBlue = RGB(40, 40, 200);
constexpr toolkit::TColor kNewFill = RGB(166, 202, 240);

// What the user and the export see of an element.
struct Seen {
    QRect box;
    std::string name{};
    toolkit::TColor fill = kNewFill;
    std::string content{};
    bool removed = false;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Seen. Every field counts,
    // so a box, name, fill, content or removal that lands on the wrong element fails the row.
    bool operator==(const Seen&) const = default;
};

// gtest finds this overload through argument-dependent lookup and uses it to print a Seen in
// failure messages. The fill is printed in hex, and the stream is switched back to decimal so the
// later fields print normally.
void PrintTo(const Seen& seen, std::ostream* out) {
    const QRect& r = seen.box;
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " '" << seen.name
         << "' fill " << std::hex << seen.fill << std::dec << " content '" << seen.content << "'"
         << (seen.removed ? " removed" : "");
}

// The three boxes every row starts from.
const Seen kFirst{{200, 20, 80, 150}, "", kRed};
// These match what SetUp applies. Only left, top and colour are set there, so each box keeps the
// 80x150 size that Add gives it.
const Seen kSecond{{300, 20, 80, 150}, "", kGreen};
const Seen kThird{{300, 250, 80, 150}, "", kBlue};

// A seen element with another box.
Seen At(Seen seen, QRect box) {
    // The Seen is taken by value, so a constant such as kFirst can be reused with only its box
    // replaced.
    seen.box = box;
    return seen;
}

// One scenario. Its actions run on a freshly built editor; afterwards the current index and every
// element from index 1 up are compared with the expected values.
struct Row {
    const char* name;
    std::function<void()> actions;
    // The expected CurrentIndex after the actions; 0 is the page body, which ClickCanvas makes
    // current.
    int current;
    std::vector<Seen> after; // elements 1 to the last
};

} // namespace

// Three boxes apart on the canvas, each of its own colour; the third,
// added last, is current.
class EditTarget : public WholeEditorTest {
protected:
    // Each Add makes its new element current, so element 3 ends up current. Rows that expect 3 and
    // show no change, such as the middle press, rely on this.
    void SetUp() override {
        WholeEditorTest::SetUp();
        Add().Apply({.left = "200", .top = "20", .color = kRed});
        Add().Apply({.left = "300", .top = "20", .color = kGreen});
        Add().Apply({.left = "300", .top = "250", .color = kBlue});
    }

    // Starts at 1, so the page body at index 0 is skipped. Removed elements stay in the list, so a
    // deletion shows up as a removed flag and not as a shorter vector.
    std::vector<Seen> Elements() {
        std::vector<Seen> seen;
        for (int i = 1; i <= form->Document().lastIndex(); ++i) {
            const MyItem& element = Item(i);
            seen.push_back({element.Box()->geometry(), element.Name(), element.Box()->BrushColor(),
                            element.Content(), element.IsRemoved()});
        }
        return seen;
    }

    // Rebuilds the three-box editor for every row and tears it down afterwards, so each row starts
    // from the same state. SCOPED_TRACE adds the row name to any failure.
    void Run(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            SetUp();
            // Messages left over from setup are cleared, so a row's message checks see only what
            // its own actions produced.
            desktop.messages.clear();
            row.actions();
            EXPECT_EQ(form->Document().CurrentIndex(), row.current);
            EXPECT_EQ(Elements(), row.after);
            TearDown();
        }
    }

    // A drag of zero distance is a press and release on one spot. The rows show it makes the
    // part's element current without moving it.
    void Click(const MyItem::Part* part) { pointer.Drag(part, 0, 0); }
    // "Törlés" in the popup menu of the element's box, by its access key.
    void DeleteFromPopup(int index) {
        pointer.Press(Item(index).Box(), Qt::RightButton);
        // An ASSERT failure here returns only from this helper, not from the enclosing row.
        ASSERT_TRUE(form->PopupMenu1->isVisible());
        QTest::keyClick(form->PopupMenu1, Qt::Key_T);
        QTest::mouseRelease(form->PopupMenu1, Qt::RightButton);
        // The popup is hidden explicitly, so the row's later presses go to the canvas.
        form->PopupMenu1->hide();
    }
    // The point 30,420 lies outside the three boxes (x 200 to 380, y 20 to 400) and left of the
    // default spot at 50,100. The click therefore lands on bare canvas, which makes the page body,
    // index 0, current.
    void ClickCanvas() { QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(30, 420)); }
    // Add, drag the new box by 60 x 40, widen it by 30 and make it 20
    // higher, name it and press "Ment".
    void TypicalUse() {
        // Add makes the new element current, so both drags and the typed name reach it, whatever
        // was current before.
        MyItem& element = Add();
        pointer.Drag(element.Box(), 60, 40);
        pointer.Drag(element.Sizer(), 30, 20);
        Type(form->Edit5, "fejléc");
        form->Button2->click();
    }
    // Each mark is the selection state's underlying value, a slash, and the pen width, for every
    // element from 1 up. The rows read -1/1 as never selected, 1/3 as selected and 0/1 as
    // deselected.
    QStringList Selections() {
        QStringList marks;
        for (int i = 1; i <= form->Document().lastIndex(); ++i)
            marks << QString::number(static_cast<int>(Item(i).Selected())) + "/" +
                         QString::number(Item(i).Box()->PenWidth());
        return marks;
    }

    // The simulated mouse. Drag presses on a part, moves by the given offset and releases; Press,
    // MoveBy and Release do those steps one at a time.
    Pointer pointer;
};

TEST_F(EditTarget, APressEditsThePressedElement) {
    Run({
        {"drag the first box",
         [&] { pointer.Drag(Item(1).Box(), 30, 40); },
         1,
         {At(kFirst, {230, 60, 80, 150}), kSecond, kThird}},
        {"resize the first box with its sizer",
         [&] { pointer.Drag(Item(1).Sizer(), 20, 30); },
         1,
         {At(kFirst, {200, 20, 100, 180}), kSecond, kThird}},
        {"drag the first box by its picture",
         [&] {
             // Element 1 is made current so that Button4 loads the picture into it. BitBtn2 then
             // steps to element 2, so the later drag on the picture shows that the press itself
             // retargets element 1.
             Click(Item(1).Box());
             desktop.openFiles.push_back(TARVELIN_FIXTURES "/good.bmp");
             form->Button4->click();
             ASSERT_NE(Item(1).Picture(), nullptr);
             form->BitBtn2->click();
             ASSERT_EQ(form->Document().CurrentIndex(), 2);
             pointer.Drag(Item(1).Picture(), 30, 40);
             // The picture moves together with its box: 200,20 plus 30,40 gives 230,60.
             EXPECT_EQ(Item(1).Picture()->pos(), QPoint(230, 60));
         },
         1,
         {At(kFirst, {230, 60, 80, 150}), kSecond, kThird}},
        {"\"Törlés\" in the second box's popup",
         [&] { DeleteFromPopup(2); },
         1,
         {kFirst,
          [] {
              // A deleted element stays in the document, marked removed, with every other field
              // unchanged.
              Seen gone = kSecond;
              gone.removed = true;
              return gone;
          }(),
          kThird}},
        {"the first box's plus, then \"Ok\" in \"Beállitások\"",
         [&] {
             // The point 8,8 lies inside the 17x17 plus handle. The content typed into Form3 must
             // reach element 1, not the element 3 that was current before.
             ClickPart(Item(1).Plus(), Qt::LeftButton, QPoint(8, 8));
             ASSERT_TRUE(Form3->isVisible());
             Type(Form3->Edit1, "tartalom");
             Form3->Button1->click();
         },
         1,
         {[] {
              Seen first = kFirst;
              first.content = "tartalom";
              return first;
          }(),
          kSecond, kThird}},
        {"a click on the second box selects it and shows it",
         [&] {
             Click(Item(2).Box());
             EXPECT_EQ(Item(2).Selected(), MyItem::Selection::kSelected);
             EXPECT_EQ(Panel(),
                       QStringList({"Tulajdonságok:\nId: 2", "300", "20", "80", "150", ""}));
             EXPECT_EQ(form->Label6->Color(), toolkit::ToQColor(kGreen));
         },
         2,
         {kFirst, kSecond, kThird}},
        {"a drag of the first box names it in the panel and changes no outline",
         [&] {
             // Clicking box 3 first fixes a baseline of selection marks. The later press and drag
             // on box 1 must leave that baseline unchanged.
             Click(Item(3).Box());
             const QStringList marks = Selections();
             // The panel shows element 1 as soon as the press happens, before any move.
             pointer.Press(Item(1).Box());
             EXPECT_EQ(Panel(),
                       QStringList({"Tulajdonságok:\nId: 1", "200", "20", "80", "150", ""}));
             EXPECT_EQ(form->Label6->Color(), toolkit::ToQColor(kRed));
             pointer.MoveBy(30, 40);
             pointer.Release();
             EXPECT_EQ(Selections(), marks);
         },
         1,
         {At(kFirst, {230, 60, 80, 150}), kSecond, kThird}},
        {"stepping goes on from the pressed box",
         [&] {
             pointer.Drag(Item(1).Box(), 30, 40);
             // BitBtn2 steps on from the dragged element 1 to element 2, not from the element 3
             // that was current before the drag.
             form->BitBtn2->click();
             EXPECT_EQ(Item(1).Selected(), MyItem::Selection::kDeselected);
             EXPECT_EQ(Item(2).Selected(), MyItem::Selection::kSelected);
         },
         2,
         {At(kFirst, {230, 60, 80, 150}), kSecond, kThird}},
        {"a press on the last box sets the stepping buttons as stepping there would",
         [&] {
             // Two steps back from 3 reach element 1, where next is enabled. A drag on box 3 must
             // then disable next and enable previous, as at the last element; the final previous
             // lands on 2.
             form->BitBtn1->click();
             form->BitBtn1->click();
             ASSERT_TRUE(form->BitBtn2->isEnabled());
             pointer.Drag(Item(3).Box(), 30, 40);
             EXPECT_FALSE(form->BitBtn2->isEnabled());
             EXPECT_TRUE(form->BitBtn1->isEnabled());
             form->BitBtn1->click();
         },
         2,
         {kFirst, kSecond, At(kThird, {330, 290, 80, 150})}},
        {"a middle press changes nothing",
         [&] {
             // The middle button is used throughout. The row expects element 3 to stay current and
             // nothing to move.
             pointer.Press(Item(1).Box(), Qt::MiddleButton);
             pointer.MoveBy(30, 40);
             pointer.Release(Qt::MiddleButton);
         },
         3,
         {kFirst, kSecond, kThird}},
    });
}

TEST_F(EditTarget, MentAppliesOnlyWhatTheUserTyped) {
    // Trace of TypicalUse: the new box starts at 50,100 80x150. The drag by 60,40 gives 110,140,
    // and the sizer drag by 30,20 gives 110x170.
    const Seen typicalUse{{110, 140, 110, 170}, "fejléc", kNewFill};
    Run({
        {"add, drag, resize, name and \"Ment\" after a canvas click",
         [&] {
             ClickCanvas();
             TypicalUse();
         },
         4,
         {kFirst, kSecond, kThird, typicalUse}},
        {"the same after a click on another box",
         [&] {
             Click(Item(2).Box());
             TypicalUse();
         },
         4,
         {kFirst, kSecond, kThird, typicalUse}},
        {"add after a selection, then \"Ment\" with only a name typed",
         [&] {
             // The new element keeps its default 50,100 80x150 and gets only the typed name.
             // Nothing shown earlier for box 2 reaches it.
             Click(Item(2).Box());
             Add();
             Type(form->Edit5, "új");
             form->Button2->click();
         },
         4,
         {kFirst, kSecond, kThird, {{50, 100, 80, 150}, "új", kNewFill}}},
        {"a typed X with Y untouched",
         [&] {
             // The drag moves box 3 to 330,290. Only X is typed, so Ment sets left to 100 and
             // keeps the top of 290 from the drag.
             Click(Item(3).Box());
             pointer.Drag(Item(3).Box(), 30, 40);
             Type(form->Edit1, "100");
             form->Button2->click();
         },
         3,
         {kFirst, kSecond, At(kThird, {100, 290, 80, 150})}},
        {"\"Ment\" twice around a drag",
         [&] {
             // The first Ment applies the name. After the drag, the second Ment leaves the dragged
             // 330,290 in place and keeps the name.
             Click(Item(3).Box());
             Type(form->Edit5, "név");
             form->Button2->click();
             pointer.Drag(Item(3).Box(), 30, 40);
             form->Button2->click();
         },
         3,
         {kFirst, kSecond, {{330, 290, 80, 150}, "név", kBlue}}},
        {"a bad number, corrected, then \"Ment\" again",
         [&] {
             // Ment with a non-number refuses the whole panel: the box stays where it was dragged
             // and the typed name is not set. After X is corrected, the second Ment applies both
             // the new X and the name still marked as typed, and adds no message.
             Click(Item(3).Box());
             pointer.Drag(Item(3).Box(), 30, 40);
             Type(form->Edit1, "tíz");
             Type(form->Edit5, "jó");
             form->Button2->click();
             EXPECT_EQ(desktop.messages, QStringList{"A(z) \"tíz\" nem érvényes egész szám."});
             EXPECT_EQ(Item(3).Box()->geometry(), QRect(330, 290, 80, 150));
             EXPECT_EQ(Item(3).Name(), "");
             Type(form->Edit1, "120");
             form->Button2->click();
             EXPECT_EQ(desktop.messages.size(), 1);
         },
         3,
         {kFirst, kSecond, {{120, 290, 80, 150}, "jó", kBlue}}},
        {"a colour picked, then add, then \"Ment\"",
         [&] {
             // Picking a colour through Label6 takes the next colour queued in desktop.colors and
             // applies it to element 3, which is current. After Add, Ment leaves the new element
             // with its default fill.
             desktop.colors.push_back(QColor(10, 200, 10));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
             Add();
             form->Button2->click();
         },
         4,
         {kFirst,
          kSecond,
          [] {
              Seen third = kThird;
              third.fill = RGB(10, 200, 10);
              return third;
          }(),
          {{50, 100, 80, 150}, "", kNewFill}}},
    });
}

// Whatever changes the current element, the panel shows the element its
// commands act on: its Id, fields and colour, with the stepping buttons set
// for it. Outlines stay as the command leaves them.
TEST_F(EditTarget, ThePanelShowsTheCurrentElementAfterEveryCommand) {
    struct Shown {
        const char* name;
        std::function<void()> actions;
        int current;
        QStringList panel;
        toolkit::TColor swatch;
        bool previousEnabled, nextEnabled;
        QStringList marks; // elements 1 to the last: selection mark / outline width
    };
    // After setup no box has been selected yet, so each mark shows never selected with a width of
    // 1.
    const QStringList untouched{"-1/1", "-1/1", "-1/1"};
    const Shown rows[] = {
        {"a drag of the first box",
         [&] { pointer.Drag(Item(1).Box(), 30, 40); },
         1,
         {"Tulajdonságok:\nId: 1", "230", "60", "80", "150", ""},
         kRed,
         true,
         true,
         untouched},
        {"previous",
         [&] { form->BitBtn1->click(); },
         2,
         {"Tulajdonságok:\nId: 2", "300", "20", "80", "150", ""},
         kGreen,
         true,
         true,
         {"-1/1", "1/3", "0/1"}},
        {"next",
         [&] {
             form->BitBtn1->click();
             form->BitBtn1->click();
             form->BitBtn2->click();
         },
         2,
         {"Tulajdonságok:\nId: 2", "300", "20", "80", "150", ""},
         kGreen,
         true,
         true,
         {"0/1", "1/3", "0/1"}},
        {"add",
         [&] { Add("Logo"); },
         4,
         {"Tulajdonságok:\nId: 4", "50", "100", "80", "150", ""},
         kNewFill,
         true,
         false,
         {"-1/1", "-1/1", "-1/1", "-1/1"}},
        {"delete the second box from its popup",
         [&] { DeleteFromPopup(2); },
         1,
         {"Tulajdonságok:\nId: 1", "200", "20", "80", "150", ""},
         kRed,
         true,
         true,
         untouched},
        {"delete the last box: nothing left above",
         [&] { DeleteFromPopup(3); },
         2,
         {"Tulajdonságok:\nId: 2", "300", "20", "80", "150", ""},
         kGreen,
         true,
         false,
         untouched},
        {"a click on the canvas",
         [&] { ClickCanvas(); },
         0,
         {"Tulajdonságok:\nId: 0", "50", "100", "80", "150", ""},
         kNewFill,
         false,
         true,
         {"0/1", "0/1", "0/1"}},
        {"a click on the canvas with every box deleted",
         [&] {
             // alfa1 is triggered three times so that, as the row name says, no box is left. The
             // click on the canvas then leaves both stepping buttons disabled.
             for (int i = 0; i < 3; ++i)
                 form->alfa1->trigger();
             ClickCanvas();
         },
         0,
         {"Tulajdonságok:\nId: 0", "50", "100", "80", "150", ""},
         kNewFill,
         false,
         false,
         {"0/1", "0/1", "0/1"}},
        {"an export",
         [&] {
             pointer.Drag(Item(2).Box(), 30, 40);
             // A successful export reports its success message. The panel still shows element 2 at
             // its dragged place, 330,60.
             desktop.saveFiles.push_back(workdir.Dir() + "/stil.css");
             form->Button3->click();
             ASSERT_EQ(desktop.messages, QStringList{"Elmentve"});
         },
         2,
         {"Tulajdonságok:\nId: 2", "330", "60", "80", "150", ""},
         kGreen,
         true,
         true,
         untouched},
        {"an export that fails",
         [&] {
             pointer.Drag(Item(2).Box(), 30, 40);
             // The file is placed in a subdirectory the test never creates. The row checks only
             // that exactly one message came and that it is not the success text.
             desktop.saveFiles.push_back(workdir.Dir() + "/nincs/stil.css");
             form->Button3->click();
             ASSERT_EQ(desktop.messages.size(), 1);
             ASSERT_NE(desktop.messages[0], "Elmentve");
         },
         2,
         {"Tulajdonságok:\nId: 2", "330", "60", "80", "150", ""},
         kGreen,
         true,
         true,
         untouched},
    };
    for (const Shown& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        desktop.messages.clear();
        row.actions();
        // These are the same steps as Run, but the row checks what the panel shows, the swatch,
        // the stepping buttons and the outlines instead of the elements.
        EXPECT_EQ(form->Document().CurrentIndex(), row.current);
        EXPECT_EQ(Panel(), row.panel);
        EXPECT_EQ(form->Label6->Color(), toolkit::ToQColor(row.swatch));
        EXPECT_EQ(form->BitBtn1->isEnabled(), row.previousEnabled);
        EXPECT_EQ(form->BitBtn2->isEnabled(), row.nextEnabled);
        EXPECT_EQ(Selections(), row.marks);
        TearDown();
    }
}

// "Ment" and Return act on the element the panel names, whatever came before.
TEST_F(EditTarget, TypedValuesReachTheElementThePanelShows) {
    const Seen deleted = [] {
        Seen gone = kThird;
        gone.removed = true;
        return gone;
    }();
    Run({
        {"a click on the canvas, then \"Ment\" with a typed X: the page body moves",
         [&] {
             // After a canvas click the page body, index 0, is current. The typed X moves its box
             // from 50 to 300 while elements 1 to 3 stay where they were.
             ClickCanvas();
             Type(form->Edit1, "300");
             form->Button2->click();
             EXPECT_EQ(Item(0).Box()->geometry(), QRect(300, 100, 80, 150));
         },
         0,
         {kFirst, kSecond, kThird}},
        {"add, then \"Ment\" with a typed X",
         [&] {
             Add();
             Type(form->Edit1, "300");
             form->Button2->click();
         },
         4,
         {kFirst, kSecond, kThird, {{300, 100, 80, 150}, "", kNewFill}}},
        {"an export, then \"Ment\" with a typed X",
         [&] {
             // The export does not change what Ment acts on. Element 2, dragged to 330,60, gets an
             // X of 10 and keeps its top of 60.
             pointer.Drag(Item(2).Box(), 30, 40);
             desktop.saveFiles.push_back(workdir.Dir() + "/stil.css");
             form->Button3->click();
             Type(form->Edit1, "10");
             form->Button2->click();
         },
         2,
         {kFirst, At(kSecond, {10, 60, 80, 150}), kThird}},
        {"delete, then \"Ment\" with a typed X",
         [&] {
             // Deleting box 3 makes element 2 current, so the typed X reaches box 2; box 3 stays
             // removed.
             DeleteFromPopup(3);
             Type(form->Edit1, "10");
             form->Button2->click();
         },
         2,
         {kFirst, At(kSecond, {10, 20, 80, 150}), deleted}},
        {"a drag, then the fields: they follow it, and keep what was typed",
         [&] {
             // Trace: the drag puts the box at 230,60, and the sizer drag makes it 90x170. The
             // second drag gives 240,70, but the panel keeps the typed Y of 5 because Edit2 is
             // still modified. Ment then yields 240,5 90x170.
             pointer.Drag(Item(1).Box(), 30, 40);
             Type(form->Edit2, "5");
             pointer.Drag(Item(1).Sizer(), 10, 20);
             pointer.Drag(Item(1).Box(), 10, 10);
             EXPECT_EQ(Panel(),
                       QStringList({"Tulajdonságok:\nId: 1", "240", "5", "90", "170", ""}));
             EXPECT_TRUE(form->Edit2->isModified());
             form->Button2->click();
         },
         1,
         {At(kFirst, {240, 5, 90, 170}), kSecond, kThird}},
    });
}

TEST_F(EditTarget, ReturnInAFieldAppliesThePanelAsMentDoes) {
    const struct {
        const char* name;
        // A pointer to member, so each row names which of the form's line edits to type into.
        QLineEdit* TForm1::*field;
        QString text;
        Qt::Key key;
        Seen after;
        QStringList messages;
    } rows[] = {
        {"Return in X", &TForm1::Edit1, "111", Qt::Key_Return, At(kFirst, {111, 20, 80, 150}), {}},
        {"Enter in Y", &TForm1::Edit2, "7", Qt::Key_Enter, At(kFirst, {200, 7, 80, 150}), {}},
        {"Return in W", &TForm1::Edit3, "40", Qt::Key_Return, At(kFirst, {200, 20, 40, 150}), {}},
        {"Return in H", &TForm1::Edit4, "60", Qt::Key_Return, At(kFirst, {200, 20, 80, 60}), {}},
        {"Return in Név",
         &TForm1::Edit5,
         "fejléc",
         Qt::Key_Return,
         {{200, 20, 80, 150}, "fejléc", kRed},
         {}},
        {"Return with a bad number: refused with the message of \"Ment\"",
         &TForm1::Edit1,
         "tíz",
         Qt::Key_Return,
         kFirst,
         {"A(z) \"tíz\" nem érvényes egész szám."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        desktop.messages.clear();
        Click(Item(1).Box());
        QLineEdit* field = (*form).*row.field;
        Type(field, row.text);
        // Both Return and Enter are expected to apply the panel to element 1, which the click
        // before made current.
        QTest::keyClick(field, row.key);
        EXPECT_EQ(Elements(), std::vector<Seen>({row.after, kSecond, kThird}));
        EXPECT_EQ(desktop.messages, row.messages);
        TearDown();
    }
}

// The page body's picture is the page's background: it lies beneath every
// box, picture and handle, and a press on it is a press on the canvas.
TEST_F(EditTarget, ThePageBodysPictureLiesBeneathEveryElement) {
    MyItem& born = Add(); // at 50, 100: where the body's hidden box is
    ClickCanvas();
    desktop.openFiles.push_back(TARVELIN_FIXTURES "/good.bmp");
    // With the page body current, Button4 loads the picture into the body. The picture sits one
    // pixel inside the body's 50,100 80x150 box, giving 51,101 78x148.
    form->Button4->click();
    const MyItem::PicturePart* background = Item(0).Picture();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->geometry(), QRect(51, 101, 78, 148));
    // What the user sees there is the box, not the picture.
    EXPECT_EQ(form->Panel1->grab().toImage().pixelColor(90, 175), toolkit::ToQColor(kNewFill));
    // The canvas gives a press there to the box's sizer, over the picture.
    const LayoutDocument& document = form->Document();
    EXPECT_EQ(document.PlaceOf(document.PartAt(QPoint(121, 241))), born.Sizer()->geometry());

    // Sizer drag trace: 80+20 = 100 wide and 150+30 = 180 high.
    pointer.Drag(born.Sizer(), 20, 30);
    EXPECT_EQ(born.Box()->geometry(), QRect(50, 100, 100, 180));
    // Moving the box 200,200 away uncovers the picture; element 4 stays current.
    pointer.Drag(born.Box(), 200, 200);
    EXPECT_EQ(form->Document().CurrentIndex(), 4);

    // Uncovered, the picture lets a click through to the canvas.
    EXPECT_EQ(document.PartAt(QPoint(90, 175)), toolkit::Panel::kNoPart);
    // The click goes through the window at the canvas point mapped into form coordinates, so the
    // canvas's own hit testing decides which part, if any, receives it.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                      form->Panel1->mapTo(form.get(), QPoint(90, 175)));
    EXPECT_EQ(form->Document().CurrentIndex(), 0);
    EXPECT_EQ(born.Selected(), MyItem::Selection::kDeselected);
}
