#pragma once

#include "toolkit/Dialogs.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace toolkit {
class ColorLabel;
}

// The page settings dialog. In this build it only collects values: they live
// in its controls for the whole run and nothing else reads them.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // Shows the dialog without making it modal; one already on screen comes
    // to the front.
    void ShowDialog();

    void Button1Click();
    void BitBtn1Click();
    void Label13Click();
    void Label14Click();
    void Edit7Click();
    void Edit8Click();
    void Edit9Click();
    void Edit10Click();
    void Button2Click();

    // Left half.
    QLabel* Label1;
    QLabel* Label12;
    QPushButton* Button1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLabel* Label3;
    toolkit::ColorLabel* Label13;
    QLabel* Label4;
    toolkit::ColorLabel* Label14;
    QLabel* Label5;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QLabel* Label6;
    QComboBox* ComboBox1;
    QLabel* Label7;
    QLabel* Label15;
    QLineEdit* Edit3;
    QLabel* Label17;
    QLineEdit* Edit5;
    QLabel* Label16;
    QLineEdit* Edit4;
    QLabel* Label18;
    QLineEdit* Edit6;
    // Right half. Edit7 to Edit10 are read-only colour swatches: their
    // colour is the background (QPalette::Base) and a click changes it.
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QLabel* Label9;
    QLineEdit* Edit11;
    QLabel* Label10;
    QComboBox* ComboBox2;
    QLabel* Label11;
    QComboBox* ComboBox3;
    QLabel* Label19;
    QLineEdit* Edit7;
    QLabel* Label20;
    QLineEdit* Edit8;
    QLabel* Label8;
    QLabel* Label21;
    QLineEdit* Edit9;
    QLabel* Label22;
    QLineEdit* Edit10;
    QPushButton* Button2;

    toolkit::FontDialog FontDialog1;
    toolkit::ColorDialog ColorDialog1;
    toolkit::OpenDialog OpenDialog1{"JPG|*.jpg|BMP|*.bmp|GIF|*.gif"};

private:
    void PaintSwatch(toolkit::ColorLabel* swatch);
    void PaintSwatch(QLineEdit* swatch);
};

extern TForm4* Form4;
