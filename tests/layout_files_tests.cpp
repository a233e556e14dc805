// Layout files through the main window: what a save keeps and an open gives
// back, the title, the question before unsaved changes go, and the saves and
// opens that fail.

#include "support/Editor.h"
#include "support/Pointer.h"
#include "support/Texts.h"

#include "ui/LayoutFiles.h"
#include "ui/Startup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTimer>

#include <functional>

namespace {

QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void Copy(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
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

} // namespace

class LayoutFilesTest : public WholeEditorTest {
protected:
    void SetUp() override {
        WholeEditorTest::SetUp();
        form->WatchPageSettings(*page);
    }

    QString InDir(const QString& name) const { return workdir.FilePath(name); }

    // "Mentés másként…" under the name given.
    void SaveAs(TForm1& window, const QString& path) {
        desktop.saveFiles.push_back(path);
        window.Mentsmsknt1->trigger();
    }

    // "CSS" in the window, to the same style sheet every time, so that the
    // pages link the same name.
    Exported Export(TForm1& window) {
        if (window.SaveDialog1.Tag == 0)
            desktop.saveFiles.push_back(InDir("stil.css"));
        window.Button3->click();
        return {Read(InDir("stil.css")), Read(InDir("temp.html"))};
    }

    // A window as start-up makes one, with its own page settings window,
    // which the handlers reach through the globals.
    struct Window {
        std::unique_ptr<TForm1> form;
        std::unique_ptr<TForm4> page;
    };
    Window Fresh() {
        Window fresh{std::make_unique<TForm1>(), std::make_unique<TForm4>()};
        fresh.form->WatchPageSettings(*fresh.page);
        fresh.form->move(0, 0);
        fresh.form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fresh.form.get()));
        Form1 = fresh.form.get();
        Form4 = fresh.page.get();
        return fresh;
    }

    // "Megnyitás…" of the file in the window.
    void Open(TForm1& window, const QString& path) {
        desktop.openFiles.push_back(path);
        window.Megnyits1->trigger();
    }

    void SetTexts(const QString& content, const QString& extraCode) {
        form->MainPlus();
        Form3->Edit1->setText(content);
        Form3->Edit2->setText(extraCode);
        Form3->Button1->click();
    }

    Pointer pointer;
};

