#include "support/Editor.h"

#include "toolkit/Error.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using Table = EditorTest;

namespace {

std::vector<int> Marks(const TForm1& form) {
    std::vector<int> marks;
    for (const auto& element : form.Elements())
        marks.push_back(static_cast<int>(element->Selected()));
    return marks;
}

} // namespace

TEST_F(Table, StartsWithTheHiddenBodyAndItsPlusInTheCanvasCorner) {
    EXPECT_EQ(form->lastIndex(), 0);
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_FALSE(form->Moving());
    EXPECT_FALSE(form->Resizing());
    MyItem& body = Item(0);
    EXPECT_EQ(body.Index(), 0);
    EXPECT_EQ(body.Kind(), "Hello World");
    EXPECT_EQ(body.Alignment(), "alClient");
    EXPECT_TRUE(body.Box()->isHidden());
    EXPECT_TRUE(body.Sizer()->isHidden());
    EXPECT_FALSE(body.Plus()->isHidden());
    EXPECT_EQ(form->Panel1->size(), QSize(495, 477));
    EXPECT_EQ(body.Plus()->pos(), QPoint(495 - 17, 477 - 17));
    EXPECT_EQ(body.Sizer()->pos(), QPoint(113, 233));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->BitBtn2->isEnabled());
}

TEST_F(Table, AddAppendsWithoutSelectingOrRefreshingThePanel) {
    const QStringList panelBefore = Panel();
    for (const char* kind : {"Div", "Kép", "Logo"})
        form->AddElement(kind);
    EXPECT_EQ(form->lastIndex(), 3);
    EXPECT_EQ(form->CurrentIndex(), 3);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(Item(i).Index(), i);
    EXPECT_EQ(Item(2).Kind(), "Kép");
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, -1, -1, -1}));
    EXPECT_EQ(Panel(), panelBefore);
}

TEST_F(Table, GrowsPastAHundredAndOneElements) {
    for (int i = 1; i <= 130; ++i)
        form->AddElement("Div");
    EXPECT_EQ(form->lastIndex(), 130);
    EXPECT_EQ(form->CurrentIndex(), 130);
    for (int i = 0; i <= 130; ++i)
        ASSERT_EQ(Item(i).Index(), i);
}

TEST_F(Table, NextStopsAtTheLastAndSelectsIt) {
    form->AddElement("Div");
    form->AddElement("Div");
    Item(2).Select(true);
    form->BitBtn2->click();
    EXPECT_EQ(form->CurrentIndex(), 2);
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 0, 1}));

    // An add leaves the disabled button as it is until "previous" is pressed.
    form->AddElement("Div");
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    form->BitBtn1->click();
    EXPECT_EQ(form->CurrentIndex(), 2);
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 0, 1, 0}));
    form->BitBtn2->click();
    EXPECT_EQ(form->CurrentIndex(), 3);
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 0, 0, 1}));
}

TEST_F(Table, PreviousWithOnlyTheBodyShowsTheBody) {
    form->BitBtn1->click();
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({1}));
    EXPECT_EQ(Panel(), QStringList({"Tulajdonságok:\nId: 0", "50", "100", "80", "150", ""}));
}

TEST_F(Table, SteppingBackDeselectsOnlyTheNeighbourItCameFrom) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    Item(3).Select(true);
    Item(1).Select(true);
    form->BitBtn1->click(); // 3 -> 2
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 1, 1, 0}));
    form->BitBtn1->click(); // 2 -> 1
    form->BitBtn1->click(); // 1 -> 0
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(form->Label2->text(), "Tulajdonságok:\nId: 0");
}

TEST_F(Table, CanvasClickDeselectsAllThenShowsTheBody) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    Item(3).Select(true);
    form->BitBtn1->click();
    EXPECT_EQ(form->CurrentIndex(), 2);
    form->show();
    // A click on the background, away from every box.
    QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(400, 30));
    EXPECT_EQ(Marks(*form), std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(form->CurrentIndex(), 3);
    EXPECT_EQ(Panel(), QStringList({"Tulajdonságok:\nId: 0", "50", "100", "80", "150", ""}));
}

TEST_F(Table, CanvasClickWithOnlyTheBody) {
    form->Panel1Click();
    EXPECT_EQ(Marks(*form), std::vector<int>({1}));
    EXPECT_EQ(form->CurrentIndex(), 0);
}

TEST_F(Table, DeleteTakesTheCurrentElementOffTheCanvas) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    form->BitBtn1->click();
    ASSERT_EQ(form->CurrentIndex(), 2);
    const QStringList panelBefore = Panel();

    form->alfa1->trigger();
    MyItem& deleted = Item(2);
    EXPECT_TRUE(deleted.IsRemoved());
    EXPECT_TRUE(deleted.Box()->isHidden());
    EXPECT_TRUE(deleted.Sizer()->isHidden());
    EXPECT_TRUE(deleted.Plus()->isHidden());
    EXPECT_EQ(form->CurrentIndex(), 1);
    EXPECT_EQ(form->lastIndex(), 3);
    EXPECT_EQ(Panel(), panelBefore);
    EXPECT_FALSE(Item(1).IsRemoved());
    EXPECT_FALSE(Item(3).IsRemoved());
}

TEST_F(Table, DeleteWithTheBodyCurrentChangesNothing) {
    form->AddElement("Div");
    form->BitBtn1->click();
    ASSERT_EQ(form->CurrentIndex(), 0);
    form->alfa1->trigger();
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_FALSE(Item(0).IsRemoved());
    EXPECT_FALSE(Item(0).Plus()->isHidden());
    EXPECT_FALSE(Item(1).IsRemoved());
}

