// What every window lays itself out with.

#include "toolkit/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace toolkit {

QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height) {
    return Place(new QLineEdit(parent), left, top, width, height);
}

QPushButton* NewButton(QWidget* parent, const QString& caption, int left, int top, int width,
                       int height) {
    return Place(new QPushButton(caption, parent), left, top, width, height);
}

// Editable with NoInsert, so text typed into the list stays its current text and never becomes a
// new entry; the height is always 21.
ComboBox* NewList(QWidget* parent, const QStringList& entries, int left, int top, int width) {
    auto* list = Place(new ComboBox(parent), left, top, width, 21);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    return list;
}

AutoLabel* NewLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new AutoLabel(parent);
    label->move(left, top);
    label->SetTextAndFit(text);
    return label;
}

// Links each control to the next one given, so {a, b, c} sets a→b, then b→c; with zero or one
// control nothing is set.
void SetTabOrder(std::initializer_list<QWidget*> order) {
    const QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (previous)
            QWidget::setTabOrder(const_cast<QWidget*>(previous), control);
        previous = control;
    }
}

void SetBuddies(std::initializer_list<std::pair<QLabel*, QWidget*>> pairs) {
    for (const auto& [label, field] : pairs)
        label->setBuddy(field);
}

// A pixel size rather than points, so the text matches the fixed pixel geometry of the controls.
void SetWindowFont(QWidget* window) {
    QFont font("Tahoma");
    font.setPixelSize(11);
    window->setFont(font);
}

void ShowNonModal(QWidget* window) {
    // Showing alone leaves an already visible window where it is; raising and activating bring it
    // forward.
    window->show();
    window->raise();
    window->activateWindow();
}

QList<QKeySequence> CommandKeys(QKeySequence::StandardKey standard,
                                const QList<QKeySequence>& others) {
    // If the platform gives Ctrl+W and the others are Ctrl+W and Ctrl+F4, the result is Ctrl+W,
    // Ctrl+F4.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : others)
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

} // namespace toolkit
