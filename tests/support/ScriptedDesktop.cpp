// ScriptedDesktop: answers from the test's queues, records the rest.

#include "support/ScriptedDesktop.h"

// Registers itself through toolkit::SetDesktop for its whole lifetime; the destructor hands null
// back.
ScriptedDesktop::ScriptedDesktop() {
    toolkit::SetDesktop(this);
}

ScriptedDesktop::~ScriptedDesktop() {
    toolkit::SetDesktop(nullptr);
}

// Counts every chooser shown, even one whose queue is empty. Both an empty queue and a queued
// nullopt give nullopt, a cancelled chooser, but a nullopt entry is used up, so the entries behind
// it answer later calls. Example: colors {red, nullopt} answers red, then nullopt, then nullopt
// from the empty queue.
template <typename T> std::optional<T> ScriptedDesktop::Next(std::deque<std::optional<T>>& queue) {
    ++dialogsShown;
    if (queue.empty())
        return std::nullopt;
    if (!queue.front()) {
        queue.pop_front();
        return std::nullopt;
    }
    T value = *queue.front();
    queue.pop_front();
    return value;
}

void ScriptedDesktop::ShowMessage(const QString& text) {
    messages << text;
}

// Unlike the choosers, the questions and recovery offers do not add to dialogsShown.
bool ScriptedDesktop::Ask(const QString& question) {
    questions << question;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

toolkit::SaveAnswer ScriptedDesktop::AskToSave(const QString& question) {
    questions << question;
    if (saveAnswers.empty())
        return toolkit::SaveAnswer::kCancel;
    const toolkit::SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

toolkit::RecoveryAnswer ScriptedDesktop::OfferRecovery(const QString& question) {
    recoveryOffers << question;
    if (recoveryAnswers.empty())
        return toolkit::RecoveryAnswer::kLater;
    const toolkit::RecoveryAnswer answer = recoveryAnswers.front();
    recoveryAnswers.pop_front();
    return answer;
}

std::optional<QColor> ScriptedDesktop::ChooseColor(const QColor&) {
    return Next(colors);
}

std::optional<QFont> ScriptedDesktop::ChooseFont(const QFont&) {
    return Next(fonts);
}

// The initial name, title and filter are recorded before an answer is taken, so a test can check
// them even when the chooser is cancelled.
std::optional<QString> ScriptedDesktop::ChooseOpenFile(const toolkit::FileQuestion& question) {
    lastInitialFile = question.initial;
    lastFileTitle = question.title;
    lastFileFilter = question.filter;
    return Next(openFiles);
}

std::optional<QString> ScriptedDesktop::ChooseSaveFile(const toolkit::FileQuestion& question) {
    lastInitialFile = question.initial;
    lastFileTitle = question.title;
    lastFileFilter = question.filter;
    return Next(saveFiles);
}

// Always reports success, recording the address as text.
bool ScriptedDesktop::OpenLink(const QUrl& address) {
    openedLinks << address.toString();
    return true;
}

// Answers with opensDocuments as it stands at the call, so a test can make opening fail.
bool ScriptedDesktop::OpenDocument(const QString& path) {
    openedDocuments << path;
    return opensDocuments;
}
