// TForm4, the page settings window "Oldal Beállításai", and its read-only colour
// fields.

#include "ui/oldal_B.h"

#include "toolkit/Application.h"
#include "toolkit/Controls.h"
#include "toolkit/Desktop.h"
#include "toolkit/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>

// Lays out the page settings window TForm4 and the read-only colour swatches on it. The
// constructor only sizes and places the window; Prepare builds every control group on the first
// call from ShowDialog, Settings or SetSettings, then wires change reporting and keeps the
// built-in values in initial. Settings reads the controls into a layoutfile::PageSettings and
// SetSettings writes one back, or restores initial. The font, picture and colour handlers change
// the controls through their dialogs and emit Changed only when a value differs or a colour was
// confirmed. A colour swatch holds its value as its colour: a ColorLabel's SetColor, or a
// SwatchEdit's QPalette::Base.
TForm4* Form4 = nullptr;

namespace {

// A read-only edit field that reports a click: a press and release of the
// left button inside it.
class SwatchEdit : public QLineEdit {
    Q_OBJECT
public:
    // Read-only, so typing cannot change a swatch; only its background colour carries a value.
    explicit SwatchEdit(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        clicks.Press(event);
        QLineEdit::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The press recorded by clicks decides whether this release ends a click; the base handler
        // runs first, so the field has finished its own release before the colour dialog opens.
        const bool click = clicks.EndsClick(this, event);
        QLineEdit::mouseReleaseEvent(event);
        if (click)
            emit clicked();
    }

private:
    // Holds the press between mousePressEvent and mouseReleaseEvent.
    toolkit::ClickDetector clicks;
};

using toolkit::NewButton;
using toolkit::NewEdit;
using toolkit::NewLabel;
using toolkit::NewList;
using toolkit::Place;

toolkit::ColorLabel* NewColorLabel(QWidget* parent, int left, int top, const QColor& color) {
    // A 72 x 13 swatch; Settings reads its colour back through Color().
    auto* swatch = Place(new toolkit::ColorLabel(parent), left, top, 72, 13);
    swatch->setText(" ");
    swatch->SetColor(color);
    return swatch;
}

SwatchEdit* NewSwatchEdit(QWidget* parent, int left, int top) {
    return Place(new SwatchEdit(parent), left, top, 28, 21);
}

// Shows the start of the item's text, as a field that never had the focus.
void SelectFirst(QComboBox* list) {
    // Index 0 is the first entry, e.g. "Nincs ismétlés" for ComboBox1; cursor 0 keeps a long text
    // from showing only its end.
    list->setCurrentIndex(0);
    list->lineEdit()->setCursorPosition(0);
}

// The style boxes are 25 pixels wide, drawn for a platform that puts the
// letter 3 pixels after the box. Qt's styles leave more room between them,
// and cut the letter off at the box's right edge.
class NarrowCheckBoxStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // Only the gap between box and caption changes; every other metric comes from the base
        // style.
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QCheckBox* NewStyleBox(QWidget* parent, const QString& caption, int left,
                       void (QFont::*style)(bool)) {
    auto* box = Place(new QCheckBox(caption, parent), left, 23, 25, 17);
    // QWidget::setStyle does not take ownership, so the box is made the style's parent and deletes
    // it along with itself.
    auto* narrow = new NarrowCheckBoxStyle;
    narrow->setParent(box);
    box->setStyle(narrow);
    QFont font = box->font();
    (font.*style)(true);
    box->setFont(font);
    return box;
}

void SetEditColor(QLineEdit* edit, const QColor& color) {
    QPalette colors = edit->palette();
    // Base is the field's background, the colour EditColor reads back in Settings.
    colors.setColor(QPalette::Base, color);
    edit->setPalette(colors);
}

// A yellow folder, 17 x 25, for the picture chooser's button.
QIcon FolderIcon() {
    QImage picture(17, 25, QImage::Format_ARGB32);
    // Starts transparent, so the button shows through around the folder.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(150, 110, 0));
    painter.setBrush(QColor(232, 180, 32));
    painter.drawRect(1, 7, 7, 3); // the tab
    painter.setBrush(QColor(255, 214, 64));
    painter.drawRect(1, 9, 15, 10);
    painter.setPen(QColor(255, 240, 160));
    painter.drawLine(2, 10, 15, 10);
    painter.end();
    return QIcon(QPixmap::fromImage(picture));
}

// Dialogs speak in points; a font given in pixels is converted at 96 dots
// per inch.
int PointSize(const QFont& font) {
    // pointSize() is -1 for a font sized in pixels; e.g. 16 pixels gives qRound(16 * 72 / 96) = 12
    // points.
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

} // namespace

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Oldal Beállításai");
    toolkit::SetWindowFont(this);
    // Only size and place here; the controls wait for Prepare.
    resize(600, 358);
    move(0, 0);
}

