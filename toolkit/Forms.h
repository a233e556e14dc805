// What every window lays itself out with: controls at fixed places, tab order,
// label buddies, the window font, showing without being modal.
#pragma once

#include "toolkit/Controls.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What every window does to lay out its controls, once for all of them. The
// geometry helpers take the parent first, then the caption if there is one,
// then left, top, width and height in pixels of the parent.
namespace toolkit {

template <typename Control>
Control* Place(Control* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

// A one-line edit field, 21 pixels high unless told.
QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height = 21);

// A push button, 25 pixels high unless told.
QPushButton* NewButton(QWidget* parent, const QString& caption, int left, int top, int width,
                       int height = 25);

// An editable drop-down list of fixed entries, 21 pixels high: Enter keeps
// the typed text as the list's text and adds no entry.
ComboBox* NewList(QWidget* parent, const QStringList& entries, int left, int top, int width);

// A label as large as its text.
AutoLabel* NewLabel(QWidget* parent, const QString& text, int left, int top);

// The keyboard's order through the controls, first to last.
void SetTabOrder(std::initializer_list<QWidget*> order);

// Names each field after the label beside it, for assistive technology and
// the label's access key.
void SetBuddies(std::initializer_list<std::pair<QLabel*, QWidget*>> pairs);

// The font every window is laid out for: Tahoma, 11 pixels high.
void SetWindowFont(QWidget* window);

// The platform's own keys for a command, then the others given, each once.
QList<QKeySequence> CommandKeys(QKeySequence::StandardKey standard,
                                const QList<QKeySequence>& others);

// Shows a window without making it modal; one already on screen comes to the
// front and takes the keyboard.
void ShowNonModal(QWidget* window);

} // namespace toolkit
