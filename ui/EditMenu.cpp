// The main window's edit menu: undo and redo of whichever layout is shown, the
// clipboard's commands and snapping; and the keys of the menus that a text
// field or a mouse drag keeps for itself.

#include "ui/Unit1.h"

#include "toolkit/Application.h"
#include "toolkit/Desktop.h"
#include "toolkit/Forms.h"
#include "ui/Clipboard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace {

// An entry of the edit menu names the edit it would take back or make again,
// "Visszavonás: áthelyezés", and is the bare verb when there is none.
void NameAfterEdit(QAction* action, const QString& verb, const QString& edit) {
    action->setText(edit.isEmpty() ? verb : verb + ": " + edit);
}

} // namespace

void TForm1::BuildEditMenu() {
    // The group's actions follow whichever layout's history is shown.
    Visszavons1 = histories.createUndoAction(this);
    jra1 = histories.createRedoAction(this);
    const struct {
        QAction* action;
        QString verb;
        QList<QKeySequence> keys;
        void (LayoutDocument::*command)();
        void (QUndoGroup::*groupCommand)();
        void (QUndoGroup::*textChanged)(const QString&);
        QString text;
    } entries[] = {
        {Visszavons1, "Visszavonás",
         toolkit::CommandKeys(QKeySequence::Undo, {QKeySequence("Ctrl+Z")}), &LayoutDocument::Undo,
         &QUndoGroup::undo, &QUndoGroup::undoTextChanged, histories.undoText()},
        {jra1, "Újra",
         toolkit::CommandKeys(QKeySequence::Redo,
                              {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}),
         &LayoutDocument::Redo, &QUndoGroup::redo, &QUndoGroup::redoTextChanged,
         histories.redoText()},
    };
    for (const auto& entry : entries) {
        QAction* action = entry.action;
        const QString verb = entry.verb;
        NameAfterEdit(action, verb, entry.text);
        connect(&histories, entry.textChanged, action,
                [action, verb](const QString& edit) { NameAfterEdit(action, verb, edit); });
        action->setShortcuts(entry.keys);
        // The document takes the edit back, so that a drag under way ends
        // first; the group's own connection would go round it.
        disconnect(action, &QAction::triggered, &histories, entry.groupCommand);
        const auto command = entry.command;
        toolkit::Bind(action, &QAction::triggered, this,
                      [this, command] { (document.get()->*command)(); });
        Szerkeszts1->addAction(action);
    }
    const struct {
        QAction*& action;
        const char* text;
        QList<QKeySequence> keys;
        void (TForm1::*handler)();
    } clipboardEntries[] = {
        {Kivgs1, "Kivágás", toolkit::CommandKeys(QKeySequence::Cut, {QKeySequence("Ctrl+X")}),
         &TForm1::Kivgs1Click},
        {Msols1, "Másolás", toolkit::CommandKeys(QKeySequence::Copy, {QKeySequence("Ctrl+C")}),
         &TForm1::Msols1Click},
        {Beilleszts1, "Beillesztés",
         toolkit::CommandKeys(QKeySequence::Paste, {QKeySequence("Ctrl+V")}),
         &TForm1::Beilleszts1Click},
        {Kettzs1, "Kettőzés", {QKeySequence("Ctrl+D")}, &TForm1::Kettzs1Click},
    };
    PopupMenu1->addSeparator();
    for (const auto& entry : clipboardEntries) {
        entry.action = Szerkeszts1->addAction(entry.text);
        entry.action->setShortcuts(entry.keys);
        PopupMenu1->addAction(entry.action);
        const auto handler = entry.handler;
        toolkit::Bind(entry.action, &QAction::triggered, this,
                      [this, handler] { FromPopup([this, handler] { (this->*handler)(); }); });
    }
    // For the run only, as every setting of the editor.
    Szerkeszts1->addSeparator();
    Illeszts1 = Szerkeszts1->addAction("Illesztés");
    Illeszts1->setCheckable(true);
    Illeszts1->setChecked(document->Snapping());
    toolkit::Bind(Illeszts1, &QAction::toggled, this,
                  [this](bool on) { document->SetSnapping(on); });
}

bool TForm1::FieldEditKey(QLineEdit* field, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const QKeySequence key(keyEvent->keyCombination());
    const bool undo = Visszavons1->shortcuts().contains(key);
    const bool redo = jra1->shortcuts().contains(key);
    bool fileKey = false;
    for (const QAction* action : {Uj1, Megnyits1, Ments1, Mentsmsknt1})
        fileKey = fileKey || action->shortcuts().contains(key);
    bool clipboardKey = false;
    for (const QAction* action : {Kivgs1, Msols1, Beilleszts1, Kettzs1, Azsszeskijellse1})
        clipboardKey = clipboardKey || action->shortcuts().contains(key);
    if (!undo && !redo && !fileKey && !clipboardKey)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The key goes to the field, not to the menu: typing that has not
        // been applied is not what a save would keep.
        event->accept();
        return true;
    }
    // The field cuts, copies, pastes and selects its own text.
    if (clipboardKey)
        return false;
    if (undo)
        field->undo();
    else if (redo)
        field->redo();
    return true;
}

bool TForm1::DragEditKey(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (!document->Moving() && !document->Resizing())
        return false;
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = Visszavons1->shortcuts().contains(key);
    if (!undo && !jra1->shortcuts().contains(key))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    toolkit::Guarded([&] { undo ? document->Undo() : document->Redo(); });
    return true;
}

void TForm1::Kivgs1Click() {
    if (CopyTargets())
        document->CutCurrent();
}

void TForm1::Msols1Click() {
    CopyTargets();
}

bool TForm1::CopyTargets() {
    // Bottom first, as they stack: a paste stacks them so again.
    std::vector<int> targets = document->Targets();
    if (targets.empty())
        return false;
    std::ranges::sort(targets,
                      [this](int a, int b) { return document->LevelOf(a) < document->LevelOf(b); });
    std::vector<const MyItem*> elements;
    for (int slot : targets)
        elements.push_back(&document->Element(slot));
    clipboard->Copy(elements);
    return true;
}

void TForm1::Beilleszts1Click() {
    const std::optional<ElementClipboard::Pasted> pasted = clipboard->Take();
    if (!pasted)
        return;
    std::vector<std::string> unreadable;
    document->PasteAll(pasted->elements, pasted->steps, unreadable);
    ShowPasted(unreadable);
    MarksChanged();
}

void TForm1::Kettzs1Click() {
    std::vector<std::string> unreadable;
    document->DuplicateTargets(unreadable);
    ShowPasted(unreadable);
    MarksChanged();
}

void TForm1::ShowPasted(const std::vector<std::string>& unreadable) {
    for (const std::string& path : unreadable)
        toolkit::TheDesktop().ShowMessage(ElementClipboard::UnreadablePicture(path));
}

void TForm1::EnableClipboardCommands() {
    const bool element = document->HasTargets();
    for (QAction* action : {Kivgs1, Msols1, Kettzs1})
        action->setEnabled(element);
    Beilleszts1->setEnabled(clipboard->HoldsElement());
}