TEST_F(Table, FailedAddLeavesNoTrace) {
    for (const char* missing : {"sizer.bmp", "plus.bmp"}) {
        SCOPED_TRACE(missing);
        Workdir elsewhere;
        form->AddElement("Div");
        ASSERT_TRUE(QFile::remove(missing));
        const int lastBefore = form->lastIndex();
        const int currentBefore = form->CurrentIndex();
        const auto controlsBefore = form->Panel1->children().size();
        try {
            form->AddElement("Logo");
            ADD_FAILURE() << "no error";
        } catch (const toolkit::Error& error) {
            EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
        }
        EXPECT_EQ(form->lastIndex(), lastBefore);
        EXPECT_EQ(form->CurrentIndex(), currentBefore);
        EXPECT_EQ(form->Panel1->children().size(), controlsBefore);
    }
    ASSERT_EQ(QFile::exists("sizer.bmp"), true);
    form->AddElement("Div");
    EXPECT_EQ(Item(form->lastIndex()).Index(), form->lastIndex());
}

TEST(MainWindow, CannotBeBuiltWithoutTheBitmaps) {
    Workdir empty(false);
    try {
        TForm1 form;
        ADD_FAILURE() << "built without sizer.bmp";
    } catch (const toolkit::Error& error) {
        EXPECT_NE(std::string(error.what()).find("sizer.bmp"), std::string::npos);
    }
}

// Deleted elements stay gone: current never names one, so no command can
// change an element the user no longer sees.
TEST_F(Table, CurrentMovesDownPastDeletedElements) {
    for (int i = 0; i < 4; ++i)
        form->AddElement("Div");
    form->BitBtn1->click();
    form->BitBtn1->click();
    ASSERT_EQ(form->CurrentIndex(), 2);
    form->alfa1->trigger();
    EXPECT_EQ(form->CurrentIndex(), 1);

    form->BitBtn2->click(); // passes over 2
    ASSERT_EQ(form->CurrentIndex(), 3);
    form->alfa1->trigger(); // 3 goes, and 2 is passed over on the way down
    EXPECT_EQ(form->CurrentIndex(), 1);

    form->BitBtn2->click();
    ASSERT_EQ(form->CurrentIndex(), 4);
    form->alfa1->trigger();
    form->alfa1->trigger();
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_TRUE(Item(1).IsRemoved());
    form->alfa1->trigger(); // the body stays
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_FALSE(Item(0).IsRemoved());
}

TEST_F(Table, CanvasClickAndExportLeaveTheLastElementNotDeleted) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    form->alfa1->trigger(); // 3
    form->alfa1->trigger(); // 2
    ASSERT_EQ(form->CurrentIndex(), 1);
    form->Panel1Click();
    EXPECT_EQ(form->CurrentIndex(), 1);

    form->BitBtn1->click();
    ASSERT_EQ(form->CurrentIndex(), 0);
    desktop.saveFiles.push_back(workdir.Dir() + "/stil.css");
    form->Button3->click();
    ASSERT_EQ(desktop.messages.value(0), "Elmentve");
    EXPECT_EQ(form->CurrentIndex(), 1);

    form->alfa1->trigger();
    form->Panel1Click();
    EXPECT_EQ(form->CurrentIndex(), 0);
}

TEST_F(Table, SteppingPassesOverDeletedElements) {
    for (int i = 0; i < 5; ++i)
        form->AddElement("Div");
    for (int deleted : {4, 2}) {
        while (form->CurrentIndex() > deleted)
            form->BitBtn1->click();
        form->alfa1->trigger();
    }
    // Left on the canvas: 1, 3 and 5; 2 and 4 went while selected, and keep
    // that mark.
    while (form->CurrentIndex() > 0)
        form->BitBtn1->click();
    Item(5).Select(true);

    const struct {
        const char* name;
        bool next;
        int current;
        bool previousEnabled, nextEnabled;
        std::vector<int> marks;
    } rows[] = {
        {"body to 1", true, 1, true, true, {0, 1, 1, 0, 1, 1}},
        {"1 to 3, over 2", true, 3, true, true, {0, 0, 1, 1, 1, 1}},
        {"3 to 5, over 4: the last left disables next", true, 5, true, false, {0, 0, 1, 0, 1, 1}},
        {"nothing left beyond 5: stays", true, 5, true, false, {0, 0, 1, 0, 1, 1}},
        {"back to 3, over 4", false, 3, true, true, {0, 0, 1, 1, 1, 0}},
        {"back to 1, over 2", false, 1, true, true, {0, 1, 1, 0, 1, 0}},
        {"back to the body", false, 0, false, true, {1, 0, 1, 0, 1, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        (row.next ? form->BitBtn2 : form->BitBtn1)->click();
        EXPECT_EQ(form->CurrentIndex(), row.current);
        EXPECT_EQ(form->BitBtn1->isEnabled(), row.previousEnabled);
        EXPECT_EQ(form->BitBtn2->isEnabled(), row.nextEnabled);
        EXPECT_EQ(Marks(*form), row.marks);
        EXPECT_EQ(form->Label2->text(), "Tulajdonságok:\nId: " + QString::number(row.current));
    }
}

TEST_F(Table, NextWithEveryLaterElementDeletedStaysAndDisablesItself) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    form->alfa1->trigger();
    form->alfa1->trigger();
    ASSERT_EQ(form->CurrentIndex(), 1);
    form->BitBtn2->click();
    EXPECT_EQ(form->CurrentIndex(), 1);
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({0, 1, -1, -1}));
}
