// The main window as the benchmarks use it: shown at 0, 0, with a user's
// layout of overlapping boxes with every value set.
#pragma once

#include "ui/Unit1.h"

#include <QTest>

#include <stdexcept>
#include <string>

inline void ShowWindow(TForm1& form) {
    form.move(0, 0);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        throw std::runtime_error("the window did not show");
}

// Adds `count` elements to the window's layout, each given the values a
// user's layout has.
inline void AddUserLayout(TForm1& form, int count) {
    for (int i = 1; i <= count; ++i) {
        MyItem& element = form.Document().AddElement(i % 2 ? "Div" : "Logo");
        element.Apply({.left = std::to_string(1 + i % 400),
                       .top = std::to_string(1 + i % 300),
                       .width = std::to_string(40 + i % 60),
                       .height = std::to_string(30 + i % 90),
                       .color = toolkit::RGB(i % 256, (i * 7) % 256, (i * 13) % 256),
                       .name = "doboz " + std::to_string(i),
                       .alignmentCode = i % 5});
        element.SetContent("Doboz tartalma " + std::to_string(i));
        element.SetExtraCode("border: 1px solid black;");
    }
}
