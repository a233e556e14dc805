// The "CSS" command driven through the main window: the name it asks for,
// what it tells the user, and what a failed export leaves behind.

#include "support/Editor.h"
#include "support/Texts.h"

#include "export/Export.h"
#include "toolkit/Error.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Replaces the whole file with the given bytes. On failure ASSERT_TRUE returns only from this
// helper, so the calling test goes on but is marked failed.
void WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Lists plain files, hidden ones included, sorted by name so the result can be compared directly
// with a literal list. Subfolders such as mappa and csakolvas are left out.
QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Drives the export through the main window. Press clicks the same button a user would, and Css is
// the style sheet name the tests confirm in the save dialog.
class ExportCommand : public EditorTest {
protected:
    void Press() { form->Button3->click(); }
    QString Css() const { return workdir.Dir() + "/stil.css"; }
};

// A queued name in desktop.saveFiles is the next dialog's answer. With none queued, the dialog
// counts as cancelled.
TEST_F(ExportCommand, AsksForTheNameUntilOneIsConfirmed) {
    form->Document().AddElement("Div");
    Press(); // cancelled
    EXPECT_EQ(desktop.dialogsShown, 1);
    // The working folder starts with only these two bitmaps, so the cancelled press wrote nothing.
    EXPECT_EQ(FilesIn(workdir.Dir()), QStringList({"plus.bmp", "sizer.bmp"}));
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_TRUE(desktop.openedDocuments.isEmpty());

    desktop.saveFiles.push_back(Css());
    Press();
    EXPECT_EQ(desktop.dialogsShown, 2);
    // Tag becomes 1 once a name is confirmed. The later press below shows no dialog, so the kept
    // name is reused.
    EXPECT_EQ(form->SaveDialog1.Tag, 1);
    EXPECT_EQ(desktop.messages, QStringList{"Elmentve"});
    // The preview page is always temp.html in the working folder, whatever the style sheet is
    // called.
    EXPECT_EQ(desktop.openedDocuments, QStringList{workdir.Dir() + "/temp.html"});
    EXPECT_NE(Read(Css()).find("#s1{"), std::string::npos);

    // Later presses reuse the name and rewrite both files completely.
    form->Document().AddElement("Logo");
    Item(1).SetContent("uj");
    Press();
    EXPECT_EQ(desktop.dialogsShown, 2);
    EXPECT_EQ(desktop.messages, QStringList({"Elmentve", "Elmentve"}));
    EXPECT_NE(Read(Css()).find("#s2{"), std::string::npos);
    // The page shows the content followed by the element's number in brackets, here "uj" then
    // "(1)".
    EXPECT_NE(Read("temp.html").find("uj(1)"), std::string::npos);
    // "</body></html>" is 7 + 7 = 14 characters. The page must end exactly there, so no tail of an
    // earlier, longer write survives.
    EXPECT_EQ(Read("temp.html").substr(Read("temp.html").size() - 14), "</body></html>");
    EXPECT_EQ(FilesIn(workdir.Dir()),
              QStringList({"plus.bmp", "sizer.bmp", "stil.css", "temp.html"}));
}

// Exporting must not move the current element or change what the panel shows.
TEST_F(ExportCommand, LeavesTheCurrentElementAndThePanelAsTheyWere) {
    form->Document().AddElement("Div");
    form->Document().AddElement("Div");
    form->BitBtn1->click();
    Type(form->Edit1, "33");
    const QStringList panel = Panel();
    desktop.saveFiles.push_back(Css());
    Press();
    ASSERT_EQ(desktop.messages.value(0), "Elmentve");
    // Two elements were added and the index must still be 1 after the export, as it was before the
    // press.
    EXPECT_EQ(form->Document().CurrentIndex(), 1);
    EXPECT_EQ(Panel(), panel);
    // The value typed into Edit1 is still pending and has neither been lost nor reset by the
    // export.
    EXPECT_TRUE(form->Edit1->isModified());
}

