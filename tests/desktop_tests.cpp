#include "support/Editor.h"
#include "support/ScriptedDesktop.h"

#include "toolkit/DataFiles.h"
#include "toolkit/Fonts.h"
#include "toolkit/Translation.h"
#include "ui/Startup.h"
#include "ui/info.h"
#include "ui/oldal_B.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

bool LayoutFontsInstalled() {
    for (const QString& file : toolkit::kLayoutFontFiles) {
        if (!QFile::exists(QDir(toolkit::kWineFontFolder).filePath(file)))
            return false;
    }
    return true;
}

// The last column of the label that its text paints, or -1 for none.
int LastInkColumn(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QRgb background = label->palette().color(label->backgroundRole()).rgb();
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background)
                return x;
        }
    }
    return -1;
}

} // namespace

TEST(Fonts, OnlyReadableFontFilesAreAdded) {
    QTemporaryDir folder;
    QFile notAFont(folder.filePath("tahoma.ttf"));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font at all");
    notAFont.close();
    QDir(folder.path()).mkdir("tahomabd.ttf");

    const struct {
        const char* name;
        QString folder;
    } rows[] = {
        {"missing folder", folder.filePath("missing")},
        {"a file that is no font, a folder with a font's name", folder.path()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toolkit::RegisterFonts(row.folder, toolkit::kLayoutFontFiles), QStringList());
    }
}

TEST(Fonts, TheLayoutFontsComeFromTheWineFolder) {
    if (!LayoutFontsInstalled())
        FAIL() << "fonts-wine is not installed (scripts/setup.sh installs it)";
    // Twice, as start-up may run twice in one process: the same families.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(toolkit::RegisterFonts(toolkit::kWineFontFolder, toolkit::kLayoutFontFiles),
                  QStringList{"Tahoma"});
    }
    QFont bold("Tahoma");
    bold.setPixelSize(11);
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), "Tahoma");
    EXPECT_TRUE(QFontInfo(bold).bold());
}

// The windows place each label just left of the control it names, for the
// metrics of Tahoma at 11 pixels. With the font the program registers,
// every label's text ends before the control to its right begins; with a
// wider substitute several run under their fields.
using LabelMetrics = EditorTest;

