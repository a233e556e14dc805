// Taking edits back and making them again: every edit is one step of the
// history, undo gives back the layout before it byte for byte in the
// exported files, redo the layout after it, and the element that changes
// becomes current and is what the panel shows.

#include "support/Editor.h"
#include "support/Pointer.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>

namespace {

// What the export wrote, the current element, what the panel shows, and the
// layout to the pixel: each element on the canvas with its box, fill, texts
// and picture (the export has whole percentages, and leaves the page's
// picture out).
struct Seen {
    std::string css;
    std::string html;
    int current = 0;
    QStringList panel;
    QStringList layout;
};

} // namespace

class Undo : public WholeEditorTest {
protected:
    // Two boxes apart, the second current, exported once so that the style
    // sheet has its name.
    void Start() {
        SetUp();
        Add("Div").Apply({.left = "200", .top = "20", .name = "első"});
        Add("Logo").Apply({.left = "300", .top = "250"});
        Item(2).SetContent("tartalom");
        form->Document().ChangeCurrent(2);
        desktop.saveFiles.push_back(workdir.Dir() + "/oldal.css");
        form->Button3->click();
    }

    // The layout as the user sees it, exported anew.
    Seen Now() {
        form->Button3->click();
        QStringList layout;
        for (const auto& element : form->Document().Elements()) {
            if (element->IsRemoved())
                continue;
            const QRect box = element->Box()->geometry();
            const MyItem::PicturePart* picture = element->Picture();
            layout << QString("%1: %2,%3 %4x%5 %6 '%7' %8 '%9' '%10' %11 %12")
                          .arg(element->Index())
                          .arg(box.x())
                          .arg(box.y())
                          .arg(box.width())
                          .arg(box.height())
                          .arg(toolkit::ToQColor(element->Box()->BrushColor()).name())
                          .arg(QString::fromStdString(element->Name()))
                          .arg(QString::fromStdString(element->Alignment()))
                          .arg(QString::fromStdString(element->Content()))
                          .arg(QString::fromStdString(element->ExtraCode()))
                          .arg(QString::fromStdString(element->ImagePath()))
                          .arg(picture && !picture->isHidden() ? "shown" : "-");
        }
        return {Read(workdir.Dir() + "/oldal.css"), Read(workdir.Dir() + "/temp.html"),
                form->Document().CurrentIndex(), Panel().mid(1) << form->Label6->Color().name(),
                layout};
    }

    // The panel shows the current element: its geometry, name and fill, and
    // its id unless the status line says that "Beállitások" stored its texts.
    void ExpectPanelShowsCurrent() {
        const MyItem& current = form->Document().Current();
        const QString id = "Tulajdonságok:\nId: " + QString::number(current.Index());
        EXPECT_TRUE(form->Label2->text() == id || form->Label2->text() == "Elmentve...")
            << form->Label2->text().toStdString();
        const QRect box = current.Box()->geometry();
        EXPECT_EQ(Panel().mid(1) << form->Label6->Color().name(),
                  QStringList({QString::number(box.left()), QString::number(box.top()),
                               QString::number(box.width()), QString::number(box.height()),
                               QString::fromUtf8(current.Name()),
                               toolkit::ToQColor(current.Box()->BrushColor()).name()}));
    }

    int Done() const { return form->Document().History().index(); }

    void FocusCanvas() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Panel1->setFocus();
    }

    Pointer pointer;
};

