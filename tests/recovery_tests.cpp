// Recovery copies: an editor killed, or ended by a signal, leaves a copy that
// the next one offers back and restores as it was; a copy follows the layout
// and never a drag under way; a running editor's copy is its own; and a
// folder where no copy can be written, or a copy that cannot be read, is said
// and loses nothing.

#include "support/Editor.h"
#include "support/Pointer.h"
#include "support/Texts.h"

#include "toolkit/Files.h"
#include "ui/LayoutFiles.h"
#include "ui/Recovery.h"
#include "ui/Startup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using toolkit::RecoveryAnswer;

// Long enough for a busy machine; every wait ends as soon as its condition
// holds.
constexpr int kDeadlineMs = 60000;

QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList CopiesIn(const QString& dir) {
    return QDir(dir).entryList({QString("*") + RecoveryCopies::kCopySuffix}, QDir::Files);
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// What an export writes: the style sheet and the preview page.
struct Exported {
    std::string css;
    std::string html;
    bool operator==(const Exported&) const = default;
    friend void PrintTo(const Exported& files, std::ostream* out) {
        *out << files.css << "\n----\n" << files.html;
    }
};

Exported ExportedIn(const QString& folder) {
    return {Read(folder + "/stil.css"), Read(folder + "/temp.html")};
}

// The editor of tests/support/recovery_child.cpp, run in the test's working
// folder.
class Child {
public:
    Child(const QString& mode, const QString& folder, const QString& exportFolder) {
        QDir().mkpath(exportFolder);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(TARVELIN_RECOVERY_CHILD, {mode, folder, exportFolder});
    }
    ~Child() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kDeadlineMs);
        }
    }

    // Waits until the child prints the line.
    bool Says(const QByteArray& line) {
        QByteArray heard;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kDeadlineMs) {
            heard += process.readAllStandardOutput();
            if (heard.split('\n').contains(line))
                return true;
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(100);
        }
        ADD_FAILURE() << "no \"" << line.toStdString() << "\"; heard \"" << heard.toStdString()
                      << "\", said \"" << process.readAllStandardError().toStdString() << "\"";
        return false;
    }
    void Signal(int signal) { ::kill(static_cast<pid_t>(process.processId()), signal); }
    bool Ends() { return process.waitForFinished(kDeadlineMs); }

    QProcess process;
};

} // namespace

class RecoveryTest : public WholeEditorTest {
protected:
    void SetUp() override {
        WholeEditorTest::SetUp();
        form->WatchPageSettings(*page);
        folder = workdir.FilePath("state/tarvelin/recovery");
    }

    std::unique_ptr<RecoveryCopies> Copies(int delayMs = 0) {
        return std::make_unique<RecoveryCopies>(*form, folder, delayMs);
    }

    // "CSS" to stil.css in the folder.
    Exported Export(const QString& into) {
        QDir().mkpath(into);
        desktop.saveFiles.push_back(into + "/stil.css");
        form->SaveDialog1.Tag = 0;
        form->Button3->click();
        return ExportedIn(into);
    }

    // A layout with two elements, and the empty layout shown again.
    layoutfile::Layout Left() {
        Add("Div");
        Type(form->Edit1, "70");
        Type(form->Edit5, "megmaradt");
        form->Button2->click();
        Add("Logo");
        const layoutfile::Layout left = form->KeptLayout();
        desktop.saveAnswers.push_back(toolkit::SaveAnswer::kDiscard);
        form->Files().New();
        return left;
    }

    void LeaveCopy(const QString& name, const layoutfile::Layout& layout,
                   const std::string& file = {}) {
        QDir().mkpath(folder);
        WriteBytes(folder + "/" + name,
                   layoutfile::WriteCopy(layout, {file, "2026-12-13T14:05:09Z"}));
    }

    // The copy restored in the window, as the user answers "Visszaállítás".
    void Restore(RecoveryCopies& copies) {
        desktop.recoveryAnswers.push_back(RecoveryAnswer::kRestore);
        copies.OfferLeftCopies();
    }

    QString folder;
    Pointer pointer;
};

