// The least Qt program the editor's start-up is measured against: one empty
// window of the main window's client size, shown, and the loop ends.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(698, 520);
    window.move(0, 0);
    window.show();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}
