#include "toolkit/Application.h"
#include "toolkit/Colors.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Error.h"
#include "toolkit/Icons.h"

#include "support/Screen.h"
#include "support/ScriptedDesktop.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <stdexcept>

using namespace toolkit;

TEST(Colors, ValueIsRedInTheLowByte) {
    EXPECT_EQ(ToQColor(0x00F0CAA6), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(FromQColor(QColor(0xA6, 0xCA, 0xF0)), 0x00F0CAA6u);
    EXPECT_EQ(RGB(255, 0, 0), 0x000000FFu);
    // The top byte carries no colour.
    EXPECT_EQ(ToQColor(0xFF0000FF), QColor(255, 0, 0));
}

namespace {
QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
} // namespace

TEST(ShapeControl, OutlineOfAnyWidthLiesInsideTheControl) {
    QWidget canvas;
    ShapeControl shape(&canvas);
    shape.setGeometry(0, 0, 20, 10);
    shape.SetBrushColor(RGB(0, 0, 255));
    shape.SetPenColor(RGB(255, 0, 0));
    for (int width : {1, 3}) {
        SCOPED_TRACE(width);
        shape.SetPenWidth(width);
        const QImage image = Render(shape);
        for (int i = 0; i < width; ++i) {
            EXPECT_EQ(image.pixelColor(i, 5), QColor(Qt::red));
            EXPECT_EQ(image.pixelColor(19 - i, 5), QColor(Qt::red));
            EXPECT_EQ(image.pixelColor(10, i), QColor(Qt::red));
            EXPECT_EQ(image.pixelColor(10, 9 - i), QColor(Qt::red));
        }
        EXPECT_EQ(image.pixelColor(width, 5), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(19 - width, 5), QColor(Qt::blue));
    }
}

// However the control goes about its painting, it looks exactly like one
// drawRect with its pen and brush: the same outline, and a pattern anchored
// to the control's corner however tall the control is.
TEST(ShapeControl, LooksLikeOneRectangleWithItsPenAndBrush) {
    QWidget canvas;
    canvas.resize(200, 220);
    ShapeControl shape(&canvas);
    shape.SetPenColor(RGB(128, 0, 0));
    shape.SetBrushColor(RGB(166, 202, 240));
    for (Qt::PenStyle penStyle : {Qt::SolidLine, Qt::DashDotDotLine, Qt::NoPen})
        for (Qt::BrushStyle brushStyle :
             {Qt::SolidPattern, Qt::DiagCrossPattern, Qt::Dense4Pattern, Qt::NoBrush})
            for (int penWidth : {1, 3})
                for (const QRect& bounds :
                     {QRect(3, 5, 80, 150), QRect(7, 2, 150, 201), QRect(1, 1, 4, 129)}) {
                    SCOPED_TRACE(testing::Message() << "pen " << penStyle << " brush " << brushStyle
                                                    << " width " << penWidth);
                    shape.SetPenStyle(penStyle);
                    shape.SetBrushStyle(brushStyle);
                    shape.SetPenWidth(penWidth);
                    shape.setGeometry(bounds);

                    QImage expected(canvas.size(), QImage::Format_ARGB32);
                    expected.fill(Qt::transparent);
                    QPainter painter(&expected);
                    painter.translate(bounds.topLeft());
                    QPen pen(QColor(128, 0, 0), penWidth, penStyle);
                    pen.setJoinStyle(Qt::MiterJoin);
                    painter.setPen(pen);
                    painter.setBrush(QBrush(QColor(166, 202, 240), brushStyle));
                    painter.drawRect(penWidth / 2, penWidth / 2, bounds.width() - penWidth,
                                     bounds.height() - penWidth);
                    painter.end();
                    EXPECT_EQ(Render(canvas), expected);
                }
}

// Qt leaves out whatever lies under a control marked opaque, so such a
// control must paint every one of its pixels, in any size, with any pen and
// wherever it lies, also when it reaches past the paint device's left edge.
// A solid box must be marked, since the boxes it covers are then left out
// of each repaint; a dashed or hatched one must not be.
TEST(ShapeControl, OpaqueExactlyWhileItPaintsEveryPixel) {
    QWidget canvas;
    canvas.resize(30, 30);
    ShapeControl shape(&canvas);
    shape.SetBrushColor(RGB(0, 0, 255) | 0xFF000000u); // the top byte is no alpha
    canvas.show();
    const struct {
        Qt::PenStyle pen;
        Qt::BrushStyle brush;
    } styles[] = {{Qt::SolidLine, Qt::SolidPattern},
                  {Qt::DashDotDotLine, Qt::SolidPattern},
                  {Qt::SolidLine, Qt::DiagCrossPattern},
                  {Qt::NoPen, Qt::SolidPattern},
                  {Qt::SolidLine, Qt::NoBrush}};
    for (const auto& style : styles)
        for (int penWidth : {0, 1, 2, 3})
            for (int left : {4, -3})
                for (int width : {1, 2, 3, 4, 9})
                    for (int height : {1, 2, 3, 7}) {
                        SCOPED_TRACE(testing::Message()
                                     << "pen " << style.pen << " brush " << style.brush << " width "
                                     << penWidth << " at " << left << ", " << width << " x "
                                     << height);
                        // Styles first or size first: the mark follows either.
                        if (width % 2)
                            shape.setGeometry(left, 5, width, height);
                        shape.SetPenStyle(style.pen);
                        shape.SetBrushStyle(style.brush);
                        shape.SetPenWidth(penWidth);
                        shape.setGeometry(left, 5, width, height);

                        const bool solid =
                            style.pen == Qt::SolidLine && style.brush == Qt::SolidPattern;
                        const bool opaque = shape.testAttribute(Qt::WA_OpaquePaintEvent);
                        if (!solid) {
                            EXPECT_FALSE(opaque);
                        }
                        if (solid && width > penWidth && height > penWidth) {
                            EXPECT_TRUE(opaque);
                        }
                        if (!opaque)
                            continue;
                        const QImage image = Render(canvas);
                        const QRect shown = shape.geometry() & image.rect();
                        int unpainted = 0;
                        for (int y = shown.top(); y <= shown.bottom(); ++y)
                            for (int x = shown.left(); x <= shown.right(); ++x)
                                unpainted += image.pixelColor(x, y).alpha() != 255;
                        EXPECT_EQ(unpainted, 0);
                    }
}

TEST(ImageControl, TransparentLeavesOutTheBottomLeftColour) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::green);
    picture.setPixelColor(1, 0, Qt::magenta);
    picture.setPixelColor(0, 1, Qt::magenta); // bottom-left: the key colour
    picture.setPixelColor(1, 1, Qt::blue);
    ImageControl image(nullptr);
    image.resize(4, 4);
    image.SetStretch(true);
    image.SetPicture(picture);
    image.SetTransparent(true);

    const QImage shown = Render(image);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(3, 0).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(0, 3).alpha(), 0);

    image.SetTransparent(false);
    EXPECT_EQ(Render(image).pixelColor(0, 3), QColor(Qt::magenta));
}

