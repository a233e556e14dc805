// Copy, cut, paste and duplicate in the main window: what each adds and
// exports, where a paste lands, when the entries are enabled, the clipboard
// content a paste refuses, and the keys.

#include "support/Editor.h"
#include "support/Texts.h"

#include "export/Export.h"
#include "ui/Clipboard.h"
#include "ui/LayoutFiles.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <functional>
#include <string>
#include <vector>

namespace {

QClipboard& SystemClipboard() {
    return *QGuiApplication::clipboard();
}

// Puts data on the clipboard as another program would.
void PutOnClipboard(const std::function<void(QMimeData&)>& fill) {
    auto* data = new QMimeData;
    fill(*data);
    SystemClipboard().setMimeData(data);
}

void PutElementBytes(const QByteArray& bytes) {
    PutOnClipboard([&](QMimeData& data) { data.setData(ElementClipboard::kMimeType, bytes); });
}

bool ClipboardHasElementType() {
    const QMimeData* data = SystemClipboard().mimeData();
    return data && data->hasFormat(ElementClipboard::kMimeType);
}

// An element as another editor would have put it on the clipboard.
layoutfile::Element Plain(const QRect& box) {
    layoutfile::Element element;
    element.kind = "Div";
    element.box = box;
    element.fill = toolkit::RGB(1, 2, 3);
    return element;
}

QByteArray Bytes(const layoutfile::Element& element) {
    return QByteArray::fromStdString(layoutfile::WriteElement(element));
}

} // namespace

class ClipboardTest : public ShownEditorTest {
protected:
    void SetUp() override {
        SystemClipboard().clear();
        ShownEditorTest::SetUp();
        ASSERT_TRUE(QFile::copy(TARVELIN_FIXTURES "/good.bmp", workdir.FilePath("kep.bmp")));
        picture = workdir.Path("kep.bmp");
        ASSERT_EQ(form->Panel1->size(), QSize(495, 477));
    }

    // A fresh window, as if the editor were started again; the clipboard
    // keeps what it holds.
    void Restart() {
        form = std::make_unique<TForm1>();
        form->move(0, 0);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // An element with every value set, at 100, 50, 120 x 90, with a
    // picture, current.
    MyItem& AddFull() {
        MyItem& element = Add("Logo");
        LayoutDocument& document = form->Document();
        document.ApplyToCurrent({.left = "100",
                                 .top = "50",
                                 .width = "120",
                                 .height = "90",
                                 .color = toolkit::RGB(0x12, 0x34, 0x56),
                                 .name = "fejléc \"x\"",
                                 .alignmentCode = MyItem::kAlignRight});
        document.SetCurrentPicture(picture);
        document.SetCurrentTexts("Tartalom <b>&amp;</b> ő",
                                 "border: 1px solid black;\ncolor: red;");
        return element;
    }

    // The full element's rule as the export writes it, numbered `index`,
    // its box at the percentages of the canvas given.
    std::string FullRule(int index, int left, int top) const {
        return "\n\n#s" + std::to_string(index) +
               "{\nwidth: 24%;\nheight:18%;\nleft: " + std::to_string(left) +
               "%;\ntop: " + std::to_string(top) +
               "%;\nposition: absolute;\nbackground-image: url(file:///" + picture +
               ");\nbackground-color: #123456;\nborder: 1px solid black;\ncolor: red;\n}";
    }

    std::string Css() {
        exporter::ExportLayout(form->Document(), workdir.Path("stil.css"),
                               workdir.Path("temp.html"));
        return Read(workdir.FilePath("stil.css"));
    }

    QRect CurrentBox() const { return form->Document().Current().Box()->geometry(); }
    int Slots() const { return form->Document().lastIndex(); }
    int Done() const { return form->Document().History().index(); }

    void FocusCanvas() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Panel1->setFocus();
    }

    std::string picture;
    const std::string charset = "@charset \"utf-8\";";
};

