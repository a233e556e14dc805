// Quitting: "Kilépés" and the window's close button ask before a layout that
// has not been exported is lost, and only then.

#include "support/Editor.h"
#include "support/Pointer.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kQuestion = "Az elrendezés még nincs exportálva. Kilép mentés nélkül?";

} // namespace

class Quit : public WholeEditorTest {
protected:
    void Export() {
        if (form->SaveDialog1.Tag == 0)
            desktop.saveFiles.push_back(workdir.Dir() + "/stil.css");
        form->Button3->click();
        ASSERT_EQ(desktop.messages.value(desktop.messages.size() - 1), "Elmentve");
    }

    Pointer pointer;
};

// What the layout went through, and whether quitting then asks.
TEST_F(Quit, AsksOnlyWhileTheLayoutHasChangesNotExported) {
    const struct {
        const char* name;
        std::function<void()> actions;
        bool asks;
    } rows[] = {
        {"nothing done", [] {}, false},
        {"an add", [&] { Add(); }, true},
        {"an add, then an export",
         [&] {
             Add();
             Export();
         },
         false},
        {"an export, then a drag",
         [&] {
             Add();
             Export();
             pointer.Drag(Item(1).Box(), 30, 40);
         },
         true},
        {"an export, then a resize",
         [&] {
             Add();
             Export();
             pointer.Drag(Item(1).Sizer(), 30, 40);
         },
         true},
        {"an export, then \"Ment\"",
         [&] {
             Add();
             Export();
             Type(form->Edit5, "név");
             form->Button2->click();
         },
         true},
        {"an export, then a colour",
         [&] {
             Add();
             Export();
             desktop.colors.push_back(QColor(10, 200, 10));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
         },
         true},
        {"an export, then a picture",
         [&] {
             Add();
             Export();
             desktop.openFiles.push_back(TARVELIN_FIXTURES "/good.bmp");
             form->Button4->click();
         },
         true},
        {"an export, then \"Ok\" in \"Beállitások\"",
         [&] {
             Add();
             Export();
             form->MainPlus();
             Form3->Edit1->setText("tartalom");
             Form3->Button1->click();
         },
         true},
        {"an export, then \"Ok\" in \"Beállitások\" with the texts as they were",
         [&] {
             Add();
             Export();
             form->MainPlus();
             Form3->Button1->click();
         },
         false},
        {"an export, then a delete",
         [&] {
             Add();
             Export();
             form->alfa1->trigger();
         },
         true},
        {"an export, then a \"Ment\" refused: nothing changed",
         [&] {
             Add();
             Export();
             Type(form->Edit1, "tíz");
             form->Button2->click();
         },
         false},
        {"an export, then what changes no element: clicks, stepping, the canvas",
         [&] {
             Add();
             Add();
             Export();
             pointer.Drag(Item(1).Box(), 0, 0);
             pointer.Drag(Item(1).Sizer(), 0, 0);
             form->BitBtn2->click();
             form->BitBtn1->click();
             QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(30, 420));
         },
         false},
        {"an export, a drag, then undone back to the export",
         [&] {
             Add();
             Export();
             pointer.Drag(Item(1).Box(), 30, 40);
             form->Visszavons1->trigger();
         },
         false},
        {"an export, then undone past it",
         [&] {
             Add();
             Export();
             form->Visszavons1->trigger();
         },
         true},
        {"undone past the export, then made again up to it",
         [&] {
             Add();
             Export();
             form->Visszavons1->trigger();
             form->jra1->trigger();
         },
         false},
        {"a drag against the canvas's edge that moves nothing",
         [&] {
             Add().Apply({.left = "1", .top = "1"});
             Export();
             pointer.Drag(Item(1).Box(), -40, -40);
         },
         false},
    };
    for (const auto& row : rows) {
        for (const bool viaMenu : {true, false}) {
            for (const bool yes : {true, false}) {
                SCOPED_TRACE(std::string(row.name) + (viaMenu ? ", Kilépés" : ", close button") +
                             (yes ? ", Igen" : ", Nem"));
                SetUp();
                row.actions();
                const int lastIndex = form->Document().lastIndex();
                desktop.questions.clear();
                desktop.answers = {yes};
                if (viaMenu)
                    form->Kilps2->trigger();
                else
                    form->close();
                EXPECT_EQ(desktop.questions, row.asks ? QStringList{kQuestion} : QStringList{});
                const bool quits = !row.asks || yes;
                EXPECT_EQ(form->isHidden(), quits);
                // Kept, the editor and the layout are as they were.
                EXPECT_EQ(form->Document().lastIndex(), lastIndex);
                EXPECT_EQ(form->Document().Modified(), row.asks);
                TearDown();
            }
        }
    }
}

// The whole run: "Kilépés" ends the event loop with code 0 once the user
// agrees, and not before.
TEST_F(Quit, TheRunEndsWithZeroOnlyOnceTheUserAgrees) {
    Add();
    int code = -1;
    desktop.answers = {false, true};
    QTimer::singleShot(0, [&] {
        form->Kilps2->trigger();
        EXPECT_TRUE(form->isVisible());
        QTimer::singleShot(0, [&] { form->Kilps2->trigger(); });
    });
    // Ends the loop with another code if quitting went wrong.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    code = QCoreApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(desktop.questions.size(), 2);
}
