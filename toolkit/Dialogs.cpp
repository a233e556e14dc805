// The common dialogs, run through the current Desktop.

#include "toolkit/Dialogs.h"

#include "toolkit/Desktop.h"

#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

namespace {
// Copies a confirmed answer into the kept value and returns true; an empty answer, which is a
// cancel, leaves the value as it was and returns false.
template <typename T> bool Keep(const std::optional<T>& answer, T& value) {
    if (!answer)
        return false;
    value = *answer;
    return true;
}
} // namespace

bool ColorDialog::Execute() {
    return Keep(TheDesktop().ChooseColor(color), color);
}

FontDialog::FontDialog() : font("Tahoma"), color(QPalette().color(QPalette::WindowText)) {
    font.setPointSize(8);
}

bool FontDialog::Execute() {
    return Keep(TheDesktop().ChooseFont(font), font);
}

bool FileDialog::Execute() {
    Desktop& desktop = TheDesktop();
    const FileQuestion question{title, filter, fileName};
    // The chooser opens at the name last confirmed or set, and only a confirmed name replaces it
    // for the next run.
    return Keep(purpose == Purpose::kOpen ? desktop.ChooseOpenFile(question)
                                          : desktop.ChooseSaveFile(question),
                fileName);
}

} // namespace toolkit
