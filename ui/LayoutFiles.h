// The layout's own file: "Új", "Megnyitás…", "Mentés", "Mentés másként…",
// the question before changes that are not saved are set aside, and the
// window's title that names the file.
#pragma once

#include "document/LayoutFile.h"
#include "toolkit/Dialogs.h"

#include <QObject>
#include <QString>

class TForm1;

class LayoutFiles : public QObject {
    Q_OBJECT
public:
    // What a layout file is called, and what the dialogs offer.
    static constexpr char kSuffix[] = "tarvelin";
    static constexpr char kFilter[] = "Tarvelin elrendezés|*.tarvelin|Minden fájl|*";

    explicit LayoutFiles(TForm1& window);

    // The layout's file, absolute; empty for a layout never saved.
    const QString& FileName() const { return fileName; }
    // Whether the layout differs from its file, or, never saved, from the
    // empty layout: an edit the history holds, or a page setting changed.
    bool Modified() const;

    // "Új": the empty layout, once the one shown may be set aside.
    void New();
    // "Megnyitás…": asks for a file and opens it, once the layout shown may
    // be set aside.
    void Open();
    // Opens the file as the layout, with its name; a file that cannot be
    // opened raises toolkit::Error and leaves everything as it was.
    void OpenFile(const QString& path);
    // Shows a layout kept by a recovery copy, as belonging to `path` (empty
    // for a layout never saved): it differs from that file, or from the
    // empty layout, until it is saved, whatever is undone. Raises
    // toolkit::Error as OpenFile does, leaving everything as it was.
    void Restore(const layoutfile::Layout& layout, const QString& path);
    // "Mentés": saves to the layout's file, or asks for one as "Mentés
    // másként…" does. Each returns whether the layout was saved: a cancel
    // or a failure, which is shown, leaves it unsaved.
    bool Save();
    bool SaveAs();
    // Whether the layout shown may go: at once when it has no unsaved
    // changes, else as the user answers, "Mentés" only once it is saved.
    bool MaySetAside();

    // The page settings have been changed by the user.
    void PageChanged();
    // The title follows the file and whether the layout differs from it.
    void ShowTitle();

    toolkit::OpenDialog OpenDialog{kFilter, "Elrendezés megnyitása"};
    toolkit::SaveDialog SaveDialog{kFilter, "Elrendezés mentése"};

signals:
    // The file, or whether the layout differs from it, may have changed.
    void Changed();

private:
    // Writes the layout to the file, which becomes the layout's; a failure
    // is shown, and leaves the layout unsaved.
    bool SavedTo(const QString& path);
    // The layout from now on is as saved in, or opened from, the file.
    void Adopt(const QString& path);

    TForm1& form;
    QString fileName;
    bool pageChanged = false;
};