TEST(ImageControl, ClickNeedsPressAndReleaseOfTheLeftButtonInside) {
    ImageControl image(nullptr);
    image.resize(17, 17);
    int clicks = 0, presses = 0, releases = 0;
    QObject::connect(&image, &ImageControl::clicked, [&] { ++clicks; });
    QObject::connect(&image, &ImageControl::mousePressed, [&](Qt::MouseButton) { ++presses; });
    QObject::connect(&image, &ImageControl::mouseReleased, [&](Qt::MouseButton) { ++releases; });

    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&image, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);
}

namespace {
// Records why each focus-in event a widget received came.
class FocusInReasons : public QObject {
public:
    explicit FocusInReasons(QWidget* widget) { widget->installEventFilter(this); }
    QList<Qt::FocusReason> reasons;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            reasons += static_cast<QFocusEvent*>(event)->reason();
        return false;
    }
};
} // namespace

// A press on a box, a picture or a handle puts the keyboard on the canvas
// holding it when the canvas takes the focus by click, before the press is
// reported; otherwise the keyboard stays where it was. Either way the press
// is reported once. So it is whether the press comes from the window system
// or is sent straight to the control.
TEST(PointerControl, PressPutsTheKeyboardOnACanvasThatTakesItByClick) {
    const struct {
        const char* name;
        Qt::FocusPolicy canvasPolicy;
        bool canvasTakesIt;
    } rows[] = {
        {"strong focus", Qt::StrongFocus, true},
        {"click focus", Qt::ClickFocus, true},
        {"tab focus only", Qt::TabFocus, false},
        {"no focus", Qt::NoFocus, false},
    };
    for (const auto& row : rows)
        for (bool picture : {false, true})
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
                for (bool sent : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << row.name << (picture ? ", picture" : ", box") << ", button "
                                 << button << (sent ? ", sent" : ", from the window system"));
                    QWidget window;
                    window.resize(200, 120);
                    QLineEdit field(&window);
                    field.setGeometry(5, 5, 80, 20);
                    QFrame canvas(&window);
                    canvas.setGeometry(5, 30, 190, 85);
                    canvas.setFocusPolicy(row.canvasPolicy);
                    ShapeControl box(&canvas);
                    ImageControl image(&canvas);
                    PointerControl* pressed = picture ? static_cast<PointerControl*>(&image) : &box;
                    pressed->setGeometry(10, 10, 40, 30);
                    window.show();
                    window.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                    field.setFocus();
                    ASSERT_TRUE(field.hasFocus());
                    const FocusInReasons canvasFocus(&canvas);
                    QList<bool> canvasFocusedWhenReported;
                    QObject::connect(pressed, &PointerControl::mousePressed, [&](Qt::MouseButton) {
                        canvasFocusedWhenReported += canvas.hasFocus();
                    });

                    const QPointF at(5, 5);
                    QMouseEvent press(QEvent::MouseButtonPress, at, pressed->mapToGlobal(at),
                                      button, button, Qt::NoModifier);
                    if (sent)
                        QApplication::sendEvent(pressed, &press);
                    else
                        QTest::mousePress(pressed, button, {}, at.toPoint());
                    EXPECT_EQ(canvas.hasFocus(), row.canvasTakesIt);
                    EXPECT_EQ(field.hasFocus(), !row.canvasTakesIt);
                    EXPECT_EQ(canvasFocusedWhenReported, QList<bool>{row.canvasTakesIt});
                    EXPECT_EQ(canvasFocus.reasons,
                              row.canvasTakesIt ? QList<Qt::FocusReason>{Qt::MouseFocusReason}
                                                : QList<Qt::FocusReason>{});
                    QTest::mouseRelease(pressed, button, {}, at.toPoint());
                }
}

