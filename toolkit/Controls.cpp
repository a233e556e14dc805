// The controls elements and windows are built of, and the click test.

#include "toolkit/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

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
    if (look.penColor == color)
        return;
    look.penColor = color;
    update();
}

void ShapeControl::SetPenWidth(int width) {
    if (look.penWidth == width)
        return;
    look.penWidth = width;
    UpdateOpaque();
    update();
}

void ShapeControl::SetPenStyle(Qt::PenStyle style) {
    if (look.penStyle == style)
        return;
    look.penStyle = style;
    UpdateOpaque();
    update();
}

void ShapeControl::SetBrushColor(TColor color) {
    if (look.brushColor == color)
        return;
    look.brushColor = color;
    update();
}

void ShapeControl::SetBrushStyle(Qt::BrushStyle style) {
    if (look.brushStyle == style)
        return;
    look.brushStyle = style;
    UpdateOpaque();
    update();
}

// Solid outline and fill leave no gap, and their colours carry no alpha (a
// TColor has none). The one size at which they still paint nothing is a
// box exactly as wide and as high as its pen: the rectangle inside the
// outline is then empty, and Qt draws an empty rectangle not at all.
bool PaintsEveryPixel(const ShapeLook& look, QSize size) {
    return look.penStyle == Qt::SolidLine && look.brushStyle == Qt::SolidPattern &&
           !(size.width() == look.penWidth && size.height() == look.penWidth);
}

void ShapeControl::UpdateOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent, PaintsEveryPixel(look, size()));
}

void ShapeControl::resizeEvent(QResizeEvent*) {
    UpdateOpaque();
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintShape(painter, size(), look);
}

