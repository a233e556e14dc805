// The controls elements and windows are built of: the box, the picture, the
// self-sizing label, the clickable canvas and colour swatch, the click test.
#pragma once

#include "toolkit/Colors.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <span>
#include <vector>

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

    TColor PenColor() const { return penColor; }
    int PenWidth() const { return penWidth; }
    Qt::PenStyle PenStyle() const { return penStyle; }
    TColor BrushColor() const { return brushColor; }
    Qt::BrushStyle BrushStyle() const { return brushStyle; }

    void SetPenColor(TColor color);
    void SetPenWidth(int width);
    void SetPenStyle(Qt::PenStyle style);
    void SetBrushColor(TColor color);
    void SetBrushStyle(Qt::BrushStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool PaintsEveryPixel() const;
    void UpdateOpaque();

    TColor penColor = 0;
    int penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    TColor brushColor = RGB(255, 255, 255);
    Qt::BrushStyle brushStyle = Qt::SolidPattern;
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

    const QImage& Picture() const { return source; }
    bool Stretch() const { return stretch; }
    bool Transparent() const { return transparent; }
    // The pixel memory the control holds: its picture and what it made of it.
    qint64 RetainedBytes() const;

    void SetPicture(const QImage& picture);
    void SetStretch(bool on);
    void SetTransparent(bool on);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Prepare();

    QImage source;
    QImage shown;    // source, with the transparent colour keyed out when asked
    QImage rendered; // shown stretched to the control, in device pixels; null until painted
    bool stretch = false;
    bool transparent = false;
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
// It can show guides: lines one pixel wide in kGuideColor across the whole
// panel, over everything on it.
class Panel : public Clickable<QFrame> {
    Q_OBJECT
public:
    static constexpr TColor kGuideColor = RGB(255, 0, 255);

    explicit Panel(QWidget* parent);

    // Shows a vertical guide at each x position and a horizontal one at each
    // y position, in the panel's coordinates, in any order, and no other.
    // Only the pixels of a guide that comes, goes or moves are repainted, so
    // the guides already shown cost nothing.
    void SetGuides(std::span<const int> vertical, std::span<const int> horizontal);
    // The guides shown: x positions of the vertical ones, y positions of the
    // horizontal ones, ascending.
    const std::vector<int>& VerticalGuides() const { return verticalGuides; }
    const std::vector<int>& HorizontalGuides() const { return horizontalGuides; }

    // While the controls from `lowest` up the stacking order are dragged,
    // the panel can freeze everything beneath them: it then lays a copy of
    // how it looks beneath them directly under `lowest`, so that a repaint
    // near the dragged controls or the guides never has to look through the
    // thousands of controls beneath. It looks exactly as before. Unfreeze
    // takes the copy away; so does a change of the panel's size. Controls
    // beneath `lowest` must not change meanwhile.
    void FreezeBeneath(QWidget* lowest);
    void Unfreeze();
    bool Frozen() const;

    // Whether `control` is one of the layers the panel draws itself (the
    // guides, the copy beneath a drag) rather than a control laid on it.
    bool OwnLayer(const QWidget* control) const;

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Clicked() override { emit clicked(); }
    void ShowFocusFrame();
    void CopyBeneath();

    std::vector<int> verticalGuides;   // ascending, each once
    std::vector<int> horizontalGuides; // ascending, each once
    // Draws the guides over everything else on the panel.
    QWidget* guideLayer;
    // The copy of the background laid under dragged controls; made when
    // first needed.
    QWidget* backdrop = nullptr;
    // The lowest of the controls being dragged, while the panel is frozen
    // beneath them.
    QPointer<QWidget> frozenBeneath;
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
