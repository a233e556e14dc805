// The main() of every test executable.

#include "toolkit/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs headless: Qt's offscreen platform unless the caller chose
// another, and one application object for the whole executable.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    toolkit::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
