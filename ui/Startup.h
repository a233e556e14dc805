#pragma once

// Creates the four windows, main window first, and runs the event loop until
// the editor is asked to quit. An error while the windows are made is shown
// and ends the run. Returns the program's exit code, which is always 0.
// The application object must exist.
int RunEditor();
