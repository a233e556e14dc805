// The controls elements and windows are built of: the box, the picture, the
// self-sizing label, the clickable canvas and colour swatch, the click test.
#pragma once

#include "toolkit/Colors.h"

#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace toolkit {

// Qt keeps a widget's size within 0 to QWIDGETSIZE_MAX; positions are held to
// the same magnitude, so that sums and percentages of them stay inside int.
constexpr int kMaxExtent = QWIDGETSIZE_MAX;
inline int ClampPosition(int value) {
    return std::clamp(value, -kMaxExtent, kMaxExtent);
}
inline int ClampSize(int value) {
    return std::clamp(value, 0, kMaxExtent);
}

// The click test every clickable control makes: a press of the left button
// on the control, then its release with the pointer still inside it. The
// control hands over each press and release it receives.
class ClickDetector {
public:
    void Press(const QMouseEvent* event);
    // Whether the release ends a click. Any release of the left button ends
    // the press, inside the control or not.
    bool EndsClick(const QWidget* control, const QMouseEvent* event);
    // The press under way ends without a click.
    void Cancel() { leftPressed = false; }

private:
    bool leftPressed = false;
};

// A control whose only mouse handling is the click test: every press and
// release goes to its ClickDetector and no further, and a click calls
// Clicked().
template <typename Base> class Clickable : public Base {
public:
    using Base::Base;

protected:
    void mousePressEvent(QMouseEvent* event) override { clicks.Press(event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (clicks.EndsClick(this, event))
            Clicked();
    }
    // The press under way becomes something other than a click.
    void CancelClick() { clicks.Cancel(); }

private:
    virtual void Clicked() = 0;

    ClickDetector clicks;
};

// A control on the canvas whose mouse events are reported as signals. It
// takes every press, so nothing under it sees one. A press also puts the
// keyboard on the canvas, the control's parent, when the canvas takes the
// focus by click: the control never holds the keyboard itself, and a box,
// picture or handle pressed must not leave it in a field of the panel.
class PointerControl : public QWidget {
    Q_OBJECT
public:
    explicit PointerControl(QWidget* parent);

signals:
    void mousePressed(Qt::MouseButton button);
    // With the modifier keys held at the move, which a drag reads at each.
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseReleased(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// How a box is drawn: its outline pen and its fill brush.
struct ShapeLook {
    TColor penColor = 0;
    int penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    TColor brushColor = RGB(255, 255, 255);
    Qt::BrushStyle brushStyle = Qt::SolidPattern;
    bool operator==(const ShapeLook&) const = default;
};

// Whether a box of the look and size covers every pixel of its rectangle.
bool PaintsEveryPixel(const ShapeLook& look, QSize size);
// Draws a box of the look filling the rectangle at the painter's origin of
// the given size, the outline inside it.
void PaintShape(QPainter& painter, QSize size, const ShapeLook& look);

// Draws the plain text of the label as the label draws it, with its top-left
// corner at `at`, whether the label is shown or not.
void PaintLabel(QPainter& painter, const QLabel& label, QPoint at);

// A picture as a control shows it: stretched to the size it is drawn at, or
// not, and with the pixels of its bottom-left colour left out, or not. A
// stretched rendering is kept for the last size drawn, so that drawing it
// again does not scale it again.
class KeyedPicture {
public:
    KeyedPicture() = default;
    KeyedPicture(const QImage& source, bool transparent);

    const QImage& Source() const { return source; }
    bool Transparent() const { return transparent; }
    // Whether it covers every pixel it is stretched over.
    bool Opaque() const { return !shown.isNull() && !shown.hasAlphaChannel(); }
    // The pixel memory it holds: its picture and what it made of it.
    qint64 RetainedBytes() const;
    // Draws it at the painter's origin over `size`, in pixels of `ratio`
    // device pixels each.
    void Paint(QPainter& painter, QSize size, qreal ratio, bool stretch) const;

private:
    QImage source;
    QImage shown; // source, with the transparent colour keyed out when asked
    bool transparent = false;
    // shown stretched, in device pixels; null until drawn stretched
    mutable QImage rendered;
};

// A rectangle with an outline pen and a fill brush. A setter that changes
// nothing repaints nothing, so that giving many boxes the look they already
// have costs nothing.
//
// While outline and fill are both solid it paints every pixel it covers, and
// it tells Qt so (Qt::WA_OpaquePaintEvent): a repaint then leaves out whatever
// lies under it, which is most of the work where many controls overlap.
class ShapeControl : public PointerControl {
    Q_OBJECT
public:
    explicit ShapeControl(QWidget* parent);

    TColor PenColor() const { return look.penColor; }
    int PenWidth() const { return look.penWidth; }
    Qt::PenStyle PenStyle() const { return look.penStyle; }
    TColor BrushColor() const { return look.brushColor; }
    Qt::BrushStyle BrushStyle() const { return look.brushStyle; }

    void SetPenColor(TColor color);
    void SetPenWidth(int width);
    void SetPenStyle(Qt::PenStyle style);
    void SetBrushColor(TColor color);
    void SetBrushStyle(Qt::BrushStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateOpaque();

    ShapeLook look;
};

// A picture on the canvas. With stretch on it is drawn scaled to the
// control; with transparency on, pixels of the picture's bottom-left colour
// are left out. A press and release of the left button inside it is a click.
//
// A stretched picture keeps its rendering at the control's size, so that a
// repaint does not scale it again; a stretched picture with no transparent
// pixels covers what lies under it, and Qt is told so.
class ImageControl : public PointerControl {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent);

    const QImage& Picture() const { return picture.Source(); }
    bool Stretch() const { return stretch; }
    bool Transparent() const { return picture.Transparent(); }
    // The pixel memory the control holds: its picture and what it made of it.
    qint64 RetainedBytes() const { return picture.RetainedBytes(); }

    void SetPicture(const QImage& picture);
    void SetStretch(bool on);
    void SetTransparent(bool on);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Prepare();

    KeyedPicture picture;
    bool stretch = false;
    ClickDetector clicks;
};

// A label that sizes itself to its text: its text changes only through
// SetTextAndFit. It lets the mouse through to whatever lies under it.
//
// While its text is empty it has nothing to paint, and it is left out of
// repaints altogether: an empty label lying over many other controls would
// otherwise take part in every repaint beneath it. It stays shown all the
// same, so that hiding it remains the program's own choice.
class AutoLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoLabel(QWidget* parent);
    void SetTextAndFit(const QString& text);

private:
    // The text changes through SetTextAndFit only, which also decides whether
    // the label takes part in repaints.
    using QLabel::setText;
};

// A panel that reports a left click on its own background. While it has the
// keyboard, its edge shows a frame two pixels wide in the highlight colour
// (black or white if that would not stand out), under whatever lies on the
// panel. It takes the keyboard only if it is given
// a focus policy, and leaves every key to its parent.
//
// Over its own controls it draws a Content: many parts, drawn from values
// rather than made of widgets, in levels stacked one above the other. The
// pointer reaches the topmost part under it that takes the pointer, and the
// part pressed holds the pointer until the release; a press on no part is a
// press on the panel's background. Assistive technology sees each part as a
// child of the panel.
//
// It can show guides: lines one pixel wide in kGuideColor across the whole
// panel, over everything on it.
class Panel : public Clickable<QFrame> {
    Q_OBJECT
public:
    static constexpr TColor kGuideColor = RGB(255, 0, 255);

    // A part of the content, named by the content: -1 is none.
    using PartId = std::int64_t;
    static constexpr PartId kNoPart = -1;

    // What assistive technology is told of a part.
    struct PartFacts {
        PartId id = kNoPart;
        QRect place; // in the panel's coordinates
        QString name;
        QAccessible::Role role = QAccessible::Client;
        bool hidden = false;
    };

    class Content {
    public:
        // How many levels there are; level 0 is the lowest.
        virtual int Levels() const = 0;
        // Draws the parts of levels `from` to `to`, `to` not included, that
        // meet `exposed`, in the panel's coordinates.
        virtual void Paint(QPainter& painter, const QRect& exposed, int from, int to) const = 0;
        // The topmost part at the point that takes the pointer.
        virtual PartId PartAt(QPoint point) const = 0;
        // Where a part lies, and the cursor the pointer shows over it.
        virtual QRect PlaceOf(PartId part) const = 0;
        virtual Qt::CursorShape CursorOf(PartId part) const = 0;
        // The pointer on a part: a press, a move (with the buttons held, none
        // when it only passes over), a release, and a click: a press and
        // release of the left button with the pointer on the part.
        virtual void Pressed(PartId part, Qt::MouseButton button) = 0;
        virtual void Moved(PartId part, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers) = 0;
        virtual void Released(PartId part, Qt::MouseButton button) = 0;
        virtual void Clicked(PartId part) = 0;
        // The parts as assistive technology sees them, bottom first: how
        // many, the index-th (kNoPart past the last), where a part is among
        // them (-1 once it is gone), and what it is told of one (none once
        // it is gone). A screen reader asks for each part in turn, and for
        // each part's facts often: none of these lists every part's facts.
        virtual int PartCount() const = 0;
        virtual PartId PartIdAt(int index) const = 0;
        virtual int IndexOfPart(PartId part) const = 0;
        virtual std::optional<PartFacts> FactsOf(PartId part) const = 0;

    protected:
        ~Content() = default;
    };

    explicit Panel(QWidget* parent);
    ~Panel() override;

    // The content drawn over the panel's controls, or none. It must stay
    // until it is replaced.
    void SetContent(Content* content);
    Content* GetContent() const { return content; }
    // Draws the levels `from` to `to`, `to` not included, with the control
    // placed among them.
    void PaintLevels(QPainter& painter, const QRect& exposed, int from, int to) const;
    // The content `changed` changed within `area` at `level`: that area is
    // drawn again, if it is the content drawn. A change of a level other than
    // the one being dragged takes the copies of the others away (see
    // FreezeAround).
    void ContentChanged(const Content* changed, const QRect& area, int level);
    // While one lives, the content's changes are gathered, and drawn again
    // as one area when it goes: a change of many parts at once repaints
    // their outer rectangle instead of piling up one area per part.
    class HeldRepaints {
    public:
        explicit HeldRepaints(Panel& panel);
        ~HeldRepaints();
        HeldRepaints(const HeldRepaints&) = delete;
        HeldRepaints& operator=(const HeldRepaints&) = delete;

    private:
        Panel& panel;
    };
    // The widget that draws the content and receives the pointer's events
    // over it.
    QWidget* Surface() const { return surface; }
    // A label of the panel that lies among the content's levels: it is
    // drawn over level `level` and under the next, and stays shown to
    // assistive technology.
    void PlaceAmongLevels(QLabel* label, int level);

    // Shows a vertical guide at each x position and a horizontal one at each
    // y position, in the panel's coordinates, in any order, and no other.
    // Only the pixels of a guide that comes, goes or moves are repainted, so
    // the guides already shown cost nothing.
    void SetGuides(std::span<const int> vertical, std::span<const int> horizontal);
    // The guides shown: x positions of the vertical ones, y positions of the
    // horizontal ones, ascending.
    const std::vector<int>& VerticalGuides() const { return verticalGuides; }
    const std::vector<int>& HorizontalGuides() const { return horizontalGuides; }

    // While one level is dragged, the panel can keep copies of how it looks
    // beneath that level and above it, so that a step of the drag draws the
    // copies and that level alone, however many levels there are. It looks
    // exactly as before. Unfreeze takes the copies away; so does a change of
    // the panel's size, and a change of any other level.
    void FreezeAround(int level);
    // The same for the levels `from` to `to`, `to` not included, drawn live
    // while the others are copies; a change of another level takes the
    // copies away. With `from` and `to` both Levels(), the copy beneath
    // holds every level and a step draws none.
    void FreezeLevels(int from, int to);
    void Unfreeze();
    bool Frozen() const;

    // Whether `control` is the layer the panel draws itself on (the content
    // and the guides) rather than a control laid on it.
    bool OwnLayer(const QWidget* control) const;

    // The rectangle a drag on the background spans, while one is under way;
    // null otherwise.
    QRect Band() const { return band; }

signals:
    void clicked();
    // A press on the background and a drag of kBandReach pixels or more on
    // either axis is no click: it spans a rectangle, drawn dashed while the
    // pointer moves, and given here at the release with the modifier keys
    // then held.
    void banded(const QRect& area, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // How far the pointer goes from a press on the background before the
    // press spans a rectangle rather than clicking.
    static constexpr int kBandReach = 3;

private:
    void Clicked() override { emit clicked(); }
    void ShowFocusFrame();
    // The band drawn from `from` to `to` instead, or none.
    void SetBand(const QRect& to);

    // A left press on the background: where, and whether it spans a band.
    std::optional<QPoint> bandFrom;
    QRect band;

    std::vector<int> verticalGuides;   // ascending, each once
    std::vector<int> horizontalGuides; // ascending, each once
    Content* content = nullptr;
    // The changes held back while a HeldRepaints lives: their outer
    // rectangle, and the lowest and highest level they were of.
    int holding = 0;
    QRect heldArea;
    int heldLowest = std::numeric_limits<int>::max();
    int heldHighest = std::numeric_limits<int>::min();
    // The control drawn among the levels, and the level it lies over.
    QPointer<QLabel> amongLevels;
    int amongLevel = 0;
    // Draws the content over the panel's controls, and the guides over it.
    QWidget* surface;
};

// A label used as a colour swatch: opaque, filled with one colour. It takes
// the keyboard by Tab and by click and shows a frame inside its edge while it
// has it. A click, or Space, Return or Enter while it has the keyboard, emits
// clicked(). To assistive technology it is a push button whose press action
// is a click.
class ColorLabel : public Clickable<QLabel> {
    Q_OBJECT
public:
    explicit ColorLabel(QWidget* parent);
    QColor Color() const;
    void SetColor(const QColor& color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Clicked() override { emit clicked(); }
};

// An editable drop-down list with an integer free for the program's own use.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Tag = 0;
};

// The pointer's current position in the window's client coordinates. Only
// differences of two such positions are used, so where the window lies on
// the screen does not matter.
QPoint MousePosition(const QWidget* window);

} // namespace toolkit
