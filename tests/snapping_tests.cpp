// Snapping a dragged box: the rule one step follows on each axis, and the
// lines a drag gathers at its press from the boxes the document gives it.

#include "document/Snapping.h"

#include "support/Document.h"

#include <QRect>
#include <QSize>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The canvas of the main window, and of DocumentTest.
constexpr QSize kCanvas(495, 477);

// What one step of a drag does on both axes.
struct Step {
    QPoint shift;
    std::vector<int> metX;
    std::vector<int> metY;
    bool operator==(const Step&) const = default;
    friend void PrintTo(const Step& step, std::ostream* out) {
        *out << "shift (" << step.shift.x() << ", " << step.shift.y() << "), met x {";
        for (int x : step.metX)
            *out << " " << x;
        *out << " }, met y {";
        for (int y : step.metY)
            *out << " " << y;
        *out << " }";
    }
};

std::vector<int> Met(const Snapped& snapped) {
    return {snapped.Lines().begin(), snapped.Lines().end()};
}

// A step of a move whose box would lie at `candidate`, under the move's own
// bounds: the box stays a pixel inside the canvas on each axis.
Step Move(const QRect& candidate, const SnapLines& lines, QSize canvas = kCanvas) {
    const Snapped x =
        Snap(candidate.x(), SnapEdges::OfBox(candidate.width()), lines.vertical,
             [&](int left) { return left > 0 && left + candidate.width() < canvas.width(); });
    const Snapped y =
        Snap(candidate.y(), SnapEdges::OfBox(candidate.height()), lines.horizontal,
             [&](int top) { return top > 0 && top + candidate.height() < canvas.height(); });
    return {{x.Shift(), y.Shift()}, Met(x), Met(y)};
}

// A step of a resize that would give the box the size of `candidate`, its
// left and top staying: the sizer moves, under the resize's own bounds, and
// the box's right and bottom edges follow it.
Step Resize(const QRect& candidate, const SnapLines& lines, QSize canvas = kCanvas) {
    constexpr int kSizer = MyItem::kHandleSize;
    const auto accepts = [](int boxStart, int canvasExtent) {
        return [=](int sizerStart) {
            return sizerStart - boxStart + kSizer >= MyItem::kSmallestBox &&
                   sizerStart < canvasExtent - kSizer - 1;
        };
    };
    const Snapped x = Snap(candidate.x() + candidate.width() - kSizer, SnapEdges::One(kSizer),
                           lines.vertical, accepts(candidate.x(), canvas.width()));
    const Snapped y = Snap(candidate.y() + candidate.height() - kSizer, SnapEdges::One(kSizer),
                           lines.horizontal, accepts(candidate.y(), canvas.height()));
    return {{x.Shift(), y.Shift()}, Met(x), Met(y)};
}

} // namespace

// Each row is one step: the lines on each axis, the box the step would give
// without snapping, and what snapping makes of it. The boxes are 80 x 150
// unless a row needs another size; a row's other axis lies far from any line.
TEST(SnapRule, ShiftsTheStepToTheNearestLineWithinFivePixels) {
    const struct {
        const char* name;
        SnapDrag drag;
        SnapLines lines;
        QRect candidate;
        Step expected;
    } rows[] = {
        {"a left edge 5 px right of a line meets it",
         SnapDrag::kMove,
         {{100}, {}},
         {105, 20, 80, 150},
         {{-5, 0}, {100}, {}}},
        {"a left edge 5 px left of a line meets it",
         SnapDrag::kMove,
         {{100}, {}},
         {95, 20, 80, 150},
         {{5, 0}, {100}, {}}},
        {"a left edge 6 px from a line stays",
         SnapDrag::kMove,
         {{100}, {}},
         {106, 20, 80, 150},
         {{0, 0}, {}, {}}},
        {"a left edge on a line holds it",
         SnapDrag::kMove,
         {{100}, {}},
         {100, 20, 80, 150},
         {{0, 0}, {100}, {}}},
        {"the centre of an odd width is left + width div 2",
         SnapDrag::kMove,
         {{100}, {}},
         {57, 20, 81, 150},
         {{3, 0}, {100}, {}}},
        {"a right edge meets a line",
         SnapDrag::kMove,
         {{300}, {}},
         {218, 20, 80, 150},
         {{2, 0}, {300}, {}}},
        {"the nearest line wins over an earlier edge",
         SnapDrag::kMove,
         {{100, 182}, {}},
         {104, 20, 80, 150},
         {{-2, 0}, {182}, {}}},
        {"a tie: the left edge before the centre",
         SnapDrag::kMove,
         {{100, 146}, {}},
         {103, 20, 80, 150},
         {{-3, 0}, {100}, {}}},
        {"a tie: the centre before the right edge",
         SnapDrag::kMove,
         {{140, 186}, {}},
         {103, 20, 80, 150},
         {{-3, 0}, {140}, {}}},
        {"a tie of two lines from one edge: the lower one",
         SnapDrag::kMove,
         {{100, 110}, {}},
         {105, 20, 80, 150},
         {{-5, 0}, {100}, {}}},
        {"every line an edge lies on is met",
         SnapDrag::kMove,
         {{100, 140, 180}, {}},
         {102, 20, 80, 150},
         {{-2, 0}, {100, 140, 180}, {}}},
        {"both axes at once",
         SnapDrag::kMove,
         {{100}, {250}},
         {103, 97, 80, 150},
         {{-3, 3}, {100}, {250}}},
        {"a shift the bounds refuse is not taken",
         SnapDrag::kMove,
         {{0}, {477}},
         {3, 324, 80, 150},
         {{0, 0}, {}, {}}},
        {"a place the bounds refuse meets no line",
         SnapDrag::kMove,
         {{0}, {}},
         {0, 20, 80, 150},
         {{0, 0}, {}, {}}},
        {"a resize moves the right and bottom edges only",
         SnapDrag::kResize,
         {{100, 233}, {20, 174}},
         {100, 20, 130, 150},
         {{3, 4}, {233}, {174}}},
        {"a resize refuses a shift below the smallest box",
         SnapDrag::kResize,
         {{125}, {}},
         {100, 20, 29, 150},
         {{0, 0}, {}, {}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.drag == SnapDrag::kMove)
            EXPECT_EQ(Move(row.candidate, row.lines), row.expected);
        else
            EXPECT_EQ(Resize(row.candidate, row.lines), row.expected);
    }
}

// Lines ten pixels apart, as many as 2,000 boxes give: the search finds the
// nearest line whichever two an edge falls between, and past either end.
TEST(SnapRule, FindsTheNearestLineAmongMany) {
    std::vector<int> lines;
    for (int x = 0; x <= 6000; x += 10)
        lines.push_back(x);
    const struct {
        const char* name;
        int edge;
        int shift;
    } rows[] = {
        {"before the first line, too far", -6, 0},
        {"before the first line, within reach", -5, 5},
        {"on the first line", 0, 0},
        {"between two, nearer the lower", 3334, -4},
        {"halfway between two", 3335, -5},
        {"between two, nearer the upper", 3336, 4},
        {"past the last line, within reach", 6005, -5},
        {"past the last line, too far", 6006, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Snapped snapped = Snap(row.edge, SnapEdges::One(0), lines, [](int) { return true; });
        EXPECT_EQ(snapped.Shift(), row.shift);
    }
}

namespace {

// A document with one element of each sort a drag meets: another element, a
// neighbour sharing its right edge, a deleted element, one lying across the
// canvas's edges, one off it, and the dragged one; besides them the page
// body, with its hidden box at 50, 100, 80 x 150.
class SnapLinesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        Place(AddElement("Div"), 200, 300, 60, 40); // the other
        Place(AddElement("Div"), 260, 20, 40, 40);  // its neighbour
        Place(AddElement("Div"), 400, 400, 50, 50); // deleted
        document->DeleteCurrent();
        Place(AddElement("Div"), -30, 450, 60, 60); // across the canvas's edges
        Place(AddElement("Div"), -80, 480, 40, 40); // off the canvas
        dragged = AddElement("Div").Index();
        Place(Item(dragged), 120, 160, 70, 70);
    }

    static void Place(MyItem& element, int left, int top, int width, int height) {
        element.Apply({.left = std::to_string(left),
                       .top = std::to_string(top),
                       .width = std::to_string(width),
                       .height = std::to_string(height)});
    }

    int dragged = 0;
};

} // namespace

