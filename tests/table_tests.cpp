// The layout document on its own: the element table, the current element,
// stepping, the canvas click and delete, with no window.

#include "support/Document.h"

#include "toolkit/Error.h"

#include <QFile>

using Table = DocumentTest;
using enum LayoutDocument::Direction;

namespace {

// Maps each element's Selected() to an int, in table order with the body first. The tests expect
// -1 for an element that has been neither selected nor deselected since its add, 0 for deselected
// and 1 for selected.
std::vector<int> Marks(const LayoutDocument& document) {
    std::vector<int> marks;
    for (const auto& element : document.Elements())
        marks.push_back(static_cast<int>(element->Selected()));
    return marks;
}

} // namespace

// The fixture's document holds only the body, at slot 0. The body's box and sizer are hidden, but
// its plus shows 17 pixels in from each side of the bottom-right corner of a 495x477 canvas, at
// 478,460.
TEST_F(Table, StartsWithTheHiddenBodyAndItsPlusInTheCanvasCorner) {
    EXPECT_EQ(document->lastIndex(), 0);
    EXPECT_EQ(document->CurrentIndex(), 0);
    EXPECT_FALSE(document->Moving());
    EXPECT_FALSE(document->Resizing());
    MyItem& body = Item(0);
    EXPECT_EQ(body.Index(), 0);
    EXPECT_EQ(body.Kind(), "Hello World");
    EXPECT_EQ(body.Alignment(), "alClient");
    EXPECT_TRUE(body.Box()->isHidden());
    EXPECT_TRUE(body.Sizer()->isHidden());
    EXPECT_FALSE(body.Plus()->isHidden());
    EXPECT_EQ(body.Plus()->pos(), QPoint(495 - 17, 477 - 17));
    EXPECT_EQ(body.Sizer()->pos(), QPoint(113, 233));
    // Building the document shows nothing in the panel.
    EXPECT_TRUE(panel.shown.empty());
}

// Each add becomes current and is shown in the panel with the default box 50,100 80x150 and fill.
// No element's mark is touched, so all four slots stay at -1, the body's included.
TEST_F(Table, AddAppendsAndShowsTheNewElementWithoutSelectingIt) {
    for (const char* kind : {"Div", "Kép", "Logo"})
        AddElement(kind);
    EXPECT_EQ(document->lastIndex(), 3);
    EXPECT_EQ(document->CurrentIndex(), 3);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(Item(i).Index(), i);
    EXPECT_EQ(Item(2).Kind(), "Kép");
    EXPECT_EQ(Marks(*document), std::vector<int>({-1, -1, -1, -1}));
    EXPECT_EQ(panel.shown.back(), (RecordingPanel::Shown{3, {50, 100, 80, 150}, 0xF0CAA6, ""}));
}

// The element table must hold more than 101 entries. ASSERT stops at the first wrong index rather
// than reporting up to 131 failures.
TEST_F(Table, GrowsPastAHundredAndOneElements) {
    for (int i = 1; i <= 130; ++i)
        AddElement("Div");
    EXPECT_EQ(document->lastIndex(), 130);
    EXPECT_EQ(document->CurrentIndex(), 130);
    for (int i = 0; i <= 130; ++i)
        ASSERT_EQ(Item(i).Index(), i);
}

// With nowhere further to go, a forward step still selects the current element, and it deselects
// element 1, the one before it. This turns element 1's -1 into 0.
TEST_F(Table, StepForwardStopsAtTheLastAndSelectsIt) {
    AddElement("Div");
    AddElement("Div");
    Item(2).Select(true);
    document->Step(kForward);
    EXPECT_EQ(document->CurrentIndex(), 2);
    EXPECT_EQ(Marks(*document), std::vector<int>({-1, 0, 1}));

    AddElement("Div");
    // A step back from 3 to 2 selects 2 and deselects 3, the element it came from.
    document->Step(kBack);
    EXPECT_EQ(document->CurrentIndex(), 2);
    EXPECT_EQ(Marks(*document), std::vector<int>({-1, 0, 1, 0}));
    document->Step(kForward);
    EXPECT_EQ(document->CurrentIndex(), 3);
    EXPECT_EQ(Marks(*document), std::vector<int>({-1, 0, 0, 1}));
}

// Stepping back from the body stays at 0 but selects the body. The panel then shows the body with
// the same default box and fill a new element gets.
TEST_F(Table, StepBackWithOnlyTheBodyShowsTheBody) {
    document->Step(kBack);
    EXPECT_EQ(document->CurrentIndex(), 0);
    EXPECT_EQ(Marks(*document), std::vector<int>({1}));
    ASSERT_FALSE(panel.shown.empty());
    EXPECT_EQ(panel.shown.back(), (RecordingPanel::Shown{0, {50, 100, 80, 150}, 0xF0CAA6, ""}));
}

