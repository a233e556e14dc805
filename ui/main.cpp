#include "toolkit/Application.h"
#include "ui/Unit1.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    std::unique_ptr<TForm1> mainWindow;
    try {
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        Form1->move(0, 0);
        Form1->show();
        toolkit::Application::exec();
    } catch (const std::exception& error) {
        toolkit::ShowException(error);
    } catch (...) {
        toolkit::ShowException("");
    }
    Form1 = nullptr;
    return 0;
}
