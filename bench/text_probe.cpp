// The bare program with one line of text in its window: what loading the
// system's fonts adds to any window that shows text.

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window("Tarvelin");
    window.resize(698, 520);
    window.move(0, 0);
    window.show();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}
