// Snapping a dragged box to the lines of the layout: how far a drag may take
// the box, the lines a drag can meet, gathered once at its press, and the
// rule each of its steps follows on each axis.
#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

// How far from a line an edge may lie and still meet it, in pixels.
constexpr int kSnapDistance = 5;

// How far a drag may take the box on one axis of the canvas, whose outer
// size on that axis is `canvasExtent`: a move keeps the box's edges from
// kMoveFirst to MoveLast, a pixel inside the canvas's outer edges; a resize
// keeps the edge that follows the sizer at ResizeLast at the most, two pixels
// inside, and its other edge stays where it is. The farthest places are
// lines a drag can meet.
constexpr int kMoveFirst = 1;
constexpr int MoveLast(int canvasExtent) {
    return canvasExtent - 1;
}
constexpr int ResizeLast(int canvasExtent) {
    return canvasExtent - 2;
}

// The lines a drag can meet, in canvas coordinates: `vertical` holds x
// positions, `horizontal` y positions, each ascending with every position
// once.
struct SnapLines {
    std::vector<int> vertical;
    std::vector<int> horizontal;
};

// Which drag the lines are for: the canvas's limits differ between them.
enum class SnapDrag { kMove, kResize };

// The lines a drag can meet among `boxes` on a canvas of the given outer
// size, gathered at its press:
// - of every box, its left edge, left + width / 2 and left + width, and its
//   top edge, top + height / 2 and top + height;
// - of the canvas, its centre lines, width / 2 and height / 2, and the
//   farthest the drag lets the box go (see kMoveFirst).
// Costs one pass over the boxes and a sort of the few lines off the canvas.
SnapLines GatherSnapLines(std::span<const QRect> boxes, QSize canvas, SnapDrag drag);

// The edges of the dragged box on one axis that may meet a line, as offsets
// from the position a step gives the box, in the order that settles a tie.
class SnapEdges {
public:
    // A move of a box `extent` wide (high): its left (top) edge, its centre
    // and its right (bottom) edge.
    static SnapEdges OfBox(int extent) { return SnapEdges({0, extent / 2, extent}, 3); }
    // A resize: the one edge that follows the sizer, `offset` past the
    // sizer's left (top), which is the sizer's width (height).
    static SnapEdges One(int offset) { return SnapEdges({offset, 0, 0}, 1); }

    std::span<const int> Offsets() const { return std::span(offsets).first(count); }

private:
    SnapEdges(std::array<int, 3> edgeOffsets, std::size_t edgeCount)
        : offsets(edgeOffsets), count(edgeCount) {}

    std::array<int, 3> offsets;
    std::size_t count;
};

// Where one axis of a step goes: the shift to add to the step's position,
// and the lines the box's edges lie on there, for the guides.
class Snapped {
public:
    int Shift() const { return shift; }
    // Ascending, each once. None when the step's bounds refuse the position
    // it takes: the box then stays where it was on that axis, and so may the
    // lines it held there.
    std::span<const int> Lines() const { return std::span(lines).first(count); }

private:
    friend Snapped Snap(int, const SnapEdges&, std::span<const int>,
                        const std::function<bool(int)>&, int);

    int shift = 0;
    std::array<int, 3> lines{};
    std::size_t count = 0;
};

// Where a step leaves the box on both axes: the lines it lies on, for the
// guides.
struct SnapHeld {
    Snapped vertical;
    Snapped horizontal;
    bool Any() const { return !vertical.Lines().empty() || !horizontal.Lines().empty(); }
};

// One axis of one step of a drag. `position` is where the step would put the
// box, without snapping: a move's new left (top), a resize's new sizer left
// (top); each edge lies at position + its offset. `lines` are one axis of
// SnapLines, and `accepts` is the step's own bounds test of a position.
//
// The line nearest to any edge, if it is `distance` or nearer, shifts the
// position so that edge meets it. An edge comes before the edges after it
// when two are as near; an edge halfway between two lines goes to the lower
// one, left or up. A shifted position that `accepts` refuses is not taken:
// the shift is then 0, and the step tests the unshifted position as before.
//
// Looks each edge up by binary search: a step never walks the lines.
//
// A move's step on the horizontal axis, for instance:
//     const auto inside = [&](int left) {
//         return left >= kMoveFirst && left + width <= MoveLast(canvasWidth);
//     };
//     const Snapped x = Snap(newLeft, SnapEdges::OfBox(width), lines.vertical, inside);
//     newLeft += x.Shift(); // then the step's own bounds test, as before
// and toolkit::Panel::SetGuides(x.Lines(), y.Lines()) shows the lines held.
Snapped Snap(int position, const SnapEdges& edges, std::span<const int> lines,
             const std::function<bool(int)>& accepts, int distance = kSnapDistance);
