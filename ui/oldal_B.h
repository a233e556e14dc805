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

    // Builds the controls, once: start-up makes the window, the first showing
    // fills it, so that a run that never opens it does not pay for it. Until
    // then every control below is null.
    void Prepare();

    void Button1Click(); // "F  ": choose the default font, show its name, size and style
    void BitBtn1Click(); // the folder: choose the background picture, show its path
    void Label13Click(); // "Betűszín" swatch: choose the text colour
    void Label14Click(); // "Háttérszín" swatch: choose the background colour
    void Edit7Click();   // "Alap" swatch: choose the links' colour
    void Edit8Click();   // "Meglátogatott" swatch: choose the visited links' colour
    void Edit9Click();   // "Hover" swatch: choose the colour of links under the mouse
    void Edit10Click();  // "Aktív" swatch: choose the active links' colour
    void Button2Click(); // "OK": hide the window

    // Left half.
    QLabel* Label1 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    toolkit::ColorLabel* Label13 = nullptr;
    QLabel* Label4 = nullptr;
    toolkit::ColorLabel* Label14 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* Edit6 = nullptr;
    // Right half. Edit7 to Edit10 are read-only colour swatches: their
    // colour is the background (QPalette::Base) and a click changes it.
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QPushButton* Button2 = nullptr;

    toolkit::FontDialog FontDialog1;
    toolkit::ColorDialog ColorDialog1;
    toolkit::OpenDialog OpenDialog1{toolkit::kPictureFilter};

private:
    void PaintSwatch(toolkit::ColorLabel* swatch);
    void PaintSwatch(QLineEdit* swatch);

    bool prepared_ = false;
};

extern TForm4* Form4;
