// Pointer: drives the mouse in tests as a user would.
#pragma once

#include "document/LayoutDocument.h"
#include "document/MyItem.h"
#include "toolkit/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <optional>

// The canvas that draws the part, found among the application's canvases.
inline toolkit::Panel* CanvasOf(const MyItem::Part* part) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* canvas = qobject_cast<toolkit::Panel*>(widget))
            if (auto* document = dynamic_cast<const LayoutDocument*>(canvas->GetContent()))
                for (const auto& element : document->Elements())
                    for (const MyItem::Layer& layer : element->Layers())
                        if (layer.part == part)
                            return canvas;
    return nullptr;
}

// The widget that takes the pointer over a part: its canvas's surface.
inline QWidget* SurfaceOf(const MyItem::Part* part) {
    toolkit::Panel* canvas = CanvasOf(part);
    return canvas ? canvas->Surface() : nullptr;
}

// A press, a release or a click of the mouse at the middle of a part, or at
// `at` inside it, sent to the canvas as the window system sends it: the
// canvas finds the part there.
inline void PressPart(const MyItem::Part* part, Qt::MouseButton button = Qt::LeftButton,
                      std::optional<QPoint> at = std::nullopt) {
    QTest::mousePress(SurfaceOf(part), button, {},
                      part->pos() + at.value_or(part->rect().center()));
}
inline void ReleasePart(const MyItem::Part* part, Qt::MouseButton button = Qt::LeftButton,
                        std::optional<QPoint> at = std::nullopt) {
    QTest::mouseRelease(SurfaceOf(part), button, {},
                        part->pos() + at.value_or(part->rect().center()));
}
inline void ClickPart(const MyItem::Part* part, Qt::MouseButton button = Qt::LeftButton,
                      std::optional<QPoint> at = std::nullopt) {
    QTest::mouseClick(SurfaceOf(part), button, {},
                      part->pos() + at.value_or(part->rect().center()));
}
// A move of the pointer over the part, no button held.
inline void HoverPart(const MyItem::Part* part, QPoint at) {
    QTest::mouseMove(SurfaceOf(part), part->pos() + at);
}

// Drives the mouse as a user would: the pointer is placed with
// QCursor::setPos, which on the offscreen platform also reports the move to
// the window under it, and presses and releases are real mouse events.
class Pointer {
public:
    // Puts the pointer over the middle of the control and presses there.
    void Press(QWidget* control, Qt::MouseButton button = Qt::LeftButton) {
        pressed = nullptr;
        const QPoint local = control->rect().center();
        MoveTo(control->mapToGlobal(local));
        pressed = control;
        pressedButton = button;
        QTest::mousePress(control, button, {}, local);
        QCoreApplication::processEvents();
    }

    // The same on a part of an element: a press on the canvas at the part's
    // middle, which the canvas gives to the part on top there.
    void Press(const MyItem::Part* part, Qt::MouseButton button = Qt::LeftButton) {
        PressAt(CanvasOf(part), part->geometry().center(), button);
    }

    // A press at a point of the canvas, which the canvas gives to the part
    // on top there, or takes itself.
    void PressAt(toolkit::Panel* canvas, QPoint onCanvas, Qt::MouseButton button = Qt::LeftButton) {
        pressed = nullptr;
        QWidget* surface = canvas->Surface();
        MoveTo(surface->mapToGlobal(onCanvas));
        pressed = surface;
        pressedButton = button;
        if (onCanvas.isNull()) {
            // QTest takes a null point for the widget's middle.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(onCanvas),
                              QPointF(surface->mapToGlobal(onCanvas)), button, button,
                              Qt::NoModifier);
            QApplication::sendEvent(surface, &press);
        } else {
            QTest::mousePress(surface, button, {}, onCanvas);
        }
        QCoreApplication::processEvents();
    }

    // Moves the pointer by (dx, dy), in one jump or in steps of a pixel.
    void MoveBy(int dx, int dy, bool stepwise = false) {
        const QPoint start = QCursor::pos();
        if (!stepwise) {
            MoveTo(start + QPoint(dx, dy));
            return;
        }
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int i = 1; i <= steps; ++i)
            MoveTo(start + QPoint(dx * i / steps, dy * i / steps));
    }

    void Release(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(pressed, button, {}, pressed->mapFromGlobal(QCursor::pos()));
        QCoreApplication::processEvents();
    }

    // The control the last press went to, which holds the pointer until the
    // release.
    QWidget* Pressed() const { return pressed; }

    // The modifier keys held from now on, which every move reports.
    void Hold(Qt::KeyboardModifiers keys) { held = keys; }

    void Drag(QWidget* control, int dx, int dy, bool stepwise = false) {
        Press(control);
        MoveBy(dx, dy, stepwise);
        Release();
    }
    void Drag(const MyItem::Part* part, int dx, int dy, bool stepwise = false) {
        Press(part);
        MoveBy(dx, dy, stepwise);
        Release();
    }

private:
    void MoveTo(const QPoint& global) {
        QCursor::setPos(global);
        if (pressed && held == Qt::NoModifier) {
            QTest::mouseMove(pressed, pressed->mapFromGlobal(global));
        } else if (pressed) {
            // QTest's moves carry no modifier keys.
            QMouseEvent move(QEvent::MouseMove, QPointF(pressed->mapFromGlobal(global)),
                             QPointF(global), Qt::NoButton, pressedButton, held);
            QApplication::sendEvent(pressed, &move);
        }
        QCoreApplication::processEvents();
    }

    QWidget* pressed = nullptr;
    Qt::MouseButton pressedButton = Qt::LeftButton;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};
