// The controls elements and windows are built of, and the click test.

#include "toolkit/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>

namespace toolkit {

void ClickDetector::Press(const QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftPressed = true;
}

bool ClickDetector::EndsClick(const QWidget* control, const QMouseEvent* event) {
    const bool click = leftPressed && event->button() == Qt::LeftButton &&
                       control->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        leftPressed = false;
    return click;
}

PointerControl::PointerControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

// Qt moves the keyboard so for a press that comes from the window system;
// doing it here as well gives the same to a press sent straight to the
// control. It moves before the press is reported, so that whatever the press
// sets going already finds it on the canvas.
void PointerControl::mousePressEvent(QMouseEvent* event) {
    QWidget* canvas = parentWidget();
    if (canvas != nullptr && (canvas->focusPolicy() & Qt::ClickFocus))
        canvas->setFocus(Qt::MouseFocusReason);
    emit mousePressed(event->button());
}

void PointerControl::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->modifiers());
}

void PointerControl::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button());
}

ShapeControl::ShapeControl(QWidget* parent) : PointerControl(parent) {
    UpdateOpaque();
}

void ShapeControl::SetPenColor(TColor color) {
    if (penColor == color)
        return;
    penColor = color;
    update();
}

void ShapeControl::SetPenWidth(int width) {
    if (penWidth == width)
        return;
    penWidth = width;
    UpdateOpaque();
    update();
}

void ShapeControl::SetPenStyle(Qt::PenStyle style) {
    if (penStyle == style)
        return;
    penStyle = style;
    UpdateOpaque();
    update();
}

void ShapeControl::SetBrushColor(TColor color) {
    if (brushColor == color)
        return;
    brushColor = color;
    update();
}

void ShapeControl::SetBrushStyle(Qt::BrushStyle style) {
    if (brushStyle == style)
        return;
    brushStyle = style;
    UpdateOpaque();
    update();
}

// Solid outline and fill leave no gap, and their colours carry no alpha (a
// TColor has none). The one size at which they still paint nothing is a
// control exactly as wide and as high as its pen: the rectangle inside the
// outline is then empty, and Qt draws an empty rectangle not at all.
bool ShapeControl::PaintsEveryPixel() const {
    return penStyle == Qt::SolidLine && brushStyle == Qt::SolidPattern &&
           !(width() == penWidth && height() == penWidth);
}

void ShapeControl::UpdateOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent, PaintsEveryPixel());
}

void ShapeControl::resizeEvent(QResizeEvent*) {
    UpdateOpaque();
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Qt's one-pixel stroke leaves out the outline's bottom-right corner when
    // the control begins left of the paint device's edge. An opaque control
    // must paint that pixel too, and the pen's colour is what a whole outline
    // puts there.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && painter.deviceTransform().dx() < 0)
        painter.fillRect(rect(), ToQColor(penColor));
    QPen pen(ToQColor(penColor), penWidth, penStyle);
    pen.setJoinStyle(Qt::MiterJoin);
    const QBrush brush(ToQColor(brushColor), brushStyle);
    // The pen is centred on the path: inset the rectangle by half the pen so
    // the whole outline lies inside the control.
    const int inset = penWidth / 2;
    const QRect outline(inset, inset, width() - penWidth, height() - penWidth);
    if (brushStyle >= Qt::Dense1Pattern && brushStyle <= Qt::DiagCrossPattern) {
        // Qt's raster engine hands a pattern fill of more than about a hundred
        // rows to its thread pool, and the hand-over takes longer than the
        // fill itself; on a busy machine it waits for a thread besides. Filled
        // in bands of fewer rows, the same pixels come out on this thread:
        // drawRect fills the normalised rectangle, and the pattern is anchored
        // to the control, not to the band.
        constexpr int kBandRows = 64;
        const QRect area = outline.normalized();
        for (int top = area.top(); top <= area.bottom(); top += kBandRows)
            painter.fillRect(
                QRect(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top)),
                brush);
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setBrush(brush);
    }
    painter.setPen(pen);
    painter.drawRect(outline);
}

ImageControl::ImageControl(QWidget* parent) : PointerControl(parent) {}

void ImageControl::SetPicture(const QImage& picture) {
    source = picture;
    Prepare();
}

void ImageControl::SetStretch(bool on) {
    stretch = on;
    Prepare();
}

void ImageControl::SetTransparent(bool on) {
    transparent = on;
    Prepare();
}

