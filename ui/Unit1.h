#pragma once

#include "document/LayoutDocument.h"
#include "document/LayoutFile.h"
#include "document/MyItem.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "ui/stats.h"

#include <QMainWindow>
#include <QPointer>
#include <QUndoGroup>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class ElementClipboard;
class LayoutFiles;
class TForm4;
class TForm5;

// The main window: the property panel on the left, the canvas area on the
// right, the menus, and the layout document: the table of elements with the
// current one, which every edit acts on. Its property panel is where the
// elements show themselves; the element settings window stores into its
// current element.
class TForm1 : public QMainWindow,
               public MyItem::Panel,
               public LayoutDocument::View,
               public TForm3::Receiver {
    Q_OBJECT
public:
    // Builds the window and its document with the page body in slot 0.
    // Raises toolkit::Error when sizer.bmp or plus.bmp cannot be read.
    TForm1();
    ~TForm1() override;

    // The layout the window shows and edits.
    LayoutDocument& Document() const { return *document; }
    // The history of whichever layout the window shows: the edit menu's.
    QUndoGroup& Histories() { return histories; }
    // The layout's file, and the question before the layout is set aside.
    LayoutFiles& Files() const { return *files; }

    // The layout as its file keeps it, with the page settings.
    layoutfile::Layout KeptLayout() const;
    // Shows the layout instead of the one shown, or the empty layout
    // without one: the window takes the canvas's size the layout was made
    // on, as far as the screen allows, the old elements and their history
    // are released, and the page body becomes current. Returns the pictures
    // that could not be read, each once. Raises toolkit::Error, leaving the
    // layout shown as it was, when sizer.bmp or plus.bmp cannot be read.
    std::vector<std::string> ShowLayout(const layoutfile::Layout* layout);
    // The page settings window's values belong to the layout: a change the
    // user makes there is a change of the layout.
    void WatchPageSettings(TForm4& page);

    // Menus.
    void Uj1Click();          // "Új": the empty layout
    void Megnyits1Click();    // "Megnyitás…": open a layout file
    void Ments1Click();       // "Mentés": save the layout to its file
    void Mentsmsknt1Click();  // "Mentés másként…": save the layout to a file named now
    void Kilps1Click();       // "Kilépés": quit, asking first if the layout is not saved
    void AboutBrisco1Click(); // "About Brisco": show the About box
    void Help1Click();        // "Help", Ctrl+H and F1: the manual in "Súgó"
    void alfa1Click();        // popup "Törlés": delete the current element, or the marked ones
    void Lefagy1Click();      // popup "Lefagy": placeholder, does nothing
    // "Szerkesztés" and the popup menu: the clipboard. The page body is no
    // element to copy, cut or duplicate.
    // Each acts on the marked elements when two or more are, as on one.
    void Kivgs1Click();      // "Kivágás": the current element to the clipboard and off the canvas
    void Msols1Click();      // "Másolás": the current element to the clipboard
    void Beilleszts1Click(); // "Beillesztés": the clipboard's elements added, stepping on each time
    void Kettzs1Click();     // "Kettőzés": a copy of the current element added beside it
    // The element table.
    void BitBtn1Click(); // ◀: step to the previous element and select it
    void BitBtn2Click(); // ▶: step to the next element and select it
    void Panel1Click();  // a click on the canvas: deselect all, show the page body
    // Property panel.
    void ComboBox1Change(); // the kind list changed: enable "Hozzáadás"
    void Button1Click();    // "Hozzáadás": add an element of the listed kind
    void Button2Click();    // "Ment": apply the fields the user typed to the current element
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
    // it took the release) as the release would, without the click test;
    // with Ctrl held the drag follows the pointer freely, without snapping.
    // A box or picture: follow the pointer.
    void Shape1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void Shape1MouseUp(Qt::MouseButton button); // box or picture released: end the move
    void Image1MouseDown(int pressed, Qt::MouseButton button); // sizer: begin a resize
    // The sizer: follow the pointer.
    void Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void Image1MouseUp(Qt::MouseButton button);              // sizer released: end the resize
    void PlusMouseDown(int pressed, Qt::MouseButton button); // the plus: make its element current
    void MainPlus(); // the plus clicked: show the element settings window
    // A key on the focused canvas, as the mouse's action on the current
    // element: arrows move it (by 10 with Shift), Ctrl and the arrows resize
    // it, Home, End, Page Up and Page Down restack it as "Előre hoz",
    // "Hátra küld", "Eggyel előre" and "Eggyel hátra", Ctrl with Page Up and
    // Page Down steps as ◀ and ▶, Delete deletes it,
    // Return opens "Beállitások", the Menu key and Shift+F10 its popup menu,
    // Escape clicks the canvas. With two or more elements marked, the arrows,
    // the restacking keys and Delete act on the marked ones. False for a key
    // it leaves to the window.
    bool Panel1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Every key Panel1KeyDown takes, with the modifiers it takes it with.
    static QList<QKeySequence> CanvasKeys();
    // The keyboard's way to an element's plus and popup menu: those of the
    // current element, none for the page body.
    void PlusFromKeyboard();
    void PopupFromKeyboard();

    // Another element became current: the stepping buttons follow it.
    void CurrentChanged() override;
    // A drag moved the current element: the geometry fields follow it.
    void CurrentMoved() override;
    // The canvas shows the lines a drag holds the current element on.
    void ShowGuides(std::span<const int> vertical, std::span<const int> horizontal) override;
    // A mouse drag past the click's reach: the canvas keeps copies of what
    // lies beneath the levels it changes and above them, so that each step
    // draws those levels alone, until the drag ends.
    void DragStarted(int from, int to) override;
    void DragEnded() override;
    // The pointer on a part of an element goes to the part's handlers: the
    // box's and the pictures' (Shape1...), the sizer's (Image1...), the
    // plus's. The page body has none: it is the page, not a box.
    void PartPressed(int element, MyItem::PartKind part, Qt::MouseButton button) override;
    void PartMoved(int element, MyItem::PartKind part, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers) override;
    void PartReleased(int element, MyItem::PartKind part, Qt::MouseButton button) override;
    void PartClicked(int element, MyItem::PartKind part) override;
    // What Select shows of an element: its index, geometry, fill and name.
    void ShowElement(int index, const QRect& bounds, toolkit::TColor fill, const std::string& name,
                     const std::string& picture) override;
    // "Ok" of the element settings window: the texts go into the current
    // element, and the status line says so.
    bool StoreSettings(const std::string& content, const std::string& extraCode) override;

    // Property panel.
    QFrame* Panel2;               // the panel itself, left of the canvas area
    toolkit::ComboBox* ComboBox1; // "Elem kiválasztása": the kind of the next element
    QPushButton* Button1;         // "Hozzáadás": add an element of that kind
    toolkit::AutoLabel* Label3;   // "Pozíci X:"
    QLineEdit* Edit1;             // left of the current element
    toolkit::AutoLabel* Label7;   // "Y:"
    QLineEdit* Edit2;             // top of the current element
    toolkit::AutoLabel* Label4;   // "Méret W:"
    QLineEdit* Edit3;             // width of the current element
    toolkit::AutoLabel* Label8;   // "H:"
    QLineEdit* Edit4;             // height of the current element
    toolkit::AutoLabel* Label5;   // "Szín"
    toolkit::ColorLabel* Label6;  // the colour swatch: fill of the element shown
    toolkit::AutoLabel* Label9;   // "Név"
    QLineEdit* Edit5;             // name of the current element
    toolkit::ComboBox* ComboBox2; // "Igazítás": the alignment list
    QPushButton* Button4;         // "Háttérkép": choose a background picture
    toolkit::AutoLabel* Label10;  // "img:", then the chosen picture's path, shortened
    QPushButton* Button5;         // "Font": choose a font
    QPushButton* Button6;         // "Oldal beállízásai": the page settings window
    QPushButton* Button2;         // "Ment": apply the typed fields
    QPushButton* Button3;         // "CSS": export and open the preview
    QLabel* Label2;               // "Tulajdonságok:" and the Id shown; the status line
    // Canvas area.
    QFrame* Panel3;         // the area right of the property panel
    QLabel* Panel4;         // "Váltás az elemek között:" with the arrows
    QPushButton* BitBtn1;   // ◀ previous element
    QPushButton* BitBtn2;   // ▶ next element
    toolkit::Panel* Panel1; // the canvas: the page, where the boxes are
    QLabel* Label1;         // "Brisco (0.2 Alpha Build)" in the canvas's corner
    // Main menu.
    QMenu* Kilps1;               // "Menü"
    QAction* Uj1;                // "Új"
    QAction* Megnyits1;          // "Megnyitás…"
    QAction* Ments1;             // "Mentés"
    QAction* Mentsmsknt1;        // "Mentés másként…"
    QAction* Kilps2;             // "Kilépés"
    QMenu* Szerkeszts1;          // "Szerkesztés"
    QAction* Visszavons1;        // "Visszavonás": take back the last edit
    QAction* jra1;               // "Újra": make again the last edit taken back
    QAction* Kivgs1;             // "Kivágás", also in the popup menu
    QAction* Msols1;             // "Másolás", also in the popup menu
    QAction* Beilleszts1;        // "Beillesztés", also in the popup menu
    QAction* Kettzs1;            // "Kettőzés", also in the popup menu
    QAction* Illeszts1;          // "Illesztés": drags snap to the other boxes while checked
    QAction* Azsszeskijellse1;   // "Az összes kijelölése": mark every element
    QMenu* Elrendezs1;           // "Elrendezés": align, distribute, size and restack
    QAction* Balraigazts1;       // "Balra igazítás"
    QAction* Vzszintesenkzpre1;  // "Vízszintesen középre"
    QAction* Jobbraigazts1;      // "Jobbra igazítás"
    QAction* Felulreigazts1;     // "Felülre igazítás"
    QAction* Fuggolegesenkzpre1; // "Függőlegesen középre"
    QAction* Alulraigazts1;      // "Alulra igazítás"
    QAction* Eloszts1;           // "Elosztás vízszintesen"
    QAction* Eloszts2;           // "Elosztás függőlegesen"
    QAction* Azonosszlessg1;     // "Azonos szélesség"
    QAction* Azonosmagassg1;     // "Azonos magasság"
    QAction* Elrehoz1;           // "Előre hoz": to the top
    QAction* Htrakld1;           // "Hátra küld": to the bottom
    QAction* Eggyelelre1;        // "Eggyel előre": above the next box over them
    QAction* Eggyelhtra1;        // "Eggyel hátra": below the next box under them
    QMenu* Sg1;                  // "Súgó"
    QAction* Help1;              // "Help"
    QAction* AboutBrisco1;       // "About Brisco"
    // Element popup menu.
    QMenu* PopupMenu1; // opened by a right press on a box
    QAction* alfa1;    // "Törlés"
    QAction* bta1;     // "Előre hoz"
    QAction* eli1;     // "Hátra küld"
    QAction* Lefagy1;  // "Lefagy"
    // Common dialogs; each keeps its last confirmed value.
    toolkit::ColorDialog ColorDialog1;                             // the swatch's colour
    toolkit::SaveDialog SaveDialog1{"CascadingStyleSheets|*.css"}; // the style sheet's name
    toolkit::OpenDialog OpenDialog1{toolkit::kPictureFilter};      // the background picture
    toolkit::FontDialog FontDialog1;                               // "Font"

signals:
    // A mouse drag has ended, and its edit, if any, is recorded.
    void DragFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPropertyPanel(QWidget* client);
    void BuildCanvasArea(QWidget* client);
    void BuildMenus();
    void BuildEditMenu();
    void BuildArrangeMenu();
    // The marks or the current element changed: the commands that need
    // marked elements are enabled while they have some to act on, and the
    // canvas's description says how many are marked.
    void MarksChanged();
    // Runs a command of the box's popup menu: opened on a box that is not
    // marked, it acts on that box alone.
    void FromPopup(const std::function<void()>& command);
    // A key of the edit or file menu pressed in a panel field, which the
    // field takes.
    bool FieldEditKey(QLineEdit* field, QEvent* event);
    // Undo and redo pressed on the canvas during a mouse drag, which the
    // drag takes even with no edit to take back.
    bool DragEditKey(QEvent* event);
    // The user is told of a picture a pasted or duplicated element could
    // not read.
    void ShowPasted(const std::vector<std::string>& unreadable);
    // What the clipboard's commands act on goes to the clipboard, bottom
    // first; false when there is nothing.
    bool CopyTargets();
    // The clipboard's entries are enabled while they have something to act
    // on: an element current, or an element on the clipboard.
    void EnableClipboardCommands();
    // The window sized so that the canvas has the height given, as far as
    // the screen allows; the canvas's width is the window's own.
    void FitCanvas(QSize canvas);
    void FitToClientArea(QSize size);
    int AlignmentCode() const;
    // The canvas's accessible description names the current element, its
    // kind, place and size, so that a screen reader follows it.
    void DescribeCurrent();
    // The style sheet is named once a run: SaveDialog1's Tag marks that a
    // name was confirmed, and is cleared when writing to it failed.
    bool StyleSheetNamed() const;
    void SetStyleSheetNamed(bool named);

    // What every element of this window is built with.
    MyItem::Host elementHost;
    // The element the property panel shows, or none before the first.
    int shownElement = -1;
    QUndoGroup histories;
    std::unique_ptr<LayoutDocument> document;
    std::unique_ptr<LayoutFiles> files;
    std::unique_ptr<ElementClipboard> clipboard;
    // The popup menu was opened on a box that is not marked.
    bool popupOnUnmarked = false;
    // "Súgó", once first shown.
    TForm5* help = nullptr;
};

extern TForm1* Form1;
