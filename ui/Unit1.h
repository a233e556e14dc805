#pragma once

#include "document/MyItem.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

// The main window: the property panel on the left, the canvas area on the
// right, the menus, and the layout document: the table of elements with the
// current one, which every edit acts on. Its property panel is where the
// elements show themselves when selected.
class TForm1 : public QMainWindow, public MyItem::Panel {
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
    void Kilps1Click();       // "Kilépés": quit at once, saving nothing
    void AboutBrisco1Click(); // "About Brisco": show the About box
    void Megnyits1Click();    // "Megnyitás": placeholder, "Még nem működik"
    void Help1Click();        // "Help", Ctrl+H: placeholder, "Még nem működik"
    void alfa1Click();        // popup "Törlés": delete the current element
    void eli1Click();         // popup "Hátra küld": placeholder message
    void Lefagy1Click();      // popup "Lefagy": placeholder, does nothing
    // The element table.
    void BitBtn1Click(); // ◀: step to the previous element and select it
    void BitBtn2Click(); // ▶: step to the next element and select it
    void Panel1Click();  // a click on the canvas: deselect all, show the page body
    // Property panel.
    void ComboBox1Change(); // the kind list changed: enable "Hozzáadás"
    void Button1Click();    // "Hozzáadás": add an element of the listed kind
    void Button2Click();    // "Ment": apply the panel's fields to the current element
    void Label6Click();     // the colour swatch: choose the current element's fill
    void Button3Click();    // "CSS": write the style sheet and temp.html, open the preview
    void Button4Click();    // "Háttérkép": attach a background picture
    void Button5Click();    // "Font": choose a font, show its name and size
    void Button6Click();    // "Oldal beállízásai": show the page settings window
    // Bound to every added element's controls, with that element's index. A
    // left or right press makes the pressed element current first, so that
    // the user edits the box pointed at; moves and releases then act on the
    // current element.
    void Shape1MouseDown(int pressed, Qt::MouseButton button); // box or picture: begin a move
    // A move without the left button held ends a drag (a popup opened during
    // it took the release) as the release would, without the click test.
    void Shape1MouseMove(Qt::MouseButtons buttons); // box or picture: follow the pointer
    void Shape1MouseUp(Qt::MouseButton button);     // box or picture released: end the move
    void Image1MouseDown(int pressed, Qt::MouseButton button); // sizer: begin a resize
    void Image1MouseMove(Qt::MouseButtons buttons);            // sizer: follow the pointer
    void Image1MouseUp(Qt::MouseButton button);                // sizer released: end the resize
    void PlusMouseDown(int pressed,
                       Qt::MouseButton button); // the plus: its element becomes current
    void MainPlus(); // the plus clicked: show the element settings window

    // What Select shows of an element: its index, geometry, fill and name.
    void ShowElement(int index, const QRect& bounds, toolkit::TColor fill,
                     const std::string& name) override;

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
    toolkit::OpenDialog OpenDialog1{toolkit::kPictureFilter};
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
    // Every change of the current element goes through here.
    void ChangeCurrent(int index);
    // The element a press on element `pressed`'s control acts on, or null. A
    // left or right press makes that element current first: the panel shows
    // it and the stepping buttons are set as if the user had stepped to it.
    // No element's look changes.
    MyItem* PressedElement(int pressed, Qt::MouseButton button);
    bool EndStrayDrag(Qt::MouseButtons buttons);
    // Ends any drag as a release would, without the click test.
    void AbandonDrags();

    // What every element of this window is built with.
    MyItem::Host elementHost;
};

extern TForm1* Form1;