void ImageControl::Prepare() {
    shown = source;
    if (transparent && !source.isNull()) {
        shown = source.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = shown.pixel(0, shown.height() - 1) | 0xFF000000u;
        for (int y = 0; y < shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
    }
    rendered = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, stretch && !shown.isNull() && !shown.hasAlphaChannel());
    update();
}

qint64 ImageControl::RetainedBytes() const {
    qint64 bytes = source.sizeInBytes() + rendered.sizeInBytes();
    if (shown.cacheKey() != source.cacheKey())
        bytes += shown.sizeInBytes();
    return bytes;
}

void ImageControl::resizeEvent(QResizeEvent*) {
    rendered = QImage();
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!stretch) {
        painter.drawImage(QPoint(0, 0), shown);
        return;
    }
    // A rendering larger than this would cost more than the picture: a
    // control that big is drawn straight from the source into the exposed
    // part instead.
    constexpr qint64 kMostRenderedPixels = 1 << 20;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (qint64{pixels.width()} * pixels.height() > kMostRenderedPixels) {
        painter.drawImage(rect(), shown);
        return;
    }
    if (rendered.size() != pixels) {
        rendered =
            shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(shown.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
        rendered.setDevicePixelRatio(ratio);
    }
    painter.drawImage(QPoint(0, 0), rendered);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    clicks.Press(event);
    PointerControl::mousePressEvent(event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = clicks.EndsClick(this, event);
    PointerControl::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

AutoLabel::AutoLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpdatesEnabled(false);
}

void AutoLabel::SetTextAndFit(const QString& text) {
    // The old text's area is marked for repainting before updates stop, so
    // that it is cleared; taking updates up again repaints the new text.
    QLabel::setText(text);
    adjustSize();
    setUpdatesEnabled(!text.isEmpty());
}

namespace {

// How wide the frame is that shows a control has the keyboard.
constexpr int kFocusFrameWidth = 2;

// The pixels of the focus frame along the inside of a control's edge.
QRegion FocusFrame(const QWidget* control) {
    const QRect all = control->rect();
    const int width = kFocusFrameWidth;
    return QRegion(all) - QRegion(all.adjusted(width, width, -width, -width));
}

// The palette's highlight, unless it is too near the colour the frame lies
// on to be seen: then black or white, whichever stands out.
QColor FocusFrameColor(const QPalette& palette, const QColor& ground) {
    const QColor highlight = palette.color(QPalette::Highlight);
    const int difference = std::abs(highlight.red() - ground.red()) +
                           std::abs(highlight.green() - ground.green()) +
                           std::abs(highlight.blue() - ground.blue());
    if (difference >= 96)
        return highlight;
    return ground.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

void PaintFocusFrame(QWidget* control, const QColor& ground) {
    QPainter painter(control);
    painter.setClipRegion(FocusFrame(control));
    painter.fillRect(control->rect(), FocusFrameColor(control->palette(), ground));
}

// What assistive technology sees of a swatch.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(ColorLabel* swatch)
        : QAccessibleWidget(swatch, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // The click comes once the request is answered, as a push button's does:
    // the dialog it opens must not keep the assistive technology waiting.
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        auto* swatch = static_cast<ColorLabel*>(widget());
        if (swatch->isEnabled())
            QMetaObject::invokeMethod(swatch, &ColorLabel::clicked, Qt::QueuedConnection);
    }
};

QAccessibleInterface* SwatchAccessibleFor(const QString&, QObject* object) {
    if (auto* swatch = qobject_cast<ColorLabel*>(object))
        return new SwatchAccessible(swatch);
    return nullptr;
}

} // namespace

namespace {

// A rectangle in bands of a few rows. Qt shares out drawing many rows among
// threads, which for the thin strips a drag repaints costs far more in
// handing over than it saves.
std::vector<QRect> Bands(const QRect& area) {
    constexpr int kRows = 48;
    std::vector<QRect> bands;
    for (int top = area.top(); top <= area.bottom(); top += kRows)
        bands.emplace_back(area.left(), top, area.width(),
                           std::min(kRows, area.bottom() + 1 - top));
    return bands;
}

// The guides, drawn by one control over the whole panel that lets the mouse
// through and paints nothing else. A guide that comes, goes or moves
// repaints only its strip, and no control moves, which Qt would answer by
// looking through every other control on the panel.
class GuideLayer final : public QWidget {
public:
    explicit GuideLayer(Panel* panel) : QWidget(panel), shown(panel) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QColor color = ToQColor(Panel::kGuideColor);
        const QRect bounds = event->rect();
        for (int x : shown->VerticalGuides())
            for (const QRect& band : Bands(QRect(x, 0, 1, height()) & bounds))
                painter.fillRect(band, color);
        for (int y : shown->HorizontalGuides())
            painter.fillRect(QRect(0, y, width(), 1) & bounds, color);
    }

private:
    const Panel* shown;
};

// The panel as it looks beneath the controls being dragged, drawn from a
// copy taken when the drag began. It is opaque, so that Qt paints nothing
// beneath it.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(Panel* panel) : QWidget(panel) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

    // The panel with what lies on it, but for the controls whose updates
    // are off.
    void Take(Panel* panel) {
        const qreal ratio = panel->devicePixelRatioF();
        QPixmap look((QSizeF(panel->size()) * ratio).toSize());
        look.setDevicePixelRatio(ratio);
        // Opaque, as the panel is: drawn without blending.
        look.fill(panel->palette().color(panel->backgroundRole()));
        // The panel's own look first, whole: painted with what lies on it,
        // it leaves out the area of any opaque control, which a control left
        // out would leave bare.
        panel->render(&look, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        panel->render(&look);
        picture = look;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // Copied pixel for pixel: a source given as a floating rectangle
        // would be scaled, through a temporary copy, at every repaint.
        const qreal ratio = picture.devicePixelRatio();
        for (const QRect& part : event->region())
            for (const QRect& band : Bands(part))
                painter.drawPixmap(band.topLeft(), picture,
                                   QRect((QPointF(band.topLeft()) * ratio).toPoint(),
                                         (QSizeF(band.size()) * ratio).toSize()));
    }

private:
    QPixmap picture;
};

// What assistive technology sees of a panel: the controls laid on it, and
// not the layers the panel draws itself, which have no name and cover it
// whole. A point is answered with the control a click there would reach.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::Border) {}

    int childCount() const override {
        return static_cast<int>(std::ranges::count_if(
            widget()->children(), [this](const QObject* child) { return Listed(child); }));
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        for (QObject* child : widget()->children())
            if (Listed(child) && index-- == 0)
                return QAccessible::queryAccessibleInterface(child);
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* wanted) const override {
        if (!wanted || !Listed(wanted->object()))
            return -1;
        int index = 0;
        for (const QObject* child : widget()->children()) {
            if (child == wanted->object())
                return index;
            index += Listed(child);
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QWidget* hit = widget()->childAt(widget()->mapFromGlobal(QPoint(x, y)));
        while (hit && hit->parentWidget() != widget())
            hit = hit->parentWidget();
        return hit && Listed(hit) ? QAccessible::queryAccessibleInterface(hit) : nullptr;
    }

private:
    bool Listed(const QObject* child) const {
        const auto* control = qobject_cast<const QWidget*>(child);
        return control && !control->isWindow() &&
               !static_cast<const Panel*>(widget())->OwnLayer(control);
    }
};

QAccessibleInterface* PanelAccessibleFor(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<Panel*>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

} // namespace

Panel::Panel(QWidget* parent) : Clickable(parent), guideLayer(new GuideLayer(this)) {
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(PanelAccessibleFor);
        return true;
    }();
}