TEST_F(Undo, EveryEditIsOneStepTakenBackAndMadeAgain) {
    const QString picture = workdir.Dir() + "/kep.bmp";
    const struct {
        const char* name;
        std::function<void()> edit;
        int steps;             // what the edit adds to the history
        const char* stepName;  // what "Visszavonás" then names
        int currentWhenUndone; // the element current once every step is taken back
        std::function<void()> beforeRedo = {};
    } rows[] = {
        {"an add", [&] { Add("Menü"); }, 1, "hozzáadás", 2},
        {"a delete from the popup",
         [&] {
             pointer.Drag(Item(1).Box(), 0, 0);
             pointer.Press(Item(1).Box(), Qt::RightButton);
             QTest::keyClick(form->PopupMenu1, Qt::Key_T);
             QTest::mouseRelease(form->PopupMenu1, Qt::RightButton);
             form->PopupMenu1->hide();
         },
         1, "törlés", 1},
        {"a delete from the key",
         [&] {
             FocusCanvas();
             QTest::keyClick(form->Panel1, Qt::Key_Delete);
         },
         1, "törlés", 2},
        {"\"Ment\" of place, name and alignment",
         [&] {
             Type(form->Edit1, "120");
             Type(form->Edit5, "fejléc");
             form->ComboBox2->setCurrentIndex(1);
             form->Button2->click();
         },
         1, "módosítás", 2},
        {"\"Ment\" refused for a bad number",
         [&] {
             Type(form->Edit2, "tíz");
             form->Button2->click();
         },
         0, "hozzáadás", 2},
        {"a colour",
         [&] {
             desktop.colors.push_back(QColor(0, 0, 0));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
         },
         1, "szín", 2},
        {"a picture, its file deleted before the redo",
         [&] {
             QFile::copy(TARVELIN_FIXTURES "/good.bmp", picture);
             desktop.openFiles.push_back(picture);
             form->Button4->click();
         },
         1, "háttérkép", 2, [&] { QFile::remove(picture); }},
        {"a picture for the page",
         [&] {
             QFile::copy(TARVELIN_FIXTURES "/good.bmp", picture);
             form->Panel1Click();
             desktop.openFiles.push_back(picture);
             form->Button4->click();
         },
         1, "háttérkép", 0},
        {"\"Ok\" in \"Beállitások\"",
         [&] {
             form->MainPlus();
             Form3->Edit1->setText("új tartalom");
             Form3->Edit2->setText("border: 0;");
             Form3->Button1->click();
         },
         1, "beállítások", 2},
        {"a mouse move", [&] { pointer.Drag(Item(1).Box(), 30, 40); }, 1, "áthelyezés", 1},
        {"a mouse resize", [&] { pointer.Drag(Item(1).Sizer(), 30, 40); }, 1, "átméretezés", 1},
        {"a click", [&] { pointer.Drag(Item(1).Box(), 0, 0); }, 0, "hozzáadás", 1},
        {"key steps of one element, one step",
         [&] {
             FocusCanvas();
             for (int i = 0; i < 5; ++i)
                 QTest::keyClick(form->Panel1, Qt::Key_Right);
             QTest::keyClick(form->Panel1, Qt::Key_Down, Qt::ShiftModifier);
         },
         1, "áthelyezés", 2},
        {"key steps of a move, then of a resize",
         [&] {
             FocusCanvas();
             QTest::keyClick(form->Panel1, Qt::Key_Right);
             QTest::keyClick(form->Panel1, Qt::Key_Right, Qt::ControlModifier);
         },
         2, "átméretezés", 2},
        {"key steps on two elements",
         [&] {
             FocusCanvas();
             QTest::keyClick(form->Panel1, Qt::Key_Left);
             form->BitBtn1->click();
             FocusCanvas();
             QTest::keyClick(form->Panel1, Qt::Key_Left);
         },
         2, "áthelyezés", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        const int done = Done();
        const QString undoBefore = form->Visszavons1->text();
        const Seen before = Now();

        row.edit();
        EXPECT_EQ(Done(), done + row.steps);
        EXPECT_EQ(form->Visszavons1->text(), QString("Visszavonás: ") + row.stepName);
        const Seen after = Now();
        if (row.steps == 0) {
            EXPECT_EQ(after.layout, before.layout);
            EXPECT_EQ(form->Visszavons1->text(), undoBefore);
            TearDown();
            continue;
        }
        EXPECT_NE(after.layout, before.layout);

        for (int i = 0; i < row.steps; ++i)
            form->Visszavons1->trigger();
        ExpectPanelShowsCurrent();
        Seen undone = Now();
        EXPECT_EQ(undone.current, row.currentWhenUndone);
        EXPECT_EQ(undone.layout, before.layout);
        EXPECT_EQ(undone.css, before.css);
        EXPECT_EQ(undone.html, before.html);
        EXPECT_TRUE(form->jra1->text().startsWith("Újra: ")) << form->jra1->text().toStdString();

        if (row.beforeRedo)
            row.beforeRedo();
        desktop.messages.clear();
        for (int i = 0; i < row.steps; ++i)
            form->jra1->trigger();
        ExpectPanelShowsCurrent();
        Seen redone = Now();
        EXPECT_EQ(redone.layout, after.layout);
        EXPECT_EQ(redone.css, after.css);
        EXPECT_EQ(redone.html, after.html);
        EXPECT_EQ(redone.current, after.current);
        EXPECT_EQ(form->Visszavons1->text(), QString("Visszavonás: ") + row.stepName);
        EXPECT_EQ(desktop.messages, QStringList{"Elmentve"}) << "only the export speaks";
        TearDown();
    }
}

// An element whose add was taken back keeps its slot: the next add takes the
// next index, and the export leaves the one taken back out.
TEST_F(Undo, AnAddTakenBackKeepsItsSlot) {
    Start();
    Add("Menü");
    form->Visszavons1->trigger();
    EXPECT_EQ(form->Document().CurrentIndex(), 2);
    MyItem& next = Add("Lábléc");
    EXPECT_EQ(next.Index(), 4);
    const Seen seen = Now();
    EXPECT_EQ(seen.html.find("id=\"s3\""), std::string::npos);
    EXPECT_NE(seen.html.find("id=\"s4\""), std::string::npos);
    // A new edit drops what was taken back: nothing is left to make again.
    EXPECT_FALSE(form->jra1->isEnabled());
    EXPECT_EQ(form->jra1->text(), "Újra");
}

// During a mouse drag, Undo takes back the drag itself: the box goes back to
// where the press found it, follows the pointer no more, and nothing is
// recorded. Redo does nothing then, so the edits taken back can still be
// made again. Either key works also with nothing in the history.
TEST_F(Undo, ADragUnderWayIsTakenBackAlone) {
    Start();
    MyItem& element = Item(1);
    form->Visszavons1->trigger();
    const QString undoText = form->Visszavons1->text();
    const QString redoText = form->jra1->text();
    const int edits = form->Document().History().count();
    const QRect start = element.Box()->geometry();
    const struct {
        const char* name;
        std::function<void()> undo;
        std::function<void()> redo;
    } rows[] = {
        {"the menu entries", [&] { form->Visszavons1->trigger(); }, [&] { form->jra1->trigger(); }},
        {"the keys", [&] { QTest::keyClick(form->Panel1, Qt::Key_Z, Qt::ControlModifier); },
         [&] { QTest::keyClick(form->Panel1, Qt::Key_Y, Qt::ControlModifier); }},
    };
    for (const auto& row : rows) {
        for (const bool resize : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (resize ? ", a resize" : ", a move"));
            pointer.Press(resize ? static_cast<const MyItem::Part*>(element.Sizer())
                                 : element.Box());
            pointer.MoveBy(30, 40);
            ASSERT_NE(element.Box()->geometry(), start);
            const QRect dragged = element.Box()->geometry();
            row.redo();
            EXPECT_EQ(element.Box()->geometry(), dragged);
            row.undo();
            EXPECT_FALSE(form->Document().Moving());
            EXPECT_FALSE(form->Document().Resizing());
            EXPECT_EQ(element.Box()->geometry(), start);
            pointer.MoveBy(20, 20);
            pointer.Release();
            EXPECT_EQ(element.Box()->geometry(), start);
            EXPECT_EQ(form->Document().History().count(), edits);
            EXPECT_EQ(form->Visszavons1->text(), undoText);
            EXPECT_EQ(form->jra1->text(), redoText);
        }
    }
    // With nothing to take back, the keys still cancel a drag.
    while (form->Visszavons1->isEnabled())
        form->Visszavons1->trigger();
    pointer.Press(element.Box());
    pointer.MoveBy(15, 15);
    QTest::keyClick(form->Panel1, Qt::Key_Z, Qt::ControlModifier);
    pointer.Release();
    EXPECT_FALSE(form->Visszavons1->isEnabled());
}