TEST_F(LabelMetrics, EveryLabelEndsBeforeTheControlToItsRight) {
    if (!LayoutFontsInstalled())
        FAIL() << "fonts-wine is not installed (scripts/setup.sh installs it)";
    PrepareDesktop();
    form = std::make_unique<TForm1>();
    TForm4 page;
    page.Prepare();

    const struct {
        const char* name;
        QLabel* label;
        const QWidget* next;
    } rows[] = {
        {"Pozíci X:", form->Label3, form->Edit1},
        {"Y:", form->Label7, form->Edit2},
        {"Méret W:", form->Label4, form->Edit3},
        {"H:", form->Label8, form->Edit4},
        {"Szín", form->Label5, form->Label6},
        {"Név", form->Label9, form->Edit5},
        {"Alapértelmezett betűtípus:", page.Label1, page.Label12},
        {"Betűméret:", page.Label2, page.Edit1},
        {"Betűszín:", page.Label3, page.Label13},
        {"Háttérszín:", page.Label4, page.Label14},
        {"Háttérkép:", page.Label5, page.Edit2},
        {"Háttérkép ismétlése:", page.Label6, page.ComboBox1},
        {"Margók:", page.Label7, page.Label15},
        {"Bal", page.Label15, page.Edit3},
        {"Jobb", page.Label17, page.Edit5},
        {"Fent", page.Label16, page.Edit4},
        {"Lent", page.Label18, page.Edit6},
        {"Oldal címe:", page.Label9, page.Edit11},
        {"Document Type (DTD):", page.Label10, page.ComboBox2},
        {"Kódolás:", page.Label11, page.ComboBox3},
        {"Alap", page.Label19, page.Edit7},
        {"Meglátogatott", page.Label20, page.Edit8},
        {"Link színe:", page.Label8, page.Label21},
        {"Hover", page.Label21, page.Edit9},
        {"Aktív", page.Label22, page.Edit10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(QFontInfo(row.label->font()).family(), "Tahoma");
        const int lastInk = LastInkColumn(row.label);
        ASSERT_GE(lastInk, 0);
        EXPECT_LT(row.label->x() + lastInk, row.next->x());
    }

    // The style boxes are 25 wide: the letter beside the box must be whole.
    for (const QCheckBox* box : {page.CheckBox1, page.CheckBox2, page.CheckBox3}) {
        SCOPED_TRACE(box->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QRect ink = QFontMetrics(box->font()).tightBoundingRect(box->text());
        EXPECT_LE(room.left() + ink.right(), std::min(room.right(), box->width() - 1));
    }
}

// Qt's dialogs and standard buttons speak Hungarian when Qt's translation is
// installed, and stay in English, without failing, when it cannot be read.
TEST(QtTranslation, HungarianWhenInstalledEnglishOtherwise) {
    if (!QFile::exists(QDir(toolkit::QtTranslationsFolder()).filePath("qtbase_hu.qm")))
        FAIL() << "qt6-translations-l10n is not installed (scripts/setup.sh installs it)";
    QTemporaryDir broken;
    QFile notATranslation(broken.filePath("qtbase_hu.qm"));
    ASSERT_TRUE(notATranslation.open(QIODevice::WriteOnly));
    notATranslation.write("not a translation");
    notATranslation.close();

    const struct {
        const char* name;
        QString folder;
        bool installed;
        QString cancel;
    } rows[] = {
        {"Qt's own translations", toolkit::QtTranslationsFolder(), true, "Mégse"},
        {"missing folder", broken.filePath("missing"), false, "Cancel"},
        {"unreadable file", broken.path(), false, "Cancel"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTranslator* translator = toolkit::InstallQtTranslation("hu", row.folder);
        EXPECT_EQ(translator != nullptr, row.installed);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), row.cancel);
        if (translator != nullptr) {
            EXPECT_EQ(toolkit::InstallQtTranslation("hu", row.folder), translator);
            delete translator;
        }
    }
}

TEST(StartUp, EveryWindowCarriesTheApplicationIcon) {
    Workdir workdir;
    ScriptedDesktop desktop;
    QTimer::singleShot(0, [] {
        const qint64 icon = QApplication::windowIcon().cacheKey();
        EXPECT_FALSE(QApplication::windowIcon().isNull());
        QMessageBox message;
        const std::pair<const char*, const QWidget*> windows[] = {{"main window", Form1},
                                                                  {"About box", Form2},
                                                                  {"Beállitások", Form3},
                                                                  {"Oldal Beállításai", Form4},
                                                                  {"message box", &message}};
        for (const auto& [name, window] : windows) {
            SCOPED_TRACE(name);
            EXPECT_EQ(window->windowIcon().cacheKey(), icon);
        }
        Form1->close();
    });
    EXPECT_EQ(RunEditor(), 0);
}

// The handle bitmaps come from the working folder when it has them, else
// from the installed data folder; with neither, the bare name is given, so
// that reading fails as it would in the working folder. A pipe or a folder
// of the name is no copy: it counts as missing.
TEST(DataFiles, WorkingFolderFirstThenTheInstalledCopy) {
    enum class There { kNothing, kFile, kPipe, kFolder };
    const struct {
        const char* name;
        There inWorkingFolder;
        bool installed;
        bool expectInstalled;
    } rows[] = {
        {"working folder wins", There::kFile, true, false},
        {"only the working folder", There::kFile, false, false},
        {"installed copy", There::kNothing, true, true},
        {"neither", There::kNothing, false, false},
        {"a pipe in the working folder", There::kPipe, true, true},
        {"a folder in the working folder", There::kFolder, true, true},
        {"a pipe and no installed copy", There::kPipe, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Workdir workdir(row.inWorkingFolder == There::kFile);
        if (row.inWorkingFolder == There::kPipe) {
            ASSERT_EQ(::mkfifo("sizer.bmp", 0644), 0);
        }
        if (row.inWorkingFolder == There::kFolder) {
            ASSERT_TRUE(QDir().mkdir("sizer.bmp"));
        }
        QTemporaryDir installed;
        if (row.installed) {
            ASSERT_TRUE(QFile::copy(TARVELIN_ASSETS "/sizer.bmp", installed.filePath("sizer.bmp")));
        }
        const std::string expected =
            row.expectInstalled ? installed.filePath("sizer.bmp").toStdString() : "sizer.bmp";
        EXPECT_EQ(toolkit::DataFilePath("sizer.bmp", installed.path()), expected);
    }
}

namespace {

// Runs `ask`, which opens a message box, and answers the box with the key
// once it shows; returns the box's buttons, sorted. An access key reaches
// the box only while it is the active window, which a slow run may not have
// made it yet: the key is given again until the box has gone.
QStringList AnsweredWithKey(Qt::Key key, Qt::KeyboardModifiers modifiers,
                            const std::function<void()>& ask) {
    QStringList buttons;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            if (buttons.isEmpty())
                for (const QAbstractButton* button : box->buttons())
                    buttons << button->text();
            QApplication::setActiveWindow(box);
            QTest::keyClick(box, key, modifiers);
            return;
        }
    });
    answer.start();
    ask();
    answer.stop();
    buttons.sort();
    return buttons;
}

} // namespace

