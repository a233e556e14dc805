// TForm2, the About box: the picture with the product name and credits over it.

#include "ui/info.h"

#include "toolkit/Controls.h"
#include "toolkit/Error.h"
#include "toolkit/Forms.h"
#include "toolkit/Picture.h"

#include <QFile>
#include <QLabel>

#include <span>

TForm2* Form2 = nullptr;

namespace {

QImage AboutPicture() {
    const QString name = ":/about.jpg";
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw toolkit::Error("Nem sikerült megnyitni a(z) \"" + name.toStdString() + "\" fájlt.");
    const QByteArray data = file.readAll();
    return toolkit::DecodeJpeg(
        std::span(reinterpret_cast<const unsigned char*>(data.constData()), data.size()),
        name.toStdString());
}

QLabel* TransparentLabel(QWidget* parent, const QString& text, const QFont& font,
                         const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle("        -: Infó :-");
    toolkit::SetWindowFont(this);
    setFixedSize(347, 261);
    move(0, 0);

    // Three pixels wider and two higher than the window: the right and
    // bottom edges of the picture are cut off.
    Image1 = new toolkit::ImageControl(this);
    Image1->setGeometry(0, 0, 350, 263);
    Image1->SetStretch(true);

    QFont nameFont("Fixedsys");
    nameFont.setPixelSize(40);
    Label1 = TransparentLabel(this, "Brisco ", nameFont, QColor(255, 251, 240));
    Label1->move(32, 24);

    QFont creditsFont("Californian FB");
    creditsFont.setPixelSize(15);
    creditsFont.setBold(true);
    Label2 = TransparentLabel(this, "Készítette:\na Tarvelin csapata", creditsFont, Qt::white);
    Label2->setWordWrap(true);
    Label2->move(40, 112);
}

// Decoding the picture and measuring the labels' fonts take as long as
// building the main window: they wait until the box is first shown.
void TForm2::Prepare() {
    if (prepared)
        return;
    Image1->SetPicture(AboutPicture());
    Label1->adjustSize();
    Label2->setGeometry(40, 112, 97, Label2->heightForWidth(97));
    prepared = true;
}

void TForm2::ShowDialog() {
    Prepare();
    toolkit::ShowNonModal(this);
}