namespace {
// A shown, active window with a field that holds the keyboard first, and a
// swatch the Tab key goes to next.
struct SwatchWindow {
    SwatchWindow() {
        window.resize(200, 60);
        field.setGeometry(5, 5, 80, 20);
        swatch.setGeometry(5, 30, 72, 13);
        swatch.SetColor(Qt::white);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        field.setFocus();
    }
    QWidget window;
    QLineEdit field{&window};
    ColorLabel swatch{&window};
    bool active = false;
};

// Gathers the region a widget is asked to paint while this watches it.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

// The swatch is reached with Tab, and a key that presses a button chooses
// with it once per press, as a click does.
TEST(ColorLabel, SpaceReturnAndEnterClickItOnceEach) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        int clicks;
    } rows[] = {
        {"space", Qt::Key_Space, Qt::NoModifier, false, 1},
        {"return", Qt::Key_Return, Qt::NoModifier, false, 1},
        {"enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"space held down", Qt::Key_Space, Qt::NoModifier, true, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, 0},
        {"escape", Qt::Key_Escape, Qt::NoModifier, false, 0},
        {"an arrow", Qt::Key_Down, Qt::NoModifier, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SwatchWindow shown;
        ASSERT_TRUE(shown.active);
        QTest::keyClick(&shown.field, Qt::Key_Tab);
        ASSERT_TRUE(shown.swatch.hasFocus());
        int clicks = 0;
        QObject::connect(&shown.swatch, &ColorLabel::clicked, [&] { ++clicks; });
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, QString(), row.repeat);
        QApplication::sendEvent(&shown.swatch, &press);
        QKeyEvent release(QEvent::KeyRelease, row.key, row.modifiers, QString(), row.repeat);
        QApplication::sendEvent(&shown.swatch, &release);
        EXPECT_EQ(clicks, row.clicks);
    }
}

