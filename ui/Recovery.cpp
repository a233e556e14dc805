// RecoveryCopies: the copy written off the UI thread a little after each
// edit, its lock, and the offer of copies left behind.

#include "ui/Recovery.h"

#include "toolkit/Application.h"
#include "toolkit/Desktop.h"
#include "toolkit/Files.h"
#include "ui/LayoutFiles.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

// Why no file can be made in the folder, as the system says it.
QString WhyNotWritable(const QString& folder) {
    const std::string probe =
        Native(folder + "/.probe-" + QUuid::createUuid().toString(QUuid::Id128));
    const int made = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (made < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(made);
    ::unlink(probe.c_str());
    return "a zárolás nem sikerült";
}

// "2026. 12. 13. 15:20:07", in local time, of the note's UTC time.
QString Shown(const std::string& edited) {
    const QDateTime time = QDateTime::fromString(QString::fromStdString(edited), Qt::ISODate);
    if (!time.isValid())
        return QString::fromStdString(edited);
    return time.toLocalTime().toString("yyyy. MM. dd. HH:mm:ss");
}

constexpr char kConsequence[] =
    "Amíg ez így marad, ha a program váratlanul véget ér, a legutóbbi mentés óta tett "
    "változások elvesznek. A szerkesztés ettől folytatható.";

} // namespace

QString RecoveryCopies::DefaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is to be ignored, as if it were not set.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + "/.local/state";
    return state + "/tarvelin/recovery";
}

RecoveryCopies::RecoveryCopies(TForm1& window, const QString& where, int delayMs)
    : form(window), folder(QDir::cleanPath(QDir(where).absolutePath())) {
    timer.setSingleShot(true);
    timer.setInterval(delayMs);
    connect(&timer, &QTimer::timeout, this, &RecoveryCopies::Sync);
    writer = new QObject;
    writer->moveToThread(&writing);
    writing.start();

    std::error_code error;
    std::filesystem::create_directories(Native(folder), error);
    if (error) {
        Said("Nem sikerült létrehozni a helyreállítási másolatok mappáját, \"" + folder + "\" (" +
             QString::fromLocal8Bit(error.message().c_str()) + ").");
        return;
    }
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    lock = std::make_unique<QLockFile>(PathOf(id, kLockSuffix));
    // A lock is another editor's for as long as that editor runs, however
    // long ago it was taken.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        lock.reset();
        Said("Nem írható a helyreállítási másolatok mappája, \"" + folder + "\" (" +
             WhyNotWritable(folder) + ").");
        return;
    }

    const auto edited = [this] {
        if (form.Files().Modified())
            lastEdit = QDateTime::currentDateTimeUtc();
        Changed();
    };
    connect(&form.Histories(), &QUndoGroup::indexChanged, this, edited);
    connect(&form.Histories(), &QUndoGroup::cleanChanged, this, &RecoveryCopies::Changed);
    connect(&form.Files(), &LayoutFiles::Changed, this, edited);
    connect(&form, &TForm1::DragFinished, this, [this] {
        if (waitingForDrag)
            Sync();
        if (!unsaid.isEmpty())
            Said(std::exchange(unsaid, QString()));
    });
}

RecoveryCopies::~RecoveryCopies() {
    StopWriting();
}

QString RecoveryCopies::CopyPath() const {
    return PathOf(id, kCopySuffix);
}

QString RecoveryCopies::PathOf(const QString& copy, const char* suffix) const {
    return folder + "/" + copy + suffix;
}

bool RecoveryCopies::Dragging() const {
    return form.Document().Moving() || form.Document().Resizing();
}

void RecoveryCopies::Changed() {
    if (ended || !lock)
        return;
    if (!form.Files().Modified()) {
        // Nothing would be lost: the copy goes at once.
        timer.stop();
        waitingForDrag = false;
        Sync();
        return;
    }
    // The first edit since the last copy sets the time; later ones do not
    // put it off, so that the copy is never older than the delay.
    if (!timer.isActive() && !waitingForDrag)
        timer.start();
}

