#include "ui/Unit1.h"

#include "export/Export.h"
#include "toolkit/Application.h"
#include "toolkit/Desktop.h"
#include "toolkit/Forms.h"
#include "toolkit/Icons.h"
#include "ui/info.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

TForm1* Form1 = nullptr;

namespace {

constexpr int kCanvasAreaWidth = 497;
constexpr int kClientWidth = 698;
constexpr int kClientHeight = 520;

using toolkit::NewButton;
using toolkit::NewEdit;
using toolkit::NewLabel;
using toolkit::Place;

QFrame* NewPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

// A red triangle on the arrow buttons and the Help entry, 25 x 39.
QPixmap ArrowPicture(bool right) {
    QPixmap picture(25, 39);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 0, 0), 1));
    painter.setBrush(QColor(220, 20, 20));
    const QPolygonF triangle = right ? QPolygonF({{6, 8}, {20, 19.5}, {6, 31}})
                                     : QPolygonF({{19, 8}, {5, 19.5}, {19, 31}});
    painter.drawPolygon(triangle);
    return picture;
}

QIcon ApplicationIcon() {
    QStringList files;
    for (const QString& name : QDir(":/icons").entryList())
        files += ":/icons/" + name;
    return toolkit::IconFromFiles(files);
}

// Box and picture both drag their element, once a press has made it current.
template <typename Control> void BindBoxHandlers(TForm1* form, Control* control, int element) {
    toolkit::Bind(control, &Control::mousePressed, form, [form, element](Qt::MouseButton button) {
        form->Shape1MouseDown(element, button);
    });
    toolkit::Bind(control, &Control::mouseMoved, form,
                  [form](Qt::MouseButtons buttons) { form->Shape1MouseMove(buttons); });
    toolkit::Bind(control, &Control::mouseReleased, form,
                  [form](Qt::MouseButton button) { form->Shape1MouseUp(button); });
}

// What "Ment" takes from a field: its text if the user changed it since the
// panel last showed an element, else nothing, which leaves the property as
// it is. The panel may show another element than the current one, or values
// a drag has since made stale.
std::string Typed(const QLineEdit* field) {
    return field->isModified() ? field->text().toStdString() : std::string();
}

// What a drag flag of the window means to the element it drags.
MyItem::Drag DragState(bool underWay) {
    return underWay ? MyItem::Drag::kUnderWay : MyItem::Drag::kNone;
}

// The picture path as the panel shows it: its first five and last thirteen
// characters around "...", or nothing for a path of twenty or fewer.
QString ShortPath(const QString& path) {
    if (path.size() <= 20)
        return QString();
    return path.left(5) + "..." + path.right(13);
}

} // namespace

TForm1::TForm1() {
    setWindowTitle("Tarvelin (alfa)");
    setWindowIcon(ApplicationIcon());
    toolkit::SetWindowFont(this);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    BuildPropertyPanel(client);
    BuildCanvasArea(client);
    BuildMenus();
    client->installEventFilter(this);
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    FitToClientArea(QSize(kClientWidth, kClientHeight));

    CreateDocument();
}

TForm1::~TForm1() = default;

