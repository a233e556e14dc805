// Quitting: "Kilépés" and the window's close button ask before a layout that
// has not been saved is lost, and only then.

#include "support/Editor.h"
#include "support/Pointer.h"

#include "ui/LayoutFiles.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The exact question the desktop double must record when quitting would lose changes; it names
// terv.tarvelin, the file Save gives a layout on its first save.
const QString kQuestion =
    "A(z) \"terv.tarvelin\" elrendezés változásai még nincsenek mentve. Menti a változásokat?";

} // namespace

// Drives the whole editor; the Pointer member performs the mouse drags that several rows use to
// move or resize an element.
class Quit : public WholeEditorTest {
protected:
    // "Mentés", under a name asked the first time.
    void Save() {
        // A layout with no file name yet gets a save dialog, so a path is queued for it; once
        // named, Mentés writes in place and asks for no name.
        if (form->Files().FileName().isEmpty())
            desktop.saveFiles.push_back(workdir.Dir() + "/terv.tarvelin");
        // A yes is queued for any question the save raises, and the clear after the save keeps an
        // unused answer from reaching later steps.
        desktop.answers.push_back(true);
        form->Ments1->trigger();
        desktop.answers.clear();
        // Every row that saves then starts from an unmodified layout, so whether quitting asks
        // depends only on what the row does after the save.
        ASSERT_FALSE(form->Files().Modified());
    }

    Pointer pointer;
};