// A click on the swatch gives it the keyboard, and while it has it a frame
// shows inside its edge, leaving its colour to be seen within; the frame
// stands out also from a fill in the highlight colour itself.
TEST(ColorLabel, ShowsAFrameInsideItsEdgeWhileItHasTheKeyboard) {
    for (const QColor& fill : {QColor(Qt::white), QColor(Qt::black),
                               QApplication::palette().color(QPalette::Highlight)}) {
        SCOPED_TRACE(fill.name().toStdString());
        SwatchWindow shown;
        ASSERT_TRUE(shown.active);
        shown.swatch.SetColor(fill);
        const QImage without = Grab(shown.swatch);
        QTest::mouseClick(&shown.swatch, Qt::LeftButton, {}, QPoint(10, 5));
        ASSERT_TRUE(shown.swatch.hasFocus());
        const QImage with = Grab(shown.swatch);

        const QRect inside = shown.swatch.rect().adjusted(2, 2, -2, -2);
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                EXPECT_EQ(QColor(without.pixel(x, y)), fill);
                if (inside.contains(x, y))
                    EXPECT_EQ(QColor(with.pixel(x, y)), fill);
                else
                    EXPECT_NE(QColor(with.pixel(x, y)), fill);
            }
    }
}

// To assistive technology the swatch is a push button that takes the
// keyboard, and its press action chooses as a click does.
TEST(ColorLabel, IsAPushButtonWhosePressActionClicksIt) {
    SwatchWindow shown;
    shown.swatch.setAccessibleName("Szín");
    int clicks = 0;
    QObject::connect(&shown.swatch, &ColorLabel::clicked, [&] { ++clicks; });

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&shown.swatch);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Szín");
    EXPECT_TRUE(accessible->state().focusable);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);

    shown.swatch.setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// While the canvas has the keyboard its edge shows a frame in the highlight
// colour, two pixels wide, under whatever lies on it: no element's look
// changes. Only the frame is repainted when the keyboard comes and goes.
TEST(Panel, ShowsAFrameUnderItsElementsWhileItHasTheKeyboard) {
    QWidget window;
    window.resize(220, 160);
    QLineEdit field(&window);
    field.setGeometry(5, 5, 80, 20);
    Panel canvas(&window);
    canvas.setGeometry(5, 30, 200, 120);
    canvas.setFrameStyle(QFrame::Box | QFrame::Plain);
    canvas.setLineWidth(1);
    canvas.setAutoFillBackground(true);
    canvas.setBackgroundRole(QPalette::Light);
    canvas.setFocusPolicy(Qt::StrongFocus);
    ShapeControl box(&canvas);
    box.setGeometry(-10, 40, 60, 50); // across the left edge
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field.setFocus();
    QCoreApplication::processEvents();
    const QImage without = Grab(canvas);

    const QRegion frame = QRegion(canvas.rect()) - QRegion(canvas.rect().adjusted(2, 2, -2, -2));
    {
        const PaintedRegion painted(&canvas);
        canvas.setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_FALSE(painted.region.isEmpty());
        EXPECT_TRUE((painted.region - frame).isEmpty());
    }
    const QImage with = Grab(canvas);

    const QColor highlight = canvas.palette().color(QPalette::Highlight);
    const QRect underBox = box.geometry() & canvas.rect();
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            if (!frame.contains(QPoint(x, y)) || underBox.contains(x, y))
                EXPECT_EQ(with.pixel(x, y), without.pixel(x, y));
            else
                EXPECT_EQ(QColor(with.pixel(x, y)), highlight);
        }

    {
        const PaintedRegion painted(&canvas);
        field.setFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(painted.region.isEmpty());
        EXPECT_TRUE((painted.region - frame).isEmpty());
    }
    EXPECT_EQ(Grab(canvas), without);
}