void TForm1::BuildPropertyPanel(QWidget* client) {
    Panel2 = NewPanel(client);
    ComboBox1 = toolkit::NewList(Panel2, {"Div", "Kép", "Háttérkép", "Logo"}, 14, 16, 155);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText("Elem kiválasztása");
    ComboBox1->Tag = 1;
    Button1 = NewButton(Panel2, "Hozzáadás", 14, 43, 155);
    Button1->setEnabled(false);
    Label3 = NewLabel(Panel2, "Pozíci         X:", 14, 77);
    Edit1 = NewEdit(Panel2, 82, 74, 32);
    Label7 = NewLabel(Panel2, "Y:", 120, 77);
    Edit2 = NewEdit(Panel2, 135, 74, 34);
    Label4 = NewLabel(Panel2, "Méret        W:", 15, 104);
    Edit3 = NewEdit(Panel2, 82, 101, 32);
    Label8 = NewLabel(Panel2, "H:", 120, 104);
    Edit4 = NewEdit(Panel2, 135, 101, 34);
    Label5 = NewLabel(Panel2, "Szín", 15, 128);
    Label6 = Place(new toolkit::ColorLabel(Panel2), 82, 128, 87, 21);
    Label6->SetColor(toolkit::ToQColor(toolkit::RGB(166, 202, 240)));
    Label9 = NewLabel(Panel2, "Név", 15, 160);
    Edit5 = NewEdit(Panel2, 82, 155, 87);
    ComboBox2 =
        toolkit::NewList(Panel2, {"Szabadon", "Fel", "Le", "Jobbra", "Balra"}, 14, 182, 155);
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText("Igazítás");
    Button4 = NewButton(Panel2, "Háttérkép", 15, 209, 66);
    Label10 = NewLabel(Panel2, "img:", 87, 214);
    Button5 = NewButton(Panel2, "Font", 15, 240, 66);
    Button6 = NewButton(Panel2, "Oldal beállízásai", 15, 271, 154);
    Button2 = NewButton(Panel2, "Ment", 14, 313, 67);
    Button3 = NewButton(Panel2, "CSS", 96, 313, 73);
    Label2 = new QLabel("Tulajdonságok:", Panel2);
    Label2->setAlignment(Qt::AlignCenter);

    // Fields are named by the labels beside them; controls that show no
    // text of their own get a name that says what they are.
    toolkit::SetBuddies({{Label3, Edit1},
                         {Label7, Edit2},
                         {Label4, Edit3},
                         {Label8, Edit4},
                         {Label9, Edit5},
                         {Label5, Label6}});
    Label6->setAccessibleName("Szín");
    ComboBox1->setAccessibleName("Elem fajtája");
    ComboBox2->setAccessibleName("Igazítás");

    toolkit::SetTabOrder({Button1, ComboBox1, Edit1, Button2, Button3, Edit2, Edit3, Edit4, Edit5,
                          ComboBox2, Button4, Button5, Button6});

    toolkit::Bind(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    toolkit::Bind(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    toolkit::Bind(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    toolkit::Bind(Label6, &toolkit::ColorLabel::clicked, this, [this] { Label6Click(); });
    toolkit::Bind(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    toolkit::Bind(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    toolkit::Bind(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    toolkit::Bind(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
}

void TForm1::BuildCanvasArea(QWidget* client) {
    Panel3 = NewPanel(client);
    Panel3->setFocusPolicy(Qt::NoFocus);
    Panel4 = Place(new QLabel("Váltás az elemek között:", Panel3), 1, 1, 495, 41);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4->setAlignment(Qt::AlignCenter);
    BitBtn1 = Place(new QPushButton(Panel4), 320, 0, 25, 40);
    BitBtn2 = Place(new QPushButton(Panel4), 351, 0, 25, 40);
    BitBtn1->setIcon(ArrowPicture(false));
    BitBtn2->setIcon(ArrowPicture(true));
    BitBtn1->setIconSize(QSize(25, 39));
    BitBtn1->setAccessibleName("Előző elem");
    BitBtn2->setAccessibleName("Következő elem");
    BitBtn2->setIconSize(QSize(25, 39));

    Panel1 = Place(new toolkit::Panel(Panel3), 1, 42, 495, 477);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Light);
    Panel1->setAccessibleName("Vászon");
    Label1 = new QLabel("Brisco (0.2 Alpha Build)", Panel1);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    toolkit::Bind(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    toolkit::Bind(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    toolkit::Bind(Panel1, &toolkit::Panel::clicked, this, [this] { Panel1Click(); });
}

void TForm1::BuildMenus() {
    Kilps1 = menuBar()->addMenu("&Menü");
    Megnyits1 = Kilps1->addAction("Megnyitás");
    Kilps2 = Kilps1->addAction("&Kilépés");
    Sg1 = menuBar()->addMenu("Súgó");
    Help1 = Sg1->addAction(QIcon(ArrowPicture(true)), "Help");
    Help1->setShortcut(QKeySequence("Ctrl+H"));
    AboutBrisco1 = Sg1->addAction("About Brisco");

    PopupMenu1 = new QMenu(this);
    alfa1 = PopupMenu1->addAction("&Törlés");
    bta1 = PopupMenu1->addAction("Előre hoz");
    eli1 = PopupMenu1->addAction("Hátra küld");
    Lefagy1 = PopupMenu1->addAction("Lefagy");

    toolkit::Bind(Megnyits1, &QAction::triggered, this, [this] { Megnyits1Click(); });
    toolkit::Bind(Kilps2, &QAction::triggered, this, [this] { Kilps1Click(); });
    toolkit::Bind(Help1, &QAction::triggered, this, [this] { Help1Click(); });
    toolkit::Bind(AboutBrisco1, &QAction::triggered, this, [this] { AboutBrisco1Click(); });
    toolkit::Bind(alfa1, &QAction::triggered, this, [this] { alfa1Click(); });
    toolkit::Bind(eli1, &QAction::triggered, this, [this] { eli1Click(); });
    toolkit::Bind(Lefagy1, &QAction::triggered, this, [this] { Lefagy1Click(); });
}

// The canvas area keeps its width at the right edge; the property panel
// takes every change of width, and both follow the height.
void TForm1::FitToClientArea(QSize size) {
    const int panelWidth = std::max(0, size.width() - kCanvasAreaWidth);
    const int height = size.height();
    Panel2->setGeometry(0, 0, panelWidth, height);
    Label2->setGeometry(1, height - 141, std::max(0, panelWidth - 2), 140);
    Panel3->setGeometry(panelWidth, 0, kCanvasAreaWidth, height);
    Panel1->setGeometry(1, 42, 495, std::max(0, height - 43));
    Label1->setGeometry(1, Panel1->height() - 18, 489, 13);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        FitToClientArea(static_cast<QResizeEvent*>(event)->size());
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The main window's close ends the program even while the other windows
    // are open.
    event->accept();
    Kilps1Click();
}

void TForm1::CreateDocument() {
    elementHost = {.mainWindow = this, .canvas = Panel1, .popupMenu = PopupMenu1, .panel = this};
    current = 0;
    moving = false;
    resizing = false;
    items.push_back(std::make_unique<MyItem>(elementHost, "Hello World", current));
    MyItem& body = *items[0];
    body.SetShown(false);
    body.Apply({.alignmentCode = MyItem::kAlignClient});
    // The body's plus marks the page as a whole: it sits in the canvas's
    // bottom-right corner as the canvas measures at start.
    body.PlacePlus(Panel1->height() - 17, Panel1->width() - 17);
}

MyItem& TForm1::AddElement(const std::string& kind) {
    const int index = lastIndex() + 1;
    items.push_back(std::make_unique<MyItem>(elementHost, kind, index));
    ChangeCurrent(index);
    return *items.back();
}

void TForm1::ShowElement(int index, const QRect& bounds, toolkit::TColor fill,
                         const std::string& name) {
    Label2->setText("Tulajdonságok:\nId: " + QString::number(index));
    Label6->SetColor(toolkit::ToQColor(fill));
    Edit1->setText(QString::number(bounds.left()));
    Edit2->setText(QString::number(bounds.top()));
    Edit3->setText(QString::number(bounds.width()));
    Edit4->setText(QString::number(bounds.height()));
    Edit5->setText(QString::fromUtf8(name));
}

void TForm1::Kilps1Click() {
    QCoreApplication::quit();
}

void TForm1::AboutBrisco1Click() {
    if (Form2)
        Form2->ShowDialog();
}

void TForm1::Megnyits1Click() {
    toolkit::TheDesktop().ShowMessage("Még nem működik");
}

void TForm1::Help1Click() {
    toolkit::TheDesktop().ShowMessage("Még nem működik");
}

std::optional<int> TForm1::LiveBelow(int index) const {
    for (int i = std::min(index, lastIndex() + 1) - 1; i >= 0; --i)
        if (!items[i]->IsRemoved())
            return i;
    return std::nullopt;
}

std::optional<int> TForm1::LiveAbove(int index) const {
    for (int i = std::max(index, -1) + 1; i <= lastIndex(); ++i)
        if (!items[i]->IsRemoved())
            return i;
    return std::nullopt;
}

int TForm1::LiveAtOrBelow(int index) const {
    return LiveBelow(index + 1).value_or(0);
}

MyItem* TForm1::Editable() const {
    // Current lies in the table and names no deleted element unless something
    // went wrong elsewhere; then no command has an element to act on.
    if (current < 0 || current > lastIndex())
        return nullptr;
    MyItem& element = Current();
    return element.IsRemoved() ? nullptr : &element;
}

bool TForm1::StoreSettings(const std::string& content, const std::string& extraCode) {
    MyItem* element = Editable();
    if (!element)
        return false;
    Label2->setText("Elmentve...");
    element->SetContent(content);
    element->SetExtraCode(extraCode);
    return true;
}

void TForm1::ChangeCurrent(int index) {
    // A drag belongs to the element it began on: it ends before another
    // element becomes current, or it would go on with that one.
    if (index != current)
        AbandonDrags();
    current = index;
}

void TForm1::alfa1Click() {
    // The body is the page itself: there is nothing to delete, and no element
    // before it to become current.
    if (current == 0 || !Editable())
        return;
    // A drag of the element would go on with whichever becomes current.
    AbandonDrags();
    items[current]->Remove();
    current = LiveAtOrBelow(current - 1);
}

void TForm1::eli1Click() {
    toolkit::TheDesktop().ShowMessage("Eaaaaaaarrreaevsvseserveserv\nhö...");
}

void TForm1::Lefagy1Click() {
    // "Lefagy" ("freeze") stays in the menu, but the editor never freezes.
}

// The stepping buttons pass over deleted elements: the neighbour in a
// direction is the nearest element there that is still on the canvas, and a
// button with none left behaves as at the end of the table.
void TForm1::BitBtn1Click() {
    if (const std::optional<int> previous = LiveBelow(current))
        ChangeCurrent(*previous);
    if (!LiveBelow(current))
        BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(true);
    if (const std::optional<int> next = LiveAbove(current))
        items[*next]->Select(false);
    if (Editable())
        items[current]->Select(true);
}

void TForm1::BitBtn2Click() {
    if (const std::optional<int> next = LiveAbove(current))
        ChangeCurrent(*next);
    if (!LiveAbove(current))
        BitBtn2->setEnabled(false);
    BitBtn1->setEnabled(true);
    if (const std::optional<int> previous = LiveBelow(current))
        items[*previous]->Select(false);
    if (Editable())
        items[current]->Select(true);
}

void TForm1::Panel1Click() {
    for (const auto& element : items)
        element->Select(false);
    items[0]->Select(true);
    ChangeCurrent(LiveAtOrBelow(lastIndex()));
}

void TForm1::ComboBox1Change() {
    if (ComboBox1->Tag != 0)
        Button1->setEnabled(true);
}

void TForm1::Button1Click() {
    // A drag under way ends as the new element becomes current.
    MyItem& element = AddElement(ComboBox1->currentText().toStdString());
    const int index = element.Index();
    BindBoxHandlers(this, element.Box(), index);
    toolkit::ImageControl* sizer = element.Sizer();
    toolkit::Bind(sizer, &toolkit::ImageControl::mousePressed, this,
                  [this, index](Qt::MouseButton button) { Image1MouseDown(index, button); });
    toolkit::Bind(sizer, &toolkit::ImageControl::mouseMoved, this,
                  [this](Qt::MouseButtons buttons) { Image1MouseMove(buttons); });
    toolkit::Bind(sizer, &toolkit::ImageControl::mouseReleased, this,
                  [this](Qt::MouseButton button) { Image1MouseUp(button); });
    toolkit::Bind(element.Plus(), &toolkit::ImageControl::mousePressed, this,
                  [this, index](Qt::MouseButton button) { PlusMouseDown(index, button); });
    toolkit::Bind(element.Plus(), &toolkit::ImageControl::clicked, this, [this] { MainPlus(); });
}

// The alignment list's entries "Szabadon" to "Balra" stand for the codes 0 to
// 4; with no entry chosen the element's alignment is left as it is.
int TForm1::AlignmentCode() const {
    return std::max(0, ComboBox2->currentIndex());
}

void TForm1::Button2Click() {
    MyItem* element = Editable();
    if (!element)
        return;
    // The colour is not taken: the swatch gives the current element its
    // colour when it is chosen, so here it could only copy another's.
    element->Apply({.left = Typed(Edit1),
                    .top = Typed(Edit2),
                    .width = Typed(Edit3),
                    .height = Typed(Edit4),
                    .name = Typed(Edit5),
                    .alignmentCode = AlignmentCode()});
    // The element now holds what was typed; a drag after this must not be
    // undone by pressing "Ment" again. A refused value keeps every field
    // marked, so that correcting it and pressing again applies them all.
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5})
        field->setModified(false);
}

void TForm1::Label6Click() {
    MyItem* element = Editable();
    if (!element)
        return;
    ColorDialog1.Execute();
    Label6->SetColor(ColorDialog1.Color());
    element->Apply(
        {.color = toolkit::FromQColor(ColorDialog1.Color()), .alignmentCode = AlignmentCode()});
}

bool TForm1::StyleSheetNamed() const {
    return SaveDialog1.Tag != 0;
}

void TForm1::SetStyleSheetNamed(bool named) {
    SaveDialog1.Tag = named ? 1 : 0;
}

void TForm1::Button3Click() {
    // The style sheet is named once per run; later exports overwrite it.
    if (!StyleSheetNamed()) {
        SetStyleSheetNamed(SaveDialog1.Execute());
        if (!StyleSheetNamed())
            return;
    }
    const std::string page = "temp.html";
    try {
        exporter::ExportLayout(items, Panel1->size(),
                               QFile::encodeName(SaveDialog1.FileName()).toStdString(), page);
    } catch (...) {
        // A name that could not be written is not kept: the next press asks
        // again, starting from it, so that the user can correct it.
        SetStyleSheetNamed(false);
        throw;
    }
    ChangeCurrent(LiveAtOrBelow(lastIndex()));
    toolkit::TheDesktop().ShowMessage("Elmentve");
    const QString pagePath = QFileInfo(QString::fromStdString(page)).absoluteFilePath();
    if (!toolkit::TheDesktop().OpenDocument(pagePath))
        toolkit::TheDesktop().ShowMessage("Az előnézeti oldalt (\"" + pagePath +
                                          "\") nem sikerült megnyitni a böngészőben. "
                                          "Nyissa meg kézzel.");
}

void TForm1::Button4Click() {
    MyItem* element = Editable();
    if (!element)
        return;
    OpenDialog1.Execute();
    const QString path = OpenDialog1.FileName();
    if (path.isEmpty())
        return;
    element->SetPicture(QFile::encodeName(path).toStdString());
    // The page body's picture is the page's background: like the body, it
    // has no handlers, and a press on it moves nothing.
    if (element->Index() != 0)
        BindBoxHandlers(this, element->Picture(), element->Index());
    Label10->SetTextAndFit(ShortPath(path));
}

void TForm1::Button5Click() {
    FontDialog1.Execute();
    const QFont& font = FontDialog1.Font();
    toolkit::TheDesktop().ShowMessage(font.family() + ", " + QString::number(font.pointSize()));
}

void TForm1::Button6Click() {
    if (Form4)
        Form4->ShowDialog();
}

MyItem* TForm1::PressedElement(int pressed, Qt::MouseButton button) {
    // The body has no handlers and a deleted element is off the canvas: only
    // an element the user sees can be pressed. A middle press does nothing.
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return nullptr;
    if (pressed <= 0 || pressed > lastIndex() || items[pressed]->IsRemoved())
        return nullptr;
    if (pressed != current) {
        ChangeCurrent(pressed);
        items[current]->ShowInPanel();
        BitBtn1->setEnabled(LiveBelow(current).has_value());
        BitBtn2->setEnabled(LiveAbove(current).has_value());
    }
    return items[current].get();
}

void TForm1::Shape1MouseDown(int pressed, Qt::MouseButton button) {
    MyItem* element = PressedElement(pressed, button);
    if (!element)
        return;
    element->BeginMove(button);
    if (button == Qt::LeftButton)
        moving = true;
}

void TForm1::Shape1MouseMove(Qt::MouseButtons buttons) {
    if (EndStrayDrag(buttons))
        return;
    if (MyItem* element = Editable())
        element->DragMove(DragState(moving));
}

void TForm1::Shape1MouseUp(Qt::MouseButton) {
    // Only a drag that a left press began ends with the click test.
    const bool leftDrag = moving;
    moving = false;
    if (MyItem* element = Editable())
        element->EndMove(leftDrag);
}

void TForm1::Image1MouseDown(int pressed, Qt::MouseButton button) {
    MyItem* element = PressedElement(pressed, button);
    if (!element)
        return;
    element->BeginResize(button);
    if (button == Qt::LeftButton)
        resizing = true;
}

void TForm1::Image1MouseMove(Qt::MouseButtons buttons) {
    if (EndStrayDrag(buttons))
        return;
    if (MyItem* element = Editable())
        element->DragResize(DragState(resizing));
}

void TForm1::Image1MouseUp(Qt::MouseButton) {
    resizing = false;
    if (MyItem* element = Editable())
        element->EndResize();
}

bool TForm1::EndStrayDrag(Qt::MouseButtons buttons) {
    if ((buttons & Qt::LeftButton) || (!moving && !resizing))
        return false;
    AbandonDrags();
    return true;
}

void TForm1::AbandonDrags() {
    if (moving) {
        moving = false;
        if (MyItem* element = Editable())
            element->EndMove(false);
    }
    if (resizing) {
        resizing = false;
        if (MyItem* element = Editable())
            element->EndResize();
    }
}

void TForm1::PlusMouseDown(int pressed, Qt::MouseButton button) {
    PressedElement(pressed, button);
}

void TForm1::MainPlus() {
    if (Form3)
        Form3->ShowDialog();
}
