// TForm5, the help window: the user's manual, built into the program.
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

// "Súgó": the manual in a browser of its own, with Back and Forward
// (Alt+Left, Alt+Right), the contents, and finding text (Ctrl+F). It is not
// modal and remembers nothing between runs. Links between its pages stay in
// it; a link to an address outside goes to the desktop's browser.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    // The manual's first page.
    static const QUrl kContents;

    explicit TForm5(QWidget* parent = nullptr);

    // Shows the window without making it modal; one already on screen comes
    // to the front.
    void ShowDialog();
    // Finds the text after the selection, from the top again past the end;
    // false, and a note beside the field, when the manual does not hold it.
    bool FindNext(const QString& text);

    QPushButton* Button1;  // "Vissza": the page before, Alt+Left
    QPushButton* Button2;  // "Előre": the page after, Alt+Right
    QPushButton* Button3;  // "Tartalom": the contents
    QLabel* Label1;        // "Keresés:"
    QLineEdit* Edit1;      // the text to find; Ctrl+F comes here
    QPushButton* Button4;  // "Következő": find the next
    QLabel* Label2;        // "Nincs találat." when the text is not there
    QTextBrowser* Browser; // the manual

private:
    // A link clicked: a page or place of the manual opens here, an address
    // outside in the desktop's browser.
    void Follow(const QUrl& link);
    bool loaded = false;
};