TEST_F(ExportCommand, UsesANameWithoutExtensionExactly) {
    const QString name = workdir.Dir() + "/stilus";
    desktop.saveFiles.push_back(name);
    Press();
    // The name is used exactly as chosen, with no extension added. An empty document gives a sheet
    // holding only the charset line.
    EXPECT_EQ(Read(name), "@charset \"utf-8\";");
    EXPECT_NE(Read("temp.html").find("<link href=\"" + name.toStdString() + "\""),
              std::string::npos);
}

TEST_F(ExportCommand, CanvasWithoutAreaStopsBeforeAnyFileIsTouched) {
    form->Document().AddElement("Div");
    WriteFile(Css(), "regi stilus");
    WriteFile("temp.html", "regi oldal");
    // A height of 0 leaves the canvas with no area, even though its width is 495.
    form->Panel1->resize(495, 0);
    desktop.saveFiles.push_back(Css());
    Press();
    ASSERT_EQ(desktop.messages.size(), 1);
    // The error comes before any file is opened, so both old texts survive and no browser is
    // asked.
    EXPECT_TRUE(desktop.messages[0].startsWith("A vászon szélessége vagy magassága nulla"));
    EXPECT_EQ(Read(Css()), "regi stilus");
    EXPECT_EQ(Read("temp.html"), "regi oldal");
    EXPECT_TRUE(desktop.openedDocuments.isEmpty());
    EXPECT_EQ(form->Document().CurrentIndex(), 1);
}

// Runs one export in a child process whose files may not grow past a few
// bytes, as on a full disk; returns the message it failed with.
std::string ExportOnAFullDisk(TForm1& form, const std::string& css) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "<no pipe>";
    // The export runs in a forked copy of the test process, so the size limit and any failure
    // touch only the child. The files on disk are shared, though.
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, writing past the limit makes the write fail with EFBIG ("File too
        // large") instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 64 bytes, so no file the child writes can grow past that.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string message = "<no error>";
        try {
            // The export is called directly, without the window, so the message is the exception's
            // own text.
            exporter::ExportLayout(form.Document(), css, "temp.html");
        } catch (const toolkit::Error& error) {
            message = error.what();
        }
        (void)!write(pipeEnds[1], message.data(), message.size());
        // _exit skips the destructors and exit handlers the child inherited from the test process.
        _exit(0);
    }
    // The parent must close its write end, or read below would never see end of file.
    close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    // The loop reads until end of file, so a message longer than one 512-byte buffer is still
    // collected whole.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    // Waiting reaps the child, so no zombie outlives the test.
    waitpid(child, nullptr, 0);
    return message;
}

