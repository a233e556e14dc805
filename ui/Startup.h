// Start-up: the command line read, the desktop prepared, the four windows made,
// the event loop run.
#pragma once

// Gives the program what the desktop lacks: the fonts the windows are laid
// out for, when the system has them where fontconfig does not look, and
// Qt's Hungarian texts, when they are installed.
// Whatever is missing, the editor starts as it would without it. Safe to
// call again. The application object must exist.
void PrepareDesktop();

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for: `tarvelin [FILE]`, with --help and
// --version, which print and end the program, as does a command line it
// cannot take, with a message. Qt's own options have been taken out of the
// arguments by the application object already.
std::optional<QString> LayoutToOpen(const QStringList& arguments);

// Prepares the desktop, creates the four windows, main window first, and
// runs the event loop until the editor is asked to quit. With a file, the
// window opens it once shown; one that cannot be opened is reported and the
// empty layout stays. An error while the windows are made is shown and ends
// the run. Returns the program's exit code, which is always 0. The
// application object must exist.
int RunEditor(const std::optional<QString>& file = std::nullopt);
