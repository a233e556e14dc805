#include "toolkit/Application.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    return RunEditor();
}
