// The main() of every test executable.

#include "toolkit/Application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs headless: Qt's offscreen platform unless the caller chose
// another, and one application object for the whole executable. Recovery
// copies go to a folder of the executable's own, never the user's.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    toolkit::Application application(argc, argv);
    const QTemporaryDir state;
    setenv("XDG_STATE_HOME", state.path().toLocal8Bit().constData(), 1);
    return RUN_ALL_TESTS();
}
