// The common dialogs, run through the current Desktop.

#include "toolkit/Dialogs.h"

#include "toolkit/Desktop.h"

#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

namespace {
template <typename T> bool Keep(const std::optional<T>& answer, T& value) {
    if (!answer)
        return false;
    value = *answer;
    return true;
}
} // namespace

bool ColorDialog::Execute() {
    return Keep(TheDesktop().ChooseColor(color_), color_);
}

FontDialog::FontDialog() : font_("Tahoma"), color_(QPalette().color(QPalette::WindowText)) {
    font_.setPointSize(8);
}

bool FontDialog::Execute() {
    return Keep(TheDesktop().ChooseFont(font_), font_);
}

bool OpenDialog::Execute() {
    return Keep(TheDesktop().ChooseOpenFile(filter_, fileName_), fileName_);
}

bool SaveDialog::Execute() {
    return Keep(TheDesktop().ChooseSaveFile(filter_, fileName_), fileName_);
}

} // namespace toolkit
