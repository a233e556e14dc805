// QuitAfterFirstPaint: ends a start-up measurement at the window's first paint.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Ends the event loop once the window has been painted for the first time,
// so that a start-up is measured to what the user sees: a window that is
// shown but not yet painted has not loaded the fonts its text needs. Watches
// the whole application, since the window may not exist yet when this is
// made; `window` tells which top-level window counts.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(std::function<QWidget*()> window) : window_(std::move(window)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            QWidget* window = window_();
            if (widget && window && widget->window() == window) {
                done_ = true;
                // After this paint and the rest of the frame are done.
                QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QWidget*()> window_;
    bool done_ = false;
};