// A Unix socket bound at the path, as a program listening there leaves it.
void MakeSocket(const QString& path) {
    // Binding creates the socket's entry on disk. Closing the descriptor afterwards leaves that
    // entry behind as a socket-type file.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The comparison is strict so the zero-initialised address keeps a terminating NUL after the
    // copied name.
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

// lstat is used so a symbolic link reports its own type, not its target's. A missing path gives 0.
mode_t TypeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

TEST_F(ExportCommand, FailureLeavesBothFilesAsTheyWere) {
    // Five elements make the style sheet far longer than the 64 bytes the full-disk row allows.
    for (int i = 0; i < 5; ++i)
        form->Document().AddElement("Div");
    const QString dir = workdir.Dir();
    const QString folder = dir + "/mappa";
    const QString readOnly = dir + "/csakolvas";
    QDir().mkdir(folder);
    QDir().mkdir(readOnly);
    WriteFile(readOnly + "/stil.css", "regi stilus");
    // With read and search rights only, the old stil.css inside can be read but not replaced, and
    // nothing new can be created in the folder.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const QString protectedCss = dir + "/vedett.css";
    WriteFile(protectedCss, "vedett stilus");
    // Nobody has write permission on this style sheet, so opening it for writing must fail.
    QFile::setPermissions(protectedCss, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/cso.css").constData(), 0644), 0);
    MakeSocket(dir + "/foglalat.css");
    // csore.css points to the FIFO and oldalra.css to the preview page. The export has to follow
    // these links to see what they really name.
    ASSERT_TRUE(QFile::link(dir + "/cso.css", dir + "/csore.css"));
    ASSERT_TRUE(QFile::link("temp.html", dir + "/oldalra.css"));

    // reason is the text the failure message must contain. needsPermissions marks rows that only
    // fail for a non-root user, and pageProtected makes temp.html read-only for that row.
    struct Row {
        const char* name;
        QString css;
        const char* reason;
        bool needsPermissions = false;
        bool pageProtected = false;
    };
    const Row rows[] = {
        {"name is a folder", folder, "nem közönséges fájl, hanem mappa"},
        {"folder is missing", dir + "/nincs/stil.css", "No such file or directory"},
        {"disk is full", Css(), "File too large"},
        {"folder is read-only", readOnly + "/stil.css", "Permission denied", true},
        {"style sheet is write-protected", protectedCss, "írásvédett"},
        {"preview page is write-protected", Css(), "temp.html\" fájlt: a fájl írásvédett", false,
         true},
        {"name is a FIFO", dir + "/cso.css", "nem közönséges fájl, hanem névvel ellátott"},
        {"name links to a FIFO", dir + "/csore.css", "nem közönséges fájl"},
        {"name is a socket", dir + "/foglalat.css", "nem közönséges fájl, hanem socket"},
        {"name is the preview page", dir + "/temp.html", "ugyanaz a fájl, mint az előnézeti"},
        {"name links to the preview page", dir + "/oldalra.css", "ugyanaz a fájl"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Root bypasses permission bits, so the read-only folder would not make the export fail.
        if (row.needsPermissions && geteuid() == 0) {
            std::cout << "[ skipped  ] " << row.name << ": permissions do not bind root\n";
            continue;
        }
        // Both files are rewritten before each row, so every row starts from the same known texts.
        WriteFile(Css(), "regi stilus");
        WriteFile("temp.html", "regi oldal");
        if (row.pageProtected)
            QFile::setPermissions("temp.html", QFile::ReadOwner | QFile::ReadGroup);
        const QStringList filesBefore = FilesIn(dir);
        // The type is recorded so the test can see that the entry was not replaced, for example
        // that a FIFO stays a FIFO and not a regular file.
        const mode_t typeBefore = TypeOf(row.css);
        // A FIFO is not opened for reading: that would wait for a writer.
        const bool readable = typeBefore == S_IFREG || typeBefore == 0;
        const std::string cssBefore = readable ? Read(row.css) : "";
        std::string message;
        // The full-disk case cannot go through the window, because the size limit must bind only
        // the export, so it runs in a child process.
        if (std::string(row.reason) == "File too large") {
            message = ExportOnAFullDisk(*form, row.css.toStdString());
        } else {
            // Both lists are cleared so the size check below counts only this press.
            desktop.messages.clear();
            desktop.openedDocuments.clear();
            // The failure before left no name kept, so the dialog comes back.
            ASSERT_EQ(form->SaveDialog1.Tag, 0);
            desktop.saveFiles.push_back(row.css);
            const int currentBefore = form->Document().CurrentIndex();
            Press();
            ASSERT_EQ(desktop.messages.size(), 1);
            message = desktop.messages[0].toStdString();
            EXPECT_TRUE(desktop.openedDocuments.isEmpty());
            EXPECT_EQ(form->Document().CurrentIndex(), currentBefore);
            // Tag stays 0 after a failure, so the next row's press shows the dialog again.
            EXPECT_EQ(form->SaveDialog1.Tag, 0);
        }
        // Every failure shares the same opening, followed by the row's specific reason.
        EXPECT_NE(message.find("Nem sikerült menteni"), std::string::npos) << message;
        EXPECT_NE(message.find(row.reason), std::string::npos) << message;
        EXPECT_EQ(TypeOf(row.css), typeBefore);
        if (readable) {
            EXPECT_EQ(Read(row.css), cssBefore);
        }
        EXPECT_EQ(Read(Css()), "regi stilus");
        EXPECT_EQ(Read("temp.html"), "regi oldal");
        // An unchanged listing means no temporary or partial file was left beside the targets.
        EXPECT_EQ(FilesIn(dir), filesBefore);
        EXPECT_EQ(FilesIn(readOnly).size(), 1);
        // Owner write access is restored so the next row's WriteFile can open temp.html again.
        QFile::setPermissions("temp.html", QFile::ReadOwner | QFile::WriteOwner);
    }
    // A failed attempt must not have changed the protected file's permissions.
    EXPECT_EQ(QFile::permissions(protectedCss) & QFile::WriteOwner, 0);
    // Without write access to the folder, nothing inside it could be deleted later.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The preview page must be refused even when it does not exist yet and its name is reached through
// another path.
TEST_F(ExportCommand, NameOfThePreviewPageIsRefusedBeforeEitherExists) {
    // A folder that leads back to the working folder.
    ASSERT_TRUE(QFile::link(workdir.Dir(), workdir.Dir() + "/tukor"));
    desktop.saveFiles.push_back(workdir.Dir() + "/tukor/temp.html");
    Press();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_NE(desktop.messages[0].indexOf("ugyanaz a fájl"), -1)
        << desktop.messages[0].toStdString();
    // The refusal comes before either file is created.
    EXPECT_EQ(FilesIn(workdir.Dir()), QStringList({"plus.bmp", "sizer.bmp"}));
}

// A failed name is not kept but is offered again in the next dialog. A name that works is kept,
// and later presses reuse it.
TEST_F(ExportCommand, FailedNameIsOfferedAgainAndAGoodOneIsKept) {
    const QString folder = workdir.Dir() + "/mappa";
    QDir().mkdir(folder);
    desktop.saveFiles.push_back(folder);
    Press();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(form->SaveDialog1.Tag, 0);

    // The next press asks again, starting at the name that failed.
    desktop.saveFiles.push_back(Css());
    Press();
    EXPECT_EQ(desktop.dialogsShown, 2);
    // The second dialog starts at the name that failed.
    EXPECT_EQ(desktop.lastInitialFile, folder);
    EXPECT_EQ(desktop.messages.last(), "Elmentve");
    EXPECT_EQ(form->SaveDialog1.Tag, 1);

    // With the name kept, a third press exports without another dialog.
    Press();
    EXPECT_EQ(desktop.dialogsShown, 2);
    EXPECT_EQ(desktop.messages.last(), "Elmentve");
}

TEST_F(ExportCommand, ToldWhenTheBrowserCannotBeAsked) {
    // The desktop is set up so that opening documents fails. The export itself must still succeed
    // and report it.
    desktop.opensDocuments = false;
    desktop.saveFiles.push_back(Css());
    Press();
    const QString page = workdir.Dir() + "/temp.html";
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_EQ(desktop.messages[0], "Elmentve");
    EXPECT_NE(desktop.messages[1].indexOf("nem sikerült megnyitni a böngészőben"), -1)
        << desktop.messages[1].toStdString();
    // The second message names the page the browser could not open.
    EXPECT_NE(desktop.messages[1].indexOf(page), -1) << desktop.messages[1].toStdString();
    EXPECT_NE(Read(Css()), "<missing>");
}

// An existing style sheet keeps its mode bits when it is rewritten. A newly created page gets the
// default mode minus the umask.
TEST_F(ExportCommand, ReplacedFileKeepsItsPermissions) {
    desktop.saveFiles.push_back(Css());
    WriteFile(Css(), "regi");
    QFile::setPermissions(Css(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    Press();
    struct stat info {};
    ASSERT_EQ(stat(Css().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A new file gets what the umask allows.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat("temp.html", &info), 0);
    // For example, a umask of 022 gives 0644.
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
}
