// An editor run to its end from outside, for recovery_tests: the whole
// start-up, then edits of the layout, then an export of it, so that the test
// can compare what a restored copy exports with what the layout did.
//
//   recovery_child MODE RECOVERY_FOLDER EXPORT_FOLDER
//
// MODE is one of:
//   copied     copies as usual; prints "copied" once the copy of the edits is
//              written, then runs until it is ended;
//   waiting    copies only long after an edit; prints "edited" after the
//              edits and runs until it is ended;
//   killed     prints "copied" as `copied` does, then edits again, and is
//              killed by SIGKILL in the middle of writing that copy;
//   asked      answers nothing: prints "asking" once the desktop's own box
//              offers a copy left in the folder, and waits there.
// The working folder must hold the two handle bitmaps.

#include "support/ScriptedDesktop.h"
#include "toolkit/Application.h"
#include "toolkit/Files.h"
#include "ui/Startup.h"
#include "ui/Unit1.h"
#include "ui/oldal_B.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void Type(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setModified(true);
}

// Two elements, one with every value set, and the page's title.
void Edit(TForm1& form, ScriptedDesktop& desktop, const QString& picture) {
    form.ComboBox1->setEditText("Div");
    form.Button1->click();
    Type(form.Edit1, "40");
    Type(form.Edit2, "30");
    Type(form.Edit3, "150");
    Type(form.Edit4, "120");
    Type(form.Edit5, "fejléc \"ő\"");
    form.Button2->click();
    desktop.colors.push_back(QColor(10, 200, 30));
    form.Label6Click();
    desktop.openFiles.push_back(picture);
    form.Button4->click();
    form.MainPlus();
    Form3->Edit1->setText("tartalom\nmásodik sor");
    Form3->Edit2->setText("border: 1px solid;");
    Form3->Button1->click();
    form.ComboBox1->setEditText("Kép");
    form.Button1->click();
    Form4->Prepare();
    Form4->Edit11->setText("Visszaállított oldal");
    // As the user's typing tells it.
    emit Form4->Edit11->textEdited(Form4->Edit11->text());
}

void Export(TForm1& form, ScriptedDesktop& desktop, const QString& folder) {
    desktop.saveFiles.push_back(folder + "/stil.css");
    form.Button3->click();
}

} // namespace

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = argv[1];
    const QString exportFolder = QString::fromLocal8Bit(argv[3]);
    EditorStart start;
    start.recoveryFolder = QString::fromLocal8Bit(argv[2]);
    if (mode == "asked") {
        QTimer asking;
        QObject::connect(&asking, &QTimer::timeout, [&asking] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMessageBox*>(window) && window->isVisible()) {
                    asking.stop();
                    Say("asking");
                }
            }
        });
        asking.start(20);
        return RunEditor(start);
    }
    ScriptedDesktop desktop;
    if (mode == "waiting")
        start.recoveryDelayMs = 10 * 60 * 1000;
    start.started = [&](TForm1& form, RecoveryCopies& copies) {
        Edit(form, desktop, QString(TARVELIN_FIXTURES) + "/good.bmp");
        Export(form, desktop, exportFolder);
        if (mode == "waiting") {
            Say("edited");
            return;
        }
        QObject::connect(&copies, &RecoveryCopies::Written, &copies, [&form, mode] {
            static bool first = true;
            if (!first)
                return;
            first = false;
            Say("copied");
            if (mode != "killed")
                return;
            toolkit::SetBeforeReplaceHook([](const std::string&) { std::raise(SIGKILL); });
            form.ComboBox1->setEditText("Logo");
            form.Button1->click();
        });
    };
    const int code = RunEditor(start);
    // Whatever the editor said, for the test to show.
    for (const QString& message : desktop.messages)
        std::fprintf(stderr, "message: %s\n", qPrintable(message));
    return code;
}
