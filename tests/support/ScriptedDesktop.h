// ScriptedDesktop: stands in for the user at every dialog in tests.
#pragma once

#include "toolkit/Desktop.h"

#include <QStringList>

#include <deque>
#include <optional>

// Stands in for the user at every modal dialog: answers come from queues the
// test fills (an empty queue means "cancelled"), messages and browser
// requests are recorded. Installed for its lifetime.
class ScriptedDesktop final : public toolkit::Desktop {
public:
    ScriptedDesktop();
    ~ScriptedDesktop() override;

    void ShowMessage(const QString& text) override;
    bool Ask(const QString& question) override;
    toolkit::SaveAnswer AskToSave(const QString& question) override;
    toolkit::RecoveryAnswer OfferRecovery(const QString& question) override;
    std::optional<QColor> ChooseColor(const QColor& initial) override;
    std::optional<QFont> ChooseFont(const QFont& initial) override;
    std::optional<QString> ChooseOpenFile(const toolkit::FileQuestion& question) override;
    std::optional<QString> ChooseSaveFile(const toolkit::FileQuestion& question) override;
    bool OpenDocument(const QString& path) override;
    bool OpenLink(const QUrl& address) override;

    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QFont>> fonts;
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<QString>> saveFiles;

    // The answers to questions, in order; with none left the answer is no,
    // as Escape gives.
    std::deque<bool> answers;
    // The answers to the question before unsaved changes are set aside, in
    // order; with none left the answer is "Mégse", as Escape gives. They are
    // recorded among the questions.
    std::deque<toolkit::SaveAnswer> saveAnswers;
    // The answers to the offers of recovery copies, in order; with none left
    // the answer is "Később", as Escape gives. The offers are recorded.
    std::deque<toolkit::RecoveryAnswer> recoveryAnswers;
    QStringList recoveryOffers;

    QStringList messages;
    QStringList questions;
    QStringList openedDocuments;
    QStringList openedLinks;
    // What the desktop answers when asked to open a document.
    bool opensDocuments = true;
    int dialogsShown = 0;
    // The name the last file chooser opened at, its title and its filter.
    QString lastInitialFile;
    QString lastFileTitle;
    QString lastFileFilter;

private:
    template <typename T> std::optional<T> Next(std::deque<std::optional<T>>& queue);
};
