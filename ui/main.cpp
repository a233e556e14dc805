// The program's entry point: the application object, then start-up.

#include "toolkit/Application.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    return RunEditor();
}
