// Start-up: the desktop prepared, the four windows made, the event loop run.

#include "ui/Startup.h"

#include "toolkit/Application.h"
#include "toolkit/Fonts.h"
#include "toolkit/Signals.h"
#include "toolkit/Translation.h"
#include "ui/LayoutFiles.h"
#include "ui/Unit1.h"
#include "ui/info.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

std::optional<QString> LayoutToOpen(const QStringList& arguments) {
    // The help speaks Hungarian, as the editor does.
    toolkit::InstallQtTranslation("hu", toolkit::QtTranslationsFolder());
    QCommandLineParser parser;
    parser.setApplicationDescription("Weboldalak elrendezésének vizuális szerkesztője.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("FILE", "A megnyitandó elrendezés (*.tarvelin).", "[FILE]");
    parser.process(arguments);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs(
            qPrintable("Egyszerre csak egy elrendezés nyitható meg.\n\n" + parser.helpText()),
            stderr);
        std::exit(1);
    }
    if (files.isEmpty())
        return std::nullopt;
    return files.front();
}

void PrepareDesktop() {
    toolkit::RegisterFonts(toolkit::kWineFontFolder, toolkit::kLayoutFontFiles);
    // The whole interface is Hungarian, so Qt's own dialogs and buttons
    // speak Hungarian too, whatever the user's locale.
    toolkit::InstallQtTranslation("hu", toolkit::QtTranslationsFolder());
}

int RunEditor(const std::optional<QString>& file) {
    EditorStart start;
    start.file = file;
    return RunEditor(start);
}

int RunEditor(const EditorStart& start) {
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
        Form1->WatchPageSettings(*Form4);

        Form1->move(0, 0);
        Form1->show();
        RecoveryCopies recovery(*Form1, start.recoveryFolder, start.recoveryDelayMs);
        // A logout or a shutdown ends the editor without asking anyone.
        toolkit::CaughtSignals ending({SIGTERM, SIGHUP});
        bool endedFromOutside = false;
        QObject::connect(&ending, &toolkit::CaughtSignals::Caught, &recovery,
                         [&recovery, &endedFromOutside] {
                             endedFromOutside = true;
                             recovery.KeepAndEnd();
                             // Ends a dialog's loop too, and the main loop.
                             QCoreApplication::exit(0);
                         });
        // Copies are offered before the file opens, which might otherwise
        // take the place of the one the user wants back.
        recovery.OfferLeftCopies();
        if (start.file && !endedFromOutside)
            toolkit::Guarded([&] {
                if (Form1->Files().MaySetAside())
                    Form1->Files().OpenFile(*start.file);
            });
        if (start.started && !endedFromOutside)
            start.started(*Form1, recovery);
        // A signal heard in a dialog before the main loop began ends the run
        // here.
        if (!endedFromOutside)
            QApplication::exec();
        recovery.End();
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
