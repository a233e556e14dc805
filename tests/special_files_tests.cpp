// Files that are no regular files, named where the editor reads or writes
// one: each is refused with a message naming it and saying what it is, and
// the layout stays as it was. None is waited on: the pipe here never has a
// writer, so an editor that opened it to read would wait until the test's
// deadline.

#include "support/Editor.h"

#include "ui/Startup.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Kind {
    const char* name;
    std::function<bool(const QString& path)> make;
    // What the message calls it.
    const char* called;
    // Where a link leads: a replaced file is named by where it really is.
    const char* leadsTo = nullptr;
};

bool MakePipe(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool MakeSocket(const QString& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const bool bound =
        ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

const Kind kKinds[] = {
    {"pipe that no writer opens", MakePipe, "névvel ellátott csővezeték (FIFO)"},
    {"folder", [](const QString& path) { return QDir().mkdir(path); }, "mappa"},
    {"link to /dev/zero", [](const QString& path) { return QFile::link("/dev/zero", path); },
     "karakteres eszköz", "/dev/zero"},
    {"socket", MakeSocket, "socket"},
};

// Everything in the folder, whatever its kind.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t TypeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

// What the user sees of the layout: every element's place, picture and
// state, the controls on the canvas, which element is current and what the
// panel shows.
QStringList Layout(TForm1& form) {
    QStringList layout;
    for (const auto& element : form.Document().Elements()) {
        const QRect box = element->Box()->geometry();
        layout << QString("%1: %2, %3, %4 x %5, picture %6 \"%7\"%8")
                      .arg(element->Index())
                      .arg(box.left())
                      .arg(box.top())
                      .arg(box.width())
                      .arg(box.height())
                      .arg(element->Picture() ? "shown" : "none")
                      .arg(QString::fromStdString(element->ImagePath()))
                      .arg(element->IsRemoved() ? ", removed" : "");
    }
    layout << QString("current %1, %2 controls on the canvas")
                  .arg(form.Document().CurrentIndex())
                  .arg(form.Panel1->children().size());
    layout << form.Label2->text() << form.Label10->text() << form.Edit1->text()
           << form.Edit2->text() << form.Edit3->text() << form.Edit4->text() << form.Edit5->text();
    return layout;
}

} // namespace

// Each kind of file, where the editor reads a picture, reads its handle
// bitmaps at start, and where it writes the export's two files.
TEST(SpecialFiles, AreRefusedWhereverTheyAreNamedAndChangeNothing) {
    enum class Side { kRead, kWritten };
    const struct Use {
        const char* name;
        QString file;
        Side side;
        // Null: at start-up, before any window.
        std::function<void(TForm1& form, ScriptedDesktop& desktop, const QString& path)> act;
    } uses[] = {
        {"background picture (JPEG)", "cső.jpg", Side::kRead,
         [](TForm1& form, ScriptedDesktop& desktop, const QString& path) {
             desktop.openFiles.push_back(path);
             form.Button4->click();
         }},
        {"background picture (PNG)", "cső.png", Side::kRead,
         [](TForm1& form, ScriptedDesktop& desktop, const QString& path) {
             desktop.openFiles.push_back(path);
             form.Button4->click();
         }},
        {"sizer.bmp at start", "sizer.bmp", Side::kRead, nullptr},
        {"plus.bmp at start", "plus.bmp", Side::kRead, nullptr},
        {"style sheet of the export", "stil.css", Side::kWritten,
         [](TForm1& form, ScriptedDesktop& desktop, const QString& path) {
             desktop.saveFiles.push_back(path);
             form.Button3->click();
         }},
        {"preview page of the export", "temp.html", Side::kWritten,
         [](TForm1& form, ScriptedDesktop& desktop, const QString&) {
             desktop.saveFiles.push_back(QDir::current().filePath("stil.css"));
             form.Button3->click();
         }},
    };
    for (const Kind& kind : kKinds) {
        for (const Use& use : uses) {
            SCOPED_TRACE(std::string(use.name) + ", " + kind.name);
            Workdir workdir;
            ScriptedDesktop desktop;
            const QString path = workdir.FilePath(use.file);
            // The bitmaps are read by their bare names in the working folder.
            const bool bitmap = use.file.endsWith(".bmp");
            const std::string named = use.side == Side::kWritten && kind.leadsTo ? kind.leadsTo
                                      : bitmap || use.file == "temp.html" ? use.file.toStdString()
                                                                          : path.toStdString();
            const std::string expected =
                std::string(use.side == Side::kRead ? "Nem sikerült megnyitni"
                                                    : "Nem sikerült menteni") +
                " a(z) \"" + named + "\" fájlt: ez nem közönséges fájl, hanem " + kind.called + ".";

            if (!use.act) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(kind.make(path));
                EXPECT_EQ(RunEditor(), 0);
                EXPECT_EQ(desktop.messages, QStringList{QString::fromStdString(expected)});
                EXPECT_EQ(Form1, nullptr);
                continue;
            }

            TForm1 form;
            form.ComboBox1->setEditText("Div");
            form.Button1->click();
            Type(form.Edit1, "30"); // typed, not applied: it stays
            ASSERT_TRUE(kind.make(path));
            const mode_t type = TypeOf(path);
            const QStringList entries = Entries(workdir.Dir());
            const QStringList layout = Layout(form);

            use.act(form, desktop, path);
            EXPECT_EQ(desktop.messages, QStringList{QString::fromStdString(expected)});
            EXPECT_EQ(Layout(form), layout);
            EXPECT_EQ(TypeOf(path), type);
            EXPECT_EQ(Entries(workdir.Dir()), entries);
            EXPECT_TRUE(desktop.openedDocuments.isEmpty());
        }
    }
}