// Each layout is saved, opened in a fresh window and exported there: the
// files are those the layout itself exported, byte for byte, and the page
// settings are the same.
TEST_F(LayoutFilesTest, AnOpenedLayoutExportsAsTheSavedOneDid) {
    const QString outside = QDir(TARVELIN_FIXTURES).absoluteFilePath("good.bmp");
    const struct {
        const char* name;
        std::function<void()> build;
    } rows[] = {
        {"the empty layout", [] {}},
        {"elements as added, one deleted between them",
         [&] {
             Add("Div");
             Add("Kép");
             Add("Logo");
             form->BitBtn1->click();
             form->alfa1->trigger();
         }},
        {"texts with quotes, line breaks, markup and accents",
         [&] {
             Add("Dív \"idézet\" <b>&amp;</b>");
             Type(form->Edit5, "név \"x\" & <y> őű");
             form->Button2->click();
             SetTexts("tartalom\nmásodik sor \"&<>\"\ttab", "border: 1px;\ncolor: \"#123\";");
         }},
        {"dragged, resized, coloured black and aligned",
         [&] {
             Add();
             pointer.Hold(Qt::ControlModifier);
             pointer.Drag(Item(1).Box(), 37, 21);
             pointer.Drag(Item(1).Sizer(), 13, -29);
             pointer.Hold(Qt::NoModifier);
             form->ComboBox2->setCurrentIndex(3);
             desktop.colors.push_back(QColor(0, 0, 0));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
             Type(form->Edit1, "-20");
             Type(form->Edit4, "900");
             form->Button2->click();
         }},
        {"pictures in the file's folder, below it and outside it, and the page's",
         [&] {
             Copy(outside, InDir("kep.bmp"));
             Copy(outside, InDir("kepek/al mappa/kep 2.bmp"));
             desktop.openFiles.push_back(InDir("kep.bmp"));
             form->Button4->click();
             Add();
             desktop.openFiles.push_back(InDir("kepek/al mappa/kep 2.bmp"));
             form->Button4->click();
             pointer.Hold(Qt::ControlModifier);
             pointer.Drag(Item(1).Box(), 40, 10);
             pointer.Hold(Qt::NoModifier);
             desktop.openFiles.push_back(outside);
             form->Button4->click();
             Add();
         }},
        {"the page body's own texts and colour",
         [&] {
             Add();
             form->Panel1Click();
             SetTexts("color: red;", "margin: 0;");
             desktop.colors.push_back(QColor(1, 2, 3));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
         }},
        {"page settings",
         [&] {
             page->Prepare();
             page->Edit11->setText("Cím \"ő\"");
             page->Edit3->setText("10");
             page->CheckBox2->setChecked(true);
             page->ComboBox2->setCurrentIndex(5);
             page->ComboBox1->setEditText("saját ismétlés");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        QFile::remove(InDir("terv.tarvelin"));
        row.build();
        const Exported before = Export(*form);
        SaveAs(*form, InDir("terv.tarvelin"));
        ASSERT_FALSE(form->Files().Modified());
        const layoutfile::PageSettings kept = page->Settings();

        Window fresh = Fresh();
        Open(*fresh.form, InDir("terv.tarvelin"));
        EXPECT_TRUE(desktop.messages.filter("nem sikerült", Qt::CaseInsensitive).isEmpty())
            << desktop.messages.join("\n").toStdString();
        EXPECT_EQ(fresh.form->Document().lastIndex(), form->Document().lastIndex());
        EXPECT_EQ(fresh.form->Document().CurrentIndex(), 0);
        EXPECT_EQ(fresh.form->Label2->text(), "Tulajdonságok:\nId: 0");
        EXPECT_FALSE(fresh.form->Files().Modified());
        EXPECT_EQ(fresh.form->Document().History().count(), 0);
        EXPECT_EQ(fresh.page->Settings(), kept);
        EXPECT_EQ(Export(*fresh.form), before);
        for (int i = 1; i <= form->Document().lastIndex(); ++i) {
            const MyItem& opened = fresh.form->Document().Element(i);
            EXPECT_EQ(opened.IsRemoved(), Item(i).IsRemoved());
            // The caption shows nothing once a drag ends: where it lies is
            // no part of the layout.
            MyItem::Geometry placed = Item(i).Placement();
            placed.caption = opened.Placement().caption;
            EXPECT_EQ(opened.Placement(), placed);
            if (!opened.IsRemoved()) {
                EXPECT_EQ(opened.Selected(), Item(i).Selected());
            }
        }
        fresh = {};
        Form1 = form.get();
        Form4 = page.get();
        TearDown();
    }
}

// The file names a picture in its folder or below relative to it, so that
// the folder can move with its pictures.
TEST_F(LayoutFilesTest, PicturesMoveWithTheFolder) {
    QTemporaryDir elsewhere;
    const QString folder = InDir("projekt");
    Copy(TARVELIN_FIXTURES "/good.bmp", folder + "/kepek/logo.bmp");
    Add();
    desktop.openFiles.push_back(folder + "/kepek/logo.bmp");
    form->Button4->click();
    SaveAs(*form, folder + "/terv.tarvelin");
    EXPECT_NE(Read(folder + "/terv.tarvelin").find("\"kepek/logo.bmp\""), std::string::npos);

    const QString moved = elsewhere.path() + "/athelyezve";
    ASSERT_TRUE(QDir().rename(folder, moved));
    Window fresh = Fresh();
    Open(*fresh.form, moved + "/terv.tarvelin");
    EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messages.join("\n").toStdString();
    const MyItem& element = fresh.form->Document().Element(1);
    EXPECT_EQ(element.ImagePath(), (moved + "/kepek/logo.bmp").toStdString());
    ASSERT_NE(element.Picture(), nullptr);
    EXPECT_FALSE(element.Picture()->Picture().isNull());
}

// A picture that is gone opens as a missing one: the element keeps its path,
// so the export still names it, and one message lists every such picture.
TEST_F(LayoutFilesTest, MissingPicturesAreListedOnceAndKept) {
    Copy(TARVELIN_FIXTURES "/good.bmp", InDir("a.bmp"));
    Copy(TARVELIN_FIXTURES "/good.bmp", InDir("b.bmp"));
    for (const char* picture : {"a.bmp", "b.bmp", "a.bmp"}) {
        Add();
        desktop.openFiles.push_back(InDir(picture));
        form->Button4->click();
    }
    const Exported before = Export(*form);
    SaveAs(*form, InDir("terv.tarvelin"));
    QFile::remove(InDir("a.bmp"));
    QFile::remove(InDir("b.bmp"));

    Window fresh = Fresh();
    desktop.messages.clear();
    Open(*fresh.form, InDir("terv.tarvelin"));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].count(InDir("a.bmp")), 1);
    EXPECT_EQ(desktop.messages[0].count(InDir("b.bmp")), 1);
    EXPECT_EQ(fresh.form->Document().lastIndex(), 3);
    EXPECT_EQ(Export(*fresh.form), before);
    // Saved again, the pictures are still named where they were.
    desktop.saveAnswers.clear();
    SaveAs(*fresh.form, InDir("masolat.tarvelin"));
    Window again = Fresh();
    Open(*again.form, InDir("masolat.tarvelin"));
    EXPECT_EQ(Export(*again.form), before);
}

