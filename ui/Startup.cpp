// Start-up: the desktop prepared, the four windows made, the event loop run.

#include "ui/Startup.h"

#include "toolkit/Application.h"
#include "toolkit/Fonts.h"
#include "toolkit/Translation.h"
#include "ui/Unit1.h"
#include "ui/info.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"

#include <exception>
#include <memory>

void PrepareDesktop() {
    toolkit::RegisterFonts(toolkit::kWineFontFolder, toolkit::kLayoutFontFiles);
    // The whole interface is Hungarian, so Qt's own dialogs and buttons
    // speak Hungarian too, whatever the user's locale.
    toolkit::InstallQtTranslation("hu", toolkit::QtTranslationsFolder());
}

int RunEditor() {
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> about;
    std::unique_ptr<TForm3> settings;
    std::unique_ptr<TForm4> page;
    try {
        PrepareDesktop();
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        // The main window's icon is the program's: the About box, the
        // dialogs and the message boxes carry it too.
        QApplication::setWindowIcon(Form1->windowIcon());
        about = std::make_unique<TForm2>();
        Form2 = about.get();
        settings = std::make_unique<TForm3>(*Form1);
        Form3 = settings.get();
        page = std::make_unique<TForm4>();
        Form4 = page.get();

        Form1->move(0, 0);
        Form1->show();
        QApplication::exec();
    } catch (const std::exception& error) {
        toolkit::ShowException(error);
    } catch (...) {
        toolkit::ShowException("");
    }
    Form4 = nullptr;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
    return 0;
}
