// The least Qt program the editor's start-up is measured against: one empty
// window of the main window's client size, shown and painted, and the loop
// ends.

#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(698, 520);
    window.move(0, 0);
    QuitAfterFirstPaint quit([&window] { return &window; });
    window.show();
    return QApplication::exec();
}
