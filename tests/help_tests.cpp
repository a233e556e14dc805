// "Súgó": the manual shown in a window of its own, and the manual itself
// kept true to the program: every menu entry and every key it binds is in
// it, and every link in it leads somewhere.

#include "support/Editor.h"

#include "ui/sugo.h"

#include <QAccessible>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <string>

namespace {

// The manual's pages, by name within the resource.
QMap<QString, QString> ManualPages() {
    QMap<QString, QString> pages;
    QDirIterator files(":/manual", QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(".html"))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            pages.insert(path.mid(QString(":/manual/").size()), QString::fromUtf8(file.readAll()));
    }
    return pages;
}

// What the reader sees of every page: its text without the markup.
QString ManualText() {
    QString text;
    for (const QString& page : ManualPages()) {
        QTextDocument document;
        document.setHtml(page);
        text += document.toPlainText() + "\n";
    }
    return text;
}

// Every key the manual names: the text of each <kbd> element.
QSet<QString> ManualKeys() {
    QSet<QString> keys;
    static const QRegularExpression kbd("<kbd>(.*?)</kbd>",
                                        QRegularExpression::DotMatchesEverythingOption);
    for (const QString& page : ManualPages()) {
        for (const QRegularExpressionMatch& match : kbd.globalMatch(page)) {
            QTextDocument document;
            document.setHtml(match.captured(1));
            keys.insert(document.toPlainText().trimmed());
        }
    }
    return keys;
}

// A menu's entries, those of its submenus too, without separators.
QList<QAction*> Entries(const QMenu* menu) {
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << action;
        if (action->menu())
            entries << Entries(action->menu());
    }
    return entries;
}

// An entry's text as the manual writes it: without its access key's mark.
QString Plain(QString text) {
    return text.remove('&');
}

} // namespace

class Help : public WholeEditorTest {
protected:
    TForm5* Shown() {
        form->Help1->trigger();
        const QList<TForm5*> windows = form->findChildren<TForm5*>();
        return windows.size() == 1 ? windows.front() : nullptr;
    }
};

TEST_F(Help, HelpOpensTheManualInAWindowOfItsOwnThatIsNotModal) {
    EXPECT_TRUE(form->Help1->shortcuts().contains(QKeySequence("Ctrl+H")));
    EXPECT_EQ(form->Help1->shortcut(), QKeySequence("Ctrl+H")) << "the key the menu shows";
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::HelpContents))
        EXPECT_TRUE(form->Help1->shortcuts().contains(key)) << key.toString().toStdString();
    EXPECT_TRUE(form->findChildren<TForm5*>().isEmpty()) << "made only when first asked for";

    TForm5* help = Shown();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->windowTitle(), "Súgó");
    EXPECT_EQ(help->Browser->source(), TForm5::kContents);
    // Read as UTF-8, as the pages say they are.
    EXPECT_TRUE(help->Browser->toPlainText().contains("Felhasználói kézikönyv"));
    EXPECT_TRUE(help->Browser->toPlainText().contains("Több elem egyszerre"));
    // The main window goes on taking input meanwhile.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    form->Document().AddElement("Div");
    EXPECT_EQ(form->Document().lastIndex(), 1);

    // Asked for again, the same window comes back, where the reader left it.
    const QUrl elsewhere = TForm5::kContents.resolved(QUrl("#elsewhere"));
    help->Browser->setSource(elsewhere);
    help->hide();
    ASSERT_EQ(Shown(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser->source(), elsewhere);
}

TEST_F(Help, BackForwardFindAndLinksWork) {
    TForm5* help = Shown();
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_FALSE(help->Button1->isEnabled());
    EXPECT_FALSE(help->Button2->isEnabled());

    // A link to another page of the manual opens in the window; Alt+Left
    // and Alt+Right go back and forward again.
    const QUrl chapter = TForm5::kContents.resolved(QUrl("billentyuk.html#billentyuk"));
    emit help->Browser->anchorClicked(QUrl("billentyuk.html#billentyuk"));
    EXPECT_EQ(help->Browser->source(), chapter);
    EXPECT_TRUE(help->Button1->isEnabled());
    help->Browser->setFocus();
    QTest::keyClick(help->Browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(help->Browser->source(), TForm5::kContents);
    EXPECT_TRUE(help->Button2->isEnabled());
    QTest::keyClick(help->Browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(help->Browser->source(), chapter);
    help->Button3->click();
    EXPECT_EQ(help->Browser->source(), TForm5::kContents);

    // A link outside goes to the desktop's browser, and the window stays.
    desktop.openedLinks.clear();
    emit help->Browser->anchorClicked(QUrl("https://example.org/oldal"));
    EXPECT_EQ(desktop.openedLinks, QStringList({"https://example.org/oldal"}));
    EXPECT_EQ(help->Browser->source(), TForm5::kContents);

    // Ctrl+F goes to the find field; Return finds, again from the top past
    // the end; a text not there is said so.
    // The help window takes the keyboard from the main window, as a click
    // on it would.
    QApplication::setActiveWindow(help);
    help->Browser->setFocus();
    ASSERT_TRUE(help->Browser->hasFocus());
    QTest::keyClick(help->Browser, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(help->Edit1->hasFocus());
    QTest::keyClicks(help->Edit1, "Vissza");
    QTest::keyClick(help->Edit1, Qt::Key_Return);
    EXPECT_EQ(help->Browser->textCursor().selectedText(), "Vissza");
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(help->FindNext("Vissza"));
    EXPECT_TRUE(help->Label2->text().isEmpty());
    EXPECT_FALSE(help->FindNext("nincs-ilyen-szó-a-súgóban"));
    EXPECT_EQ(help->Label2->text(), "Nincs találat.");
}

TEST_F(Help, TheWindowIsReadableAndUsableByTheKeyboard) {
    TForm5* help = Shown();
    ASSERT_NE(help, nullptr);
    const struct {
        QWidget* control;
        QString name;
    } rows[] = {
        {help->Button1, "Vissza"}, {help->Button2, "Előre"},     {help->Button3, "Tartalom"},
        {help->Edit1, "Keresés"},  {help->Button4, "Következő"}, {help->Browser, "Súgó szövege"},
    };
    for (const auto& row : rows) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row.control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), row.name);
        EXPECT_NE(row.control->focusPolicy() & Qt::TabFocus, 0) << row.name.toStdString();
    }
    // The text is the browser's own, for a screen reader to read.
    EXPECT_FALSE(help->Browser->toPlainText().isEmpty());
}