TEST_F(SnapLinesTest, AreTheOtherLiveBoxesAndTheCanvasSortedOnce) {
    const SnapLines move =
        GatherSnapLines(document->OtherBoxes(dragged), document->CanvasSize(), SnapDrag::kMove);
    EXPECT_EQ(move.vertical,
              std::vector<int>({-80, -60, -40, -30, 0, 1, 30, 200, 230, 247, 260, 280, 300, 494}));
    EXPECT_EQ(move.horizontal,
              std::vector<int>({1, 20, 40, 60, 238, 300, 320, 340, 450, 476, 480, 500, 510, 520}));

    const SnapLines resize =
        GatherSnapLines(document->OtherBoxes(dragged), document->CanvasSize(), SnapDrag::kResize);
    EXPECT_EQ(resize.vertical,
              std::vector<int>({-80, -60, -40, -30, 0, 30, 200, 230, 247, 260, 280, 300, 493}));
    EXPECT_EQ(resize.horizontal,
              std::vector<int>({20, 40, 60, 238, 300, 320, 340, 450, 475, 480, 500, 510, 520}));
}

// Steps of a drag of the 70 x 70 box at 120, 160 among the document's lines.
TEST_F(SnapLinesTest, ADragMeetsTheCanvasButNoDeletedElementNorThePageBody) {
    const struct {
        const char* name;
        SnapDrag drag;
        QRect candidate;
        Step expected;
    } rows[] = {
        {"the canvas's centre", SnapDrag::kMove, {120, 200, 70, 70}, {{0, 3}, {}, {238}}},
        {"the canvas's first place for a move",
         SnapDrag::kMove,
         {4, 160, 70, 70},
         {{-3, 0}, {1}, {}}},
        {"the canvas's last place for a move",
         SnapDrag::kMove,
         {421, 403, 70, 70},
         {{3, 3}, {494}, {476}}},
        {"the canvas's last place for a resize",
         SnapDrag::kResize,
         {120, 160, 370, 313},
         {{3, 2}, {493}, {475}}},
        {"another element's edges", SnapDrag::kMove, {203, 297, 70, 70}, {{-3, 3}, {200}, {300}}},
        {"a deleted element gives no line", SnapDrag::kMove, {403, 160, 70, 70}, {{0, 0}, {}, {}}},
        {"the page body gives no line", SnapDrag::kMove, {53, 103, 70, 70}, {{0, 0}, {}, {}}},
    };
    const SnapLines move =
        GatherSnapLines(document->OtherBoxes(dragged), document->CanvasSize(), SnapDrag::kMove);
    const SnapLines resize =
        GatherSnapLines(document->OtherBoxes(dragged), document->CanvasSize(), SnapDrag::kResize);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.drag == SnapDrag::kMove)
            EXPECT_EQ(Move(row.candidate, move, document->CanvasSize()), row.expected);
        else
            EXPECT_EQ(Resize(row.candidate, resize, document->CanvasSize()), row.expected);
    }
}