void RecoveryCopies::Sync() {
    if (ended || !lock)
        return;
    timer.stop();
    if (form.Files().Modified() && Dragging()) {
        // The drag's steps stay as cheap as without copies.
        waitingForDrag = true;
        return;
    }
    waitingForDrag = false;
    const QString path = CopyPath();
    if (!form.Files().Modified()) {
        if (!copyKept)
            return;
        copyKept = false;
        QMetaObject::invokeMethod(writer, [this, path] {
            QFile::remove(path);
            QMetaObject::invokeMethod(this, &RecoveryCopies::Removed, Qt::QueuedConnection);
        });
        return;
    }
    std::string bytes;
    try {
        bytes = Bytes();
    } catch (const std::exception& error) {
        Said(QString::fromUtf8(error.what()));
        return;
    }
    copyKept = true;
    QMetaObject::invokeMethod(writer, [this, path, bytes = std::move(bytes)] {
        try {
            toolkit::ReplaceFile(Native(path), bytes,
                                 "Nem sikerült írni a(z) \"" + Native(path) +
                                     "\" helyreállítási másolatot");
            QMetaObject::invokeMethod(this, &RecoveryCopies::Written, Qt::QueuedConnection);
        } catch (const std::exception& error) {
            const QString problem = QString::fromUtf8(error.what());
            QMetaObject::invokeMethod(
                this,
                [this, problem] {
                    Said(problem);
                    emit Failed();
                },
                Qt::QueuedConnection);
        }
    });
}

std::string RecoveryCopies::Bytes() const {
    return layoutfile::WriteCopy(form.KeptLayout(), {Native(form.Files().FileName()),
                                                     lastEdit.toString(Qt::ISODate).toStdString()});
}

void RecoveryCopies::Said(const QString& problem) {
    if (problemSaid)
        return;
    // A message box in the middle of a drag would take its release.
    if (Dragging()) {
        unsaid = problem;
        return;
    }
    problemSaid = true;
    toolkit::TheDesktop().ShowMessage(problem + "\n\n" + kConsequence);
}

void RecoveryCopies::OfferLeftCopies() {
    if (!lock || ended)
        return;
    const QDir dir(folder);
    const QString suffix = kCopySuffix;
    // Oldest first, so that the last restored is the latest work.
    const QFileInfoList copies =
        dir.entryInfoList({"*" + suffix}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo& copy : copies) {
        // The editor is ending: the copies left wait for the next start.
        if (ended)
            return;
        const QString other = copy.fileName().chopped(suffix.size());
        if (other == id)
            continue;
        auto held = std::make_unique<QLockFile>(PathOf(other, kLockSuffix));
        held->setStaleLockTime(0);
        // Its editor still runs, and keeps its copy.
        if (!held->tryLock(0))
            continue;
        RemoveLeftovers(other);
        Offer(other, std::move(held));
    }
    // Locks of editors that ended before writing a copy.
    for (const QFileInfo& stray : dir.entryInfoList({QString("*") + kLockSuffix}, QDir::Files)) {
        const QString other = stray.fileName().chopped(qstrlen(kLockSuffix));
        if (other == id || QFileInfo::exists(PathOf(other, kCopySuffix)))
            continue;
        QLockFile left(stray.filePath());
        left.setStaleLockTime(0);
        if (left.tryLock(0)) {
            RemoveLeftovers(other);
            left.unlock();
        }
    }
}

