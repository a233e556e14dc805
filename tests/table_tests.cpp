#include "support/Editor.h"

#include "toolkit/Error.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using Table = EditorTest;

namespace {

std::vector<int> Marks(const TForm1& form) {
    std::vector<int> marks;
    for (const auto& element : form.items)
        marks.push_back(element->Selected());
    return marks;
}

} // namespace

TEST_F(Table, StartsWithTheHiddenBodyAndItsPlusInTheCanvasCorner) {
    EXPECT_EQ(form->lastIndex(), 0);
    EXPECT_EQ(form->current, 0);
    EXPECT_FALSE(form->moving);
    EXPECT_FALSE(form->resizing);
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
    EXPECT_EQ(form->current, 3);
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
    EXPECT_EQ(form->current, 130);
    for (int i = 0; i <= 130; ++i)
        ASSERT_EQ(Item(i).Index(), i);
}

TEST_F(Table, NextStopsAtTheLastAndSelectsIt) {
    form->AddElement("Div");
    form->AddElement("Div");
    Item(2).Select(true);
    form->BitBtn2->click();
    EXPECT_EQ(form->current, 2);
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 0, 1}));

    // An add leaves the disabled button as it is until "previous" is pressed.
    form->AddElement("Div");
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    form->BitBtn1->click();
    EXPECT_EQ(form->current, 2);
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 0, 1, 0}));
    form->BitBtn2->click();
    EXPECT_EQ(form->current, 3);
    EXPECT_EQ(Marks(*form), std::vector<int>({-1, 0, 0, 1}));
}

TEST_F(Table, PreviousWithOnlyTheBodyShowsTheBody) {
    form->BitBtn1->click();
    EXPECT_EQ(form->current, 0);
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
    EXPECT_EQ(form->current, 0);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_EQ(Marks(*form), std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(form->Label2->text(), "Tulajdonságok:\nId: 0");
}

TEST_F(Table, CanvasClickDeselectsAllThenShowsTheBody) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    Item(3).Select(true);
    form->BitBtn1->click();
    EXPECT_EQ(form->current, 2);
    form->show();
    // A click on the background, away from every box.
    QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(400, 30));
    EXPECT_EQ(Marks(*form), std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(form->current, 3);
    EXPECT_EQ(Panel(), QStringList({"Tulajdonságok:\nId: 0", "50", "100", "80", "150", ""}));
}

TEST_F(Table, CanvasClickWithOnlyTheBody) {
    form->Panel1Click();
    EXPECT_EQ(Marks(*form), std::vector<int>({1}));
    EXPECT_EQ(form->current, 0);
}

TEST_F(Table, DeleteTakesTheCurrentElementOffTheCanvas) {
    for (int i = 0; i < 3; ++i)
        form->AddElement("Div");
    form->BitBtn1->click();
    ASSERT_EQ(form->current, 2);
    const QStringList panelBefore = Panel();

    form->alfa1->trigger();
    MyItem& deleted = Item(2);
    EXPECT_TRUE(deleted.IsRemoved());
    EXPECT_TRUE(deleted.Box()->isHidden());
    EXPECT_TRUE(deleted.Sizer()->isHidden());
    EXPECT_TRUE(deleted.Plus()->isHidden());
    EXPECT_EQ(form->current, 1);
    EXPECT_EQ(form->lastIndex(), 3);
    EXPECT_EQ(Panel(), panelBefore);
    EXPECT_FALSE(Item(1).IsRemoved());
    EXPECT_FALSE(Item(3).IsRemoved());
}

TEST_F(Table, DeleteWithTheBodyCurrentChangesNothing) {
    form->AddElement("Div");
    form->BitBtn1->click();
    ASSERT_EQ(form->current, 0);
    form->alfa1->trigger();
    EXPECT_EQ(form->current, 0);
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
        const int currentBefore = form->current;
        const auto controlsBefore = form->Panel1->children().size();
        try {
            form->AddElement("Logo");
            ADD_FAILURE() << "no error";
        } catch (const toolkit::Error& error) {
            EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
        }
        EXPECT_EQ(form->lastIndex(), lastBefore);
        EXPECT_EQ(form->current, currentBefore);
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