// The window's many controls, its two unusual fonts and its editable lists
// take as long to build as a tenth of the editor's start-up: they wait until
// the window is first shown. The groups are built in the order their
// controls are stacked: the left half top to bottom, then the right half.
void TForm4::Prepare() {
    if (prepared)
        return;
    // Set before building: Settings at the end calls Prepare again, and would recurse without end
    // if the flag were still false.
    prepared = true;

    BuildFontAndColours();
    BuildBackgroundPicture();
    BuildMargins();
    BuildStyleBoxes();
    BuildPageFields();
    BuildLinkColours();
    Button2 = NewButton(this, "OK", 496, 205, 81, 39);
    QFont okFont("Tahoma");
    okFont.setPixelSize(19);
    Button2->setFont(okFont);
    toolkit::Bind(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The margins go left column first (Bal, Fent, then Jobb, Lent), and the three style boxes
    // come last, after OK.
    toolkit::SetTabOrder({Button1,   Edit1,     Edit2,   BitBtn1,   ComboBox1, Edit3,    Edit4,
                          Edit5,     Edit6,     Edit7,   Edit8,     Edit9,     Edit10,   Edit11,
                          ComboBox2, ComboBox3, Button2, CheckBox1, CheckBox2, CheckBox3});
    // Connected after the controls hold their built-in values, so filling them in does not count
    // as a change.
    ReportChanges();
    // The built-in values, restored by SetSettings when it gets no settings.
    initial = Settings();
}

void TForm4::ReportChanges() {
    // Only what the user does counts, not the values a file gives.
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit11})
        connect(field, &QLineEdit::textEdited, this, &TForm4::Changed);
    // Typed text arrives through the list's line edit, a picked entry through activated; both come
    // only from the user.
    for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3}) {
        connect(list->lineEdit(), &QLineEdit::textEdited, this, &TForm4::Changed);
        connect(list, &QComboBox::activated, this, &TForm4::Changed);
    }
    // clicked, unlike toggled, does not fire on setChecked, so SetSettings and Button1Click change
    // the boxes silently.
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        connect(box, &QCheckBox::clicked, this, &TForm4::Changed);
}

namespace {

// The swatches Edit7 to Edit10 are missing from the loop above; being read-only, they report
// through PaintSwatch.
std::string Text(const QLineEdit* field) {
    return field->text().toStdString();
}

std::string Text(const QComboBox* list) {
    return list->currentText().toStdString();
}

toolkit::TColor EditColor(const QLineEdit* swatch) {
    // Reads the colour SetEditColor put in QPalette::Base.
    return toolkit::FromQColor(swatch->palette().color(QPalette::Base));
}

void SetText(QLineEdit* field, const std::string& text) {
    field->setText(QString::fromStdString(text));
    // Cursor 0 shows the start of a long value such as a picture path.
    field->setCursorPosition(0);
}

void SetText(QComboBox* list, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // findText gives -1 for a value outside the list; the index then stays as it was, but
    // setEditText still shows the value, e.g. a document type none of the entries name.
    const int entry = list->findText(shown);
    if (entry >= 0)
        list->setCurrentIndex(entry);
    list->setEditText(shown);
    list->lineEdit()->setCursorPosition(0);
}

} // namespace