void RecoveryCopies::Offer(const QString& other, std::unique_ptr<QLockFile> held) {
    const QString path = PathOf(other, kCopySuffix);
    layoutfile::Copy copy;
    try {
        copy = layoutfile::ReadCopy(Native(path));
    } catch (const std::exception& error) {
        const QString aside = SetAside(other);
        toolkit::TheDesktop().ShowMessage(
            QString::fromUtf8(error.what()) + "\n\n" +
            (aside.isEmpty() ? "A másolat a helyén maradt."
                             : "A másolatot nem töröltük, hanem félretettük: \"" + aside + "\"."));
        return;
    }
    const QString file = FromNative(copy.note.file);
    const QString which = file.isEmpty() ? QString("új elrendezés") : "\"" + file + "\"";
    const QString question =
        "Egy mentés nélkül véget ért szerkesztő helyreállítási másolatot hagyott hátra.\n\n"
        "Elrendezés: " +
        which + "\nUtolsó módosítás: " + Shown(copy.note.edited) +
        "\n\nVisszaállítja az elrendezést?";
    const toolkit::RecoveryAnswer answer = toolkit::TheDesktop().OfferRecovery(question);
    // Ended from outside while it asked: the copy stays as it is.
    if (ended)
        return;
    switch (answer) {
    case toolkit::RecoveryAnswer::kRestore:
        // The layout shown may hold work too: it is asked for as before an
        // open, and a cancel keeps the copy for later.
        if (!form.Files().MaySetAside())
            return;
        try {
            form.Files().Restore(copy.layout, file);
        } catch (const std::exception& error) {
            toolkit::ShowException(error);
            return;
        }
        TakeOver(other, std::move(held));
        if (const QDateTime edited =
                QDateTime::fromString(QString::fromStdString(copy.note.edited), Qt::ISODate);
            edited.isValid())
            lastEdit = edited.toUTC();
        return;
    case toolkit::RecoveryAnswer::kDiscard:
        QFile::remove(path);
        return;
    case toolkit::RecoveryAnswer::kLater:
        return;
    }
}

void RecoveryCopies::TakeOver(const QString& other, std::unique_ptr<QLockFile> held) {
    // This editor's own copy was of the layout just set aside. It goes, and
    // its lock with it, once any write of it under way is done.
    std::shared_ptr<QLockFile> old(std::move(lock));
    QMetaObject::invokeMethod(writer, [old, path = CopyPath()] {
        QFile::remove(path);
        old->unlock();
    });
    lock = std::move(held);
    id = other;
    copyKept = true;
}

void RecoveryCopies::RemoveLeftovers(const QString& other) const {
    // Where the file system cannot make a file without a name, a write cut
    // short leaves its new bytes under the copy's name and a suffix.
    const QString copy = other + kCopySuffix;
    for (const QString& left : QDir(folder).entryList({copy + ".*"}, QDir::Files | QDir::Hidden))
        QFile::remove(folder + "/" + left);
}

QString RecoveryCopies::SetAside(const QString& other) {
    const QString aside = folder + "/" + kAsideFolder;
    if (!QDir().mkpath(aside))
        return {};
    QString target = aside + "/" + other + kCopySuffix;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = aside + "/" + other + "-" + QString::number(n) + kCopySuffix;
    if (!QFile::rename(PathOf(other, kCopySuffix), target))
        return {};
    return target;
}

void RecoveryCopies::End() {
    if (ended)
        return;
    ended = true;
    timer.stop();
    if (lock) {
        QMetaObject::invokeMethod(writer, [path = CopyPath()] { QFile::remove(path); });
    }
    StopWriting();
    lock.reset();
}

void RecoveryCopies::KeepAndEnd() {
    if (ended)
        return;
    // The drag under way is the last edit.
    form.Document().AbandonDrags();
    ended = true;
    timer.stop();
    StopWriting();
    if (!lock)
        return;
    if (form.Files().Modified()) {
        try {
            toolkit::ReplaceFile(Native(CopyPath()), Bytes(),
                                 "Nem sikerült írni a(z) \"" + Native(CopyPath()) +
                                     "\" helyreállítási másolatot");
        } catch (const std::exception& error) {
            // No one is there to answer a message box any more.
            std::fprintf(stderr, "%s\n", error.what());
        }
    } else {
        QFile::remove(CopyPath());
    }
    // Unlocked, the copy is the next editor's to offer.
    lock.reset();
}

void RecoveryCopies::StopWriting() {
    if (!writer)
        return;
    // Whatever it was given before is done first.
    QMetaObject::invokeMethod(writer, [] { QThread::currentThread()->quit(); });
    writing.wait();
    delete writer;
    writer = nullptr;
}
