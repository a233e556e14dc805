// The bare program with one line of text in its window: what loading the
// system's fonts and drawing text adds to any window that shows text. The
// loop ends once the window has been painted.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window("Tarvelin");
    window.resize(698, 520);
    window.move(0, 0);
    QuitAfterFirstPaint quit([&window] { return &window; });
    window.show();
    return QApplication::exec();
}