// What the layout went through, and whether quitting then asks.
TEST_F(Quit, AsksOnlyWhileTheLayoutHasChangesNotSaved) {
    // Each row holds a label for the trace, the steps run on a fresh editor, and whether quitting
    // must then show kQuestion.
    const struct {
        const char* name;
        std::function<void()> actions;
        bool asks;
    } rows[] = {
        {"nothing done", [] {}, false},
        {"an add, then a save and an export",
         [&] {
             Add();
             Save();
             // The export's style sheet name is queued for its save dialog; an export writes files
             // but leaves the layout unmodified.
             desktop.saveFiles.push_back(workdir.Dir() + "/stil.css");
             form->Button3->click();
         },
         false},
        {"a save, then an add and an export",
         [&] {
             Save();
             Add();
             desktop.saveFiles.push_back(workdir.Dir() + "/stil.css");
             form->Button3->click();
         },
         true},
        {"an add, then a save",
         [&] {
             Add();
             Save();
         },
         false},
        {"a save, then a drag",
         [&] {
             Add();
             Save();
             pointer.Drag(Item(1).Box(), 30, 40);
         },
         true},
        {"a save, then a resize",
         [&] {
             Add();
             Save();
             pointer.Drag(Item(1).Sizer(), 30, 40);
         },
         true},
        {"a save, then \"Ment\"",
         [&] {
             Add();
             Save();
             // A name typed and applied with Ment changes the element, so the layout counts as
             // modified.
             Type(form->Edit5, "név");
             form->Button2->click();
         },
         true},
        {"a save, then a colour",
         [&] {
             Add();
             Save();
             desktop.colors.push_back(QColor(10, 200, 10));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
         },
         true},
        {"a save, then a picture",
         [&] {
             Add();
             Save();
             desktop.openFiles.push_back(TARVELIN_FIXTURES "/good.bmp");
             form->Button4->click();
         },
         true},
        {"a save, then \"Ok\" in \"Beállitások\"",
         [&] {
             Add();
             Save();
             form->MainPlus();
             Form3->Edit1->setText("tartalom");
             Form3->Button1->click();
         },
         true},
        {"a save, then \"Ok\" in \"Beállitások\" with the texts as they were",
         [&] {
             Add();
             Save();
             form->MainPlus();
             // Ok with the settings texts untouched leaves the layout unmodified.
             Form3->Button1->click();
         },
         false},
        {"a save, then a delete",
         [&] {
             Add();
             Save();
             form->alfa1->trigger();
         },
         true},
        {"a save, then a \"Ment\" refused: nothing changed",
         [&] {
             Add();
             Save();
             // The text is not a number, so Ment is refused and the element keeps its state.
             Type(form->Edit1, "tíz");
             form->Button2->click();
         },
         false},
        {"a save, then what changes no element: clicks, stepping, the canvas",
         [&] {
             Add();
             Add();
             Save();
             // Zero-distance drags, both step buttons and a click on the empty canvas change no
             // element.
             pointer.Drag(Item(1).Box(), 0, 0);
             pointer.Drag(Item(1).Sizer(), 0, 0);
             form->BitBtn2->click();
             form->BitBtn1->click();
             QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(30, 420));
         },
         false},
        {"a save, a drag, then undone back to the save",
         [&] {
             Add();
             Save();
             pointer.Drag(Item(1).Box(), 30, 40);
             // Undoing the drag returns to the saved state, which counts as unmodified again.
             form->Visszavons1->trigger();
         },
         false},
        {"a save, then undone past it",
         [&] {
             Add();
             Save();
             form->Visszavons1->trigger();
         },
         true},
        {"undone past the save, then made again up to it",
         [&] {
             Add();
             Save();
             form->Visszavons1->trigger();
             form->jra1->trigger();
         },
         false},
        {"a drag against the canvas's edge that moves nothing",
         [&] {
             // The element is placed at 1,1 so that a drag of -40,-40 runs into the canvas edge
             // and moves nothing.
             Add().Apply({.left = "1", .top = "1"});
             Save();
             pointer.Drag(Item(1).Box(), -40, -40);
         },
         false},
    };
    // Each row runs four times: via the menu or the close button, answered with Elvetés or Mégse.
    for (const auto& row : rows) {
        for (const bool viaMenu : {true, false}) {
            for (const bool yes : {true, false}) {
                // "Elvetés" quits and "Mégse" stays; "Mentés" is the layout
                // files' own test.
                SCOPED_TRACE(std::string(row.name) + (viaMenu ? ", Kilépés" : ", close button") +
                             (yes ? ", Elvetés" : ", Mégse"));
                // Each combination gets an editor of its own, because SetUp and TearDown are
                // called around it here.
                SetUp();
                row.actions();
                const int lastIndex = form->Document().lastIndex();
                // Clearing the questions keeps only the question that quitting asks.
                desktop.questions.clear();
                // A single answer is queued; a row that does not ask leaves it unused.
                desktop.saveAnswers = {yes ? toolkit::SaveAnswer::kDiscard
                                           : toolkit::SaveAnswer::kCancel};
                if (viaMenu)
                    form->Kilps2->trigger();
                else
                    form->close();
                EXPECT_EQ(desktop.questions, row.asks ? QStringList{kQuestion} : QStringList{});
                // The window hides when nothing was asked, or when the answer was Elvetés.
                const bool quits = !row.asks || yes;
                EXPECT_EQ(form->isHidden(), quits);
                // Kept, the editor and the layout are as they were.
                EXPECT_EQ(form->Document().lastIndex(), lastIndex);
                // Neither answer saves, so the modified flag is exactly what the row left it.
                EXPECT_EQ(form->Document().Modified(), row.asks);
                TearDown();
            }
        }
    }
}

// The whole run: "Kilépés" ends the event loop with code 0 once the user
// agrees, and not before.
TEST_F(Quit, TheRunEndsWithZeroOnlyOnceTheUserAgrees) {
    // The add makes the layout modified, so each Kilépés asks.
    Add();
    int code = -1;
    // The first question is answered Mégse and the second Elvetés.
    desktop.saveAnswers = {toolkit::SaveAnswer::kCancel, toolkit::SaveAnswer::kDiscard};
    // Runs once the event loop has started: the first Kilépés is cancelled, so the window stays
    // shown, and the second is queued for a later pass of the loop.
    QTimer::singleShot(0, [&] {
        form->Kilps2->trigger();
        EXPECT_TRUE(form->isVisible());
        QTimer::singleShot(0, [&] { form->Kilps2->trigger(); });
    });
    // Ends the loop with another code if quitting went wrong.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    code = QCoreApplication::exec();
    EXPECT_EQ(code, 0);
    // The cancelled quit and the agreed one asked once each.
    EXPECT_EQ(desktop.questions.size(), 2);
}