bool Panel::OwnLayer(const QWidget* control) const {
    return control == guideLayer || control == backdrop;
}

namespace {

std::vector<int> Ascending(std::span<const int> lines) {
    std::vector<int> sorted(lines.begin(), lines.end());
    std::ranges::sort(sorted);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// The strips of the lines in one list and not in the other.
QRegion Changed(const std::vector<int>& before, const std::vector<int>& after,
                const std::function<QRect(int)>& strip) {
    std::vector<int> changed;
    std::ranges::set_symmetric_difference(before, after, std::back_inserter(changed));
    QRegion region;
    for (int at : changed)
        region += strip(at);
    return region;
}

} // namespace

void Panel::SetGuides(std::span<const int> vertical, std::span<const int> horizontal) {
    std::vector<int> newVertical = Ascending(vertical);
    std::vector<int> newHorizontal = Ascending(horizontal);
    if (newVertical == verticalGuides && newHorizontal == horizontalGuides)
        return;
    const bool none = verticalGuides.empty() && horizontalGuides.empty();
    const QRegion changed =
        Changed(verticalGuides, newVertical, [this](int x) { return QRect(x, 0, 1, height()); }) +
        Changed(horizontalGuides, newHorizontal, [this](int y) { return QRect(0, y, width(), 1); });
    verticalGuides = std::move(newVertical);
    horizontalGuides = std::move(newHorizontal);
    // A control raised since lies over the layer: the guides go over it too.
    if (none && children().last() != guideLayer)
        guideLayer->raise();
    guideLayer->update(changed);
}

bool Panel::event(QEvent* event) {
    // Every control put on the panel lies under the guides, as the last
    // before them, as it would lie over every other. It is not shown yet,
    // so this repaints nothing.
    if (event->type() == QEvent::ChildPolished) {
        auto* control = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (control && control != guideLayer && control != backdrop && !control->isVisible())
            control->stackUnder(guideLayer);
    }
    return Clickable::event(event);
}

void Panel::FreezeBeneath(QWidget* lowest) {
    if (!lowest || lowest->parentWidget() != this)
        return;
    if (!backdrop)
        backdrop = new Backdrop(this);
    frozenBeneath = lowest;
    backdrop->hide();
    CopyBeneath();
    backdrop->setGeometry(rect());
    backdrop->stackUnder(lowest);
    // The copy shows what the canvas shows already: showing it repaints
    // nothing, where a repaint would go through every control above it.
    backdrop->setAttribute(Qt::WA_UpdatesDisabled, true);
    backdrop->show();
    backdrop->setAttribute(Qt::WA_UpdatesDisabled, false);
}

// The copy holds what lies beneath the lowest dragged control only: the
// controls from it up, and the copy itself, are left out of it while it is
// taken, and are drawn over it as ever. Those that cover what lies under
// them are told not to meanwhile, or Qt would leave that out too. They are
// left out by their updates flag alone: setUpdatesEnabled(true) would
// repaint each of them afterwards, thousands when a low control is dragged,
// though none of them changed.
void Panel::CopyBeneath() {
    if (!frozenBeneath) {
        Unfreeze();
        return;
    }
    struct LeftOut {
        QWidget* control;
        bool opaque;
    };
    std::vector<LeftOut> leftOut;
    bool reached = false;
    for (QObject* child : children()) {
        reached = reached || child == frozenBeneath;
        auto* control = qobject_cast<QWidget*>(child);
        if ((reached || control == backdrop) && control && control->updatesEnabled()) {
            leftOut.push_back({control, control->testAttribute(Qt::WA_OpaquePaintEvent)});
            control->setAttribute(Qt::WA_UpdatesDisabled, true);
            control->setAttribute(Qt::WA_OpaquePaintEvent, false);
        }
    }
    static_cast<Backdrop*>(backdrop)->Take(this);
    for (const LeftOut& left : leftOut) {
        left.control->setAttribute(Qt::WA_OpaquePaintEvent, left.opaque);
        left.control->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
}

void Panel::Unfreeze() {
    if (backdrop && !backdrop->isHidden())
        backdrop->hide();
}

bool Panel::Frozen() const {
    return backdrop && !backdrop->isHidden();
}

void Panel::resizeEvent(QResizeEvent* event) {
    Clickable::resizeEvent(event);
    Unfreeze();
    guideLayer->setGeometry(rect());
}

void Panel::paintEvent(QPaintEvent* event) {
    Clickable::paintEvent(event);
    if (hasFocus())
        PaintFocusFrame(this, palette().color(backgroundRole()));
}

// Only the frame changes: a whole repaint would repaint every element on the
// canvas.
void Panel::focusInEvent(QFocusEvent*) {
    ShowFocusFrame();
}

void Panel::focusOutEvent(QFocusEvent*) {
    ShowFocusFrame();
}

void Panel::ShowFocusFrame() {
    update(FocusFrame(this));
    // The copy of the background under a drag shows the frame as well.
    if (Frozen())
        CopyBeneath();
}

ColorLabel::ColorLabel(QWidget* parent) : Clickable(parent) {
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(SwatchAccessibleFor);
        return true;
    }();
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorLabel::paintEvent(QPaintEvent* event) {
    Clickable::paintEvent(event);
    if (hasFocus())
        PaintFocusFrame(this, Color());
}

void ColorLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down chooses once.
        if (!event->isAutoRepeat())
            Clicked();
        break;
    default:
        Clickable::keyPressEvent(event);
        break;
    }
}

QColor ColorLabel::Color() const {
    return palette().color(QPalette::Window);
}

void ColorLabel::SetColor(const QColor& color) {
    if (color == Color())
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
}

QPoint MousePosition(const QWidget* window) {
    return window->mapFromGlobal(QCursor::pos());
}

} // namespace toolkit