namespace {

// A canvas as the main window has it, with a box on it, shown.
struct GuidedCanvas {
    GuidedCanvas() {
        window.resize(260, 170);
        canvas.setGeometry(5, 5, 200, 120);
        canvas.setFrameStyle(QFrame::Box | QFrame::Plain);
        canvas.setLineWidth(1);
        canvas.setAutoFillBackground(true);
        canvas.setBackgroundRole(QPalette::Light);
        box.setGeometry(20, 20, 100, 60);
        box.SetBrushColor(RGB(0, 0, 255));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    void Guide(std::vector<int> vertical, std::vector<int> horizontal) {
        canvas.SetGuides(vertical, horizontal);
        Settle();
    }

    // A control shown is painted two rounds of posted events later: it asks
    // for an update, which asks the window for a repaint.
    static void Settle() {
        for (int round = 0; round < 2; ++round)
            QCoreApplication::processEvents();
    }

    // What the window shows of the canvas, as painted, not drawn anew.
    QImage OnScreen() const { return ShownOnScreen(canvas); }

    QWidget window;
    Panel canvas{&window};
    ShapeControl box{&canvas};
};

// Gathers the region painted on a panel and on every control on it, in the
// panel's coordinates, while this watches.
class PaintedOnPanel : public QObject {
public:
    explicit PaintedOnPanel(QWidget* watched) : panel(watched) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintedOnPanel() override { QCoreApplication::instance()->removeEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget != nullptr &&
            (widget == panel || panel->isAncestorOf(widget)))
            region += static_cast<QPaintEvent*>(event)->region().translated(
                widget->mapTo(panel, QPoint(0, 0)));
        return false;
    }

private:
    QWidget* panel;
};

} // namespace

// A guide is a magenta line across the whole canvas, over the boxes, and
// leaves every other pixel as it was; the mouse goes through it. Guides go
// where they are asked, follow the canvas's size, and a guide shown again
// lies over a box put on the canvas since.
TEST(Panel, GuidesCrossTheWholeCanvasOverItsControls) {
    GuidedCanvas shown;
    Panel& canvas = shown.canvas;
    const QImage without = shown.OnScreen();
    const QColor magenta(255, 0, 255);
    const auto expectGuides = [&](std::vector<int> vertical, std::vector<int> horizontal) {
        EXPECT_EQ(canvas.VerticalGuides(), vertical);
        EXPECT_EQ(canvas.HorizontalGuides(), horizontal);
        const QImage with = shown.OnScreen();
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const bool onGuide = std::ranges::find(vertical, x) != vertical.end() ||
                                     std::ranges::find(horizontal, y) != horizontal.end();
                if (onGuide) {
                    ASSERT_EQ(QColor(with.pixel(x, y)), magenta) << x << ", " << y;
                } else {
                    ASSERT_EQ(with.pixel(x, y), without.pixel(x, y)) << x << ", " << y;
                }
            }
    };

    shown.Guide({50, 150}, {40});
    expectGuides({50, 150}, {40});
    EXPECT_EQ(canvas.childAt(50, 40), &shown.box);

    shown.Guide({60}, {});
    expectGuides({60}, {});

    shown.Guide({60}, {40});
    canvas.resize(240, 150);
    shown.Settle();
    const QImage grown = shown.OnScreen();
    for (int y = 0; y < 150; ++y)
        EXPECT_EQ(QColor(grown.pixel(60, y)), magenta) << y;
    for (int x = 0; x < 240; ++x)
        EXPECT_EQ(QColor(grown.pixel(x, 40)), magenta) << x;
    canvas.resize(200, 120);

    shown.Guide({}, {});
    EXPECT_EQ(shown.OnScreen(), without);

    ShapeControl later(&canvas);
    later.setGeometry(40, 90, 50, 20);
    later.show();
    shown.Guide({70}, {100});
    const QImage over = shown.OnScreen();
    EXPECT_EQ(QColor(over.pixel(70, 95)), magenta);
    EXPECT_EQ(QColor(over.pixel(60, 100)), magenta);
}

