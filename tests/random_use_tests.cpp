// The editor used at random through its real handlers and the real mouse,
// with the document's invariants checked after every step. The seed comes
// from TARVELIN_RANDOM_SEED when set (TARVELIN_RANDOM_STEPS sets the number
// of steps); otherwise a few fixed seeds run.

#include "support/Editor.h"
#include "support/Pointer.h"

#include "export/Export.h"
#include "toolkit/Colors.h"
#include "ui/LayoutFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

std::vector<std::uint32_t> Seeds() {
    if (const char* seed = std::getenv("TARVELIN_RANDOM_SEED"))
        return {static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10))};
    return {20240611, 1, 77, 31337};
}

int Steps() {
    if (const char* steps = std::getenv("TARVELIN_RANDOM_STEPS"))
        return std::atoi(steps);
    return 3000;
}

// Adds beyond this many elements are skipped, so that a run stays quick.
constexpr int kMostElements = 80;

// A text for a number field and what it stands for: nothing (the field is
// left alone), a number, or no number at all.
struct NumberText {
    std::string text;
    bool valid;
    long long value;
};

const char* const kNotNumbers[] = {
    "2147483648", "-2147483649", "99999999999", "-99999999999", "12 ",  " ",   "   ",
    "abc",        "tíz",         "١٢",          "1.5",          "0x1F", "+-3", "--3",
    "-",          "+",           "1e3",         "５",           "\t5",  "3,5"};

const char* const kKinds[] = {"Div",         "Kép", "Háttérkép",    "Logo",
                              "Fejléc <h1>", "",    "\"idéz\" & co"};

const char* const kTextPieces[] = {"",           "szöveg",      "<b>vastag</b>", "árvíztűrő ",
                                   "\"idézet\"", "a & b",       "   ",           "日本語",
                                   "😀",          "color: red;", "</div>",        "'"};

// Pictures the loader reads, and ones it refuses.
const char* const kGoodPictures[] = {"good.bmp", "good.png", "good.gif",       "good.jpg",
                                     "gray.jpg", "cmyk.jpg", "progressive.jpg"};
const char* const kBadPictures[] = {"broken_header.bmp",    "huge_header.bmp",  "wide_header.bmp",
                                    "huge_header.jpg",      "not_a_jpeg.jpg",   "png_data.bmp",
                                    "truncated_header.jpg", "two_channels.jpg", "README.txt",
                                    "missing.bmp"};

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a box looked like, to tell whether a command changed it.
struct BoxState {
    QRect bounds;
    toolkit::TColor fill;
    std::string name;
    bool operator==(const BoxState&) const = default;
};

void PrintTo(const BoxState& state, std::ostream* out) {
    const QRect& r = state.bounds;
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " fill " << std::hex
         << state.fill << std::dec << " name '" << state.name << "'";
}

} // namespace

