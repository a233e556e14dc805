// Pointer: drives the mouse in tests as a user would.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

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
