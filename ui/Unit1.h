#pragma once

#include "document/MyItem.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"

#include <QComboBox>
#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace toolkit {
// An editable drop-down list with an integer free for the program's own use.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Tag = 0;
};
} // namespace toolkit

// The main window: the property panel on the left, the canvas area on the
// right, the menus, and the layout document: the table of elements with the
// current one, which every edit acts on.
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
    // The current element if it may be changed: a deleted element is off the
    // canvas and out of the export, so no command acts on it.
    MyItem* Editable() const;

    // Menus.
    void Kilps1Click();
    void AboutBrisco1Click();
    void Megnyits1Click();
    void Help1Click();
    void alfa1Click();
    void eli1Click();
    void Lefagy1Click();
    // The element table.
    void BitBtn1Click();
    void BitBtn2Click();
    void Panel1Click();
    // Property panel.
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Label6Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    // Bound to every added element's controls: they act on the current
    // element, whichever element's control the mouse is over.
    void Shape1MouseDown(Qt::MouseButton button);
    // A move without the left button held ends a drag (a popup opened during
    // it took the release) as the release would, without the click test.
    void Shape1MouseMove(Qt::MouseButtons buttons);
    void Shape1MouseUp(Qt::MouseButton button);
    void Image1MouseDown(Qt::MouseButton button);
    void Image1MouseMove(Qt::MouseButtons buttons);
    void Image1MouseUp(Qt::MouseButton button);
    void MainPlus();

    // Property panel.
    QFrame* Panel2;
    toolkit::ComboBox* ComboBox1;
    QPushButton* Button1;
    toolkit::AutoLabel* Label3;
    QLineEdit* Edit1;
    toolkit::AutoLabel* Label7;
    QLineEdit* Edit2;
    toolkit::AutoLabel* Label4;
    QLineEdit* Edit3;
    toolkit::AutoLabel* Label8;
    QLineEdit* Edit4;
    toolkit::AutoLabel* Label5;
    toolkit::ColorLabel* Label6;
    toolkit::AutoLabel* Label9;
    QLineEdit* Edit5;
    toolkit::ComboBox* ComboBox2;
    QPushButton* Button4;
    toolkit::AutoLabel* Label10;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button2;
    QPushButton* Button3;
    QLabel* Label2;
    // Canvas area.
    QFrame* Panel3;
    QLabel* Panel4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    toolkit::Panel* Panel1;
    QLabel* Label1;
    // Main menu.
    QMenu* Kilps1;
    QAction* Megnyits1;
    QAction* Kilps2;
    QMenu* Sg1;
    QAction* Help1;
    QAction* AboutBrisco1;
    // Element popup menu.
    QMenu* PopupMenu1;
    QAction* alfa1;
    QAction* bta1;
    QAction* eli1;
    QAction* Lefagy1;
    // Common dialogs.
    toolkit::ColorDialog ColorDialog1;
    toolkit::SaveDialog SaveDialog1{"CascadingStyleSheets|*.css"};
    toolkit::OpenDialog OpenDialog1{"JPG|*.jpg|BMP|*.bmp|GIF|*.gif"};
    toolkit::FontDialog FontDialog1;

    // The layout document. Slot i holds the element whose index is i; slot 0
    // is the page body.
    std::vector<std::unique_ptr<MyItem>> items;
    bool moving = false;
    bool resizing = false;
    int current = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPropertyPanel(QWidget* client);
    void BuildCanvasArea(QWidget* client);
    void BuildMenus();
    void FitToClientArea(QSize size);
    void CreateDocument();
    int AlignmentCode() const;
    // The nearest element below or above the index that is not deleted. The
    // body is never deleted, so any index above 0 has one below.
    std::optional<int> LiveBelow(int index) const;
    std::optional<int> LiveAbove(int index) const;
    // Where current goes instead of a deleted element: down to the nearest
    // one that is not deleted, the body at the least.
    int LiveAtOrBelow(int index) const;
    bool EndStrayDrag(Qt::MouseButtons buttons);
    // Ends any drag as a release would, without the click test.
    void AbandonDrags();
};

extern TForm1* Form1;