// Each guide that comes, moves or goes repaints the one-pixel strip it
// leaves or takes and nothing else; guides that stay repaint nothing.
TEST(Panel, AGuideRepaintsOnlyTheStripItCovers) {
    GuidedCanvas shown;
    const auto column = [&](int x) { return QRegion(x, 0, 1, shown.canvas.height()); };
    const auto row = [&](int y) { return QRegion(0, y, shown.canvas.width(), 1); };
    const struct {
        const char* name;
        std::vector<int> vertical;
        std::vector<int> horizontal;
        QRegion repainted;
    } steps[] = {
        {"a guide comes", {50}, {}, column(50)},
        {"it moves", {60}, {}, column(50) + column(60)},
        {"the same again", {60}, {}, QRegion()},
        {"a second axis joins", {60}, {40}, row(40)},
        {"one stays, one moves", {60}, {45}, row(40) + row(45)},
        {"a guide joins one that stays", {60, 90}, {45}, column(90)},
        {"the first of two goes", {90}, {45}, column(60)},
        {"all go", {}, {}, column(90) + row(45)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const PaintedOnPanel painted(&shown.canvas);
        shown.Guide(step.vertical, step.horizontal);
        EXPECT_EQ(painted.region.isEmpty(), step.repainted.isEmpty());
        EXPECT_TRUE((painted.region - step.repainted).isEmpty());
    }
}

namespace {

// A content of coloured boxes, one a level, the last on top, each a part
// that takes the pointer. It counts what it draws, by level, and notes what
// the pointer does.
class Boxes final : public Panel::Content {
public:
    struct Box {
        QRect place;
        QColor color;
    };

    explicit Boxes(std::vector<Box> drawn) : boxes(std::move(drawn)) {}

    int Levels() const override { return static_cast<int>(boxes.size()); }
    void Paint(QPainter& painter, const QRect& exposed, int from, int to) const override {
        for (int level = from; level < to; ++level)
            if (boxes[level].place.intersects(exposed)) {
                painter.fillRect(boxes[level].place, boxes[level].color);
                ++painted[level];
            }
    }
    Panel::PartId PartAt(QPoint point) const override {
        for (int level = Levels() - 1; level >= 0; --level)
            if (boxes[level].place.contains(point))
                return level;
        return Panel::kNoPart;
    }
    QRect PlaceOf(Panel::PartId part) const override { return boxes[part].place; }
    Qt::CursorShape CursorOf(Panel::PartId) const override { return Qt::PointingHandCursor; }
    void Pressed(Panel::PartId part, Qt::MouseButton) override { Note("press", part); }
    void Moved(Panel::PartId part, Qt::MouseButtons buttons, Qt::KeyboardModifiers) override {
        Note(buttons ? "drag" : "over", part);
    }
    void Released(Panel::PartId part, Qt::MouseButton) override { Note("release", part); }
    void Clicked(Panel::PartId part) override { Note("click", part); }
    int PartCount() const override { return Levels(); }
    Panel::PartId PartIdAt(int index) const override {
        return index >= 0 && index < Levels() ? index : Panel::kNoPart;
    }
    int IndexOfPart(Panel::PartId part) const override {
        return part >= 0 && part < Levels() ? static_cast<int>(part) : -1;
    }
    std::optional<Panel::PartFacts> FactsOf(Panel::PartId part) const override {
        if (part < 0 || part >= Levels())
            return std::nullopt;
        return Panel::PartFacts{.id = part,
                                .place = boxes[part].place,
                                .name = QString("doboz %1").arg(part),
                                .role = QAccessible::Client,
                                .hidden = false};
    }

    std::vector<Box> boxes;
    mutable std::map<int, int> painted;
    QStringList events;

private:
    void Note(const char* what, Panel::PartId part) {
        events << QString("%1 %2").arg(what).arg(part);
    }
};

} // namespace

// Frozen around a dragged level, the canvas looks exactly as before, and as
// it does once thawed; a step of the drag draws that level alone, whatever
// lies beneath it and above it. A change of another level thaws it.
TEST(Panel, FrozenAroundALevelItLooksTheSameAndDrawsThatLevelAlone) {
    GuidedCanvas shown;
    Panel& canvas = shown.canvas;
    Boxes boxes({{{30, 30, 60, 50}, Qt::red},
                 {{60, 40, 50, 50}, Qt::green},
                 {{90, 30, 40, 40}, QColor(0, 0, 160)}});
    canvas.SetContent(&boxes);
    shown.Settle();
    const QImage before = shown.OnScreen();

    canvas.FreezeAround(1);
    ASSERT_TRUE(canvas.Frozen());
    canvas.Surface()->update();
    shown.Settle();
    EXPECT_EQ(shown.OnScreen(), before);

    boxes.painted.clear();
    for (int step = 1; step <= 5; ++step) {
        const QRect from = boxes.boxes[1].place;
        boxes.boxes[1].place.translate(3, 2);
        canvas.ContentChanged(&boxes, from | boxes.boxes[1].place, 1);
        canvas.SetGuides(std::vector<int>{boxes.boxes[1].place.x()}, {});
        shown.Settle();
    }
    EXPECT_EQ(boxes.painted[0], 0);
    EXPECT_EQ(boxes.painted[2], 0);
    EXPECT_EQ(boxes.painted[1], 5);
    const QImage held = shown.OnScreen();

    canvas.Unfreeze();
    canvas.Surface()->update();
    shown.Settle();
    EXPECT_FALSE(canvas.Frozen());
    EXPECT_EQ(shown.OnScreen(), held);

    // Another level changing takes the copies away, and the canvas shows it.
    canvas.FreezeAround(1);
    boxes.boxes[2].color = Qt::yellow;
    canvas.ContentChanged(&boxes, boxes.boxes[2].place, 2);
    EXPECT_FALSE(canvas.Frozen());
    shown.Settle();
    EXPECT_EQ(shown.OnScreen().pixelColor(boxes.boxes[2].place.center()), QColor(Qt::yellow));
    canvas.SetGuides({}, {});
    canvas.SetContent(nullptr);
}

// The pointer reaches the topmost part under it; the part pressed holds the
// pointer until the release, which is a click only inside it; a press on no
// part is the canvas's own click.
TEST(Panel, ThePressedPartHoldsThePointerAndTheBackgroundIsTheCanvas) {
    GuidedCanvas shown;
    Panel& canvas = shown.canvas;
    Boxes boxes({{{30, 30, 60, 50}, Qt::red}, {{60, 40, 50, 50}, Qt::green}});
    canvas.SetContent(&boxes);
    int canvasClicks = 0;
    QObject::connect(&canvas, &Panel::clicked, [&] { ++canvasClicks; });
    QWidget* surface = canvas.Surface();

    QTest::mouseMove(surface, QPoint(70, 50));
    EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(70, 50)); // both lie there
    QTest::mouseMove(surface, QPoint(150, 100));                    // off every part
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(150, 100));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(boxes.events, QStringList({"over 1", "press 1", "drag 1", "release 1", "press 0",
                                         "release 0", "click 0"}));
    EXPECT_EQ(canvasClicks, 0);

    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(canvasClicks, 1);
    canvas.SetContent(nullptr);
}