// The real questions with three answers: the question before unsaved changes
// go, where Return saves and Escape stays, and the offer of a recovery copy,
// where Return restores and Escape keeps it for later; each answer has its
// access key.
TEST(ThreeAnswerQuestions, AnswerFromTheKeyboard) {
    using toolkit::RecoveryAnswer;
    using toolkit::SaveAnswer;
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        SaveAnswer save;
    } saveRows[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, SaveAnswer::kSave},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, SaveAnswer::kCancel},
        {"Alt+M", Qt::Key_M, Qt::AltModifier, SaveAnswer::kSave},
        {"Alt+E", Qt::Key_E, Qt::AltModifier, SaveAnswer::kDiscard},
        {"Alt+G", Qt::Key_G, Qt::AltModifier, SaveAnswer::kCancel},
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        RecoveryAnswer recovery;
    } recoveryRows[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, RecoveryAnswer::kRestore},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, RecoveryAnswer::kLater},
        {"Alt+V", Qt::Key_V, Qt::AltModifier, RecoveryAnswer::kRestore},
        {"Alt+E", Qt::Key_E, Qt::AltModifier, RecoveryAnswer::kDiscard},
        {"Alt+K", Qt::Key_K, Qt::AltModifier, RecoveryAnswer::kLater},
    };
    toolkit::QtDesktop desktop;
    for (const auto& row : saveRows) {
        SCOPED_TRACE(std::string("save question, ") + row.name);
        std::optional<SaveAnswer> answer;
        EXPECT_EQ(AnsweredWithKey(row.key, row.modifiers,
                                  [&] { answer = desktop.AskToSave("Menti a változásokat?"); }),
                  QStringList({"&Elvetés", "&Mentés", "Mé&gse"}));
        EXPECT_EQ(answer, row.save);
    }
    for (const auto& row : recoveryRows) {
        SCOPED_TRACE(std::string("recovery offer, ") + row.name);
        std::optional<RecoveryAnswer> answer;
        EXPECT_EQ(AnsweredWithKey(
                      row.key, row.modifiers,
                      [&] { answer = desktop.OfferRecovery("Visszaállítja az elrendezést?"); }),
                  QStringList({"&Elvetés", "&Később", "&Visszaállítás"}));
        EXPECT_EQ(answer, row.recovery);
    }
}
