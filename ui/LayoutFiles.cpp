// LayoutFiles: the layout's file, the commands that open and save it, and the
// question before unsaved changes are set aside.

#include "ui/LayoutFiles.h"

#include "document/LayoutFile.h"
#include "toolkit/Application.h"
#include "toolkit/Desktop.h"
#include "toolkit/Error.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kTitle[] = "Tarvelin (alfa)";

// QFile::encodeName gives the path in the platform's file-name encoding, as the layout reader and
// writer take it.
std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The name the user gave, with the suffix a layout file has when it has none.
QString WithSuffix(const QString& name) {
    if (!QFileInfo(name).suffix().isEmpty())
        return name;
    // "plan" and "plan." both become "plan." followed by kSuffix; "plan.txt" has a suffix and
    // stays as it is.
    return name + (name.endsWith('.') ? "" : ".") + LayoutFiles::kSuffix;
}

// One message for every picture that could not be read, however many.
QString UnreadablePictures(const std::vector<std::string>& paths) {
    // At most 20 paths are listed: with 25 unreadable pictures, 20 are named and "… és még 5 kép."
    // follows.
    constexpr std::size_t kListed = 20;
    QString text = "Ezeket a képeket nem sikerült beolvasni, ezért nem látszanak a vásznon. "
                   "Az elemek megtartják őket, így az exportált stíluslap is megnevezi őket:";
    for (std::size_t i = 0; i < paths.size() && i < kListed; ++i)
        text += "\n" + QFile::decodeName(paths[i].c_str());
    if (paths.size() > kListed)
        text += QString("\n… és még %1 kép.").arg(paths.size() - kListed);
    return text;
}

void SayUnreadable(const std::vector<std::string>& paths) {
    if (!paths.empty())
        toolkit::TheDesktop().ShowMessage(UnreadablePictures(paths));
}

} // namespace

LayoutFiles::LayoutFiles(TForm1& window) : form(window) {}

bool LayoutFiles::Modified() const {
    // pageChanged is set by PageChanged and cleared only by Adopt.
    return form.Document().Modified() || pageChanged;
}

void LayoutFiles::New() {
    if (!MaySetAside())
        return;
    // A null layout clears the window; the empty name then shows the program's title alone.
    form.ShowLayout(nullptr);
    Adopt(QString());
}

void LayoutFiles::Open() {
    if (!MaySetAside())
        return;
    if (!OpenDialog.Execute())
        return;
    OpenFile(OpenDialog.FileName());
}

void LayoutFiles::OpenFile(const QString& path) {
    // The absolute path is what the title shows, the save writes to, and the open dialog starts
    // from next time.
    const QString file = QFileInfo(path).absoluteFilePath();
    // Read and checked whole before anything on screen changes.
    const layoutfile::Layout layout = layoutfile::ReadFile(Native(file));
    // ReadFile raises its error before this line, so a bad file leaves the shown layout and its
    // file name as they were.
    const std::vector<std::string> unreadable = form.ShowLayout(&layout);
    Adopt(file);
    OpenDialog.SetFileName(file);
    SayUnreadable(unreadable);
}

void LayoutFiles::Restore(const layoutfile::Layout& layout, const QString& path) {
    const std::vector<std::string> unreadable = form.ShowLayout(&layout);
    // No state of the history is the file's.
    form.Document().History().resetClean();
    Adopt(path);
    // An empty path leaves the layout unnamed, and the open dialog keeps the name it had.
    if (!path.isEmpty())
        OpenDialog.SetFileName(path);
    SayUnreadable(unreadable);
}

bool LayoutFiles::Save() {
    if (fileName.isEmpty())
        return SaveAs();
    return SavedTo(fileName);
}

bool LayoutFiles::SaveAs() {
    if (!fileName.isEmpty())
        SaveDialog.SetFileName(fileName);
    // Refusing to replace a file opens the dialog again on the name just given; cancelling the
    // dialog returns false.
    for (;;) {
        if (!SaveDialog.Execute())
            return false;
        // The suffix is added before the existence check, so the question names the file that
        // would really be written.
        const QString file = QFileInfo(WithSuffix(SaveDialog.FileName())).absoluteFilePath();
        SaveDialog.SetFileName(file);
        if (QFileInfo::exists(file) &&
            !toolkit::TheDesktop().Ask("A(z) \"" + QFileInfo(file).fileName() +
                                       "\" fájl már létezik. Lecseréli?"))
            continue;
        return SavedTo(file);
    }
}

bool LayoutFiles::MaySetAside() {
    // Drags are abandoned whatever the answer, before the layout is checked for changes.
    form.Document().AbandonDrags();
    if (!Modified())
        return true;
    const QString which = fileName.isEmpty()
                              ? QString("Az új elrendezés")
                              : "A(z) \"" + QFileInfo(fileName).fileName() + "\" elrendezés";
    switch (toolkit::TheDesktop().AskToSave(which + " változásai még nincsenek mentve. "
                                                    "Menti a változásokat?")) {
    case toolkit::SaveAnswer::kSave:
        // The layout is set aside only if the save succeeds; a cancelled or failed save keeps it.
        return Save();
    case toolkit::SaveAnswer::kDiscard:
        return true;
    case toolkit::SaveAnswer::kCancel:
        break;
    }
    return false;
}

void LayoutFiles::PageChanged() {
    pageChanged = true;
    ShowTitle();
}

void LayoutFiles::ShowTitle() {
    if (fileName.isEmpty()) {
        form.setWindowModified(false);
        form.setWindowTitle(kTitle);
        emit Changed();
        return;
    }
    // "[*]" marks where the platform shows that the layout differs from its
    // file; one in the file's own name stands for itself.
    QString name = QFileInfo(fileName).fileName();
    // In a file "a[*].x" the name becomes "a[*][*].x", which the title shows as "a[*].x".
    name.replace("[*]", "[*][*]");
    form.setWindowTitle(name + "[*] – " + kTitle);
    form.setWindowModified(Modified());
    emit Changed();
}

// A failed write is shown to the user and returns false before MarkSaved and Adopt, so the file
// name and the modified state stay as they were.
bool LayoutFiles::SavedTo(const QString& path) {
    try {
        layoutfile::WriteFile(form.KeptLayout(), Native(path));
    } catch (const std::exception& error) {
        toolkit::ShowException(error);
        return false;
    }
    form.Document().MarkSaved();
    Adopt(path);
    return true;
}

void LayoutFiles::Adopt(const QString& path) {
    fileName = path;
    // After this, Modified reports the document's own state until the next PageChanged.
    pageChanged = false;
    ShowTitle();
}