class RandomUse : public WholeEditorTest, public testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        WholeEditorTest::SetUp();
        random.seed(GetParam());
        // Names the export must refuse: a folder, a FIFO, a write-protected
        // style sheet, a missing folder and the preview page itself.
        const QString dir = workdir.Dir();
        QDir().mkdir(dir + "/mappa");
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/cso.css").constData(), 0644), 0);
        QFile protectedSheet(dir + "/vedett.css");
        ASSERT_TRUE(protectedSheet.open(QIODevice::WriteOnly));
        protectedSheet.close();
        QFile::setPermissions(dir + "/vedett.css", QFile::ReadOwner | QFile::ReadGroup);
    }

    int Below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

    void Log(const std::string& what) {
        recent.push_back(std::to_string(step) + ": " + what);
        if (recent.size() > 25)
            recent.pop_front();
    }
    std::string Recent() const {
        std::string text = "\nlast steps:";
        for (const std::string& line : recent)
            text += "\n  " + line;
        return text;
    }

    std::string Text() {
        std::string text;
        for (int pieces = Below(4); pieces > 0; --pieces)
            text += Pick(kTextPieces);
        return text;
    }

    NumberText Number() {
        switch (Below(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return {"", true, 0};
        case 5:
            return {"2147483647", true, 2147483647LL};
        case 6:
            return {"-2147483648", true, -2147483648LL};
        case 7: {
            const long long value = (Chance(50) ? 1 : -1) * (16777200LL + Below(40));
            return {std::to_string(value), true, value};
        }
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13: {
            const long long value = Below(700) - 100;
            std::string text = std::to_string(value);
            if (value >= 0 && Chance(10))
                text = "00" + text;
            if (value >= 0 && Chance(15))
                text = "+" + text;
            if (Chance(15))
                text = "  " + text;
            return {text, true, value};
        }
        default:
            return {Pick(kNotNumbers), false, 0};
        }
    }

    BoxState State(const MyItem& element) const {
        return {element.Box()->geometry(), element.Box()->BrushColor(), element.Name()};
    }

    // Every part on the canvas that a user could press where it shows: the
    // boxes, pictures and handles, not the page's own picture, which lets
    // the pointer through.
    std::vector<const MyItem::Part*> Targets() const {
        std::vector<const MyItem::Part*> targets;
        for (const auto& element : form->Document().Elements())
            for (const MyItem::Layer& layer : element->Layers())
                if (!layer.part->isHidden() && layer.kind != MyItem::PartKind::kCaption &&
                    !(element->Index() == 0 && layer.kind == MyItem::PartKind::kPicture))
                    targets.push_back(layer.part);
        return targets;
    }

    // What a part is to its element.
    static std::string KindOf(MyItem::PartKind kind) {
        switch (kind) {
        case MyItem::PartKind::kBox:
            return "box";
        case MyItem::PartKind::kSizer:
            return "sizer";
        case MyItem::PartKind::kPlus:
            return "plus";
        case MyItem::PartKind::kPicture:
            return "picture";
        case MyItem::PartKind::kCaption:
            break;
        }
        return "caption";
    }

    // --- Actions -----------------------------------------------------------

    void Add() {
        if (form->Document().lastIndex() >= kMostElements) {
            Log("add skipped");
            return;
        }
        const QString kind = QString::fromUtf8(Pick(kKinds));
        Log("add '" + kind.toStdString() + "'");
        const int before = form->Document().lastIndex();
        form->ComboBox1->setEditText(kind);
        form->Button1->click();
        ASSERT_EQ(form->Document().lastIndex(), before + 1) << Recent();
        EXPECT_EQ(form->Document().CurrentIndex(), form->Document().lastIndex()) << Recent();
        EXPECT_EQ(form->Document().Current().Kind(), kind.toStdString()) << Recent();
        EXPECT_FALSE(form->Document().Moving()) << Recent();
    }

    void Step(bool forward) {
        Log(forward ? "step forward" : "step back");
        QPushButton* button = forward ? form->BitBtn2 : form->BitBtn1;
        const bool enabled = button->isEnabled();
        button->click();
        if (enabled) {
            EXPECT_EQ(form->Document().Current().Selected(), MyItem::Selection::kSelected)
                << Recent();
        }
    }

    // The nearest element at or below the index that is still on the canvas.
    int KeptAtOrBelow(int index) const {
        while (index > 0 && form->Document().Element(index).IsRemoved())
            --index;
        return index;
    }

    void CanvasClick() {
        const QPoint at(Below(form->Panel1->width()), Below(form->Panel1->height()));
        Log("canvas click at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, at);
        EXPECT_EQ(form->Document().CurrentIndex(), 0) << Recent();
    }

    // Deletes as Delete does, or as the popup menu's "Törlés", which acts on
    // the marked elements only when opened on one of them.
    void Delete(bool fromPopup = false) {
        Log("delete " + std::to_string(form->Document().CurrentIndex()));
        const int before = form->Document().CurrentIndex();
        std::vector<int> marked = form->Document().Marked();
        if (fromPopup && form->Document().Current().Selected() != MyItem::Selection::kSelected)
            marked.clear();
        form->alfa1->trigger();
        if (marked.size() >= 2) {
            // Every marked element goes as one step; current goes down from
            // where it was, if it went.
            for (int slot : marked)
                EXPECT_TRUE(form->Document().Element(slot).IsRemoved()) << Recent();
            EXPECT_EQ(form->Document().CurrentIndex(), KeptAtOrBelow(before)) << Recent();
            EXPECT_TRUE(form->Document().Marked().empty()) << Recent();
        } else if (before == 0) {
            EXPECT_EQ(form->Document().CurrentIndex(), 0) << Recent();
        } else {
            EXPECT_TRUE(form->Document().Element(before).IsRemoved()) << Recent();
            EXPECT_EQ(form->Document().CurrentIndex(), KeptAtOrBelow(before - 1)) << Recent();
            // A drag of the deleted element does not go on with another one.
            EXPECT_FALSE(form->Document().Moving() || form->Document().Resizing()) << Recent();
        }
    }

    // A text into a field, typed or pasted at random; a text with a
    // character no key types is always pasted.
    void Enter(QLineEdit* field, const QString& text) {
        const bool typable =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
        if (typable && Chance(70))
            Type(field, text);
        else
            Paste(field, text);
    }

    // Types into some of the panel's fields, leaves the others alone, and
    // presses "Ment". Only fields the user changed since the panel last showed
    // an element are applied; a field left alone keeps its text and its mark.
    void Ment() {
        QLineEdit* edits[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4};
        const char* const labels[] = {"X", "Y", "W", "H"};
        std::string typing;
        for (int i = 0; i < 4; ++i) {
            const NumberText number = Number();
            if (number.text.empty())
                continue;
            Enter(edits[i], QString::fromUtf8(number.text));
            ASSERT_EQ(edits[i]->text().toStdString(), number.text);
            typedNumbers[i] = number;
            typing += std::string(" ") + labels[i] + "='" + number.text + "'";
        }
        if (Chance(50)) {
            const std::string name = Text();
            Enter(form->Edit5, QString::fromUtf8(name));
            typing += " name='" + name + "'";
        }
        const int alignment = Below(6) - 1;
        form->ComboBox2->setCurrentIndex(alignment);
        Log("ment" + typing);

        bool marked[5];
        bool allValid = true;
        for (int i = 0; i < 4; ++i) {
            marked[i] = edits[i]->isModified();
            if (marked[i]) {
                ASSERT_EQ(edits[i]->text().toStdString(), typedNumbers[i].text) << Recent();
                allValid = allValid && typedNumbers[i].valid;
            }
        }
        marked[4] = form->Edit5->isModified();
        const std::string name = marked[4] ? form->Edit5->text().toStdString() : "";

        MyItem& element = form->Document().Current();
        const BoxState before = State(element);
        const qsizetype messages = desktop.messages.size();
        form->Button2->click();
        mayChange.insert(element.Index());

        QLineEdit* const fields[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4,
                                     form->Edit5};
        if (!allValid) {
            EXPECT_EQ(desktop.messages.size(), messages + 1) << Recent();
            EXPECT_EQ(State(element), before) << "a refused Ment changed the element" << Recent();
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(fields[i]->isModified(), marked[i])
                    << "a refused Ment lost field " << i << "'s mark" << Recent();
            return;
        }
        EXPECT_EQ(desktop.messages.size(), messages) << Recent();
        for (QLineEdit* field : fields)
            EXPECT_FALSE(field->isModified()) << Recent();
        const QRect bounds = element.Box()->geometry();
        const int got[] = {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
        const int had[] = {before.bounds.x(), before.bounds.y(), before.bounds.width(),
                           before.bounds.height()};
        for (int i = 0; i < 4; ++i) {
            const NumberText& field = typedNumbers[i];
            const long long value = got[i];
            if (!marked[i]) {
                EXPECT_EQ(value, had[i]) << "field " << i << " was not typed into" << Recent();
            } else if (field.value >= (i < 2 ? -100000 : 0) && field.value <= 100000) {
                EXPECT_EQ(value, field.value) << "field " << i << Recent();
            } else if (field.value < 0 && i >= 2) { // no negative sizes
                EXPECT_GE(value, 0) << "field " << i << Recent();
            } else { // out of reach of any screen: held somewhere between there and 100000
                EXPECT_TRUE(std::abs(value) >= 100000 && std::abs(value) <= std::abs(field.value) &&
                            (value < 0) == (field.value < 0))
                    << "field " << i << " '" << field.text << "' gave " << value << Recent();
            }
        }
        // The swatch may show another element's colour: "Ment" never takes it.
        EXPECT_EQ(element.Box()->BrushColor(), before.fill) << Recent();
        EXPECT_EQ(element.Name(), name.empty() ? before.name : name) << Recent();
    }

    void ColourSwatch() {
        std::optional<QColor> answer;
        if (Chance(25))
            answer = Qt::black;
        else if (Chance(70))
            answer = QColor(Below(256), Below(256), Below(256));
        Log("colour " + (answer ? answer->name().toStdString() : std::string("cancelled")));
        desktop.colors.push_back(answer);
        const toolkit::TColor fill = form->Document().Current().Box()->BrushColor();
        QTest::mouseClick(form->Label6, Qt::LeftButton);
        // Only a confirmed colour is applied, black included; the swatch shows
        // the element's own fill either way.
        const toolkit::TColor expected = answer ? toolkit::FromQColor(*answer) : fill;
        EXPECT_EQ(form->Document().Current().Box()->BrushColor(), expected) << Recent();
        EXPECT_EQ(form->Label6->Color(), toolkit::ToQColor(expected)) << Recent();
    }

    void Picture() {
        std::optional<QString> answer;
        bool good = false;
        if (Chance(60)) {
            good = true;
            answer = TARVELIN_FIXTURES "/" + QString(Pick(kGoodPictures));
        } else if (Chance(75)) {
            answer = TARVELIN_FIXTURES "/" + QString(Pick(kBadPictures));
        }
        Log("picture for element " + std::to_string(form->Document().CurrentIndex()) + ": " +
            (answer ? answer->toStdString() : std::string("cancelled")));
        desktop.openFiles.push_back(answer);
        // A cancel attaches nothing.
        const bool anyFile = answer.has_value();
        MyItem& element = form->Document().Current();
        const MyItem::PicturePart* before = element.Picture();
        const qsizetype messages = desktop.messages.size();
        form->Button4->click();
        const bool attached = element.Picture() != before;
        const bool refused = desktop.messages.size() == messages + 1;
        if (!anyFile) {
            EXPECT_FALSE(attached || refused) << Recent();
            return;
        }
        EXPECT_NE(attached, refused) << "a picture is either attached or refused" << Recent();
        if (answer) {
            EXPECT_EQ(attached, good) << Recent();
        }
    }

    void Settings() {
        // The elements whose plus shows where it is clicked.
        const LayoutDocument& document = form->Document();
        std::vector<int> live;
        for (int i = 1; i <= document.lastIndex(); ++i) {
            const MyItem::PicturePart* plus = document.Element(i).Plus();
            const std::optional<LayoutDocument::Reached> reached =
                document.Find(document.PartAt(plus->pos() + QPoint(8, 8)));
            if (!document.Element(i).IsRemoved() && reached && reached->part == plus)
                live.push_back(i);
        }
        if (Chance(50) && !live.empty()) {
            const int owner = live[Below(static_cast<int>(live.size()))];
            Log("plus click on element " + std::to_string(owner));
            ClickPart(form->Document().Element(owner).Plus(), Qt::LeftButton, QPoint(8, 8));
            EXPECT_EQ(form->Document().CurrentIndex(), owner) << Recent();
            EXPECT_TRUE(Form3->isVisible()) << Recent();
        }
        const std::string content = Text();
        const std::string extra = Text();
        Log("settings ok '" + content + "' '" + extra + "'");
        Form3->Edit1->setText(QString::fromUtf8(content));
        Form3->Edit2->setText(QString::fromUtf8(extra));
        Form3->Button1->click();
        EXPECT_FALSE(Form3->isVisible()) << Recent();
        EXPECT_EQ(form->Document().Current().Content(), content) << Recent();
        EXPECT_EQ(form->Document().Current().ExtraCode(), extra) << Recent();
    }

    void Export() {
        const bool asked = form->SaveDialog1.Tag == 0;
        bool refused = false;
        if (asked) {
            const char* const names[] = {"stílus.css", "oldal", "a b.css", "ki.css"};
            const char* const refusedNames[] = {"mappa", "cso.css", "vedett.css", "nincs/x.css",
                                                "temp.html"};
            std::optional<QString> answer;
            if (Chance(25)) {
                refused = true;
                answer = workdir.Dir() + "/" + QString::fromUtf8(Pick(refusedNames));
            } else if (Chance(70)) {
                answer = workdir.Dir() + "/" + QString::fromUtf8(Pick(names));
            }
            desktop.saveFiles.push_back(answer);
        }
        Log(std::string("export") + (asked ? " (asked)" : "") +
            (refused ? " to a refused name" : ""));
        const int dialogs = desktop.dialogsShown;
        const qsizetype opened = desktop.openedDocuments.size();
        const qsizetype messages = desktop.messages.size();
        const std::string pageBefore = Read(workdir.Dir() + "/temp.html");
        const int currentBefore = form->Document().CurrentIndex();
        form->Button3->click();
        EXPECT_EQ(form->Document().CurrentIndex(), currentBefore) << Recent();
        EXPECT_EQ(desktop.dialogsShown, dialogs + (asked ? 1 : 0)) << Recent();
        if (refused) {
            // Refused: said so, nothing replaced, and the next press asks again.
            EXPECT_EQ(form->SaveDialog1.Tag, 0) << Recent();
            EXPECT_EQ(desktop.messages.size(), messages + 1) << Recent();
            EXPECT_EQ(Read(workdir.Dir() + "/temp.html"), pageBefore) << Recent();
            EXPECT_EQ(QFileInfo(workdir.Dir() + "/vedett.css").size(), 0) << Recent();
        }
        if (form->SaveDialog1.Tag == 0) {
            EXPECT_EQ(desktop.openedDocuments.size(), opened) << Recent();
            return;
        }
        ASSERT_EQ(desktop.openedDocuments.size(), opened + 1) << Recent();

        const std::string html = Read(workdir.Dir() + "/temp.html");
        const std::string css = Read(form->SaveDialog1.FileName());
        EXPECT_TRUE(EndsWith(html, "</body></html>")) << html << Recent();
        EXPECT_EQ(css.rfind("@charset \"utf-8\";", 0), 0u) << css << Recent();
        int kept = 0;
        for (int i = 1; i <= form->Document().lastIndex(); ++i) {
            const int rules = Count(css, "\n\n#s" + std::to_string(i) + "{\n");
            const int divs = Count(html, "\" id=\"s" + std::to_string(i) + "\">");
            const int expected = form->Document().Element(i).IsRemoved() ? 0 : 1;
            kept += expected;
            EXPECT_EQ(rules, expected) << "rules for element " << i << Recent();
            EXPECT_EQ(divs, expected) << "divs for element " << i << Recent();
        }
        EXPECT_EQ(Count(css, "\n\n#s"), kept) << Recent();
    }

    void Font() {
        Log("font");
        if (Chance(50)) {
            QFont font("DejaVu Sans");
            font.setPointSize(6 + Below(20));
            desktop.fonts.push_back(font);
        } else {
            desktop.fonts.push_back(std::nullopt);
        }
        const qsizetype messages = desktop.messages.size();
        form->Button5->click();
        EXPECT_EQ(desktop.messages.size(), messages + 1) << Recent();
    }

    // The mouse: one press, any number of moves, one release, with other
    // commands (from the keyboard) possibly in between.
    void Press() {
        const std::vector<const MyItem::Part*> targets = Targets();
        if (targets.empty())
            return;
        // The middle of a part, where the part on top there takes the press.
        const QPoint at = targets[Below(static_cast<int>(targets.size()))]->geometry().center();
        const LayoutDocument& document = form->Document();
        const std::optional<LayoutDocument::Reached> reached = document.Find(document.PartAt(at));
        if (!reached)
            return;
        const Qt::MouseButton button = Chance(80)   ? Qt::LeftButton
                                       : Chance(75) ? Qt::RightButton
                                                    : Qt::MiddleButton;
        const std::string kind = KindOf(reached->kind);
        const int owner = reached->element;
        Log(std::string("press ") +
            (button == Qt::LeftButton    ? "left"
             : button == Qt::RightButton ? "right"
                                         : "middle") +
            " on a " + kind + " of element " + std::to_string(owner));
        const int before = form->Document().CurrentIndex();
        pointer.PressAt(form->Panel1, at, button);
        held = button;
        // A left or right press on an element's control makes that element
        // current; the body's plus has no handlers, and a middle press
        // changes nothing.
        const bool points = button != Qt::MiddleButton && owner != 0;
        EXPECT_EQ(form->Document().CurrentIndex(), points ? owner : before)
            << "a press on element " << owner << "'s " << kind << Recent();
        // A left press on a box, picture or sizer takes the element's position
        // as the start of the drag, which changes that element alone.
        if (button == Qt::LeftButton && kind != "plus" && owner != 0) {
            pressedAt[owner] = form->Document().Element(owner).Box()->pos();
            dragged = owner;
        }

        if (form->PopupMenu1->isVisible())
            ChooseFromPopup();
    }

    void ChooseFromPopup() {
        switch (Below(4)) {
        case 0:
            Log("popup: delete");
            Delete(true);
            break;
        case 1:
            Log("popup: eli1");
            form->eli1->trigger();
            break;
        case 2:
            Log("popup: lefagy");
            form->Lefagy1->trigger();
            break;
        default:
            Log("popup dismissed");
            break;
        }
        form->PopupMenu1->hide();
        // What the menu was opened on is forgotten once it has gone.
        QCoreApplication::processEvents();
    }

    void Move() {
        // Anywhere on the screen, the canvas and well beyond it.
        const QPoint to(Below(1000) - 100, Below(800) - 100);
        const bool stepwise = Chance(20);
        QPoint by = to - QCursor::pos();
        if (stepwise)
            by = QPoint(Below(41) - 20, Below(41) - 20);
        Log("move by " + std::to_string(by.x()) + "," + std::to_string(by.y()) +
            (stepwise ? " stepwise" : ""));
        // A resize drag on an element whose box has moved since the press
        // grows the box from where it was at the press: its sizer can then
        // come off its corner, until the handles are next placed.
        if (form->Document().Resizing()) {
            const QPoint box = form->Document().Current().Box()->pos();
            const QPoint press = pressedAt[form->Document().CurrentIndex()];
            if (box.x() != press.x())
                offCornerX[form->Document().CurrentIndex()] = true;
            if (box.y() != press.y())
                offCornerY[form->Document().CurrentIndex()] = true;
        }
        pointer.MoveBy(by.x(), by.y(), stepwise);
        if (dragged) {
            mayChange.insert(*dragged);
            MarkedMayChange();
        }
    }

    void Release() {
        Log("release");
        pointer.Release(*held);
        held.reset();
        dragged.reset();
        EXPECT_FALSE(form->Document().Moving()) << Recent();
        EXPECT_FALSE(form->Document().Resizing()) << Recent();
    }

    // A right press while the left button drags goes to the control that
    // holds the pointer. On a box or picture it opens the popup, which then
    // takes both releases; the pointer goes on over some element's control
    // with no button held, and that move ends the drag.
    void RightPressDuringADrag() {
        Log("right press during the drag");
        QWidget* grabber = pointer.Pressed();
        QTest::mousePress(grabber, Qt::RightButton, {}, grabber->mapFromGlobal(QCursor::pos()));
        QCoreApplication::processEvents();
        if (!form->PopupMenu1->isVisible()) {
            QTest::mouseRelease(grabber, Qt::RightButton, {},
                                grabber->mapFromGlobal(QCursor::pos()));
            return;
        }
        QTest::mouseRelease(form->PopupMenu1, Qt::RightButton);
        QTest::mouseRelease(form->PopupMenu1, Qt::LeftButton);
        held.reset();
        dragged.reset();
        ChooseFromPopup();

        // Anywhere a box, picture or sizer of an element shows: the page
        // body's parts and the pluses have no handlers for a move.
        const LayoutDocument& document = form->Document();
        std::vector<std::pair<QPoint, std::string>> spots;
        for (const MyItem::Part* over : Targets()) {
            const QPoint at = over->pos() + QPoint(Below(std::max(1, over->width())),
                                                   Below(std::max(1, over->height())));
            const std::optional<LayoutDocument::Reached> reached =
                document.Find(document.PartAt(at));
            if (reached && reached->element != 0 && reached->kind != MyItem::PartKind::kPlus)
                spots.emplace_back(at, KindOf(reached->kind));
        }
        if (spots.empty())
            return;
        const auto& [at, kind] = spots[Below(static_cast<int>(spots.size()))];
        Log("the pointer goes on over a " + kind);
        QWidget* surface = form->Panel1->Surface();
        QCursor::setPos(surface->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
        QCoreApplication::processEvents();
    }

    // Enter in one of the editable lists, after typing a text of one's own.
    void EnterInAList() {
        Form4->Prepare();
        QComboBox* const lists[] = {form->ComboBox1, form->ComboBox2, Form4->ComboBox1,
                                    Form4->ComboBox2, Form4->ComboBox3};
        QComboBox* list = lists[Below(5)];
        const char* const texts[] = {"Sajat", "div", "Fel", "", "UTF-8", "x y"};
        const QString text = Pick(texts);
        Log("enter '" + text.toStdString() + "' in list " + list->accessibleName().toStdString());
        const int entries = list->count();
        list->lineEdit()->clear();
        QTest::keyClicks(list->lineEdit(), text);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(list->count(), entries) << Recent();
    }

    // A key on the canvas, with any of the modifiers its keys take.
    void KeyOnCanvas() {
        const struct {
            Qt::Key key;
            const char* name;
        } keys[] = {
            {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},
            {Qt::Key_Down, "Down"},     {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
            {Qt::Key_Delete, "Delete"}, {Qt::Key_Return, "Return"}, {Qt::Key_Menu, "Menu"},
            {Qt::Key_F10, "F10"},       {Qt::Key_Escape, "Escape"}, {Qt::Key_X, "x"}};
        const auto& [key, name] = keys[Below(std::size(keys))];
        const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                   Qt::ControlModifier,
                                                   Qt::ControlModifier | Qt::ShiftModifier};
        const Qt::KeyboardModifiers with = modifiers[Below(std::size(modifiers))];
        Log(std::string("key ") + ((with & Qt::ControlModifier) ? "Ctrl+" : "") +
            ((with & Qt::ShiftModifier) ? "Shift+" : "") + name + " on the canvas");
        const int before = form->Document().CurrentIndex();
        if (before != 0)
            mayChange.insert(before);
        MarkedMayChange();
        QTest::keyClick(form->Panel1, key, with);
        if (before == 0 && key != Qt::Key_PageDown && key != Qt::Key_PageUp) {
            EXPECT_EQ(form->Document().CurrentIndex(), 0) << Recent();
        }
        form->PopupMenu1->hide();
        Form3->hide();
    }

    void Hover() {
        const QPoint to(Below(1000) - 100, Below(800) - 100);
        Log("hover to " + std::to_string(to.x()) + "," + std::to_string(to.y()));
        const BoxState before = State(form->Document().Current());
        QCursor::setPos(to);
        QCoreApplication::processEvents();
        EXPECT_EQ(State(form->Document().Current()), before)
            << "a move without a button changed it" << Recent();
    }

    // --- Invariants --------------------------------------------------------

    testing::AssertionResult Consistent() {
        if (form->Document().CurrentIndex() < 0 ||
            form->Document().CurrentIndex() > form->Document().lastIndex())
            return testing::AssertionFailure() << "current is " << form->Document().CurrentIndex()
                                               << " of " << form->Document().lastIndex();
        if (form->Document().Current().IsRemoved())
            return testing::AssertionFailure()
                   << "current is the deleted " << form->Document().CurrentIndex();
        // Only a left press on a box or picture drags, and only one on a
        // sizer resizes, until it is released.
        if (form->Document().Moving() && held != Qt::LeftButton)
            return testing::AssertionFailure() << "moving with no left button held";
        if (form->Document().Resizing() && held != Qt::LeftButton)
            return testing::AssertionFailure() << "resizing with no left button held";
        if (form->PopupMenu1->isVisible())
            return testing::AssertionFailure() << "the popup menu stayed open";
        // The count the commands' enabled states read is the marks shown.
        if (const std::size_t marked = form->Document().Marked().size();
            static_cast<std::size_t>(form->Document().MarkedCount()) != marked)
            return testing::AssertionFailure()
                   << "the document counts " << form->Document().MarkedCount()
                   << " marked elements, " << marked << " are";
        // Once the panel has shown an element, it shows the current one. The
        // caption is also the status line, which "Ok" of "Beállitások" uses.
        const QString shownPrefix = "Tulajdonságok:\nId: ";
        const QString caption = form->Label2->text();
        if (caption.startsWith(shownPrefix) &&
            caption.mid(shownPrefix.size()).toInt() != form->Document().CurrentIndex())
            return testing::AssertionFailure()
                   << "the panel shows " << caption.toStdString() << ", current is "
                   << form->Document().CurrentIndex();
        for (int i = 0; i <= form->Document().lastIndex(); ++i) {
            const MyItem& element = *form->Document().Elements()[i];
            if (element.Index() != i)
                return testing::AssertionFailure()
                       << "slot " << i << " holds element " << element.Index();
            if (element.IsRemoved() || element.Box()->isHidden())
                continue;
            const QRect box = element.Box()->geometry();
            const QPoint sizer = element.Sizer()->pos();
            const QPoint plus = element.Plus()->pos();
            const QSize handle = element.Sizer()->size();
            if (plus != sizer - QPoint(handle.width(), 0))
                return testing::AssertionFailure()
                       << "element " << i << ": plus at " << plus.x() << "," << plus.y()
                       << ", sizer at " << sizer.x() << "," << sizer.y();
            const bool onX = sizer.x() == box.x() + box.width() - handle.width();
            const bool onY = sizer.y() == box.y() + box.height() - handle.height();
            if ((!onX && !offCornerX[i]) || (!onY && !offCornerY[i]))
                return testing::AssertionFailure()
                       << "element " << i << ": box " << box.x() << "," << box.y() << " "
                       << box.width() << "x" << box.height() << ", sizer at " << sizer.x() << ","
                       << sizer.y();
            if (onX)
                offCornerX[i] = false;
            if (onY)
                offCornerY[i] = false;
        }
        return testing::AssertionSuccess();
    }

    // The layout's two files as the export writes them, under names of
    // their own, whatever the run did with the save dialog.
    struct ExportedFiles {
        std::string css;
        std::string html;
        bool operator==(const ExportedFiles&) const = default;
        friend void PrintTo(const ExportedFiles& files, std::ostream* out) {
            *out << files.css << "\n" << files.html;
        }
    };
    ExportedFiles Written() const { return Written(*form); }
    ExportedFiles Written(const TForm1& window) const {
        const std::string css = workdir.Path("vizsgalt.css");
        const std::string html = workdir.Path("vizsgalt.html");
        exporter::ExportLayout(window.Document(), css, html);
        return {Read(QString::fromStdString(css)), Read(QString::fromStdString(html))};
    }

    std::vector<QRect> Geometries() const {
        std::vector<QRect> geometries;
        for (const auto& element : form->Document().Elements())
            geometries.push_back(element->Box()->geometry());
        return geometries;
    }

    // An element's geometry changes only through a drag or resize of it, or
    // through fields typed for it.
    // Two or more marked elements move together, by a drag of any of them
    // and by the keys.
    void MarkedMayChange() {
        if (const std::vector<int> marked = form->Document().Marked(); marked.size() >= 2)
            mayChange.insert(marked.begin(), marked.end());
    }

    testing::AssertionResult OnlyPointedOrTypedChanged(const std::vector<QRect>& before) const {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (form->Document().Element(i).Box()->geometry() != before[i] &&
                !mayChange.contains(static_cast<int>(i)))
                return testing::AssertionFailure()
                       << "element " << i << " changed, though neither dragged nor typed for";
        return testing::AssertionSuccess();
    }

    void RandomStep() {
        if (held) {
            // With a button held only the keyboard is free.
            switch (Below(13)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                return Move();
            case 12:
                return held == Qt::LeftButton ? RightPressDuringADrag() : Move();
            case 6:
            case 7:
            case 8:
                return Release();
            case 9:
                return Below(2) ? Add() : Step(Chance(50));
            case 10:
                return Below(2) ? Ment() : Delete();
            default:
                return Below(2) ? Export() : Picture();
            }
        }
        switch (Below(40)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return Add();
        case 4:
        case 5:
            return Step(false);
        case 6:
        case 7:
            return Step(true);
        case 8:
        case 9:
            return CanvasClick();
        case 10:
            return Delete();
        case 11:
        case 12:
        case 13:
        case 14:
            return Ment();
        case 15:
        case 16:
            return ColourSwatch();
        case 17:
        case 18:
            return Picture();
        case 19:
        case 20:
            return Settings();
        case 21:
        case 22:
            return Export();
        case 23:
            return Font();
        case 24:
        case 25:
            return Hover();
        case 26:
            return EnterInAList();
        case 27:
        case 28:
            return KeyOnCanvas();
        default:
            return Press();
        }
    }

    std::mt19937 random;
    Pointer pointer;
    std::optional<Qt::MouseButton> held;
    // The current element's box position at the last left press that began
    // a drag with it current; 0, 0 before any, as the element starts.
    std::map<int, QPoint> pressedAt;
    // The element whose box, picture or sizer the held left button pressed.
    std::optional<int> dragged;
    // The elements a step may move or resize: the one dragged, or the one
    // "Ment" applies typed fields to.
    std::set<int> mayChange;
    // What was last typed into each geometry field.
    NumberText typedNumbers[4];
    std::map<int, bool> offCornerX, offCornerY;
    int step = 0;
    std::deque<std::string> recent;
};

TEST_P(RandomUse, KeepsTheDocumentConsistent) {
    SCOPED_TRACE("seed " + std::to_string(GetParam()) +
                 " (run it alone with TARVELIN_RANDOM_SEED=" + std::to_string(GetParam()) + ")");
    ASSERT_TRUE(Consistent());
    const ExportedFiles starting = Written();
    const int steps = Steps();
    const auto start = std::chrono::steady_clock::now();
    for (step = 1; step <= steps; ++step) {
        const std::vector<QRect> before = Geometries();
        mayChange.clear();
        RandomStep();
        if (HasFailure())
            break;
        ASSERT_TRUE(Consistent()) << "after step " << step << Recent();
        ASSERT_TRUE(OnlyPointedOrTypedChanged(before)) << "after step " << step << Recent();
    }
    if (held)
        Release();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int done = std::min(step, steps);
    RecordProperty("actions", done);
    RecordProperty("actions_per_second", static_cast<int>(done / seconds));
    std::cout << "[ random   ] seed " << GetParam() << ": " << done << " actions in " << seconds
              << " s, " << static_cast<int>(done / seconds) << " actions/s, "
              << form->Document().lastIndex() << " elements\n";

    // The history holds every edit of the run: taken back to the start it
    // gives the starting layout's files, made again the final layout's.
    if (HasFailure())
        return;
    const ExportedFiles final = Written();
    while (form->Document().History().canUndo())
        form->Visszavons1->trigger();
    ASSERT_TRUE(Consistent()) << "after taking every edit back";
    EXPECT_EQ(Written(), starting) << "after taking every edit back";
    while (form->Document().History().canRedo())
        form->jra1->trigger();
    ASSERT_TRUE(Consistent()) << "after making every edit again";
    EXPECT_EQ(Written(), final) << "after making every edit again";

    // Saved, and opened in a fresh window, the layout exports as it did.
    const QString file = workdir.FilePath("veletlen.tarvelin");
    desktop.saveFiles.push_back(file);
    desktop.messages.clear();
    form->Mentsmsknt1->trigger();
    ASSERT_FALSE(form->Files().Modified()) << desktop.messages.join("\n").toStdString();
    TForm1 opened;
    opened.Files().OpenFile(file);
    EXPECT_EQ(Written(opened), final) << "after saving and opening";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, testing::ValuesIn(Seeds()),
                         [](const testing::TestParamInfo<std::uint32_t>& test) {
                             return "Seed" + std::to_string(test.param);
                         });

void PrintTo(const QPoint& point, std::ostream* out) {
    *out << point.x() << "," << point.y();
}

// Faults the random runs found, each kept as a test of its own.
class RandomUseFaults : public ShownEditorTest {
protected:
    Pointer pointer;
};

// A box as wide as a widget can be, its right edge on the canvas: a resize
// drag widened it past that, Qt kept the widest width, and the sizer moved
// on without the box, off its corner.
TEST_F(RandomUseFaults, ResizePastTheWidestBoxLeavesTheSizerOnTheCorner) {
    MyItem& wide = Add();
    Add();
    form->BitBtn1->click();
    ASSERT_EQ(form->Document().CurrentIndex(), 1);
    Type(form->Edit1, "-2147483648");
    Type(form->Edit3, "2147483647");
    form->Button2->click();
    const QRect before = wide.Box()->geometry();
    ASSERT_EQ(before.right() + 1, 0);

    pointer.Drag(wide.Sizer(), 30, 20);
    const QRect box = wide.Box()->geometry();
    EXPECT_EQ(box.width(), before.width());
    EXPECT_EQ(box.height(), before.height() + 20);
    EXPECT_EQ(wide.Sizer()->pos(), box.bottomRight() - QPoint(16, 16));
    EXPECT_EQ(wide.Plus()->pos(), wide.Sizer()->pos() - QPoint(17, 0));
}