TEST(AutoLabel, SizesItselfToItsTextAndLetsTheMouseThrough) {
    AutoLabel label(nullptr);
    label.resize(100, 100);
    label.SetTextAndFit("100.50");
    const QSize shortText = label.size();
    EXPECT_LT(shortText.width(), 100);
    label.SetTextAndFit("100.50 and a good deal more");
    EXPECT_GT(label.width(), shortText.width());
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The icon is made before its files exist, so it must read them only when a
// picture is asked for; then it draws as an icon that read them at once, in
// every size, mode and way of drawing.
TEST(IconFromFiles, ReadsItsFilesWhenFirstDrawnAndDrawsAsQIconDoes) {
    QTemporaryDir dir;
    QStringList files;
    for (int size : {48, 16, 32})
        files += dir.filePath(QString("icon-%1.png").arg(size));
    const QIcon lazy = IconFromFiles(files);
    EXPECT_FALSE(lazy.isNull());
    EXPECT_TRUE(IconFromFiles({}).isNull());

    for (int size : {48, 16, 32}) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setBrush(QColor(size * 5, 120, 255 - size * 4, 200));
        painter.drawEllipse(1, 1, size - 3, size - 2);
        painter.end();
        ASSERT_TRUE(picture.save(dir.filePath(QString("icon-%1.png").arg(size))));
    }
    QIcon eager;
    for (const QString& file : files)
        eager.addFile(file);

    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        for (int size : {8, 16, 20, 32, 40, 48, 64}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << size);
            const QSize asked(size, size);
            EXPECT_EQ(lazy.actualSize(asked, mode), eager.actualSize(asked, mode));
            EXPECT_EQ(lazy.pixmap(asked, mode).toImage(), eager.pixmap(asked, mode).toImage());
            QImage lazyDrawn(70, 60, QImage::Format_ARGB32);
            QImage eagerDrawn(70, 60, QImage::Format_ARGB32);
            lazyDrawn.fill(Qt::white);
            eagerDrawn.fill(Qt::white);
            QPainter lazyPainter(&lazyDrawn);
            lazy.paint(&lazyPainter, QRect(3, 2, size, size + 5), Qt::AlignCenter, mode);
            lazyPainter.end();
            QPainter eagerPainter(&eagerDrawn);
            eager.paint(&eagerPainter, QRect(3, 2, size, size + 5), Qt::AlignCenter, mode);
            eagerPainter.end();
            EXPECT_EQ(lazyDrawn, eagerDrawn);
        }
}

