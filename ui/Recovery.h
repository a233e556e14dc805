// Recovery copies: while the layout shown differs from its file, a copy of it
// is kept where the next start finds it, should the editor end without the
// user's say: killed, crashed, or its desktop gone. The next editor offers
// back every copy whose editor no longer runs.
#pragma once

#include "document/LayoutFile.h"

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>

class TForm1;

class RecoveryCopies : public QObject {
    Q_OBJECT
public:
    // How soon after an edit its copy is written, at the latest.
    static constexpr int kDelayMs = 2000;
    // What a copy's file is called: <id>.tarvelin, beside its lock, <id>.lock.
    static constexpr char kCopySuffix[] = ".tarvelin";
    static constexpr char kLockSuffix[] = ".lock";
    // Where copies that could not be read are set aside, within the folder.
    static constexpr char kAsideFolder[] = "unreadable";

    // $XDG_STATE_HOME/tarvelin/recovery, or ~/.local/state/tarvelin/recovery
    // when that is not set: the user's own state, which no one clears.
    static QString DefaultFolder();

    // Keeps the copies of the layout the window shows in `folder`, which is
    // made when missing, under a lock of this editor's own. Where no copy
    // can be written, the editor goes on without them, and says so once.
    RecoveryCopies(TForm1& window, const QString& folder = DefaultFolder(), int delayMs = kDelayMs);
    // Waits for a write under way; the copy stays, for the next start.
    ~RecoveryCopies() override;

    // Asks of each copy whose editor no longer runs whether to restore it,
    // discard it or keep it for later; one that cannot be read is said and
    // set aside.
    void OfferLeftCopies();
    // The editor ends as the user asked, the layout saved or set aside: its
    // copy goes.
    void End();
    // The editor ends from outside: the copy of a changed layout is written
    // at once, and stays for the next start.
    void KeepAndEnd();

    // This editor's copy, which exists while the layout differs from its
    // file and the copy has been written.
    QString CopyPath() const;
    // Whether a copy is waiting to be written.
    bool Due() const { return timer.isActive() || waitingForDrag; }

signals:
    // This editor's copy has been written, or removed, or could not be
    // written (tests).
    void Written();
    void Removed();
    void Failed();

private:
    // Made when the layout, its file or its history changes.
    void Changed();
    // The copy written or removed now, as the layout stands; during a drag,
    // once it ends.
    void Sync();
    // The layout as a copy's bytes; raises layoutfile::FormatError on a
    // layout no file may hold.
    std::string Bytes() const;
    // Why copies cannot be written, said once a run, after any drag.
    void Said(const QString& problem);
    bool Dragging() const;
    // A copy left behind, whose lock is held, read and offered.
    void Offer(const QString& id, std::unique_ptr<QLockFile> held);
    // The copy `id` becomes this editor's, with its lock.
    void TakeOver(const QString& id, std::unique_ptr<QLockFile> lock);
    QString PathOf(const QString& id, const char* suffix) const;
    // Moves a copy that cannot be read into kAsideFolder; returns where it
    // went, or nothing when it could not be moved.
    QString SetAside(const QString& id);
    // What an editor that no longer runs left of a write it did not end.
    void RemoveLeftovers(const QString& id) const;
    // Stops the writing thread once what it was given is done.
    void StopWriting();

    TForm1& form;
    QString folder;
    QString id;
    std::unique_ptr<QLockFile> lock;
    QTimer timer;
    QDateTime lastEdit;
    // Whether this editor's copy may exist: written, or on its way.
    bool copyKept = false;
    bool waitingForDrag = false;
    bool problemSaid = false;
    QString unsaid; // a problem that waits for the drag to end
    bool ended = false;
    QThread writing;
    QObject* writer = nullptr; // lives in `writing`
};