// The keys: Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y anywhere in the main window,
// but in a text field they are the field's own and take back the typing.
TEST_F(Undo, KeysTakeBackTheLayoutOutsideTextFields) {
    Start();
    const QRect start = Item(2).Box()->geometry();
    EXPECT_TRUE(form->Visszavons1->shortcuts().contains(QKeySequence("Ctrl+Z")));
    EXPECT_TRUE(form->jra1->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
    EXPECT_TRUE(form->jra1->shortcuts().contains(QKeySequence("Ctrl+Y")));

    FocusCanvas();
    QTest::keyClick(form->Panel1, Qt::Key_Right);
    QTest::keyClick(form->Panel1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Item(2).Box()->geometry(), start);
    QTest::keyClick(form->Panel1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Item(2).Box()->geometry(), start.translated(1, 0));
    QTest::keyClick(form->Panel1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form->Panel1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Item(2).Box()->geometry(), start.translated(1, 0));

    // Something to take back and something to make again, which the keys
    // must leave alone in a field.
    QTest::keyClick(form->Panel1, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(form->Panel1, Qt::Key_Z, Qt::ControlModifier);
    const int done = Done();
    for (QLineEdit* field : {form->Edit1, form->ComboBox1->lineEdit()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString was = field->text();
        field->setFocus();
        QTest::keyClicks(field, "77");
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text(), was);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Done(), done);
        EXPECT_EQ(Item(2).Box()->geometry(), start.translated(1, 0));
    }
}

// A second picture taken back leaves the first on the canvas and in the
// style sheet; the element deleted and put back shows the first again.
TEST_F(Undo, PicturesTakenBackLeaveTheEarlierOne) {
    Start();
    const QString first = workdir.Dir() + "/elso.bmp";
    const QString second = workdir.Dir() + "/masodik.gif";
    QFile::copy(TARVELIN_FIXTURES "/good.bmp", first);
    QFile::copy(TARVELIN_FIXTURES "/good.gif", second);
    desktop.openFiles = {first, second};
    form->Button4->click();
    const MyItem::PicturePart* earlier = Item(2).Picture();
    form->Button4->click();
    const MyItem::PicturePart* later = Item(2).Picture();
    ASSERT_NE(earlier, later);
    const std::weak_ptr<MyItem::PicturePart> dropped = Item(2).CurrentPicture().control;

    form->Visszavons1->trigger();
    EXPECT_EQ(Item(2).Picture(), earlier);
    EXPECT_EQ(Item(2).ImagePath(), first.toStdString());
    EXPECT_FALSE(earlier->isHidden());
    EXPECT_TRUE(later->isHidden());
    EXPECT_NE(Now().css.find("elso.bmp"), std::string::npos);

    // A new edit drops the picture taken back from the history for good.
    form->alfa1->trigger();
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(earlier->isHidden());
    form->Visszavons1->trigger();
    EXPECT_FALSE(earlier->isHidden());
    EXPECT_EQ(Item(2).Picture(), earlier);
}

// In "Beállitások" the keys belong to its fields: Ctrl+Z there takes back
// the typing and leaves the layout's history alone.
TEST_F(Undo, KeysInTheSettingsWindowBelongToItsFields) {
    Start();
    pointer.Drag(Item(2).Box(), 30, 40);
    const int done = Done();
    form->MainPlus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    Form3->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    Form3->Edit1->setFocus();
    const QString was = Form3->Edit1->text();
    QTest::keyClicks(Form3->Edit1, "szoveg");
    QTest::keyClick(Form3->Edit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form3->Edit1->text(), was);
    QTest::keyClick(Form3, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Done(), done);
    EXPECT_EQ(Item(2).Box()->geometry().topLeft(), QPoint(330, 290));
}
