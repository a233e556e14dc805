#include "ui/Unit1.h"

#include "export/Export.h"
#include "toolkit/Application.h"
#include "toolkit/Desktop.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TForm1* Form1 = nullptr;

namespace {

template <typename Control>
Control* Place(Control* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

QLineEdit* NewEdit(QWidget* parent, int left, int top, int width) {
    return Place(new QLineEdit(parent), left, top, width, 21);
}

} // namespace

TForm1::TForm1() {
    setWindowTitle("Tarvelin (alfa)");
    QFont windowFont("Tahoma");
    windowFont.setPixelSize(11);
    setFont(windowFont);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->setFixedSize(698, 520);

    Panel2 = Place(new QWidget(client), 0, 0, 201, 520);
    Edit1 = NewEdit(Panel2, 82, 74, 32);
    Edit2 = NewEdit(Panel2, 135, 74, 34);
    Edit3 = NewEdit(Panel2, 82, 101, 32);
    Edit4 = NewEdit(Panel2, 135, 101, 34);
    Label6 = Place(new toolkit::ColorLabel(Panel2), 82, 128, 87, 21);
    Label6->SetColor(toolkit::ToQColor(toolkit::RGB(166, 202, 240)));
    Edit5 = NewEdit(Panel2, 82, 155, 87);
    Button3 = Place(new QPushButton("CSS", Panel2), 96, 313, 73, 25);
    Label2 = Place(new QLabel("Tulajdonságok:", Panel2), 1, 379, 199, 140);
    Label2->setAlignment(Qt::AlignCenter);

    Panel3 = Place(new QFrame(client), 201, 0, 497, 520);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel4 = Place(new QFrame(Panel3), 1, 1, 495, 41);
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Raised);
    BitBtn1 = Place(new QPushButton(Panel4), 320, 0, 25, 40);
    BitBtn2 = Place(new QPushButton(Panel4), 351, 0, 25, 40);
    BitBtn1->setText("◀");
    BitBtn2->setText("▶");
    Panel1 = Place(new toolkit::Panel(Panel3), 1, 42, 495, 477);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Light);

    PopupMenu1 = new QMenu(this);
    alfa1 = PopupMenu1->addAction("&Törlés");

    toolkit::Bind(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    toolkit::Bind(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    toolkit::Bind(Panel1, &toolkit::Panel::clicked, this, [this] { Panel1Click(); });
    toolkit::Bind(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    toolkit::Bind(alfa1, &QAction::triggered, this, [this] { alfa1Click(); });

    CreateDocument();
}

TForm1::~TForm1() = default;

void TForm1::CreateDocument() {
    current = 0;
    moving = false;
    resizing = false;
    items.push_back(std::make_unique<MyItem>(this, Panel1, "Hello World", current, Label6, Label2,
                                             PopupMenu1, Edit1, Edit2, Edit3, Edit4, Edit5));
    MyItem& body = *items[0];
    body.SetShown(false);
    body.Apply("", "", "", "", 0, "", 6);
    // The body's plus marks the page as a whole: it sits in the canvas's
    // bottom-right corner as the canvas measures at start.
    body.PlacePlus(Panel1->height() - 17, Panel1->width() - 17);
}

MyItem& TForm1::AddElement(const std::string& kind) {
    const int index = lastIndex() + 1;
    auto element = std::make_unique<MyItem>(this, Panel1, kind, index, Label6, Label2, PopupMenu1,
                                            Edit1, Edit2, Edit3, Edit4, Edit5);
    items.push_back(std::move(element));
    current = index;
    return *items.back();
}

void TForm1::alfa1Click() {
    // The body is the page itself: there is nothing to delete, and no element
    // before it to become current.
    if (current == 0)
        return;
    items[current]->Remove();
    --current;
}

void TForm1::BitBtn1Click() {
    if (current > 0)
        --current;
    if (current == 0)
        BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(true);
    if (current < lastIndex())
        items[current + 1]->Select(false);
    items[current]->Select(true);
}

void TForm1::BitBtn2Click() {
    if (current < lastIndex())
        ++current;
    if (current == lastIndex())
        BitBtn2->setEnabled(false);
    BitBtn1->setEnabled(true);
    if (current > 0)
        items[current - 1]->Select(false);
    items[current]->Select(true);
}

void TForm1::Panel1Click() {
    for (const auto& element : items)
        element->Select(false);
    items[0]->Select(true);
    current = lastIndex();
}

void TForm1::Button3Click() {
    // The style sheet is named once per run; later exports overwrite it.
    if (SaveDialog1.Tag == 0) {
        if (SaveDialog1.Execute())
            SaveDialog1.Tag = 1;
        if (SaveDialog1.Tag == 0)
            return;
    }
    const std::string page = "temp.html";
    exporter::ExportLayout(items, *Panel1, QFile::encodeName(SaveDialog1.FileName()).toStdString(),
                           page);
    current = lastIndex();
    toolkit::TheDesktop().ShowMessage("Elmentve");
    toolkit::TheDesktop().OpenDocument(QFileInfo(QString::fromStdString(page)).absoluteFilePath());
}
