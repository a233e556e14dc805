#pragma once

#include "document/MyItem.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

// The main window: the property panel on the left, the canvas area on the
// right, and the layout document, the table of elements with the current one.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and the document with its page body in slot 0.
    // Raises toolkit::Error when sizer.bmp or plus.bmp cannot be read.
    TForm1();
    ~TForm1() override;

    // Appends an element of the given kind and makes it current. If it cannot
    // be built, the table and the canvas stay as they were.
    MyItem& AddElement(const std::string& kind);
    int lastIndex() const { return static_cast<int>(items.size()) - 1; }
    MyItem& Current() const { return *items[current]; }

    // Handlers.
    void alfa1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void Panel1Click();
    void Button3Click();

    // Property panel.
    QWidget* Panel2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    toolkit::ColorLabel* Label6;
    QLabel* Label2;
    QPushButton* Button3;
    // Canvas area.
    QFrame* Panel3;
    QFrame* Panel4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    toolkit::Panel* Panel1;
    // Element popup menu.
    QMenu* PopupMenu1;
    QAction* alfa1;
    // Common dialogs.
    toolkit::SaveDialog SaveDialog1{"CascadingStyleSheets|*.css"};

    // The layout document. Slot i holds the element whose index is i; slot 0
    // is the page body.
    std::vector<std::unique_ptr<MyItem>> items;
    bool moving = false;
    bool resizing = false;
    int current = 0;

private:
    void CreateDocument();
};

extern TForm1* Form1;
