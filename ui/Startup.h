// Start-up: the desktop prepared, the four windows made, the event loop run.
#pragma once

// Gives the program what the desktop lacks: the fonts the windows are laid
// out for, when the system has them where fontconfig does not look, and
// Qt's Hungarian texts, when they are installed.
// Whatever is missing, the editor starts as it would without it. Safe to
// call again. The application object must exist.
void PrepareDesktop();

// Prepares the desktop, creates the four windows, main window first, and
// runs the event loop until the editor is asked to quit. An error while the
// windows are made is shown and ends the run. Returns the program's exit
// code, which is always 0. The application object must exist.
int RunEditor();