TEST_F(Help, TheManualNamesEveryEntryAndEveryKey) {
    const QString text = ManualText();
    const QSet<QString> keys = ManualKeys();
    ASSERT_FALSE(text.isEmpty());
    QList<QAction*> entries;
    for (QAction* menu : form->menuBar()->actions()) {
        ASSERT_NE(menu->menu(), nullptr);
        EXPECT_TRUE(text.contains(Plain(menu->text()))) << Plain(menu->text()).toStdString();
        entries << Entries(menu->menu());
    }
    entries << Entries(form->PopupMenu1);
    ASSERT_GT(entries.size(), 30);
    for (const QAction* entry : entries) {
        // "Visszavonás" names the edit it takes back: its verb is the entry.
        const QString name = Plain(entry->text()).section(':', 0, 0);
        EXPECT_TRUE(text.contains(name)) << "the entry " << name.toStdString();
        for (const QKeySequence& key : entry->shortcuts())
            EXPECT_TRUE(keys.contains(key.toString(QKeySequence::PortableText)))
                << "the key " << key.toString(QKeySequence::PortableText).toStdString() << " of "
                << name.toStdString();
    }
    for (const QKeySequence& key : TForm1::CanvasKeys())
        EXPECT_TRUE(keys.contains(key.toString(QKeySequence::PortableText)))
            << "the canvas's key " << key.toString(QKeySequence::PortableText).toStdString();
    // The help window's own keys.
    TForm5 help;
    for (const QKeySequence& key :
         {help.Button1->shortcut(), help.Button2->shortcut(), QKeySequence(QKeySequence::Find)})
        EXPECT_TRUE(keys.contains(key.toString(QKeySequence::PortableText)))
            << "the help window's key " << key.toString(QKeySequence::PortableText).toStdString();
}

TEST_F(Help, EveryLinkOfTheManualLeadsToAnAnchorThatExists) {
    const QMap<QString, QString> pages = ManualPages();
    ASSERT_TRUE(pages.contains("index.html"));
    static const QRegularExpression anchor(R"re((?:name|id)\s*=\s*"([^"]+)")re");
    static const QRegularExpression link(R"re(href\s*=\s*"([^"]*)")re");
    QMap<QString, QSet<QString>> anchors;
    for (auto each = pages.begin(); each != pages.end(); ++each)
        for (const QRegularExpressionMatch& match : anchor.globalMatch(each.value()))
            anchors[each.key()].insert(match.captured(1));
    int internal = 0;
    for (auto each = pages.begin(); each != pages.end(); ++each) {
        for (const QRegularExpressionMatch& match : link.globalMatch(each.value())) {
            const QUrl target = QUrl("qrc:/manual/" + each.key()).resolved(QUrl(match.captured(1)));
            if (target.scheme() != "qrc")
                continue; // an address outside, for the desktop's browser
            ++internal;
            const QString name = target.path().mid(QString("/manual/").size());
            const std::string where =
                each.key().toStdString() + " links to " + match.captured(1).toStdString();
            EXPECT_TRUE(pages.contains(name) || QFile::exists(":/manual/" + name)) << where;
            if (target.hasFragment()) {
                EXPECT_TRUE(anchors[name].contains(target.fragment())) << where;
            }
        }
    }
    EXPECT_GT(internal, 0) << "the contents link to the chapters";
}

TEST_F(Help, TheManualAddsAtMostTwoHundredKibibytes) {
    qint64 bytes = 0;
    QDirIterator files(":/manual", QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    EXPECT_GT(bytes, 0);
    EXPECT_LE(bytes, 200 * 1024);
}
