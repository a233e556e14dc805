// The program's entry point: the application object, then start-up.

#include "toolkit/Application.h"
#include "ui/Startup.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    QCoreApplication::setApplicationVersion(TARVELIN_VERSION);
    return RunEditor(LayoutToOpen(QCoreApplication::arguments()));
}
