// The editor's start-up as a process of its own: everything main() does, and
// the loop ends once the main window has been painted. Given a count, it
// first adds that many elements through "Hozzáadás" and paints them, so that
// the peak memory of a full document can be compared with an empty one.
// That document is never exported, so it leaves by QCoreApplication::exit,
// which ends the loop without closing the windows: quit() would close the
// main window, whose close asks the user first, and nobody answers here.
// Start-up includes the recovery copies' folder and lock, kept apart from
// the user's.
// `--open FILE` starts the editor on a layout file, as the command line does,
// and ends once the opened layout has been painted; `--write-user N FILE`
// only writes the file of a user's layout of N elements for that, and is not
// measured. `--first-show about FILE` and `--first-show help FILE` start the
// editor, then show the About box or the help window for the first time in
// the run, painted with its first page, and write how many microseconds that
// took to FILE.

#include "FirstPaint.h"
#include "ShownWindow.h"

#include "toolkit/Application.h"
#include "ui/Startup.h"
#include "ui/Unit1.h"
#include "ui/info.h"
#include "ui/sugo.h"

#include "document/LayoutFile.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    // Copies left in the user's own folder would be offered, and wait for an
    // answer no one gives.
    const QTemporaryDir state;
    setenv("XDG_STATE_HOME", state.path().toLocal8Bit().constData(), 1);
    if (argc == 4 && std::strcmp(argv[1], "--write-user") == 0) {
        TForm1 form;
        AddUserLayout(form, std::atoi(argv[2]));
        layoutfile::WriteFile(form.KeptLayout(), argv[3]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) {
        EditorStart start;
        start.file = QString::fromLocal8Bit(argv[2]);
        start.started = [](TForm1& form, RecoveryCopies&) {
            form.repaint();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        };
        return RunEditor(start);
    }
    if (argc == 4 && std::strcmp(argv[1], "--first-show") == 0) {
        const bool help = std::strcmp(argv[2], "help") == 0;
        const std::string out = argv[3];
        EditorStart start;
        start.started = [help, out](TForm1& form, RecoveryCopies&) {
            form.repaint();
            QTimer::singleShot(0, [help, out, &form] {
                const auto began = std::chrono::steady_clock::now();
                QWidget* shown = nullptr;
                if (help) {
                    form.Help1->trigger();
                    shown = form.findChild<TForm5*>();
                } else {
                    form.AboutBrisco1->trigger();
                    shown = Form2;
                }
                if (shown)
                    shown->repaint();
                const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - began);
                if (std::FILE* file = std::fopen(out.c_str(), "w")) {
                    std::fprintf(file, "%lld\n", static_cast<long long>(took.count()));
                    std::fclose(file);
                }
                QCoreApplication::exit(shown ? 0 : 1);
            });
        };
        return RunEditor(start);
    }
    const int elements = argc > 1 ? std::atoi(argv[1]) : 0;
    if (elements == 0) {
        QuitAfterFirstPaint quit([] { return static_cast<QWidget*>(Form1); });
        return RunEditor();
    }
    QTimer::singleShot(0, [elements] {
        if (Form1) {
            Form1->ComboBox1->setEditText("Div");
            for (int i = 0; i < elements; ++i)
                Form1->Button1->click();
            Form1->repaint();
        }
        QCoreApplication::exit(0);
    });
    return RunEditor();
}