// Elements 3 and 1 are both selected. The step 3 -> 2 deselects only 3, so 1 keeps its mark until
// the walk leaves it.
TEST_F(Table, SteppingBackDeselectsOnlyTheNeighbourItCameFrom) {
    for (int i = 0; i < 3; ++i)
        AddElement("Div");
    Item(3).Select(true);
    Item(1).Select(true);
    document->Step(kBack); // 3 -> 2
    EXPECT_EQ(Marks(*document), std::vector<int>({-1, 1, 1, 0}));
    document->Step(kBack); // 2 -> 1
    document->Step(kBack); // 1 -> 0
    EXPECT_EQ(document->CurrentIndex(), 0);
    EXPECT_EQ(Marks(*document), std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(panel.shown.back().index, 0);
}

// After the step back, the marks are {-1,-1,1,0}. SelectPage turns element 1's -1 into 0 as well,
// so it deselects every element, not only the marked ones.
TEST_F(Table, SelectPageDeselectsAllThenShowsTheBody) {
    for (int i = 0; i < 3; ++i)
        AddElement("Div");
    Item(3).Select(true);
    document->Step(kBack);
    EXPECT_EQ(document->CurrentIndex(), 2);
    // Only what SelectPage shows is counted from here.
    panel.shown.clear();
    document->SelectPage();
    EXPECT_EQ(Marks(*document), std::vector<int>({1, 0, 0, 0}));
    EXPECT_EQ(document->CurrentIndex(), 0);
    // The panel shows the body once, not every element on the way.
    EXPECT_EQ(panel.shown,
              std::vector({RecordingPanel::Shown{0, {50, 100, 80, 150}, 0xF0CAA6, ""}}));
}

// With no other elements, SelectPage selects the body.
TEST_F(Table, SelectPageWithOnlyTheBody) {
    document->SelectPage();
    EXPECT_EQ(Marks(*document), std::vector<int>({1}));
    EXPECT_EQ(document->CurrentIndex(), 0);
}

// Deleting element 2 hides all three of its parts and moves current down to 1. lastIndex stays 3
// because the slot is kept, not compacted.
TEST_F(Table, DeleteTakesTheCurrentElementOffTheCanvas) {
    for (int i = 0; i < 3; ++i)
        AddElement("Div");
    document->Step(kBack);
    ASSERT_EQ(document->CurrentIndex(), 2);
    // The marks are taken before the delete, to prove that a delete neither selects nor deselects
    // anything.
    const std::vector<int> marksBefore = Marks(*document);

    document->DeleteCurrent();
    MyItem& deleted = Item(2);
    EXPECT_TRUE(deleted.IsRemoved());
    EXPECT_TRUE(deleted.Box()->isHidden());
    EXPECT_TRUE(deleted.Sizer()->isHidden());
    EXPECT_TRUE(deleted.Plus()->isHidden());
    EXPECT_EQ(document->CurrentIndex(), 1);
    EXPECT_EQ(document->lastIndex(), 3);
    EXPECT_EQ(panel.shown.back().index, 1);
    EXPECT_EQ(Marks(*document), marksBefore);
    EXPECT_FALSE(Item(1).IsRemoved());
    EXPECT_FALSE(Item(3).IsRemoved());
}

// The body is never removed, and its plus stays shown.
TEST_F(Table, DeleteWithTheBodyCurrentChangesNothing) {
    AddElement("Div");
    document->Step(kBack);
    ASSERT_EQ(document->CurrentIndex(), 0);
    document->DeleteCurrent();
    EXPECT_EQ(document->CurrentIndex(), 0);
    EXPECT_FALSE(Item(0).IsRemoved());
    EXPECT_FALSE(Item(0).Plus()->isHidden());
    EXPECT_FALSE(Item(1).IsRemoved());
}

// The bitmaps are read once, as the body is built: an add shows the ones
// read then, whatever has become of the files since.
TEST_F(Table, AddsReadNoBitmap) {
    AddElement("Div");
    // The paths are relative to the working directory. ASSERT stops the test if either file was
    // absent, since the check below would then prove nothing.
    ASSERT_TRUE(QFile::remove("sizer.bmp"));
    ASSERT_TRUE(QFile::remove("plus.bmp"));
    MyItem& added = AddElement("Logo");
    EXPECT_EQ(added.Index(), document->lastIndex());
    // The new element's pictures equal element 1's and are not null, although the files no longer
    // exist.
    EXPECT_EQ(added.Sizer()->Picture(), Item(1).Sizer()->Picture());
    EXPECT_EQ(added.Plus()->Picture(), Item(1).Plus()->Picture());
    EXPECT_FALSE(added.Plus()->Picture().isNull());
}

// The Workdir built with false leaves the bitmaps out. The constructor must throw toolkit::Error
// naming sizer.bmp. Any other exception type escapes the catch and fails the test through gtest.
TEST_F(Table, CannotBeBuiltWithoutTheBitmaps) {
    Workdir empty(false);
    try {
        LayoutDocument without(host, view);
        ADD_FAILURE() << "built without sizer.bmp";
    } catch (const toolkit::Error& error) {
        EXPECT_NE(std::string(error.what()).find("sizer.bmp"), std::string::npos);
    }
}

// Deleted elements stay gone: current never names one, so no command can
// change an element the user no longer sees.
TEST_F(Table, CurrentMovesDownPastDeletedElements) {
    // Elements 1 to 4 are added, and two back steps make element 2 current.
    for (int i = 0; i < 4; ++i)
        AddElement("Div");
    document->Step(kBack);
    document->Step(kBack);
    ASSERT_EQ(document->CurrentIndex(), 2);
    document->DeleteCurrent();
    EXPECT_EQ(document->CurrentIndex(), 1);

    // A step forward from 1 lands on 3, because the removed element 2 is passed over.
    document->Step(kForward); // passes over 2
    ASSERT_EQ(document->CurrentIndex(), 3);
    // Current falls to the nearest lower element still on the canvas, skipping 2 on the way down
    // to 1.
    document->DeleteCurrent(); // 3 goes, and 2 is passed over on the way down
    EXPECT_EQ(document->CurrentIndex(), 1);

    document->Step(kForward);
    ASSERT_EQ(document->CurrentIndex(), 4);
    // The first delete removes 4 and falls to 1. The second removes 1, and with 2, 3 and 4 gone it
    // falls to the body.
    document->DeleteCurrent();
    document->DeleteCurrent();
    EXPECT_EQ(document->CurrentIndex(), 0);
    EXPECT_TRUE(Item(1).IsRemoved());
    document->DeleteCurrent(); // the body stays
    EXPECT_EQ(document->CurrentIndex(), 0);
    EXPECT_FALSE(Item(0).IsRemoved());
}

// After 3 and then 2 are deleted, current is 1. SelectPage goes to the body, and the first forward
// step lands on 1. The second stays, since everything above 1 is removed.
TEST_F(Table, AfterSelectPageSteppingForwardPassesOverDeletedElements) {
    for (int i = 0; i < 3; ++i)
        AddElement("Div");
    document->DeleteCurrent(); // 3
    document->DeleteCurrent(); // 2
    ASSERT_EQ(document->CurrentIndex(), 1);
    document->SelectPage();
    EXPECT_EQ(document->CurrentIndex(), 0);
    document->Step(kForward);
    EXPECT_EQ(document->CurrentIndex(), 1);
    document->Step(kForward);
    EXPECT_EQ(document->CurrentIndex(), 1);
}

TEST_F(Table, SteppingPassesOverDeletedElements) {
    for (int i = 0; i < 5; ++i)
        AddElement("Div");
    // The deletions must run from high to low, because the while loop only steps back. If 2 went
    // first, current would fall to 1, and deleting "4" would then remove 1.
    for (int deleted : {4, 2}) {
        while (document->CurrentIndex() > deleted)
            document->Step(kBack);
        document->DeleteCurrent();
    }
    // Left on the canvas: 1, 3 and 5; 2 and 4 went while selected, and keep
    // that mark.
    while (document->CurrentIndex() > 0)
        document->Step(kBack);
    // Element 5 is marked so that the walk below starts with a selected element at the far end.
    Item(5).Select(true);

    // Each row is one step, followed by the expected current element and the marks of all six
    // slots. Removed slots 2 and 4 keep their 1 throughout.
    const struct {
        const char* name;
        bool forward;
        int current;
        std::vector<int> marks;
    } rows[] = {
        {"body to 1", true, 1, {0, 1, 1, 0, 1, 1}},
        {"1 to 3, over 2", true, 3, {0, 0, 1, 1, 1, 1}},
        {"3 to 5, over 4", true, 5, {0, 0, 1, 0, 1, 1}},
        {"nothing left beyond 5: stays", true, 5, {0, 0, 1, 0, 1, 1}},
        {"back to 3, over 4", false, 3, {0, 0, 1, 1, 1, 0}},
        {"back to 1, over 2", false, 1, {0, 1, 1, 0, 1, 0}},
        {"back to the body", false, 0, {1, 0, 1, 0, 1, 0}},
    };
    // Each step passes over removed slots, selects where it lands and deselects only the element
    // it left. For example, "back to 3, over 4" clears 5 and sets 3.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.forward)
            document->Step(kForward);
        else
            document->Step(kBack);
        EXPECT_EQ(document->CurrentIndex(), row.current);
        EXPECT_EQ(Marks(*document), row.marks);
        EXPECT_EQ(panel.shown.back().index, row.current);
    }
}

// The step forward cannot move, yet it selects 1 and deselects the body. Removed slots 2 and 3
// keep -1 because they were never marked.
TEST_F(Table, StepForwardWithEveryLaterElementDeletedStays) {
    for (int i = 0; i < 3; ++i)
        AddElement("Div");
    document->DeleteCurrent();
    document->DeleteCurrent();
    ASSERT_EQ(document->CurrentIndex(), 1);
    document->Step(kForward);
    EXPECT_EQ(document->CurrentIndex(), 1);
    EXPECT_EQ(Marks(*document), std::vector<int>({0, 1, -1, -1}));
}
