// Screen: what a window shows, as last painted.
#pragma once

#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QWidget>

// What the window shows of the widget: the window's painted pixels, not the
// widget drawn anew, so that a repaint that missed something shows it.
inline QImage ShownOnScreen(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
