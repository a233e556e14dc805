// Start-up: the command line read, the desktop prepared, the four windows made,
// the event loop run.
#pragma once

// Gives the program what the desktop lacks: the fonts the windows are laid
// out for, when the system has them where fontconfig does not look, and
// Qt's Hungarian texts, when they are installed.
// Whatever is missing, the editor starts as it would without it. Safe to
// call again. The application object must exist.
void PrepareDesktop();

#include "ui/Recovery.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the command line asks for: `tarvelin [FILE]`, with --help and
// --version, which print and end the program, as does a command line it
// cannot take, with a message. Qt's own options have been taken out of the
// arguments by the application object already.
std::optional<QString> LayoutToOpen(const QStringList& arguments);

// What a run of the editor is given: the layout file to open, and where and
// how soon its recovery copies are written. `started`, when set, is called
// once the window shows and the file is open (tests edit there).
struct EditorStart {
    std::optional<QString> file;
    QString recoveryFolder = RecoveryCopies::DefaultFolder();
    int recoveryDelayMs = RecoveryCopies::kDelayMs;
    std::function<void(TForm1&, RecoveryCopies&)> started;
};

// Prepares the desktop, creates the four windows, main window first, and
// runs the event loop until the editor is asked to quit. Once the window
// shows, copies left by editors that ended without saving are offered, and
// then the file, if any, is opened; one that cannot be opened is reported
// and the layout stays. SIGTERM and SIGHUP end the run as a logout does: the
// recovery copy of a changed layout is written at once and kept. An error
// while the windows are made is shown and ends the run. Returns the
// program's exit code, which is always 0. The application object must
// exist.
int RunEditor(const EditorStart& start);
int RunEditor(const std::optional<QString>& file = std::nullopt);