void PaintShape(QPainter& painter, QSize size, const ShapeLook& look) {
    const QRect all(QPoint(0, 0), size);
    // Qt's one-pixel stroke leaves out the outline's bottom-right corner when
    // the box begins left of the paint device's edge. A box that covers its
    // rectangle must paint that pixel too, and the pen's colour is what a
    // whole outline puts there.
    if (PaintsEveryPixel(look, size) && painter.deviceTransform().dx() < 0)
        painter.fillRect(all, ToQColor(look.penColor));
    QPen pen(ToQColor(look.penColor), look.penWidth, look.penStyle);
    pen.setJoinStyle(Qt::MiterJoin);
    const QBrush brush(ToQColor(look.brushColor), look.brushStyle);
    // The pen is centred on the path: inset the rectangle by half the pen so
    // the whole outline lies inside the box.
    const int inset = look.penWidth / 2;
    const QRect outline(inset, inset, size.width() - look.penWidth, size.height() - look.penWidth);
    if (look.brushStyle >= Qt::Dense1Pattern && look.brushStyle <= Qt::DiagCrossPattern) {
        // Qt's raster engine hands a pattern fill of more than about a hundred
        // rows to its thread pool, and the hand-over takes longer than the
        // fill itself; on a busy machine it waits for a thread besides. Filled
        // in bands of fewer rows, the same pixels come out on this thread:
        // drawRect fills the normalised rectangle, and the pattern is anchored
        // to the box, not to the band.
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

void PaintLabel(QPainter& painter, const QLabel& label, QPoint at) {
    QStyleOption option;
    option.initFrom(&label);
    const QRect place(at, label.size());
    painter.save();
    painter.setClipRect(place, Qt::IntersectClip);
    painter.setFont(label.font());
    const int align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    label.style()->drawItemText(&painter, place, align | Qt::TextForceLeftToRight, option.palette,
                                label.isEnabled(), label.text(), label.foregroundRole());
    painter.restore();
}

KeyedPicture::KeyedPicture(const QImage& picture, bool keyed)
    : source(picture), shown(picture), transparent(keyed) {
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
}

qint64 KeyedPicture::RetainedBytes() const {
    qint64 bytes = source.sizeInBytes() + rendered.sizeInBytes();
    if (shown.cacheKey() != source.cacheKey())
        bytes += shown.sizeInBytes();
    return bytes;
}

void KeyedPicture::Paint(QPainter& painter, QSize size, qreal ratio, bool stretch) const {
    if (shown.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!stretch) {
        painter.drawImage(QPoint(0, 0), shown);
        return;
    }
    // A rendering larger than this would cost more than the picture: one
    // drawn that big is drawn straight from the source into the exposed
    // part instead.
    constexpr qint64 kMostRenderedPixels = 1 << 20;
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (qint64{pixels.width()} * pixels.height() > kMostRenderedPixels) {
        painter.drawImage(QRect(QPoint(0, 0), size), shown);
        return;
    }
    if (rendered.size() != pixels || rendered.devicePixelRatio() != ratio) {
        rendered =
            shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(shown.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
        rendered.setDevicePixelRatio(ratio);
    }
    painter.drawImage(QPoint(0, 0), rendered);
}

ImageControl::ImageControl(QWidget* parent) : PointerControl(parent) {}

void ImageControl::SetPicture(const QImage& source) {
    picture = KeyedPicture(source, picture.Transparent());
    Prepare();
}

void ImageControl::SetStretch(bool on) {
    stretch = on;
    Prepare();
}

void ImageControl::SetTransparent(bool on) {
    picture = KeyedPicture(picture.Source(), on);
    Prepare();
}

void ImageControl::Prepare() {
    setAttribute(Qt::WA_OpaquePaintEvent, stretch && picture.Opaque());
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    picture.Paint(painter, size(), devicePixelRatioF(), stretch);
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

class ContentSurface final : public QWidget {
public:
    explicit ContentSurface(Panel* owner) : QWidget(owner), panel(owner) { setMouseTracking(true); }

    bool Frozen() const { return frozenFrom >= 0; }
    std::pair<int, int> FrozenLevels() const { return {frozenFrom, frozenTo}; }

    void Freeze(int from, int to) {
        Panel::Content* content = panel->GetContent();
        // Levels() itself is above them all: the copy beneath holds every
        // level, and none is drawn live.
        if (!content || from < 0 || to < from || to > content->Levels()) {
            Thaw();
            return;
        }
        frozenFrom = from;
        frozenTo = to;
        const qreal ratio = panel->devicePixelRatioF();
        const QSize pixels = (QSizeF(panel->size()) * ratio).toSize();
        // The panel with its controls and the levels beneath, as it shows
        // them, and without the guides: opaque, as the panel is, so drawn
        // without blending.
        beneath = QPixmap(pixels);
        beneath.setDevicePixelRatio(ratio);
        beneath.fill(panel->palette().color(panel->backgroundRole()));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        copying = Copying::kBeneath;
        panel->render(&beneath, QPoint(), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        copying = Copying::kNone;
        // The levels above, if any, over nothing.
        above = QPixmap();
        if (to < content->Levels()) {
            above = QPixmap(pixels);
            above.setDevicePixelRatio(ratio);
            above.fill(Qt::transparent);
            QPainter painter(&above);
            panel->PaintLevels(painter, rect(), to, content->Levels());
        }
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

    void Thaw() {
        if (!Frozen())
            return;
        frozenFrom = -1;
        frozenTo = -1;
        beneath = QPixmap();
        above = QPixmap();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // Levels `lowest` to `highest` changed within `area`.
    void Changed(const QRect& area, int lowest, int highest) {
        if (Frozen() && (lowest < frozenFrom || highest >= frozenTo)) {
            Thaw();
            update();
            return;
        }
        update(area);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const Panel::Content* content = panel->GetContent();
        QPainter painter(this);
        const QRect exposed = event->rect();
        if (copying == Copying::kBeneath) {
            panel->PaintLevels(painter, exposed, 0, frozenFrom);
            return;
        }
        if (content && !Frozen()) {
            panel->PaintLevels(painter, exposed, 0, content->Levels());
        } else if (content) {
            DrawCopy(painter, beneath, event->region());
            panel->PaintLevels(painter, exposed, frozenFrom, frozenTo);
            if (!above.isNull())
                DrawCopy(painter, above, event->region());
        }
        PaintGuides(painter, event->region());
        PaintBand(painter);
    }

    // The rectangle a drag on the background spans: a dashed outline, in the
    // text colour, over everything.
    void PaintBand(QPainter& painter) const {
        const QRect band = panel->Band();
        if (band.isNull())
            return;
        QPen pen(panel->palette().color(QPalette::WindowText), 1, Qt::DashLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }

    // The guides, over everything on the panel. Drawn here, on the topmost
    // layer, a guide that comes, goes or moves repaints only its strip of
    // this one widget. Each piece is filled clipped to itself (see DrawCopy).
    void PaintGuides(QPainter& painter, const QRegion& exposed) const {
        const QColor color = ToQColor(Panel::kGuideColor);
        const auto fill = [&](const QRect& strip) {
            for (const QRect& shown : exposed& strip) {
                painter.setClipRect(shown);
                painter.fillRect(shown, color);
            }
        };
        for (int x : panel->VerticalGuides())
            fill(QRect(x, 0, 1, height()));
        for (int y : panel->HorizontalGuides())
            fill(QRect(0, y, width(), 1));
        painter.setClipping(false);
    }

    void mousePressEvent(QMouseEvent* event) override {
        Panel::Content* content = panel->GetContent();
        // A part holds the pointer while any other button stays down; a
        // press with no other button down is a new one, even when a popup
        // took the last release.
        if (event->buttons() == event->button()) {
            pressed = Panel::kNoPart;
            background = false;
            leftPressed = false;
        }
        const Panel::PartId part = pressed != Panel::kNoPart ? pressed
                                   : content ? content->PartAt(event->position().toPoint())
                                             : Panel::kNoPart;
        if (part == Panel::kNoPart) {
            // The panel's background: the panel's own press, and the moves
            // until the release are the panel's too.
            background = true;
            event->ignore();
            return;
        }
        // The keyboard goes to the panel, as Qt moves it for a press that
        // comes from the window system; doing it here as well gives the same
        // to a press sent straight here. It moves before the press is
        // reported, so that whatever the press sets going already finds it
        // there.
        if (panel->focusPolicy() & Qt::ClickFocus)
            panel->setFocus(Qt::MouseFocusReason);
        pressed = part;
        if (event->button() == Qt::LeftButton)
            leftPressed = true;
        content->Pressed(part, event->button());
        FollowCursor(part);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        Panel::Content* content = panel->GetContent();
        if (!content || (background && event->buttons() != Qt::NoButton)) {
            event->ignore();
            return;
        }
        background = false;
        // With no button down, no part holds the pointer: one whose release
        // went elsewhere lets go.
        if (event->buttons() == Qt::NoButton)
            pressed = Panel::kNoPart;
        const Panel::PartId part =
            pressed != Panel::kNoPart ? pressed : content->PartAt(event->position().toPoint());
        if (part != Panel::kNoPart)
            content->Moved(part, event->buttons(), event->modifiers());
        FollowCursor(part);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        Panel::Content* content = panel->GetContent();
        const Panel::PartId part = pressed;
        if (part == Panel::kNoPart || !content) {
            if (event->buttons() == Qt::NoButton)
                background = false;
            event->ignore();
            return;
        }
        const bool click = leftPressed && event->button() == Qt::LeftButton &&
                           content->PlaceOf(part).contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton)
            leftPressed = false;
        // The part holds the pointer until the last button is let go.
        if (event->buttons() == Qt::NoButton)
            pressed = Panel::kNoPart;
        content->Released(part, event->button());
        if (click)
            content->Clicked(part);
        FollowCursor(content->PartAt(event->position().toPoint()));
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    enum class Copying { kNone, kBeneath };

    void FollowCursor(Panel::PartId part) {
        const Panel::Content* content = panel->GetContent();
        const Qt::CursorShape shape =
            content && part != Panel::kNoPart ? content->CursorOf(part) : Qt::ArrowCursor;
        if (shape == Qt::ArrowCursor) {
            if (testAttribute(Qt::WA_SetCursor))
                unsetCursor();
        } else if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != shape) {
            setCursor(shape);
        }
    }

    // Copied pixel for pixel: a source given as a floating rectangle would
    // be scaled, through a temporary copy, at every repaint. Qt clips all
    // drawing to the region repainted, which the guides' strips cut into
    // dozens of rectangles, and a drawing clipped so goes row by row through
    // them; clipped to the one rectangle it fills, it takes the fast path.
    static void DrawCopy(QPainter& painter, const QPixmap& copy, const QRegion& region) {
        const qreal ratio = copy.devicePixelRatio();
        for (const QRect& part : region) {
            painter.setClipRect(part);
            for (const QRect& band : Bands(part))
                painter.drawPixmap(band.topLeft(), copy,
                                   QRect((QPointF(band.topLeft()) * ratio).toPoint(),
                                         (QSizeF(band.size()) * ratio).toSize()));
        }
        painter.setClipping(false);
    }

    Panel* panel;
    // The levels drawn live while the others are copies, `to` not included.
    int frozenFrom = -1;
    int frozenTo = -1;
    QPixmap beneath;
    QPixmap above; // null with nothing above
    Copying copying = Copying::kNone;
    Panel::PartId pressed = Panel::kNoPart;
    bool leftPressed = false;
    // A press on no part is under way.
    bool background = false;
};

// A part of a panel's content as assistive technology sees it.
class PartAccessible final : public QAccessibleInterface {
public:
    PartAccessible(Panel* owner, Panel::PartId id) : panel(owner), part(id) {}

    bool isValid() const override { return panel && Facts().id != Panel::kNoPart; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return panel ? panel->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(panel.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Facts().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!panel)
            return {};
        const QRect place = Facts().place;
        return QRect(panel->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return Facts().role; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !panel || Facts().hidden || !panel->isVisible();
        return state;
    }

    Panel::PartId Part() const { return part; }

private:
    Panel::PartFacts Facts() const {
        const Panel::Content* content = panel ? panel->GetContent() : nullptr;
        if (!content)
            return {};
        return content->FactsOf(part).value_or(Panel::PartFacts{});
    }

    QPointer<Panel> panel;
    Panel::PartId part;
};

// What assistive technology sees of a panel: the controls laid on it, then
// the parts of its content, bottom first, and not the layers the panel draws
// itself, which have no name and cover it whole. A point is answered with
// the part or control a click there would reach.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::Border) {}

    ~PanelAccessible() override {
        for (const auto& [part, id] : parts)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        const Panel::Content* content = Content();
        return static_cast<int>(Controls().size()) + (content ? content->PartCount() : 0);
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        const std::vector<QWidget*> controls = Controls();
        if (index < static_cast<int>(controls.size()))
            return QAccessible::queryAccessibleInterface(controls[index]);
        const Panel::Content* content = Content();
        if (!content)
            return nullptr;
        const Panel::PartId part = content->PartIdAt(index - static_cast<int>(controls.size()));
        return part == Panel::kNoPart ? nullptr : InterfaceOf(part);
    }

    int indexOfChild(const QAccessibleInterface* wanted) const override {
        if (!wanted)
            return -1;
        const std::vector<QWidget*> controls = Controls();
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == wanted->object() && wanted->object())
                return static_cast<int>(i);
        const auto* part = dynamic_cast<const PartAccessible*>(wanted);
        const Panel::Content* content = Content();
        if (!part || !content)
            return -1;
        const int at = content->IndexOfPart(part->Part());
        return at < 0 ? -1 : static_cast<int>(controls.size()) + at;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        auto* panel = static_cast<Panel*>(widget());
        const QPoint local = panel->mapFromGlobal(QPoint(x, y));
        if (const Panel::Content* content = panel->GetContent()) {
            const Panel::PartId part = content->PartAt(local);
            if (part != Panel::kNoPart)
                return InterfaceOf(part);
        }
        QWidget* hit = panel->childAt(local);
        while (hit && hit->parentWidget() != panel)
            hit = hit->parentWidget();
        return hit && !hit->isWindow() && !panel->OwnLayer(hit)
                   ? QAccessible::queryAccessibleInterface(hit)
                   : nullptr;
    }

private:
    std::vector<QWidget*> Controls() const {
        std::vector<QWidget*> controls;
        const auto* panel = static_cast<const Panel*>(widget());
        for (QObject* child : panel->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isWindow() && !control->isHidden() &&
                !panel->OwnLayer(control))
                controls.push_back(control);
        }
        return controls;
    }

    const Panel::Content* Content() const {
        return static_cast<const Panel*>(widget())->GetContent();
    }

    // One interface a part, kept while the panel's interface lives, so that
    // assistive technology sees the same child each time it asks.
    QAccessibleInterface* InterfaceOf(Panel::PartId part) const {
        const auto known = parts.find(part);
        if (known != parts.end())
            return QAccessible::accessibleInterface(known->second);
        auto* made = new PartAccessible(static_cast<Panel*>(widget()), part);
        parts.emplace(part, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable std::map<Panel::PartId, QAccessible::Id> parts;
};

QAccessibleInterface* PanelAccessibleFor(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<Panel*>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

} // namespace

Panel::Panel(QWidget* parent) : Clickable(parent), surface(new ContentSurface(this)) {
    surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(PanelAccessibleFor);
        return true;
    }();
}

Panel::~Panel() = default;

bool Panel::OwnLayer(const QWidget* control) const {
    return control == surface;
}

void Panel::SetContent(Content* drawn) {
    Unfreeze();
    content = drawn;
    // Without content the pointer goes through to the controls beneath.
    surface->setAttribute(Qt::WA_TransparentForMouseEvents, content == nullptr);
    surface->update();
}

void Panel::PlaceAmongLevels(QLabel* control, int level) {
    amongLevels = control;
    amongLevel = level;
    // Qt leaves it out of its own repaints; the content draws it.
    control->setAttribute(Qt::WA_UpdatesDisabled, true);
    surface->update();
}

void Panel::PaintLevels(QPainter& painter, const QRect& exposed, int from, int to) const {
    if (!content)
        return;
    if (!amongLevels || amongLevel < from || amongLevel >= to) {
        content->Paint(painter, exposed, from, to);
        return;
    }
    content->Paint(painter, exposed, from, amongLevel + 1);
    if (amongLevels && amongLevels->isVisible() && amongLevels->geometry().intersects(exposed))
        PaintLabel(painter, *amongLevels, amongLevels->pos());
    content->Paint(painter, exposed, amongLevel + 1, to);
}

void Panel::ContentChanged(const Content* changed, const QRect& area, int level) {
    // A content being built, or replaced already, is not drawn: it is drawn
    // whole once it is set.
    if (changed != content)
        return;
    if (holding > 0) {
        heldArea |= area;
        heldLowest = std::min(heldLowest, level);
        heldHighest = std::max(heldHighest, level);
        return;
    }
    static_cast<ContentSurface*>(surface)->Changed(area, level, level);
}

Panel::HeldRepaints::HeldRepaints(Panel& held) : panel(held) {
    ++panel.holding;
}

Panel::HeldRepaints::~HeldRepaints() {
    if (--panel.holding > 0 || panel.heldHighest < panel.heldLowest)
        return;
    const QRect area = std::exchange(panel.heldArea, QRect());
    const int lowest = std::exchange(panel.heldLowest, std::numeric_limits<int>::max());
    const int highest = std::exchange(panel.heldHighest, std::numeric_limits<int>::min());
    static_cast<ContentSurface*>(panel.surface)->Changed(area, lowest, highest);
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

bool Panel::event(QEvent* event) {
    // Every control put on the panel lies under the content and the guides,
    // as the last before them. It is not shown yet, so this repaints nothing.
    if (event->type() == QEvent::ChildPolished) {
        auto* control = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (control && !OwnLayer(control) && !control->isVisible())
            control->stackUnder(surface);
    }
    return Clickable::event(event);
}

void Panel::SetGuides(std::span<const int> vertical, std::span<const int> horizontal) {
    std::vector<int> newVertical = Ascending(vertical);
    std::vector<int> newHorizontal = Ascending(horizontal);
    if (newVertical == verticalGuides && newHorizontal == horizontalGuides)
        return;
    const QRegion changed =
        Changed(verticalGuides, newVertical, [this](int x) { return QRect(x, 0, 1, height()); }) +
        Changed(horizontalGuides, newHorizontal, [this](int y) { return QRect(0, y, width(), 1); });
    verticalGuides = std::move(newVertical);
    horizontalGuides = std::move(newHorizontal);
    surface->update(changed);
}

void Panel::FreezeAround(int level) {
    FreezeLevels(level, level + 1);
}

void Panel::FreezeLevels(int from, int to) {
    static_cast<ContentSurface*>(surface)->Freeze(from, to);
}

void Panel::Unfreeze() {
    static_cast<ContentSurface*>(surface)->Thaw();
}

bool Panel::Frozen() const {
    return static_cast<ContentSurface*>(surface)->Frozen();
}

namespace {

// The pixels of a rectangle's one-pixel outline.
QRegion Outline(const QRect& rect) {
    if (rect.isNull())
        return {};
    QRegion outline(rect);
    if (rect.width() > 2 && rect.height() > 2)
        outline -= QRegion(rect.adjusted(1, 1, -1, -1));
    return outline;
}

} // namespace

void Panel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton)
        bandFrom = event->position().toPoint();
    else
        bandFrom.reset();
    Clickable::mousePressEvent(event);
}

void Panel::mouseMoveEvent(QMouseEvent* event) {
    if (!bandFrom || !(event->buttons() & Qt::LeftButton)) {
        Clickable::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (band.isNull() && std::abs(at.x() - bandFrom->x()) < kBandReach &&
        std::abs(at.y() - bandFrom->y()) < kBandReach)
        return;
    // While the band is drawn, nothing else on the panel changes: the panel
    // keeps a copy of how it looks, and a step draws only the band's edges.
    if (band.isNull() && content)
        FreezeLevels(content->Levels(), content->Levels());
    SetBand(QRect(*bandFrom, at).normalized());
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        bandFrom.reset();
    if (band.isNull() || event->button() != Qt::LeftButton) {
        Clickable::mouseReleaseEvent(event);
        return;
    }
    const QRect spanned = band;
    SetBand(QRect());
    Unfreeze();
    // The press ends here, not as a click.
    CancelClick();
    emit banded(spanned, event->modifiers());
}

void Panel::SetBand(const QRect& to) {
    const QRegion changed = Outline(band) + Outline(to);
    band = to;
    surface->update(changed);
}

void Panel::resizeEvent(QResizeEvent* event) {
    Clickable::resizeEvent(event);
    Unfreeze();
    surface->setGeometry(rect());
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
    // The copy beneath a drag shows the frame as well: it is taken again.
    if (Frozen()) {
        auto* drawn = static_cast<ContentSurface*>(surface);
        const auto [from, to] = drawn->FrozenLevels();
        drawn->Freeze(from, to);
        surface->update(FocusFrame(this));
    }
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