layoutfile::PageSettings TForm4::Settings() {
    // Builds the controls first, so reading a window never shown still works.
    Prepare();
    layoutfile::PageSettings values;
    // The font name is the label's text and the size the field's text, unchecked; an empty field
    // gives an empty size.
    values.fontName = Label12->text().toStdString();
    values.fontSize = Text(Edit1);
    values.textColor = toolkit::FromQColor(Label13->Color());
    values.backgroundColor = toolkit::FromQColor(Label14->Color());
    values.backgroundPicture = Text(Edit2);
    values.pictureRepeat = Text(ComboBox1);
    // Edit5 is the right margin and Edit4 the top one: the numbers follow the build order, not the
    // reading order.
    values.marginLeft = Text(Edit3);
    values.marginRight = Text(Edit5);
    values.marginTop = Text(Edit4);
    values.marginBottom = Text(Edit6);
    values.bold = CheckBox1->isChecked();
    values.italic = CheckBox2->isChecked();
    values.underline = CheckBox3->isChecked();
    values.title = Text(Edit11);
    values.documentType = Text(ComboBox2);
    values.encoding = Text(ComboBox3);
    values.linkColor = EditColor(Edit7);
    values.visitedLinkColor = EditColor(Edit8);
    values.hoverLinkColor = EditColor(Edit9);
    values.activeLinkColor = EditColor(Edit10);
    return values;
}

void TForm4::SetSettings(const std::optional<layoutfile::PageSettings>& settings) {
    // A window never built still holds the values it is built with.
    if (!settings && !prepared)
        return;
    // Past the check, either values were given or the window is built; nullopt on a built window
    // restores initial.
    Prepare();
    const layoutfile::PageSettings& values = settings ? *settings : initial;
    Label12->setText(QString::fromStdString(values.fontName));
    SetText(Edit1, values.fontSize);
    Label13->SetColor(toolkit::ToQColor(values.textColor));
    Label14->SetColor(toolkit::ToQColor(values.backgroundColor));
    SetText(Edit2, values.backgroundPicture);
    SetText(ComboBox1, values.pictureRepeat);
    SetText(Edit3, values.marginLeft);
    SetText(Edit5, values.marginRight);
    SetText(Edit4, values.marginTop);
    SetText(Edit6, values.marginBottom);
    CheckBox1->setChecked(values.bold);
    CheckBox2->setChecked(values.italic);
    CheckBox3->setChecked(values.underline);
    SetText(Edit11, values.title);
    SetText(ComboBox2, values.documentType);
    SetText(ComboBox3, values.encoding);
    SetEditColor(Edit7, toolkit::ToQColor(values.linkColor));
    SetEditColor(Edit8, toolkit::ToQColor(values.visitedLinkColor));
    SetEditColor(Edit9, toolkit::ToQColor(values.hoverLinkColor));
    SetEditColor(Edit10, toolkit::ToQColor(values.activeLinkColor));
}

