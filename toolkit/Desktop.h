// The seam for everything that blocks on the user or leaves the process: dialogs,
// message boxes, opening a document; Qt's own, or a stand-in that tests install.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace toolkit {

// What a file chooser shows: its title (none gives the platform's own), the
// kinds of file it offers in the "Name|*.ext|Other|*.x" notation, and the
// name it opens at.
struct FileQuestion {
    QString title;
    QString filter;
    QString initial;
};

// The answers to the question asked before a layout with unsaved changes
// is set aside.
enum class SaveAnswer { kSave, kDiscard, kCancel };

// The answers to the offer of a recovery copy left by an editor that ended
// without saving.
enum class RecoveryAnswer { kRestore, kDiscard, kLater };

// Everything that blocks on the user or leaves the process: modal dialogs,
// message boxes and the request to open a document in another program. The
// editor talks to these only through the current Desktop, so tests can put a
// scripted one in its place.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal box with the text and one OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // A modal question with the buttons "Igen" (yes) and "Nem" (no): true
    // for "Igen"; "Nem", Escape and closing the box answer no.
    virtual bool Ask(const QString& question) = 0;
    // A modal question with the buttons "Mentés" (the default), "Elvetés"
    // and "Mégse", with the access keys M, E and G; Escape and closing the
    // box answer "Mégse".
    virtual SaveAnswer AskToSave(const QString& question) = 0;
    // A modal question with the buttons "Visszaállítás" (the default),
    // "Elvetés" and "Később", with the access keys V, E and K; Escape and
    // closing the box answer "Később", which loses nothing.
    virtual RecoveryAnswer OfferRecovery(const QString& question) = 0;
    // Each chooser returns the confirmed value, or nothing after a cancel.
    virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
    virtual std::optional<QFont> ChooseFont(const QFont& initial) = 0;
    virtual std::optional<QString> ChooseOpenFile(const FileQuestion& question) = 0;
    // Adds no suffix and asks nothing before overwriting: the caller does.
    virtual std::optional<QString> ChooseSaveFile(const FileQuestion& question) = 0;
    // Asks the desktop to open the file with its default application; false
    // when the desktop could not take the request (no opener installed).
    virtual bool OpenDocument(const QString& path) = 0;
    // Asks the desktop to open an address in its browser; false when it
    // could not take the request.
    virtual bool OpenLink(const QUrl& address) = 0;
};

// The real thing: Qt's dialogs, QMessageBox and QDesktopServices.
class QtDesktop final : public Desktop {
public:
    void ShowMessage(const QString& text) override;
    bool Ask(const QString& question) override;
    SaveAnswer AskToSave(const QString& question) override;
    RecoveryAnswer OfferRecovery(const QString& question) override;
    std::optional<QColor> ChooseColor(const QColor& initial) override;
    std::optional<QFont> ChooseFont(const QFont& initial) override;
    std::optional<QString> ChooseOpenFile(const FileQuestion& question) override;
    std::optional<QString> ChooseSaveFile(const FileQuestion& question) override;
    bool OpenDocument(const QString& path) override;
    bool OpenLink(const QUrl& address) override;
};

// The desktop in use: a QtDesktop unless one was installed.
Desktop& TheDesktop();
// Installs a replacement (tests); nullptr goes back to the QtDesktop. The
// caller keeps ownership.
void SetDesktop(Desktop* desktop);

} // namespace toolkit