// An editor killed after its copy was written, or in the middle of writing
// the next one, or ended by a logout's signal before any copy was due: the
// copy it leaves restores the layout as that editor exported it, byte for
// byte, changed and unsaved.
TEST_F(RecoveryTest, AnEndedEditorsCopyRestoresItsLayout) {
    const struct {
        const char* mode;
        std::function<void(Child&)> end;
        bool crashes;
    } rows[] = {
        {"copied",
         [](Child& child) {
             ASSERT_TRUE(child.Says("copied"));
             child.Signal(SIGKILL);
         },
         true},
        // Its SIGKILL comes from within the writer, between the new bytes
        // and the copy's name.
        {"killed", [](Child& child) { ASSERT_TRUE(child.Says("copied")); }, true},
        {"waiting",
         [](Child& child) {
             ASSERT_TRUE(child.Says("edited"));
             child.Signal(SIGTERM);
         },
         false},
        {"waiting",
         [](Child& child) {
             ASSERT_TRUE(child.Says("edited"));
             child.Signal(SIGHUP);
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        SetUp();
        const QString exported = workdir.FilePath("child");
        {
            Child child(row.mode, folder, exported);
            row.end(child);
            ASSERT_TRUE(child.Ends());
            if (row.crashes) {
                EXPECT_EQ(child.process.exitStatus(), QProcess::CrashExit);
            } else {
                EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(child.process.exitCode(), 0);
            }
        }
        // One whole copy, and no lock: its editor is gone.
        EXPECT_EQ(FilesIn(folder).filter(RecoveryCopies::kLockSuffix).size(), row.crashes ? 1 : 0);
        ASSERT_EQ(CopiesIn(folder).size(), 1) << FilesIn(folder).join(", ").toStdString();

        auto copies = Copies();
        Restore(*copies);
        ASSERT_EQ(desktop.recoveryOffers.size(), 1);
        EXPECT_TRUE(desktop.recoveryOffers.front().contains("új elrendezés"))
            << desktop.recoveryOffers.front().toStdString();
        EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messages.join("\n").toStdString();
        EXPECT_EQ(form->Document().lastIndex(), 2);
        EXPECT_TRUE(form->Files().Modified());
        EXPECT_EQ(form->Document().History().count(), 0);
        EXPECT_EQ(page->Settings().title, "Visszaállított oldal");
        EXPECT_EQ(Export(workdir.FilePath("restored")), ExportedIn(exported));
        desktop.recoveryOffers.clear();
        desktop.messages.clear();
        desktop.saveAnswers.push_back(toolkit::SaveAnswer::kDiscard);
        form->Files().New();
        copies.reset();
        QDir(folder).removeRecursively();
    }
}

// A logout while the offer waits for an answer ends the editor with code 0,
// and leaves the copy offered as it was.
TEST_F(RecoveryTest, EndedWhileItAsksTheCopyStays) {
    LeaveCopy("left.tarvelin", Left());
    const std::string left = Read(folder + "/left.tarvelin");
    {
        Child child("asked", folder, workdir.FilePath("child"));
        ASSERT_TRUE(child.Says("asking"));
        child.Signal(SIGTERM);
        ASSERT_TRUE(child.Ends());
        EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.process.exitCode(), 0);
    }
    EXPECT_EQ(FilesIn(folder), QStringList{"left.tarvelin"});
    EXPECT_EQ(Read(folder + "/left.tarvelin"), left);
}

// Each answer to the offer: "Visszaállítás" shows the layout with its file's
// name, changed, and makes the copy this editor's own, which no other editor
// offers and a save removes; "Elvetés" deletes the copy; "Később" keeps it
// for the next start.
TEST_F(RecoveryTest, TheOffersThreeAnswers) {
    const QString file = workdir.FilePath("terv.tarvelin");
    const struct {
        RecoveryAnswer answer;
        int shown;
        bool offeredAgain;
    } rows[] = {
        {RecoveryAnswer::kRestore, 2, false},
        {RecoveryAnswer::kDiscard, 0, false},
        {RecoveryAnswer::kLater, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        SetUp();
        LeaveCopy("left.tarvelin", Left(), file.toStdString());
        auto copies = Copies();
        desktop.recoveryAnswers.push_back(row.answer);
        copies->OfferLeftCopies();
        ASSERT_EQ(desktop.recoveryOffers.size(), 1);
        EXPECT_TRUE(desktop.recoveryOffers.front().contains("\"" + file + "\""));
        EXPECT_TRUE(desktop.recoveryOffers.front().contains("2026. 12. 13."));
        EXPECT_EQ(form->Document().lastIndex(), row.shown);
        EXPECT_EQ(form->Files().Modified(), row.shown > 0);
        EXPECT_EQ(QFileInfo::exists(folder + "/left.tarvelin"),
                  row.answer != RecoveryAnswer::kDiscard);
        if (row.shown) {
            EXPECT_EQ(form->Files().FileName(), file);
            EXPECT_EQ(form->windowTitle(), "terv.tarvelin[*] – Tarvelin (alfa)");
            EXPECT_EQ(form->Document().Element(1).Box()->x(), 70);
            EXPECT_EQ(copies->CopyPath(), folder + "/left.tarvelin");
            // Undone to where it opened, the layout still differs from its
            // file.
            Add();
            form->Document().Undo();
            EXPECT_TRUE(form->Files().Modified());
        }

        // Another editor started now.
        desktop.recoveryOffers.clear();
        {
            TForm1 other;
            RecoveryCopies othersCopies(other, folder, 0);
            othersCopies.OfferLeftCopies();
            EXPECT_EQ(desktop.recoveryOffers.size(), row.offeredAgain ? 1 : 0);
        }

        if (row.shown) {
            QSignalSpy removed(copies.get(), &RecoveryCopies::Removed);
            desktop.saveFiles.push_back(file);
            form->Mentsmsknt1->trigger();
            ASSERT_TRUE(removed.wait(kDeadlineMs));
            EXPECT_TRUE(CopiesIn(folder).isEmpty());
        }
        desktop.recoveryOffers.clear();
        copies.reset();
        QDir(folder).removeRecursively();
        QFile::remove(file);
    }
}

// While an editor runs, its copy is its own: another editor started meanwhile
// neither offers nor touches it, and offers it once that editor is gone.
TEST_F(RecoveryTest, ARunningEditorsCopyIsLeftAlone) {
    Child child("copied", folder, workdir.FilePath("child"));
    ASSERT_TRUE(child.Says("copied"));
    ASSERT_EQ(CopiesIn(folder).size(), 1);
    const QString copy = folder + "/" + CopiesIn(folder).front();
    const std::string bytes = Read(copy);

    auto copies = Copies();
    copies->OfferLeftCopies();
    EXPECT_TRUE(desktop.recoveryOffers.isEmpty());
    Add();
    QSignalSpy written(copies.get(), &RecoveryCopies::Written);
    ASSERT_TRUE(written.wait(kDeadlineMs));
    EXPECT_EQ(Read(copy), bytes);
    EXPECT_EQ(CopiesIn(folder).size(), 2);

    child.Signal(SIGKILL);
    ASSERT_TRUE(child.Ends());
    copies->OfferLeftCopies();
    EXPECT_EQ(desktop.recoveryOffers.size(), 1);
}

// The copy follows the layout: written a little after an edit, of the layout
// as it then is, never during a drag but at its release; removed once the
// layout is as its file, saved or undone to it; and gone with the lock when
// the editor ends as the user asked.
TEST_F(RecoveryTest, TheCopyFollowsTheLayout) {
    auto copies = Copies();
    QSignalSpy written(copies.get(), &RecoveryCopies::Written);
    QSignalSpy removed(copies.get(), &RecoveryCopies::Removed);
    const auto copied = [&] {
        return layoutfile::ReadCopy(copies->CopyPath().toStdString()).layout;
    };
    EXPECT_TRUE(CopiesIn(folder).isEmpty());

    Add();
    ASSERT_TRUE(written.wait(kDeadlineMs));
    EXPECT_EQ(copied(), form->KeptLayout());
    EXPECT_EQ(layoutfile::ReadCopy(copies->CopyPath().toStdString()).note.file, "");

    const QString file = workdir.FilePath("terv.tarvelin");
    desktop.saveFiles.push_back(file);
    form->Ments1->trigger();
    ASSERT_TRUE(removed.wait(kDeadlineMs));
    EXPECT_TRUE(CopiesIn(folder).isEmpty());

    Add();
    ASSERT_TRUE(written.wait(kDeadlineMs));
    EXPECT_EQ(layoutfile::ReadCopy(copies->CopyPath().toStdString()).note.file, file.toStdString());
    form->Document().Undo();
    ASSERT_TRUE(removed.wait(kDeadlineMs));
    EXPECT_TRUE(CopiesIn(folder).isEmpty());

    // Due during a drag, the copy waits for the release.
    written.clear();
    pointer.Hold(Qt::ControlModifier);
    pointer.Press(Item(1).Box());
    pointer.MoveBy(30, 20);
    page->Edit11->setText("Cím");
    emit page->Edit11->textEdited(page->Edit11->text());
    QTest::qWait(50);
    EXPECT_TRUE(copies->Due());
    EXPECT_EQ(written.count(), 0);
    EXPECT_TRUE(CopiesIn(folder).isEmpty());
    pointer.Release();
    pointer.Hold(Qt::NoModifier);
    ASSERT_TRUE(written.wait(kDeadlineMs));
    EXPECT_EQ(copied(), form->KeptLayout());
    EXPECT_EQ(copied().elements[0].box.topLeft(), Item(1).Box()->pos());
    EXPECT_EQ(copied().page.title, "Cím");

    copies->End();
    EXPECT_TRUE(FilesIn(folder).isEmpty()) << FilesIn(folder).join(", ").toStdString();
}

// Edits that keep coming do not put the copy off: it is written within the
// delay of the first.
TEST_F(RecoveryTest, EditsThatKeepComingDoNotPutTheCopyOff) {
    auto copies = Copies(200);
    QSignalSpy written(copies.get(), &RecoveryCopies::Written);
    QElapsedTimer editing;
    editing.start();
    // Far past the delay, so that a copy put off by each edit would be
    // written only after the last.
    while (written.isEmpty() && editing.elapsed() < kDeadlineMs) {
        Add();
        QTest::qWait(20);
    }
    EXPECT_EQ(written.count(), 1);
}

// A folder where no copy can be written is said once, with the system's
// reason, and the editor goes on editing and dragging.
TEST_F(RecoveryTest, AFolderWithoutCopiesIsSaidOnce) {
    WriteBytes(workdir.FilePath("plain"), "not a folder");
    const struct {
        const char* name;
        QString folder;
        bool copyAFolder;
        const char* reason;
    } rows[] = {
        {"a file where the folder should be", workdir.FilePath("plain/recovery"), false,
         "Not a directory"},
        {"a folder where no file can be made", "/proc/tarvelin/recovery", false, ""},
        {"a folder where the copy should be", folder, true, "mappa"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        folder = row.folder;
        auto copies = Copies();
        QSignalSpy failed(copies.get(), &RecoveryCopies::Failed);
        if (row.copyAFolder) {
            ASSERT_TRUE(desktop.messages.isEmpty());
            ASSERT_TRUE(QDir().mkpath(copies->CopyPath()));
        }
        copies->OfferLeftCopies();
        pointer.Hold(Qt::ControlModifier);
        for (int i = 0; i < 2; ++i) {
            Add();
            if (row.copyAFolder) {
                ASSERT_TRUE(failed.wait(kDeadlineMs));
            }
            pointer.Drag(Item(form->Document().lastIndex()).Box(), 15, 10);
            if (row.copyAFolder) {
                ASSERT_TRUE(failed.wait(kDeadlineMs));
            }
        }
        pointer.Hold(Qt::NoModifier);
        ASSERT_EQ(desktop.messages.size(), 1);
        EXPECT_TRUE(desktop.messages.front().contains(row.reason))
            << desktop.messages.front().toStdString();
        EXPECT_TRUE(desktop.messages.front().contains("helyreállítási másolat"));
        EXPECT_EQ(form->Document().lastIndex(), 2);
        EXPECT_EQ(form->Document().History().count(), 4);
        desktop.messages.clear();
    }
}

// A copy cut short is said, naming it, and set aside whole for the user to
// look at: never deleted, never offered again.
TEST_F(RecoveryTest, ACopyThatCannotBeReadIsSetAside) {
    const std::string whole = layoutfile::WriteCopy(Left(), {"", "2026-12-13T14:05:09Z"});
    const std::string cut = whole.substr(0, whole.size() / 2);
    QDir().mkpath(folder);
    WriteBytes(folder + "/cut.tarvelin", cut);
    auto copies = Copies();
    copies->OfferLeftCopies();
    EXPECT_TRUE(desktop.recoveryOffers.isEmpty());
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.front().contains(folder + "/cut.tarvelin"))
        << desktop.messages.front().toStdString();
    const QString aside = folder + "/" + RecoveryCopies::kAsideFolder + "/cut.tarvelin";
    EXPECT_TRUE(desktop.messages.front().contains(aside));
    EXPECT_EQ(Read(aside), cut);
    EXPECT_FALSE(QFileInfo::exists(folder + "/cut.tarvelin"));
    EXPECT_EQ(form->Document().lastIndex(), 0);

    copies->OfferLeftCopies();
    EXPECT_EQ(desktop.messages.size(), 1);
}

// With a file named at start, copies are offered first: none is set aside
// unseen by the file taking the window.
TEST_F(RecoveryTest, TheOfferComesBeforeTheFileNamedAtStart) {
    const QString file = workdir.FilePath("terv.tarvelin");
    layoutfile::WriteFile(Left(), file.toStdString());
    LeaveCopy("left.tarvelin", form->KeptLayout());
    EditorStart start;
    start.file = file;
    start.recoveryFolder = folder;
    QString opened;
    start.started = [&](TForm1& window, RecoveryCopies&) {
        opened = window.Files().FileName();
        EXPECT_EQ(desktop.recoveryOffers.size(), 1);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    };
    EXPECT_EQ(RunEditor(start), 0);
    EXPECT_EQ(opened, file);
    // "Később": the copy stays, unlocked, for the next start.
    EXPECT_EQ(FilesIn(folder), QStringList{"left.tarvelin"});
}
