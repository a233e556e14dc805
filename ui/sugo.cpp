// TForm5, the help window.

#include "ui/sugo.h"

#include "toolkit/Desktop.h"
#include "toolkit/Forms.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// Shows the built-in manual in a non-modal window: a QTextBrowser reads pages from Qt resources,
// with a toolbar for history, the contents page and text search. The browser opens no links
// itself. Every click goes to Follow, which keeps resource pages in the browser and passes any
// other scheme to the desktop. Back and Forward start disabled and then track the browser's
// history signals. ShowDialog loads the first page only on the first showing, recorded in the
// loaded flag. FindNext searches forward from the current cursor and wraps once to the top.
const QUrl TForm5::kContents("qrc:/manual/index.html");

TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Súgó");
    toolkit::SetWindowFont(this);
    resize(640, 560);

    Button1 = new QPushButton("Vissza", this);
    Button1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    Button1->setToolTip("Vissza (Alt+Bal)");
    Button2 = new QPushButton("Előre", this);
    Button2->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    Button2->setToolTip("Előre (Alt+Jobb)");
    Button3 = new QPushButton("Tartalom", this);
    Label1 = new QLabel("&Keresés:", this);
    Edit1 = new QLineEdit(this);
    Edit1->setAccessibleName("Keresés");
    Label1->setBuddy(Edit1);
    Button4 = new QPushButton("Következő", this);
    Label2 = new QLabel(this);
    Browser = new QTextBrowser(this);
    Browser->setAccessibleName("Súgó szövege");
    // Every link comes to Follow: an outside one must not open here.
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);

    auto* bar = new QHBoxLayout;
    for (QWidget* control : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                             static_cast<QWidget*>(Button3)})
        bar->addWidget(control);
    bar->addSpacing(12);
    bar->addWidget(Label1);
    bar->addWidget(Edit1, 1);
    bar->addWidget(Button4);
    bar->addWidget(Label2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(Browser, 1);

    // Both start disabled because no page is loaded yet; the browser's backwardAvailable and
    // forwardAvailable signals switch them on later.
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, Button1, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, Button2, &QPushButton::setEnabled);
    connect(Button1, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(Button2, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(Button3, &QPushButton::clicked, this, [this] { Follow(kContents); });
    connect(Browser, &QTextBrowser::anchorClicked, this, &TForm5::Follow);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { FindNext(Edit1->text()); });
    connect(Button4, &QPushButton::clicked, this, [this] { FindNext(Edit1->text()); });
    // Editing the search text clears an earlier "Nincs találat." note, since that note was about
    // the previous text.
    connect(Edit1, &QLineEdit::textEdited, Label2, &QLabel::clear);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        Edit1->setFocus(Qt::ShortcutFocusReason);
        Edit1->selectAll();
    });
    // Tab order begins at the browser, then runs along the toolbar from left to right and ends at
    // "Következő".
    setTabOrder(Browser, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Edit1);
    setTabOrder(Edit1, Button4);
}

void TForm5::ShowDialog() {
    // The manual is read when the window is first shown, not at start.
    if (!loaded) {
        Browser->setSource(kContents);
        loaded = true;
        // Focus goes to the page only on the first load, so arrow keys scroll the manual at once;
        // later showings keep the user's focus.
        Browser->setFocus();
    }
    toolkit::ShowNonModal(this);
}

void TForm5::Follow(const QUrl& link) {
    // Resolving against the current page turns a relative link into a full one: from
    // qrc:/manual/index.html, "page2.html" becomes qrc:/manual/page2.html and stays in the
    // browser.
    const QUrl target = Browser->source().resolved(link);
    if (target.scheme() == "qrc") {
        Browser->setSource(target);
        return;
    }
    toolkit::TheDesktop().OpenLink(target);
}

bool TForm5::FindNext(const QString& text) {
    Label2->clear();
    // An empty field returns false with no note, leaving Label2 blank.
    if (text.isEmpty())
        return false;
    if (Browser->find(text))
        return true;
    // Past the end: once more from the top.
    QTextCursor top = Browser->textCursor();
    top.movePosition(QTextCursor::Start);
    Browser->setTextCursor(top);
    if (Browser->find(text))
        return true;
    Label2->setText("Nincs találat.");
    return false;
}
