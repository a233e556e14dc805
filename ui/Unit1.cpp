#include "ui/Unit1.h"

#include "export/Export.h"
#include "toolkit/Application.h"
#include "toolkit/Desktop.h"
#include "toolkit/Forms.h"
#include "toolkit/Icons.h"
#include "ui/Clipboard.h"
#include "ui/LayoutFiles.h"
#include "ui/info.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"
#include "ui/sugo.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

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

// What "Ment" takes from a field: its text if the user changed it since the
// panel last showed an element, else nothing, which leaves the property as
// it is. The panel may show another element than the current one, or values
// a drag has since made stale.
std::string Typed(const QLineEdit* field) {
    return field->isModified() ? field->text().toStdString() : std::string();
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
    // The property panel in its designed order, the colour swatch after the
    // height, then the stepping buttons and last the canvas, from which Tab
    // comes round to the first.
    toolkit::SetTabOrder({Button1, ComboBox1, Edit1, Button2, Button3, Edit2, Edit3, Edit4, Label6,
                          Edit5, ComboBox2, Button4, Button5, Button6, BitBtn1, BitBtn2, Panel1});

    // The handle bitmaps are read once, here: opening a layout builds every
    // element again and reads none.
    elementHost = {.mainWindow = this,
                   .canvas = Panel1,
                   .popupMenu = PopupMenu1,
                   .panel = this,
                   .handles = MyItem::HandlePictures::Load()};
    document = std::make_unique<LayoutDocument>(elementHost, *this);
    histories.addStack(&document->History());
    histories.setActiveStack(&document->History());
    files = std::make_unique<LayoutFiles>(*this);
    connect(&histories, &QUndoGroup::cleanChanged, this, [this] { files->ShowTitle(); });
    clipboard = std::make_unique<ElementClipboard>();
    BuildEditMenu();
    BuildArrangeMenu();
    connect(clipboard.get(), &ElementClipboard::Changed, this,
            [this] { EnableClipboardCommands(); });
    EnableClipboardCommands();
    // In a text field the keys of the edit menu are the field's own: they
    // take back or make again the typing, every one of them, also those the
    // platform does not give to fields.
    for (QLineEdit* field :
         {Edit1, Edit2, Edit3, Edit4, Edit5, ComboBox1->lineEdit(), ComboBox2->lineEdit()})
        field->installEventFilter(this);
    DescribeCurrent();
}

