// The editor's start-up as a process of its own: everything main() does, and
// the loop ends as soon as it has shown the main window.

#include "toolkit/Application.h"
#include "ui/Startup.h"
#include "ui/Unit1.h"

#include <QTimer>

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    return RunEditor();
}