// Each command on an element with every value set: the style sheet after
// it, byte for byte; the pasted element's values, the same but for its
// place; the edits it adds; what the clipboard holds; and the style sheet
// again after every edit is taken back and made again.
TEST_F(ClipboardTest, EachCommandExportsItsElementsAndIsOneUndoStep) {
    using Command = QAction* TForm1::*;
    const struct {
        const char* name;
        std::vector<Command> commands;
        std::string css;
        QStringList edits;
        bool copies; // else the other program's text stays on the clipboard
    } rows[] = {
        {"Másolás", {&TForm1::Msols1}, charset + FullRule(1, 20, 10), {}, true},
        {"Kivágás", {&TForm1::Kivgs1}, charset, {"kivágás"}, true},
        {"Másolás, Beillesztés",
         {&TForm1::Msols1, &TForm1::Beilleszts1},
         charset + FullRule(1, 20, 10) + FullRule(2, 22, 12),
         {"beillesztés"},
         true},
        {"Kivágás, Beillesztés",
         {&TForm1::Kivgs1, &TForm1::Beilleszts1},
         charset + FullRule(2, 22, 12),
         {"kivágás", "beillesztés"},
         true},
        {"Kettőzés",
         {&TForm1::Kettzs1},
         charset + FullRule(1, 20, 10) + FullRule(2, 22, 12),
         {"kettőzés"},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SystemClipboard().setText("egy másik program szövege");
        Restart();
        const layoutfile::Element original = LayoutDocument::Copied(AddFull());
        const std::string before = Css();
        ASSERT_EQ(before, charset + FullRule(1, 20, 10));
        const int start = Done();

        for (const Command command : row.commands)
            (form.get()->*command)->trigger();

        const std::string after = Css();
        EXPECT_EQ(after, row.css);
        if (Slots() == 2) {
            layoutfile::Element expected = original;
            expected.box.translate(10, 10);
            expected.picture->place.translate(10, 10);
            EXPECT_EQ(form->Document().Contents().elements[1], expected);
            EXPECT_EQ(form->Document().CurrentIndex(), 2);
            EXPECT_FALSE(form->Document().Element(2).Picture()->Picture().isNull());
        }
        QStringList edits;
        for (int i = start; i < Done(); ++i)
            edits << form->Document().History().text(i);
        EXPECT_EQ(edits, row.edits);
        EXPECT_EQ(ClipboardHasElementType(), row.copies);
        EXPECT_EQ(SystemClipboard().text().toStdString(),
                  row.copies ? FullRule(1, 20, 10).substr(2) : "egy másik program szövege");
        EXPECT_TRUE(desktop.messages.isEmpty());

        while (Done() > start)
            form->Visszavons1->trigger();
        EXPECT_EQ(Css(), before);
        while (form->jra1->isEnabled())
            form->jra1->trigger();
        EXPECT_EQ(Css(), after);
    }
}

// Each paste of the same content lands a step further from where the
// element was copied from, wherever the original has gone since; a new
// copy or other content counts from one again, and a duplicate changes no
// count.
TEST_F(ClipboardTest, PastesOfTheSameContentStepOnFromWhereItWasCopied) {
    AddFull();
    const QByteArray other = Bytes(Plain({10, 10, 40, 40}));
    QByteArray copiedLast;
    const struct {
        const char* name;
        std::function<void()> act;
        QRect current;
    } steps[] = {
        {"copied, the original then moved away",
         [&] {
             form->Msols1->trigger();
             form->Document().MoveCurrentBy(150, 200);
         },
         {250, 250, 120, 90}},
        {"the first paste", [&] { form->Beilleszts1->trigger(); }, {110, 60, 120, 90}},
        {"the second", [&] { form->Beilleszts1->trigger(); }, {120, 70, 120, 90}},
        {"a duplicate of the second", [&] { form->Kettzs1->trigger(); }, {130, 80, 120, 90}},
        {"the third", [&] { form->Beilleszts1->trigger(); }, {130, 80, 120, 90}},
        {"the third copied and pasted",
         [&] {
             form->Msols1->trigger();
             copiedLast = SystemClipboard().mimeData()->data(ElementClipboard::kMimeType);
             form->Beilleszts1->trigger();
         },
         {140, 90, 120, 90}},
        {"another element on the clipboard",
         [&] {
             PutElementBytes(other);
             form->Beilleszts1->trigger();
         },
         {20, 20, 40, 40}},
        {"the copy before it, put back",
         [&] {
             PutElementBytes(copiedLast);
             form->Beilleszts1->trigger();
         },
         {140, 90, 120, 90}},
        {"and pasted again", [&] { form->Beilleszts1->trigger(); }, {150, 100, 120, 90}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(CurrentBox(), step.current);
    }
    EXPECT_EQ(Slots(), 9);
}

// A paste or duplicate that would reach past the canvas is shifted as
// little as keeps it inside, as a drag keeps a box: a pixel inside the
// canvas's outer edges. A box larger than the canvas covers it.
TEST_F(ClipboardTest, APasteIsKeptInsideTheCanvasByTheLeastShift) {
    const layoutfile::Element full = LayoutDocument::Copied(AddFull());
    const struct {
        const char* name;
        QRect copied;
        int steps;
        QRect pasted;
    } rows[] = {
        {"inside", {100, 50, 120, 90}, 1, {110, 60, 120, 90}},
        {"to the right edge", {370, 50, 120, 90}, 1, {374, 60, 120, 90}},
        {"to the foot", {100, 380, 120, 90}, 1, {110, 386, 120, 90}},
        {"to the corner", {370, 380, 120, 90}, 1, {374, 386, 120, 90}},
        {"the fifth paste", {340, 50, 120, 90}, 5, {374, 100, 120, 90}},
        {"from left of and above the canvas", {-200, -90, 120, 90}, 1, {1, 1, 120, 90}},
        {"wider than the canvas, from its left", {50, 50, 600, 90}, 1, {1, 60, 600, 90}},
        {"wider than the canvas, covering it", {-100, 50, 600, 90}, 1, {-90, 60, 600, 90}},
        {"from the farthest place a box may have",
         {layoutfile::kMaxExtent, layoutfile::kMaxExtent, 30, 30},
         1,
         {464, 446, 30, 30}},
        {"a thousand pastes on", {100, 50, 120, 90}, 1000, {374, 386, 120, 90}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        layoutfile::Element copied = full;
        copied.picture->place = row.copied.adjusted(1, 1, -1, -1);
        copied.box = row.copied;
        std::vector<std::string> unreadable;
        const MyItem& pasted = form->Document().Paste(copied, row.steps, unreadable);
        EXPECT_EQ(pasted.Box()->geometry(), row.pasted);
        EXPECT_EQ(pasted.Picture()->geometry(), row.pasted.adjusted(1, 1, -1, -1));
        EXPECT_TRUE(unreadable.empty());
    }
    // A duplicate at the edge too.
    std::vector<std::string> unreadable;
    form->Document().Paste(Plain({370, 380, 120, 90}), 0, unreadable);
    form->Kettzs1->trigger();
    EXPECT_EQ(CurrentBox(), QRect(374, 386, 120, 90));
}

// Cut, copy and duplicate need an element current, not the page body;
// paste needs an element on the clipboard. The entries follow every change
// of the current element and of the clipboard, and the popup menu's are the
// same entries.
TEST_F(ClipboardTest, TheEntriesAreEnabledWhileTheyHaveSomethingToActOn) {
    const QString saved = workdir.FilePath("terv.tarvelin");
    const struct {
        const char* name;
        std::function<void()> act;
        bool element;
        bool paste;
    } steps[] = {
        {"at start", [] {}, false, false},
        {"an element added", [&] { Add(); }, true, false},
        {"copied", [&] { form->Msols1->trigger(); }, true, true},
        {"the canvas clicked", [&] { form->Panel1Click(); }, false, true},
        {"the next element stepped to", [&] { form->BitBtn2->click(); }, true, true},
        {"deleted", [&] { form->alfa1->trigger(); }, false, true},
        {"the delete undone", [&] { form->Visszavons1->trigger(); }, true, true},
        {"the add undone", [&] { form->Visszavons1->trigger(); }, false, true},
        {"the add made again", [&] { form->jra1->trigger(); }, true, true},
        {"saved",
         [&] {
             desktop.saveFiles.push_back(saved);
             form->Mentsmsknt1->trigger();
         },
         true, true},
        {"opened", [&] { form->Files().OpenFile(saved); }, false, true},
        {"an element pasted", [&] { form->Beilleszts1->trigger(); }, true, true},
        {"\"Új\"",
         [&] {
             desktop.saveAnswers.push_back(toolkit::SaveAnswer::kDiscard);
             form->Uj1->trigger();
         },
         false, true},
        {"another program's text copied", [&] { SystemClipboard().setText("szöveg"); }, false,
         false},
        {"an element again",
         [&] {
             PutElementBytes(Bytes(Plain({5, 5, 50, 50})));
         },
         false, true},
        {"a window made meanwhile", [&] { Restart(); }, false, true},
        {"the clipboard emptied", [&] { SystemClipboard().clear(); }, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(form->Kivgs1->isEnabled(), step.element);
        EXPECT_EQ(form->Msols1->isEnabled(), step.element);
        EXPECT_EQ(form->Kettzs1->isEnabled(), step.element);
        EXPECT_EQ(form->Beilleszts1->isEnabled(), step.paste);
    }
    for (QAction* action : {form->Kivgs1, form->Msols1, form->Beilleszts1, form->Kettzs1})
        EXPECT_TRUE(form->PopupMenu1->actions().contains(action));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// Whatever else the clipboard holds, a paste is refused without a word:
// the entry is disabled, and the command itself, its key included, changes
// nothing.
TEST_F(ClipboardTest, ContentThatIsNoElementIsRefusedWithoutAWord) {
    AddFull();
    form->Msols1->trigger();
    std::string good = layoutfile::WriteElement(LayoutDocument::Copied(Item(1)));
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return QByteArray::fromStdString(text);
    };
    layoutfile::Layout layout;
    layout.canvas = {495, 477};
    layout.body = Plain({50, 100, 80, 150});
    const struct {
        const char* name;
        std::function<void(QMimeData&)> fill;
    } rows[] = {
        {"our type, empty", [](QMimeData& data) { data.setData(ElementClipboard::kMimeType, {}); }},
        {"our type, not JSON",
         [](QMimeData& data) { data.setData(ElementClipboard::kMimeType, "#s1{ width: 24%; }"); }},
        {"our type, cut short",
         [&](QMimeData& data) {
             data.setData(ElementClipboard::kMimeType, QByteArray::fromStdString(good).chopped(9));
         }},
        {"our type, a JSON list",
         [](QMimeData& data) { data.setData(ElementClipboard::kMimeType, "[1, 2]"); }},
        {"our type, a whole layout",
         [&](QMimeData& data) {
             data.setData(ElementClipboard::kMimeType,
                          QByteArray::fromStdString(layoutfile::Write(layout)));
         }},
        {"our type, a number as text",
         [&](QMimeData& data) {
             data.setData(ElementClipboard::kMimeType,
                          replaced("\"left\": 100", "\"left\": \"100\""));
         }},
        {"our type, a size beyond the largest",
         [&](QMimeData& data) {
             data.setData(ElementClipboard::kMimeType,
                          replaced("\"width\": 120", "\"width\": 16777216"));
         }},
        {"our type, a key missing",
         [&](QMimeData& data) {
             data.setData(ElementClipboard::kMimeType, replaced("\"kind\": \"Logo\",", ""));
         }},
        {"our type, bytes that are not UTF-8",
         [&](QMimeData& data) {
             data.setData(ElementClipboard::kMimeType, replaced("Logo", "Lo\xff\xfego"));
         }},
        {"our type, a deleted slot",
         [](QMimeData& data) { data.setData(ElementClipboard::kMimeType, "{\"deleted\": true}"); }},
        {"plain text that is an element's JSON",
         [&](QMimeData& data) { data.setText(QString::fromStdString(good)); }},
        {"another program's page",
         [](QMimeData& data) {
             data.setHtml("<p>bekezdés</p>");
             data.setText("bekezdés");
         }},
        {"another program's picture",
         [](QMimeData& data) {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             data.setImageData(image);
         }},
        {"another program's own type holding an element",
         [&](QMimeData& data) {
             data.setData("application/x-masik-program", QByteArray::fromStdString(good));
         }},
    };
    const std::string css = Css();
    const int done = Done();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form->Msols1->trigger();
        ASSERT_TRUE(form->Beilleszts1->isEnabled());
        PutOnClipboard(row.fill);
        EXPECT_FALSE(form->Beilleszts1->isEnabled());
        form->Beilleszts1Click();
        FocusCanvas();
        QTest::keyClick(form->Panel1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(form->Beilleszts1->isEnabled());
        EXPECT_EQ(Slots(), 1);
        EXPECT_EQ(Done(), done);
        EXPECT_EQ(Css(), css);
        EXPECT_TRUE(desktop.messages.isEmpty());
    }
}

// A paste takes at most 1 MiB of our type: an element of exactly that many
// bytes pastes, one byte more is refused unparsed. Such an element is not
// copied: the user is told, the clipboard stays and a cut keeps it; it can
// still be duplicated.
TEST_F(ClipboardTest, APasteTakesAtMostOneMebibyte) {
    layoutfile::Element element = Plain({10, 20, 30, 40});
    const std::size_t bare = layoutfile::WriteElement(element).size();
    element.content.assign(static_cast<std::size_t>(ElementClipboard::kMaxBytes) - bare, 'a');
    const QByteArray exactly = Bytes(element);
    ASSERT_EQ(exactly.size(), ElementClipboard::kMaxBytes);
    element.content += 'a';

    PutElementBytes(Bytes(element));
    EXPECT_FALSE(form->Beilleszts1->isEnabled());
    form->Beilleszts1Click();
    EXPECT_EQ(Slots(), 0);

    PutElementBytes(exactly);
    EXPECT_TRUE(form->Beilleszts1->isEnabled());
    form->Beilleszts1->trigger();
    ASSERT_EQ(Slots(), 1);
    EXPECT_EQ(Item(1).Content().size(), element.content.size() - 1);

    form->Msols1->trigger();
    EXPECT_TRUE(desktop.messages.isEmpty());
    form->Document().SetCurrentTexts(element.content, "");
    const QByteArray copied = SystemClipboard().mimeData()->data(ElementClipboard::kMimeType);
    form->Msols1->trigger();
    form->Kivgs1->trigger();
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[0].contains("túl nagy a vágólaphoz"))
        << desktop.messages[0].toStdString();
    EXPECT_FALSE(Item(1).IsRemoved());
    EXPECT_EQ(SystemClipboard().mimeData()->data(ElementClipboard::kMimeType), copied);
    form->Kettzs1->trigger();
    ASSERT_EQ(Slots(), 2);
    EXPECT_EQ(Item(2).Content(), element.content);
}

// The picture travels as its path: one that cannot be read where the
// element is pasted is pasted as a missing one, whose path the element and
// the export keep, and a message names it.
TEST_F(ClipboardTest, APictureThatCannotBeReadPastesAsAMissingOne) {
    layoutfile::Element element = Plain({10, 20, 30, 40});
    const std::string missing = workdir.Path("nincs/kep.bmp");
    element.picture = layoutfile::Picture{missing, {11, 21, 28, 38}};
    PutElementBytes(Bytes(element));
    form->Beilleszts1->trigger();

    ASSERT_EQ(Slots(), 1);
    EXPECT_EQ(Item(1).ImagePath(), missing);
    EXPECT_TRUE(Item(1).Picture()->Picture().isNull());
    EXPECT_EQ(Item(1).Picture()->geometry(), QRect(21, 31, 28, 38));
    EXPECT_NE(Css().find("url(file:///" + missing + ")"), std::string::npos);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].contains(QString::fromStdString(missing)));

    // Duplicated, it is still missing, and the user is told again.
    form->Kettzs1->trigger();
    EXPECT_EQ(Item(2).ImagePath(), missing);
    EXPECT_EQ(desktop.messages.size(), 2);
}

// On the canvas the keys, the platform's standard ones among them, are the
// entries'; in a text field they are the field's and leave the layout.
TEST_F(ClipboardTest, TheKeysAreTheEntriesOutsideTextFields) {
    const struct {
        const char* name;
        std::vector<QKeyCombination> keys;
        QStringList edits;
    } rows[] = {
        {"Ctrl+C, Ctrl+V", {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_V}, {"beillesztés"}},
        {"Ctrl+X, Ctrl+V",
         {Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_V},
         {"kivágás", "beillesztés"}},
        {"Ctrl+D", {Qt::CTRL | Qt::Key_D}, {"kettőzés"}},
        {"Ctrl+Insert, Shift+Insert",
         {Qt::CTRL | Qt::Key_Insert, Qt::SHIFT | Qt::Key_Insert},
         {"beillesztés"}},
        {"Shift+Delete", {Qt::SHIFT | Qt::Key_Delete}, {"kivágás"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SystemClipboard().clear();
        Restart();
        AddFull();
        const int start = Done();
        FocusCanvas();
        for (const QKeyCombination key : row.keys)
            QTest::keyClick(form->Panel1, key.key(), key.keyboardModifiers());
        QStringList edits;
        for (int i = start; i < Done(); ++i)
            edits << form->Document().History().text(i);
        EXPECT_EQ(edits, row.edits);
    }

    // In a field, with an element on the clipboard: the field pastes the
    // clipboard's text, Ctrl+D duplicates nothing, and the field cuts and
    // copies its own text.
    Restart();
    AddFull();
    const std::string css = Css();
    const int done = Done();
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"Név", form->Edit5}, {"the kind list", form->ComboBox1->lineEdit()}};
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        form->Msols1->trigger();
        field->setFocus();
        field->clear();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(field->text().startsWith("#s1{")) << field->text().toStdString();
        QTest::keyClick(field, Qt::Key_D, Qt::ControlModifier);
        field->setText("szöveg");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(SystemClipboard().text(), "szöveg");
        EXPECT_FALSE(ClipboardHasElementType());
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(Slots(), 1);
        EXPECT_EQ(Done(), done);
        EXPECT_EQ(Css(), css);
    }
}