// The application's style builds the menu bar's extension arrows only when
// they are drawn, and draws them as the platform's style does.
TEST(ApplicationStyle, ExtensionArrowsAreThePlatformsOwn) {
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> platform(QStyleFactory::create(style->baseStyle()->name()));
    ASSERT_NE(platform, nullptr);
    for (QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(arrow);
        const QIcon ours = QApplication::style()->standardIcon(arrow);
        const QIcon theirs = platform->standardIcon(arrow);
        EXPECT_FALSE(ours.isNull());
        for (int size : {8, 16, 32}) {
            const QImage drawn = ours.pixmap(size).toImage();
            EXPECT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn, theirs.pixmap(size).toImage());
        }
    }
    // Every other picture comes straight from the platform's style.
    EXPECT_EQ(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              platform->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

// Each file dialog runs its own kind of chooser with its filter, opening at
// the name last confirmed; a cancel keeps that name.
TEST(FileDialogs, RunTheirOwnChooserAndKeepTheNameLastConfirmed) {
    ScriptedDesktop desktop;
    OpenDialog open("JPG|*.jpg");
    SaveDialog save("CascadingStyleSheets|*.css");
    const struct {
        const char* name;
        FileDialog& dialog;
        std::deque<std::optional<QString>>& answers;
        std::deque<std::optional<QString>>& otherAnswers;
        QString filter;
    } rows[] = {
        {"open", open, desktop.openFiles, desktop.saveFiles, "JPG|*.jpg"},
        {"save", save, desktop.saveFiles, desktop.openFiles, "CascadingStyleSheets|*.css"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.dialog.Filter(), row.filter);
        row.answers = {QString("/a/first"), std::nullopt, QString("/a/second")};
        row.otherAnswers = {QString("/the/other/chooser")};
        EXPECT_TRUE(row.dialog.Execute());
        EXPECT_EQ(row.dialog.FileName(), "/a/first");
        EXPECT_FALSE(row.dialog.Execute());
        EXPECT_EQ(row.dialog.FileName(), "/a/first");
        EXPECT_EQ(desktop.lastInitialFile, "/a/first");
        EXPECT_TRUE(row.dialog.Execute());
        EXPECT_EQ(row.dialog.FileName(), "/a/second");
        EXPECT_TRUE(row.answers.empty());
        EXPECT_EQ(row.otherAnswers.size(), 1u);
        row.otherAnswers.clear();
    }
}

TEST(MousePosition, IsThePointerInTheWindowsCoordinates) {
    QWidget window;
    window.setGeometry(100, 80, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    QCursor::setPos(origin + QPoint(30, 40));
    EXPECT_EQ(MousePosition(&window), QPoint(30, 40));
}

TEST(Guarded, ShowsTheMessageAndGoesOn) {
    ScriptedDesktop desktop;
    Guarded([] { throw Error("A(z) \"x\" nem érvényes egész szám."); });
    Guarded([] { throw std::runtime_error("boom"); });
    Guarded([] { throw std::bad_alloc(); });
    Guarded([] { throw 42; });
    bool ranAfter = false;
    Guarded([&] { ranAfter = true; });
    EXPECT_EQ(desktop.messages,
              QStringList({"A(z) \"x\" nem érvényes egész szám.", "Váratlan hiba történt (boom).",
                           "Nincs elég memória a művelethez.", "Váratlan hiba történt."}));
    EXPECT_TRUE(ranAfter);
}

TEST(Guarded, BoundHandlersNeverLetAnExceptionIntoQt) {
    ScriptedDesktop desktop;
    ImageControl image(nullptr);
    image.resize(17, 17);
    Bind(&image, &ImageControl::clicked, &image, [] { throw std::runtime_error("boom"); });
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(desktop.messages, QStringList{"Váratlan hiba történt (boom)."});
}
