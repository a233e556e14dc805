// TForm3, the element settings window "Beállitások": box content and extra CSS
// code for the current element.

#include "ui/stats.h"

#include "toolkit/Application.h"
#include "toolkit/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm3* Form3 = nullptr;

namespace {

// A single-line field drawn tall, its text at the top as in a one-line edit.
QLineEdit* NewTallEdit(QWidget* parent, int left, int top, int width, int height) {
    QLineEdit* edit = toolkit::NewEdit(parent, left, top, width, height);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return edit;
}

} // namespace

TForm3::TForm3(Receiver& mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), receiver(mainWindow) {
    setWindowTitle("Beállitások");
    toolkit::SetWindowFont(this);
    setFixedSize(598, 437);
    move(0, 0);

    Label2 = toolkit::NewLabel(this, "Extra kódrészlet:", 24, 145);
    Edit2 = NewTallEdit(this, 24, 164, 547, 119);
    Label1 = toolkit::NewLabel(this, "Doboz tartalma:", 24, 289);
    Edit1 = NewTallEdit(this, 24, 308, 547, 90);
    toolkit::SetBuddies({{Label2, Edit2}, {Label1, Edit1}});
    Button1 = toolkit::NewButton(this, "Ok", 496, 404, 75);

    toolkit::SetTabOrder({Button1, Edit1, Edit2});

    toolkit::Bind(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm3::ShowDialog() {
    // Opened, the keyboard starts on "Ok", the first control in the tab
    // order; brought to the front, it stays where the user left it.
    if (!isVisible())
        Button1->setFocus();
    toolkit::ShowNonModal(this);
}

void TForm3::Button1Click() {
    receiver.StoreSettings(Edit1->text().toUtf8().toStdString(),
                           Edit2->text().toUtf8().toStdString());
    hide();
}