TEST_F(LayoutFilesTest, TheTitleNamesTheFileAndMarksChanges) {
    EXPECT_EQ(form->windowTitle(), "Tarvelin (alfa)");
    Add();
    EXPECT_EQ(form->windowTitle(), "Tarvelin (alfa)");
    SaveAs(*form, InDir("terv"));
    // A name without a suffix gets the layout file's.
    EXPECT_TRUE(QFile::exists(InDir("terv.tarvelin")));
    EXPECT_EQ(form->Files().FileName(), InDir("terv.tarvelin"));
    EXPECT_EQ(form->windowTitle(), "terv.tarvelin[*] – Tarvelin (alfa)");
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(desktop.lastFileTitle, "Elrendezés mentése");
    EXPECT_EQ(desktop.lastFileFilter, "Tarvelin elrendezés|*.tarvelin|Minden fájl|*");

    pointer.Drag(Item(1).Box(), 30, 30);
    EXPECT_TRUE(form->isWindowModified());
    form->Visszavons1->trigger();
    EXPECT_FALSE(form->isWindowModified());
    page->Prepare();
    const int edits = form->Document().History().count();
    QTest::keyClicks(page->Edit11, "x");
    EXPECT_TRUE(form->isWindowModified());
    // The document holds what the window shows, and the change is no step
    // of the history.
    ASSERT_TRUE(form->Document().PageSettings().has_value());
    EXPECT_EQ(*form->Document().PageSettings(), page->Settings());
    EXPECT_EQ(form->Document().History().count(), edits);
    form->Ments1->trigger();
    EXPECT_FALSE(form->isWindowModified());
    // The export no longer counts as a save.
    Add();
    Export(*form);
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_TRUE(form->Files().Modified());
}

