// The lines a drag can meet, and the rule that snaps a step to them.

#include "document/Snapping.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// One axis's lines as they are gathered. A line on the canvas, as nearly all
// are, is marked in a table as long as the canvas, so that thousands of boxes
// cost no sort; only the few lines off the canvas are sorted.
class AxisLines {
public:
    explicit AxisLines(int canvasExtent)
        : onCanvas(static_cast<std::size_t>(std::max(canvasExtent, 0)) + 1) {}

    void Add(int line) {
        if (line >= 0 && static_cast<std::size_t>(line) < onCanvas.size()) {
            const auto at = static_cast<std::size_t>(line);
            marked += onCanvas[at] ? 0 : 1;
            onCanvas[at] = true;
        } else {
            offCanvas.push_back(line);
        }
    }

    // Box positions and sizes are held to toolkit::kMaxExtent, so these sums
    // stay inside int.
    void AddEdges(int start, int extent) {
        Add(start);
        Add(start + extent / 2);
        Add(start + extent);
    }

    // Ascending, each once.
    std::vector<int> Sorted() {
        std::sort(offCanvas.begin(), offCanvas.end());
        offCanvas.erase(std::unique(offCanvas.begin(), offCanvas.end()), offCanvas.end());
        const auto past = std::lower_bound(offCanvas.begin(), offCanvas.end(), 0);
        std::vector<int> lines;
        lines.reserve(marked + offCanvas.size());
        lines.insert(lines.end(), offCanvas.begin(), past);
        for (std::size_t at = 0; at < onCanvas.size(); ++at)
            if (onCanvas[at])
                lines.push_back(static_cast<int>(at));
        lines.insert(lines.end(), past, offCanvas.end());
        return lines;
    }

private:
    std::vector<bool> onCanvas;
    std::size_t marked = 0;
    std::vector<int> offCanvas;
};

bool FitsInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

SnapLines GatherSnapLines(std::span<const QRect> boxes, QSize canvas, SnapDrag drag) {
    AxisLines vertical(canvas.width());
    AxisLines horizontal(canvas.height());
    for (const QRect& box : boxes) {
        vertical.AddEdges(box.x(), box.width());
        horizontal.AddEdges(box.y(), box.height());
    }
    vertical.Add(canvas.width() / 2);
    horizontal.Add(canvas.height() / 2);
    if (drag == SnapDrag::kMove) {
        vertical.Add(kMoveFirst);
        vertical.Add(MoveLast(canvas.width()));
        horizontal.Add(kMoveFirst);
        horizontal.Add(MoveLast(canvas.height()));
    } else {
        vertical.Add(ResizeLast(canvas.width()));
        horizontal.Add(ResizeLast(canvas.height()));
    }
    return {vertical.Sorted(), horizontal.Sorted()};
}

Snapped Snap(int position, const SnapEdges& edges, std::span<const int> lines,
             const std::function<bool(int)>& accepts, int distance) {
    // The nearest line to any edge; a nearer one replaces it only when
    // strictly nearer, so the earlier edge keeps a tie.
    std::int64_t bestShift = 0;
    std::int64_t bestDistance = std::int64_t{distance} + 1;
    for (int offset : edges.Offsets()) {
        const std::int64_t edge = std::int64_t{position} + offset;
        const auto above = std::lower_bound(lines.begin(), lines.end(), edge);
        // The line below wins a tie with the line above.
        if (above != lines.begin() && edge - *(above - 1) < bestDistance) {
            bestDistance = edge - *(above - 1);
            bestShift = *(above - 1) - edge;
        }
        if (above != lines.end() && *above - edge < bestDistance) {
            bestDistance = *above - edge;
            bestShift = *above - edge;
        }
    }

    Snapped snapped;
    const std::int64_t shifted = std::int64_t{position} + bestShift;
    if (bestShift != 0 && FitsInt(shifted) && accepts(static_cast<int>(shifted)))
        snapped.shift = static_cast<int>(bestShift);
    else if (!accepts(position))
        return snapped;

    // Kept ascending as they are found: a box's edges come in order, but a
    // line met twice is listed once.
    for (int offset : edges.Offsets()) {
        const std::int64_t edge = std::int64_t{position} + snapped.shift + offset;
        if (snapped.count == snapped.lines.size() ||
            !std::binary_search(lines.begin(), lines.end(), edge))
            continue;
        const int line = static_cast<int>(edge);
        std::size_t at = snapped.count;
        while (at > 0 && snapped.lines[at - 1] > line)
            --at;
        if (at > 0 && snapped.lines[at - 1] == line)
            continue;
        for (std::size_t i = snapped.count; i > at; --i)
            snapped.lines[i] = snapped.lines[i - 1];
        snapped.lines[at] = line;
        ++snapped.count;
    }
    return snapped;
}