// Each group names its fields after the labels beside them, and gives the
// controls that show no text of their own a name that says what they are.
void TForm4::BuildFontAndColours() {
    Label1 = NewLabel(this, "Alapértelmezett betűtípus:", 24, 24);
    // Placed with an explicit size because it has no text yet to size itself by.
    Label12 = Place(new QLabel(this), 158, 24, 115, 13);
    Button1 = NewButton(this, "F  ", 295, 19, 34);
    QFont buttonFont("H_Shelley Volante BT");
    buttonFont.setPixelSize(16);
    buttonFont.setBold(true);
    buttonFont.setItalic(true);
    Button1->setFont(buttonFont);
    Label2 = NewLabel(this, "Betűméret:", 24, 51);
    Edit1 = NewEdit(this, 152, 48, 72);
    Label3 = NewLabel(this, "Betűszín:", 24, 80);
    Label13 = NewColorLabel(this, 152, 80, Qt::black);
    Label4 = NewLabel(this, "Háttérszín:", 24, 107);
    Label14 = NewColorLabel(this, 152, 107, Qt::white);

    // Each caption becomes the buddy of the control it names.
    toolkit::SetBuddies({{Label2, Edit1}, {Label3, Label13}, {Label4, Label14}});
    Label12->setAccessibleName("Alapértelmezett betűtípus");
    Button1->setAccessibleName("Betűtípus választása");
    Label13->setAccessibleName("Betűszín");
    Label14->setAccessibleName("Háttérszín");

    toolkit::Bind(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    toolkit::Bind(Label13, &toolkit::ColorLabel::clicked, this, [this] { Label13Click(); });
    toolkit::Bind(Label14, &toolkit::ColorLabel::clicked, this, [this] { Label14Click(); });
}

void TForm4::BuildBackgroundPicture() {
    Label5 = NewLabel(this, "Háttérkép:", 24, 136);
    Edit2 = NewEdit(this, 152, 133, 137);
    BitBtn1 = Place(new QPushButton(this), 295, 131, 34, 25);
    BitBtn1->setIcon(FolderIcon());
    BitBtn1->setIconSize(QSize(17, 25));
    Label6 = NewLabel(this, "Háttérkép ismétlése:", 24, 168);
    ComboBox1 =
        NewList(this, {"Nincs ismétlés", "Ismétlés", "Vízszintes ismétlés", "Függőleges ismétlés"},
                152, 165, 145);
    // Starts on "Nincs ismétlés", no repetition.
    SelectFirst(ComboBox1);

    toolkit::SetBuddies({{Label5, Edit2}, {Label6, ComboBox1}});
    BitBtn1->setAccessibleName("Háttérkép választása");

    toolkit::Bind(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm4::BuildMargins() {
    Label7 = NewLabel(this, "Margók:", 24, 205);
    Label15 = NewLabel(this, "Bal", 152, 200);
    Edit3 = NewEdit(this, 176, 197, 28);
    Label17 = NewLabel(this, "Jobb", 211, 200);
    Edit5 = NewEdit(this, 240, 197, 28);
    Label16 = NewLabel(this, "Fent", 152, 224);
    Edit4 = NewEdit(this, 176, 221, 28);
    Label18 = NewLabel(this, "Lent", 213, 224);
    Edit6 = NewEdit(this, 240, 221, 28);

    toolkit::SetBuddies({{Label15, Edit3}, {Label17, Edit5}, {Label16, Edit4}, {Label18, Edit6}});
}

void TForm4::BuildStyleBoxes() {
    CheckBox1 = NewStyleBox(this, "B", 344, &QFont::setBold);
    CheckBox2 = NewStyleBox(this, "I", 390, &QFont::setItalic);
    CheckBox3 = NewStyleBox(this, "U", 429, &QFont::setUnderline);

    CheckBox1->setAccessibleName("Félkövér");
    CheckBox2->setAccessibleName("Dőlt");
    CheckBox3->setAccessibleName("Aláhúzott");
}

void TForm4::BuildPageFields() {
    Label9 = NewLabel(this, "Oldal címe:", 344, 69);
    Edit11 = NewEdit(this, 402, 65, 175);
    Label10 = NewLabel(this, "Document Type (DTD):", 344, 96);
    ComboBox2 = NewList(this,
                        {"HTML 4.0 Transitional", "HTML 4.0 Stric", "XHTML 1.0 Transitional",
                         "XHTML 1.0 Stric", "XHTML 1.1", "HTML 5"},
                        460, 92, 117);
    Label11 = NewLabel(this, "Kódolás:", 344, 125);
    // The only encoding offered; the list is editable, so another can be typed.
    ComboBox3 = NewList(this, {"Unicode (UTF-8)"}, 460, 119, 117);
    SelectFirst(ComboBox2);
    // Both lists start on their first entry: "HTML 4.0 Transitional" and "Unicode (UTF-8)".
    SelectFirst(ComboBox3);

    toolkit::SetBuddies({{Label9, Edit11}, {Label10, ComboBox2}, {Label11, ComboBox3}});
}

void TForm4::BuildLinkColours() {
    Label19 = NewLabel(this, "Alap", 414, 152);
    // The SwatchEdit pointer is kept for binding, because Edit7 is typed QLineEdit, which has no
    // clicked signal.
    auto* edit7 = NewSwatchEdit(this, 441, 149);
    Edit7 = edit7;
    // Only the "Alap" swatch gets a colour here; the other three keep the palette's default
    // background until SetSettings or a dialog sets one.
    SetEditColor(Edit7, Qt::black);
    Label20 = NewLabel(this, "Meglátogatott", 475, 152);
    auto* edit8 = NewSwatchEdit(this, 549, 149);
    Edit8 = edit8;
    Label8 = NewLabel(this, "Link színe:", 344, 165);
    Label21 = NewLabel(this, "Hover", 406, 176);
    auto* edit9 = NewSwatchEdit(this, 441, 178);
    Edit9 = edit9;
    Label22 = NewLabel(this, "Aktív", 519, 176);
    auto* edit10 = NewSwatchEdit(this, 549, 173);
    Edit10 = edit10;

    toolkit::SetBuddies({{Label19, Edit7}, {Label20, Edit8}, {Label21, Edit9}, {Label22, Edit10}});
    Edit7->setAccessibleName("Link színe: alap");
    Edit8->setAccessibleName("Link színe: meglátogatott");
    Edit9->setAccessibleName("Link színe: hover");
    Edit10->setAccessibleName("Link színe: aktív");

    toolkit::Bind(edit7, &SwatchEdit::clicked, this, [this] { Edit7Click(); });
    toolkit::Bind(edit8, &SwatchEdit::clicked, this, [this] { Edit8Click(); });
    toolkit::Bind(edit9, &SwatchEdit::clicked, this, [this] { Edit9Click(); });
    toolkit::Bind(edit10, &SwatchEdit::clicked, this, [this] { Edit10Click(); });
}

void TForm4::ShowDialog() {
    Prepare();
    toolkit::ShowNonModal(this);
}

void TForm4::Button1Click() {
    // A snapshot of every value, so Changed fires only if the dialog altered something.
    const layoutfile::PageSettings before = Settings();
    FontDialog1.Execute();
    const QFont& font = FontDialog1.Font();
    Label12->setText(font.family());
    Label13->SetColor(FontDialog1.Color());
    // Dialogs speak in points, so a pixel-sized font is converted first.
    Edit1->setText(QString::number(PointSize(font)));
    const int style = (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0) + (font.underline() ? 4 : 0) +
                      (font.strikeOut() ? 8 : 0);
    toolkit::TheDesktop().ShowMessage(QString::number(style));
    // A struck-out font has no place among the three boxes: all go off.
    const bool struck = font.strikeOut();
    // E.g. a bold, struck-out font leaves all three boxes off.
    CheckBox1->setChecked(!struck && font.bold());
    CheckBox2->setChecked(!struck && font.italic());
    CheckBox3->setChecked(!struck && font.underline());
    // One Changed for the whole dialog, however many controls it set.
    if (Settings() != before)
        emit Changed();
}

void TForm4::BitBtn1Click() {
    // The old path, so picking the same file again emits nothing.
    const QString before = Edit2->text();
    OpenDialog1.Execute();
    Edit2->setText(OpenDialog1.FileName());
    if (Edit2->text() != before)
        emit Changed();
}

// A swatch takes only a colour the user confirmed: a cancelled dialog leaves
// it as it was.
void TForm4::PaintSwatch(toolkit::ColorLabel* swatch) {
    // Both the text and background colour swatches, Label13 and Label14, go through here.
    if (ColorDialog1.Execute()) {
        swatch->SetColor(ColorDialog1.Color());
        emit Changed();
    }
}

void TForm4::PaintSwatch(QLineEdit* swatch) {
    // The four link swatches, Edit7 to Edit10, go through here.
    if (ColorDialog1.Execute()) {
        SetEditColor(swatch, ColorDialog1.Color());
        emit Changed();
    }
}

void TForm4::Label13Click() {
    PaintSwatch(Label13);
}

void TForm4::Label14Click() {
    PaintSwatch(Label14);
}

void TForm4::Edit7Click() {
    PaintSwatch(Edit7);
}

void TForm4::Edit8Click() {
    PaintSwatch(Edit8);
}

void TForm4::Edit9Click() {
    PaintSwatch(Edit9);
}

void TForm4::Edit10Click() {
    PaintSwatch(Edit10);
}

void TForm4::Button2Click() {
    // Hidden, not destroyed: the built controls and their values stay for the next ShowDialog.
    hide();
}

#include "oldal_B.moc"