TForm1::~TForm1() {
    // The title is not told of the history that goes with the window.
    disconnect(&histories, nullptr, this, nullptr);
}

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

    toolkit::Bind(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    toolkit::Bind(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    toolkit::Bind(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Return in a field applies the panel, as "Ment" does.
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5})
        toolkit::Bind(field, &QLineEdit::returnPressed, this, [this] { Button2Click(); });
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
    // The keyboard reaches the elements through the canvas: Tab or any press
    // on it gives it the focus, and Panel1KeyDown takes its keys.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    Panel1->installEventFilter(this);
    Label1 = new QLabel("Brisco (0.2 Alpha Build)", Panel1);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Over the page body's plus, under every element.
    Panel1->PlaceAmongLevels(Label1, 0);

    toolkit::Bind(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    toolkit::Bind(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    toolkit::Bind(Panel1, &toolkit::Panel::clicked, this, [this] { Panel1Click(); });
}

void TForm1::BuildMenus() {
    Kilps1 = menuBar()->addMenu("&Menü");
    Uj1 = Kilps1->addAction("Új");
    Megnyits1 = Kilps1->addAction("Megnyitás…");
    Ments1 = Kilps1->addAction("Mentés");
    Mentsmsknt1 = Kilps1->addAction("Mentés másként…");
    Kilps1->addSeparator();
    Kilps2 = Kilps1->addAction("&Kilépés");
    Uj1->setShortcuts(toolkit::CommandKeys(QKeySequence::New, {QKeySequence("Ctrl+N")}));
    Megnyits1->setShortcuts(toolkit::CommandKeys(QKeySequence::Open, {QKeySequence("Ctrl+O")}));
    Ments1->setShortcuts(toolkit::CommandKeys(QKeySequence::Save, {QKeySequence("Ctrl+S")}));
    Mentsmsknt1->setShortcuts(
        toolkit::CommandKeys(QKeySequence::SaveAs, {QKeySequence("Ctrl+Shift+S")}));
    // Filled by BuildEditMenu once the document, whose history it shows,
    // exists.
    Szerkeszts1 = menuBar()->addMenu("&Szerkesztés");
    // Filled by BuildArrangeMenu.
    Elrendezs1 = menuBar()->addMenu("&Elrendezés");
    Sg1 = menuBar()->addMenu("Súgó");
    Help1 = Sg1->addAction(QIcon(ArrowPicture(true)), "Help");
    // Ctrl+H as the menu shows it, and F1, the platform's key for a
    // program's manual.
    QList<QKeySequence> helpKeys{QKeySequence("Ctrl+H")};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::HelpContents))
        if (!helpKeys.contains(key))
            helpKeys << key;
    Help1->setShortcuts(helpKeys);
    AboutBrisco1 = Sg1->addAction("About Brisco");

    PopupMenu1 = new QMenu(this);
    alfa1 = PopupMenu1->addAction("&Törlés");
    bta1 = PopupMenu1->addAction("Előre hoz");
    eli1 = PopupMenu1->addAction("Hátra küld");
    Lefagy1 = PopupMenu1->addAction("Lefagy");

    toolkit::Bind(Uj1, &QAction::triggered, this, [this] { Uj1Click(); });
    toolkit::Bind(Megnyits1, &QAction::triggered, this, [this] { Megnyits1Click(); });
    toolkit::Bind(Ments1, &QAction::triggered, this, [this] { Ments1Click(); });
    toolkit::Bind(Mentsmsknt1, &QAction::triggered, this, [this] { Mentsmsknt1Click(); });
    toolkit::Bind(Kilps2, &QAction::triggered, this, [this] { Kilps1Click(); });
    toolkit::Bind(Help1, &QAction::triggered, this, [this] { Help1Click(); });
    toolkit::Bind(AboutBrisco1, &QAction::triggered, this, [this] { AboutBrisco1Click(); });
    toolkit::Bind(alfa1, &QAction::triggered, this,
                  [this] { FromPopup([this] { alfa1Click(); }); });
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
    if (watched == Panel1 && DragEditKey(event))
        return true;
    if (watched == Panel1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        toolkit::Guarded([&] { taken = Panel1KeyDown(key->key(), key->modifiers()); });
        if (taken)
            return true;
    }
    if (auto* field = qobject_cast<QLineEdit*>(watched))
        return FieldEditKey(field, event);
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The main window's close ends the program even while the other windows
    // are open, unless the user keeps a layout not yet saved.
    bool quit = false;
    toolkit::Guarded([&] {
        // A drag under way is the last edit: the question must see it.
        document->AbandonDrags();
        quit = files->MaySetAside();
    });
    if (!quit) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TForm1::CurrentChanged() {
    BitBtn1->setEnabled(document->LiveBelow(document->CurrentIndex()).has_value());
    BitBtn2->setEnabled(document->LiveAbove(document->CurrentIndex()).has_value());
    EnableClipboardCommands();
    MarksChanged();
}

void TForm1::DescribeCurrent() {
    const MyItem& element = document->Current();
    QString text;
    if (element.Index() == 0) {
        text = "0. elem: a teljes oldal";
    } else {
        const QRect bounds = element.Box()->geometry();
        text = QString("%1. elem (%2): X %3, Y %4, W %5, H %6")
                   .arg(element.Index())
                   .arg(QString::fromUtf8(element.Kind()))
                   .arg(bounds.left())
                   .arg(bounds.top())
                   .arg(bounds.width())
                   .arg(bounds.height());
    }
    if (const int marked = document->GroupSize(); marked >= 2)
        text += QString("; %1 elem kijelölve").arg(marked);
    // Setting it tells assistive technology, which reads it out: only a
    // description that says something new is set.
    if (Panel1->accessibleDescription() != text)
        Panel1->setAccessibleDescription(text);
}

void TForm1::ShowGuides(std::span<const int> vertical, std::span<const int> horizontal) {
    Panel1->SetGuides(vertical, horizontal);
}

void TForm1::DragStarted(int from, int to) {
    Panel1->FreezeLevels(from, to);
}

void TForm1::DragEnded() {
    Panel1->Unfreeze();
    // The drag's edit is recorded once the document has told the view.
    QTimer::singleShot(0, this, &TForm1::DragFinished);
}

void TForm1::CurrentMoved() {
    // What the user typed and has not applied yet stays: the drag does not
    // undo the typing, and "Ment" still applies it.
    const QRect bounds = document->Current().Box()->geometry();
    const std::pair<QLineEdit*, int> fields[] = {{Edit1, bounds.left()},
                                                 {Edit2, bounds.top()},
                                                 {Edit3, bounds.width()},
                                                 {Edit4, bounds.height()}};
    for (const auto& [field, value] : fields) {
        const QString text = QString::number(value);
        if (!field->isModified() && field->text() != text)
            field->setText(text);
    }
    DescribeCurrent();
}

void TForm1::ShowElement(int index, const QRect& bounds, toolkit::TColor fill,
                         const std::string& name, const std::string& picture) {
    // Typing is the user's work on the element the panel shows: it stays
    // while the panel shows that element again, and goes with it.
    const bool sameElement = index == shownElement;
    shownElement = index;
    const QString caption = "Tulajdonságok:\nId: " + QString::number(index);
    if (Label2->text() != caption)
        Label2->setText(caption);
    Label6->SetColor(toolkit::ToQColor(fill));
    const QString pictureText =
        picture.empty() ? QString("img:") : ShortPath(QFile::decodeName(picture.c_str()));
    if (Label10->text() != pictureText)
        Label10->SetTextAndFit(pictureText);
    const std::pair<QLineEdit*, QString> fields[] = {
        {Edit1, QString::number(bounds.left())},  {Edit2, QString::number(bounds.top())},
        {Edit3, QString::number(bounds.width())}, {Edit4, QString::number(bounds.height())},
        {Edit5, QString::fromUtf8(name)},
    };
    // A field that already shows its value is not set again, which would
    // repaint it: it only stops counting as typed into.
    for (const auto& [field, text] : fields) {
        if (sameElement && field->isModified())
            continue;
        if (field->text() != text)
            field->setText(text);
        else
            field->setModified(false);
    }
}

void TForm1::Kilps1Click() {
    // As the window's close button: one way out, with one question.
    close();
}

void TForm1::AboutBrisco1Click() {
    if (Form2)
        Form2->ShowDialog();
}

void TForm1::Uj1Click() {
    files->New();
}

void TForm1::Megnyits1Click() {
    files->Open();
}

void TForm1::Ments1Click() {
    files->Save();
}

void TForm1::Mentsmsknt1Click() {
    files->SaveAs();
}

void TForm1::Help1Click() {
    // Made when first asked for: most runs never open it.
    if (!help)
        help = new TForm5(this);
    help->ShowDialog();
}

bool TForm1::StoreSettings(const std::string& content, const std::string& extraCode) {
    if (!document->SetCurrentTexts(content, extraCode))
        return false;
    Label2->setText("Elmentve...");
    return true;
}

void TForm1::alfa1Click() {
    document->DeleteCurrent();
}

void TForm1::Lefagy1Click() {
    // "Lefagy" ("freeze") stays in the menu, but the editor never freezes.
}

// The stepping buttons pass over deleted elements: a button with no element
// left in its direction behaves as at the end of the table.
void TForm1::BitBtn1Click() {
    document->Step(LayoutDocument::Direction::kBack);
    BitBtn1->setEnabled(document->LiveBelow(document->CurrentIndex()).has_value());
    BitBtn2->setEnabled(true);
}

void TForm1::BitBtn2Click() {
    document->Step(LayoutDocument::Direction::kForward);
    BitBtn2->setEnabled(document->LiveAbove(document->CurrentIndex()).has_value());
    BitBtn1->setEnabled(true);
}

void TForm1::Panel1Click() {
    document->SelectPage();
    MarksChanged();
}

void TForm1::ComboBox1Change() {
    if (ComboBox1->Tag != 0)
        Button1->setEnabled(true);
}

void TForm1::Button1Click() {
    // A drag under way ends as the new element becomes current.
    document->AddElement(ComboBox1->currentText().toStdString());
}

void TForm1::PartPressed(int element, MyItem::PartKind part, Qt::MouseButton button) {
    if (element == 0)
        return;
    switch (part) {
    case MyItem::PartKind::kBox:
    case MyItem::PartKind::kPicture:
        Shape1MouseDown(element, button);
        break;
    case MyItem::PartKind::kSizer:
        Image1MouseDown(element, button);
        break;
    case MyItem::PartKind::kPlus:
        PlusMouseDown(element, button);
        break;
    case MyItem::PartKind::kCaption:
        break;
    }
}

void TForm1::PartMoved(int element, MyItem::PartKind part, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers) {
    if (element == 0)
        return;
    if (part == MyItem::PartKind::kBox || part == MyItem::PartKind::kPicture)
        Shape1MouseMove(buttons, modifiers);
    else if (part == MyItem::PartKind::kSizer)
        Image1MouseMove(buttons, modifiers);
}

void TForm1::PartReleased(int element, MyItem::PartKind part, Qt::MouseButton button) {
    if (element == 0)
        return;
    if (part == MyItem::PartKind::kBox || part == MyItem::PartKind::kPicture)
        Shape1MouseUp(button);
    else if (part == MyItem::PartKind::kSizer)
        Image1MouseUp(button);
    // A click on a box toggles its mark.
    MarksChanged();
}

void TForm1::PartClicked(int element, MyItem::PartKind part) {
    if (element != 0 && part == MyItem::PartKind::kPlus)
        MainPlus();
}

// The alignment code "Ment" and the colour swatch apply: the chosen entry's
// position, so that "Fel" to "Balra" are the codes 1 to 4. "Szabadon", first
// in the list, is code 0, which leaves the element's alignment as it is, as
// does no entry chosen.
int TForm1::AlignmentCode() const {
    return std::max(0, ComboBox2->currentIndex());
}

void TForm1::Button2Click() {
    if (!document->Editable())
        return;
    // The colour is not taken: the swatch gives the current element its
    // colour when it is chosen, so here it could only copy another's.
    document->ApplyToCurrent({.left = Typed(Edit1),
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
    DescribeCurrent();
}

void TForm1::Label6Click() {
    MyItem* element = document->Editable();
    if (!element)
        return;
    // Only a colour the user confirmed changes anything: a cancel leaves the
    // element and the swatch as they were.
    if (!ColorDialog1.Execute())
        return;
    document->ColorCurrent(toolkit::FromQColor(ColorDialog1.Color()), AlignmentCode());
    Label6->SetColor(toolkit::ToQColor(element->Box()->BrushColor()));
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
        exporter::ExportLayout(*document, QFile::encodeName(SaveDialog1.FileName()).toStdString(),
                               page);
    } catch (...) {
        // A name that could not be written is not kept: the next press asks
        // again, starting from it, so that the user can correct it.
        SetStyleSheetNamed(false);
        throw;
    }
    toolkit::TheDesktop().ShowMessage("Elmentve");
    const QString pagePath = QFileInfo(QString::fromStdString(page)).absoluteFilePath();
    if (!toolkit::TheDesktop().OpenDocument(pagePath))
        toolkit::TheDesktop().ShowMessage("Az előnézeti oldalt (\"" + pagePath +
                                          "\") nem sikerült megnyitni a böngészőben. "
                                          "Nyissa meg kézzel.");
}

void TForm1::Button4Click() {
    if (!document->Editable())
        return;
    // Only a picture the user confirmed is attached: a cancel changes
    // nothing.
    if (!OpenDialog1.Execute())
        return;
    const QString path = OpenDialog1.FileName();
    document->SetCurrentPicture(QFile::encodeName(path).toStdString());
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

void TForm1::Shape1MouseDown(int pressed, Qt::MouseButton button) {
    document->BeginMove(pressed, button);
}

void TForm1::Shape1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    document->DragMove(buttons, modifiers);
}

void TForm1::Shape1MouseUp(Qt::MouseButton) {
    document->EndMove();
}

void TForm1::Image1MouseDown(int pressed, Qt::MouseButton button) {
    document->BeginResize(pressed, button);
}

void TForm1::Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    document->DragResize(buttons, modifiers);
}

void TForm1::Image1MouseUp(Qt::MouseButton) {
    document->EndResize();
}

void TForm1::PlusMouseDown(int pressed, Qt::MouseButton button) {
    document->Press(pressed, button);
}

namespace {

// The arrows, and what Shift and Ctrl make of them: how far, and whether the
// current element moves or changes size.
struct Arrow {
    int key;
    QPoint direction;
};
constexpr Arrow kArrows[] = {{Qt::Key_Left, {-1, 0}},
                             {Qt::Key_Right, {1, 0}},
                             {Qt::Key_Up, {0, -1}},
                             {Qt::Key_Down, {0, 1}}};

// The canvas's other keys, each with the modifiers it takes and what it does.
struct CanvasKey {
    int key;
    Qt::KeyboardModifiers held;
    void (*run)(TForm1& form);
};
const CanvasKey kCanvasKeys[] = {
    // Restacking: keys every keyboard layout types alike.
    {Qt::Key_Home, Qt::NoModifier, [](TForm1& form) { form.Elrehoz1->trigger(); }},
    {Qt::Key_End, Qt::NoModifier, [](TForm1& form) { form.Htrakld1->trigger(); }},
    {Qt::Key_PageUp, Qt::NoModifier, [](TForm1& form) { form.Eggyelelre1->trigger(); }},
    {Qt::Key_PageDown, Qt::NoModifier, [](TForm1& form) { form.Eggyelhtra1->trigger(); }},
    // Stepping as ◀ and ▶, for the keyboard alone.
    {Qt::Key_PageUp, Qt::ControlModifier, [](TForm1& form) { form.BitBtn1->click(); }},
    {Qt::Key_PageDown, Qt::ControlModifier, [](TForm1& form) { form.BitBtn2->click(); }},
    {Qt::Key_Delete, Qt::NoModifier, [](TForm1& form) { form.alfa1Click(); }},
    // As a click on the element's plus; the body's plus has no action.
    {Qt::Key_Return, Qt::NoModifier, [](TForm1& form) { form.PlusFromKeyboard(); }},
    {Qt::Key_Enter, Qt::NoModifier, [](TForm1& form) { form.PlusFromKeyboard(); }},
    {Qt::Key_Menu, Qt::NoModifier, [](TForm1& form) { form.PopupFromKeyboard(); }},
    {Qt::Key_F10, Qt::ShiftModifier, [](TForm1& form) { form.PopupFromKeyboard(); }},
    {Qt::Key_Escape, Qt::NoModifier, [](TForm1& form) { form.Panel1Click(); }},
};

} // namespace

QList<QKeySequence> TForm1::CanvasKeys() {
    QList<QKeySequence> keys;
    const Qt::KeyboardModifiers held[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    for (const Arrow& arrow : kArrows)
        for (Qt::KeyboardModifiers with : held)
            keys << QKeySequence(QKeyCombination(with, static_cast<Qt::Key>(arrow.key)));
    for (const CanvasKey& entry : kCanvasKeys)
        keys << QKeySequence(QKeyCombination(entry.held, static_cast<Qt::Key>(entry.key)));
    return keys;
}

bool TForm1::Panel1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const Arrow& arrow : kArrows) {
        if (arrow.key != key)
            continue;
        const QPoint by = arrow.direction * ((held & Qt::ShiftModifier) ? 10 : 1);
        if (held & Qt::ControlModifier)
            document->ResizeCurrentBy(by.x(), by.y());
        else
            document->MoveCurrentBy(by.x(), by.y());
        return true;
    }
    for (const CanvasKey& entry : kCanvasKeys) {
        if (entry.key == key && entry.held == held) {
            entry.run(*this);
            return true;
        }
    }
    return false;
}

void TForm1::PlusFromKeyboard() {
    if (document->Handled())
        MainPlus();
}

void TForm1::PopupFromKeyboard() {
    if (MyItem* element = document->Handled())
        element->OpenPopupAtBox();
}

void TForm1::MainPlus() {
    if (Form3)
        Form3->ShowDialog();
}