TEST_F(LayoutFilesTest, SavingOverAFileAsksFirst) {
    const std::string kept = "régi\n";
    {
        QFile old(InDir("terv.tarvelin"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kept.data(), static_cast<qint64>(kept.size()));
    }
    Add();
    // "Nem" asks for another name, which is cancelled.
    desktop.answers = {false};
    SaveAs(*form, InDir("terv.tarvelin"));
    EXPECT_EQ(desktop.questions,
              QStringList{"A(z) \"terv.tarvelin\" fájl már létezik. Lecseréli?"});
    EXPECT_EQ(desktop.dialogsShown, 2);
    EXPECT_EQ(Read(InDir("terv.tarvelin")), kept);
    EXPECT_TRUE(form->Files().FileName().isEmpty());

    desktop.answers = {true};
    SaveAs(*form, InDir("terv"));
    EXPECT_NE(Read(InDir("terv.tarvelin")), kept);
    EXPECT_EQ(form->Files().FileName(), InDir("terv.tarvelin"));
}

// A save that cannot be made is reported, naming the file; the last saved
// file stays as it was, nothing is left beside it, and the layout stays
// unsaved under its old name.
TEST_F(LayoutFilesTest, AFailedSaveLosesNothing) {
    ASSERT_TRUE(QDir().mkpath(InDir("mappa.tarvelin")));
    {
        QFile file(InDir("fajl"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        QString target;
    } rows[] = {
        {"a folder where no file can be made", "/proc/terv.tarvelin"},
        {"a folder where the file should be", InDir("mappa.tarvelin")},
        {"a file where the folder should be", InDir("fajl/terv.tarvelin")},
        {"a folder that does not exist", InDir("nincs/terv.tarvelin")},
    };
    Add();
    SaveAs(*form, InDir("terv.tarvelin"));
    const std::string saved = Read(InDir("terv.tarvelin"));
    const QStringList files = FilesIn(workdir.Dir());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Add();
        desktop.messages.clear();
        desktop.answers = {true};
        SaveAs(*form, row.target);
        ASSERT_EQ(desktop.messages.size(), 1);
        EXPECT_TRUE(desktop.messages[0].contains(row.target)) << desktop.messages[0].toStdString();
        EXPECT_EQ(form->Files().FileName(), InDir("terv.tarvelin"));
        EXPECT_TRUE(form->Files().Modified());
        EXPECT_TRUE(form->isWindowModified());
        EXPECT_EQ(Read(InDir("terv.tarvelin")), saved);
        EXPECT_EQ(FilesIn(workdir.Dir()), files);
        EXPECT_TRUE(FilesIn(InDir("mappa.tarvelin")).isEmpty());
    }
}

// A file that is no layout is refused before anything changes: the layout
// on screen, its file, its title and its history stay.
TEST_F(LayoutFilesTest, ABadFileChangesNothing) {
    Add();
    SaveAs(*form, InDir("terv.tarvelin"));
    pointer.Drag(Item(1).Box(), 20, 20);
    QFile bad(InDir("rossz.tarvelin"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"format\": \"tarvelin-layout\", \"version\": 1, \"elements\": {}");
    bad.close();
    const MyItem::Geometry placed = Item(1).Placement();

    desktop.saveAnswers = {toolkit::SaveAnswer::kDiscard};
    desktop.messages.clear();
    Open(*form, InDir("rossz.tarvelin"));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].startsWith("Nem sikerült megnyitni a(z) \"" +
                                               InDir("rossz.tarvelin") + "\" elrendezést"))
        << desktop.messages[0].toStdString();
    EXPECT_EQ(form->Document().lastIndex(), 1);
    EXPECT_EQ(Item(1).Placement(), placed);
    EXPECT_EQ(form->Files().FileName(), InDir("terv.tarvelin"));
    EXPECT_EQ(form->windowTitle(), "terv.tarvelin[*] – Tarvelin (alfa)");
    EXPECT_TRUE(form->isWindowModified());
    EXPECT_EQ(form->Document().History().count(), 2);
}

// The question before unsaved changes go, from each command that sets the
// layout aside, with each answer, for a layout with a file and without.
TEST_F(LayoutFilesTest, TheQuestionsThreeAnswers) {
    using toolkit::SaveAnswer;
    const struct {
        const char* name;
        std::function<void()> command;
        // Whether the command went on: the layout set aside.
        std::function<bool()> wentOn;
    } commands[] = {
        {"Kilépés", [&] { form->Kilps2->trigger(); }, [&] { return form->isHidden(); }},
        {"Új", [&] { form->Uj1->trigger(); }, [&] { return form->Document().lastIndex() == 0; }},
        {"Megnyitás…",
         [&] {
             desktop.openFiles.push_back(InDir("masik.tarvelin"));
             form->Megnyits1->trigger();
         },
         [&] { return form->Document().lastIndex() == 3; }},
    };
    const struct {
        const char* name;
        SaveAnswer answer;
        // What the save then asks: a name for a new layout.
        std::optional<QString> saveName;
        bool goesOn;
        bool saved;
        // Only a new layout is asked a name, which a layout with a file is not.
        bool newOnly;
    } answers[] = {
        {"Mentés", SaveAnswer::kSave, QString("uj.tarvelin"), true, true, false},
        {"Mentés, its name cancelled", SaveAnswer::kSave, std::nullopt, false, false, true},
        {"Mentés, failing", SaveAnswer::kSave, QString("/proc/uj.tarvelin"), false, false, true},
        {"Elvetés", SaveAnswer::kDiscard, std::nullopt, true, false, false},
        {"Mégse", SaveAnswer::kCancel, std::nullopt, false, false, false},
    };
    for (const auto& command : commands) {
        for (const auto& answer : answers) {
            for (const bool withFile : {false, true}) {
                if (withFile && answer.newOnly)
                    continue;
                SCOPED_TRACE(std::string(command.name) + ", " + answer.name +
                             (withFile ? ", a layout with a file" : ", a new layout"));
                SetUp();
                for (const char* name : {"masik.tarvelin", "terv.tarvelin", "uj.tarvelin"})
                    QFile::remove(InDir(name));
                // The layout the third command opens.
                Add();
                Add();
                Add();
                SaveAs(*form, InDir("masik.tarvelin"));
                form->Uj1->trigger();
                if (withFile)
                    SaveAs(*form, InDir("terv.tarvelin"));
                Add();
                const std::string before = Read(InDir("terv.tarvelin"));
                desktop.questions.clear();
                desktop.messages.clear();
                desktop.saveAnswers = {answer.answer};
                if (answer.saveName && !withFile)
                    desktop.saveFiles.push_back(answer.saveName->startsWith('/')
                                                    ? *answer.saveName
                                                    : InDir(*answer.saveName));
                command.command();
                const QString which =
                    withFile ? "A(z) \"terv.tarvelin\" elrendezés" : "Az új elrendezés";
                EXPECT_EQ(desktop.questions,
                          QStringList{which + " változásai még nincsenek mentve. "
                                              "Menti a változásokat?"});
                EXPECT_EQ(command.wentOn(), answer.goesOn);
                const QString savedTo = withFile ? InDir("terv.tarvelin") : InDir("uj.tarvelin");
                if (answer.saved)
                    EXPECT_NE(Read(savedTo).find("\"Div\""), std::string::npos);
                else if (withFile)
                    EXPECT_EQ(Read(savedTo), before);
                else
                    EXPECT_FALSE(QFile::exists(savedTo));
                if (!answer.goesOn) {
                    EXPECT_EQ(form->Document().lastIndex(), 1);
                    EXPECT_TRUE(form->Files().Modified());
                }
                TearDown();
            }
        }
    }
}

// Undoing back to the saved layout leaves nothing at stake: no question.
TEST_F(LayoutFilesTest, NothingIsAskedOfALayoutAsSaved) {
    Add();
    SaveAs(*form, InDir("terv.tarvelin"));
    pointer.Drag(Item(1).Box(), 20, 20);
    form->Visszavons1->trigger();
    desktop.openFiles.push_back(InDir("terv.tarvelin"));
    form->Megnyits1->trigger();
    form->Uj1->trigger();
    form->Kilps2->trigger();
    EXPECT_TRUE(desktop.questions.isEmpty()) << desktop.questions.join("\n").toStdString();
    EXPECT_TRUE(form->isHidden());
}

// "Új" and an open leave no control of the old layout on the canvas, and no
// edit in the history.
TEST_F(LayoutFilesTest, ANewLayoutReleasesTheOldOne) {
    const auto controls = [&] { return form->Panel1->findChildren<QWidget*>().size(); };
    const qsizetype empty = controls();
    Add();
    Add();
    form->alfa1->trigger();
    Copy(TARVELIN_FIXTURES "/good.bmp", InDir("x.bmp"));
    for (int i = 0; i < 2; ++i) {
        desktop.openFiles.push_back(InDir("x.bmp"));
        form->Button4->click();
    }
    const std::weak_ptr<MyItem::PicturePart> later =
        form->Document().Current().CurrentPicture().control;
    // The picture taken back is held by its edit only, and is in no file.
    form->Visszavons1->trigger();
    const std::weak_ptr<MyItem::PicturePart> earlier =
        form->Document().Current().CurrentPicture().control;
    ASSERT_FALSE(later.expired() || earlier.expired());
    SaveAs(*form, InDir("terv.tarvelin"));
    form->Uj1->trigger();
    EXPECT_TRUE(later.expired());
    EXPECT_TRUE(earlier.expired());
    // The elements are the canvas's drawing: no control stays behind.
    EXPECT_EQ(controls(), empty);
    EXPECT_EQ(form->Document().History().count(), 0);
    EXPECT_FALSE(form->Visszavons1->isEnabled());
    for (int i = 0; i < 3; ++i) {
        desktop.openFiles.push_back(InDir("terv.tarvelin"));
        form->Megnyits1->trigger();
        EXPECT_EQ(controls(), empty);
        EXPECT_EQ(form->Document().Elements().size(), 3u);
        EXPECT_EQ(form->Document().Element(1).Pictures().size(), 1u);
        EXPECT_EQ(form->Document().History().count(), 0);
    }
}

// After an open, the new layout's elements are edited as any others, and
// undo and redo act on its history.
TEST_F(LayoutFilesTest, AnOpenedLayoutIsEditedAsAnyOther) {
    Add();
    Add();
    SaveAs(*form, InDir("terv.tarvelin"));
    form->Uj1->trigger();
    Open(*form, InDir("terv.tarvelin"));
    pointer.Drag(Item(2).Box(), 25, 15);
    EXPECT_EQ(form->Document().CurrentIndex(), 2);
    EXPECT_EQ(form->Visszavons1->text(), "Visszavonás: áthelyezés");
    EXPECT_TRUE(form->isWindowModified());
    const QRect moved = Item(2).Box()->geometry();
    form->Visszavons1->trigger();
    EXPECT_NE(Item(2).Box()->geometry(), moved);
    EXPECT_FALSE(form->isWindowModified());
    form->jra1->trigger();
    EXPECT_EQ(Item(2).Box()->geometry(), moved);
    form->BitBtn1->click();
    EXPECT_EQ(form->Document().CurrentIndex(), 1);
}

// Opening gives the canvas the size the layout was made on, as far as the
// screen lets the window grow.
TEST_F(LayoutFilesTest, TheCanvasTakesTheSavedSize) {
    form->resize(form->width(), form->height() - 100);
    QTest::qWait(0);
    Add();
    const QSize made = form->Panel1->size();
    const Exported before = Export(*form);
    SaveAs(*form, InDir("terv.tarvelin"));
    Window fresh = Fresh();
    ASSERT_NE(fresh.form->Panel1->size(), made);
    Open(*fresh.form, InDir("terv.tarvelin"));
    EXPECT_EQ(fresh.form->Panel1->size(), made);
    EXPECT_EQ(Export(*fresh.form), before);
}

// In a text field the file keys are the field's: typing that has not been
// applied is not what a save would keep.
TEST_F(LayoutFilesTest, FileKeysInAFieldBelongToTheField) {
    Add();
    form->Edit5->setFocus();
    QTest::keyClick(form->Edit5, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form->Edit5, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(form->Edit5, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(desktop.dialogsShown, 0);
    EXPECT_TRUE(desktop.questions.isEmpty());
    EXPECT_EQ(form->Document().lastIndex(), 1);

    form->Panel1->setFocus();
    desktop.saveFiles.push_back(InDir("terv.tarvelin"));
    QTest::keyClick(form->Panel1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(InDir("terv.tarvelin")));
    QTest::keyClick(form->Panel1, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form->Document().lastIndex(), 0);
    desktop.openFiles.push_back(InDir("terv.tarvelin"));
    QTest::keyClick(form->Panel1, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form->Document().lastIndex(), 1);
}

TEST_F(LayoutFilesTest, TheMenuOffersTheFileCommandsInOrder) {
    QStringList entries;
    for (const QAction* action : form->Kilps1->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(entries,
              QStringList({"Új", "Megnyitás…", "Mentés", "Mentés másként…", "-", "&Kilépés"}));
    const std::pair<QAction*, const char*> keys[] = {{form->Uj1, "Ctrl+N"},
                                                     {form->Megnyits1, "Ctrl+O"},
                                                     {form->Ments1, "Ctrl+S"},
                                                     {form->Mentsmsknt1, "Ctrl+Shift+S"}};
    for (const auto& [action, key] : keys)
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(key))) << key;
}

// The command line: a file named there is opened once the window shows; one
// that cannot be is reported, and the empty layout stays.
TEST_F(LayoutFilesTest, AFileNamedAtStart) {
    EXPECT_EQ(LayoutToOpen({"tarvelin"}), std::nullopt);
    EXPECT_EQ(LayoutToOpen({"tarvelin", "terv.tarvelin"}), QString("terv.tarvelin"));

    Add();
    Add();
    SaveAs(*form, InDir("terv.tarvelin"));
    form.reset();
    Form1 = nullptr;
    QFile bad(InDir("rossz.tarvelin"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.close();
    const struct {
        const char* name;
        QString file;
        int elements;
        QString title;
        qsizetype messages;
    } rows[] = {
        {"a layout file", "terv.tarvelin", 2, "terv.tarvelin[*] – Tarvelin (alfa)", 0},
        {"an empty file", "rossz.tarvelin", 0, "Tarvelin (alfa)", 1},
        {"no file", "nincs.tarvelin", 0, "Tarvelin (alfa)", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        desktop.messages.clear();
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(Form1->Document().lastIndex(), row.elements);
            EXPECT_EQ(Form1->windowTitle(), row.title);
            EXPECT_FALSE(Form1->isWindowModified());
            QCoreApplication::exit(0);
        });
        EXPECT_EQ(RunEditor(row.file), 0);
        EXPECT_EQ(desktop.messages.size(), row.messages);
        if (row.messages > 0) {
            EXPECT_TRUE(desktop.messages[0].contains(InDir(row.file)))
                << desktop.messages[0].toStdString();
        }
    }
}

// --help and --version answer and end the program; a second file is refused.
TEST(CommandLine, HelpVersionAndTooManyFiles) {
    const struct {
        const char* name;
        QStringList arguments;
        int code;
        QString inOutput;
    } rows[] = {
        {"--help", {"--help"}, 0, "[FILE]"},
        {"--version", {"--version"}, 0, "0.2"},
        {"two files", {"a.tarvelin", "b.tarvelin"}, 1, "Egyszerre csak egy elrendezés"},
        {"an unknown option", {"--nincs-ilyen"}, 1, "nincs-ilyen"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QProcess program;
        program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        program.start(TARVELIN_PROGRAM, row.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), row.code);
        const QString output =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        EXPECT_TRUE(output.contains(row.inOutput)) << output.toStdString();
    }
}
