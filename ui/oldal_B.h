// TForm4, the page settings window "Oldal Beállításai".
#pragma once

#include "document/LayoutFile.h"
#include "toolkit/Dialogs.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace toolkit {
class ColorLabel;
}

// The page's default font and colours, background picture, margins, title,
// document type and link colours. The layout document holds them: the window
// shows the document's settings (SetSettings) and tells every change the user
// makes (Changed), which the main window puts into the document. Until they
// are first set, the values the window is built with are the layout's.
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

    // The values the window's controls hold, as a layout file keeps them.
    layoutfile::PageSettings Settings();
    // Gives the controls the values, or those they had when first built.
    void SetSettings(const std::optional<layoutfile::PageSettings>& settings);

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
    QLabel* Label1 = nullptr;               // "Alapértelmezett betűtípus:" caption of Label12
    QLabel* Label12 = nullptr;              // name of the chosen default font
    QPushButton* Button1 = nullptr;         // "F  " chooses the default font
    QLabel* Label2 = nullptr;               // "Betűméret:" caption of Edit1
    QLineEdit* Edit1 = nullptr;             // size of the default font, in points
    QLabel* Label3 = nullptr;               // "Betűszín:" caption of Label13
    toolkit::ColorLabel* Label13 = nullptr; // swatch of the text colour
    QLabel* Label4 = nullptr;               // "Háttérszín:" caption of Label14
    toolkit::ColorLabel* Label14 = nullptr; // swatch of the background colour
    QLabel* Label5 = nullptr;               // "Háttérkép:" caption of Edit2
    QLineEdit* Edit2 = nullptr;             // path of the background picture
    QPushButton* BitBtn1 = nullptr;         // the folder: chooses the background picture
    QLabel* Label6 = nullptr;               // "Háttérkép ismétlése:" caption of ComboBox1
    QComboBox* ComboBox1 = nullptr;         // how the background picture repeats
    QLabel* Label7 = nullptr;               // "Margók:" caption of the four margins
    QLabel* Label15 = nullptr;              // "Bal" caption of Edit3
    QLineEdit* Edit3 = nullptr;             // left margin
    QLabel* Label17 = nullptr;              // "Jobb" caption of Edit5
    QLineEdit* Edit5 = nullptr;             // right margin
    QLabel* Label16 = nullptr;              // "Fent" caption of Edit4
    QLineEdit* Edit4 = nullptr;             // top margin
    QLabel* Label18 = nullptr;              // "Lent" caption of Edit6
    QLineEdit* Edit6 = nullptr;             // bottom margin
    // Right half. Edit7 to Edit10 are read-only colour swatches: their
    // colour is the background (QPalette::Base) and a click changes it.
    QCheckBox* CheckBox1 = nullptr; // "B": the default font is bold
    QCheckBox* CheckBox2 = nullptr; // "I": the default font is italic
    QCheckBox* CheckBox3 = nullptr; // "U": the default font is underlined
    QLabel* Label9 = nullptr;       // "Oldal címe:" caption of Edit11
    QLineEdit* Edit11 = nullptr;    // title of the page
    QLabel* Label10 = nullptr;      // "Document Type (DTD):" caption of ComboBox2
    QComboBox* ComboBox2 = nullptr; // document type of the page
    QLabel* Label11 = nullptr;      // "Kódolás:" caption of ComboBox3
    QComboBox* ComboBox3 = nullptr; // character encoding of the page
    QLabel* Label19 = nullptr;      // "Alap" caption of Edit7
    QLineEdit* Edit7 = nullptr;     // swatch of the links' colour
    QLabel* Label20 = nullptr;      // "Meglátogatott" caption of Edit8
    QLineEdit* Edit8 = nullptr;     // swatch of the visited links' colour
    QLabel* Label8 = nullptr;       // "Link színe:" caption of the four link swatches
    QLabel* Label21 = nullptr;      // "Hover" caption of Edit9
    QLineEdit* Edit9 = nullptr;     // swatch of the colour of links under the mouse
    QLabel* Label22 = nullptr;      // "Aktív" caption of Edit10
    QLineEdit* Edit10 = nullptr;    // swatch of the active links' colour
    QPushButton* Button2 = nullptr; // "OK" hides the window

    toolkit::FontDialog FontDialog1;   // chooses the default font
    toolkit::ColorDialog ColorDialog1; // chooses the colour of any of the six swatches
    toolkit::OpenDialog OpenDialog1{toolkit::kPictureFilter}; // chooses the background picture

signals:
    // The user changed a value.
    void Changed();

private:
    // The window's groups of controls, each with its names and handlers.
    void BuildFontAndColours();    // default font, its size, text and background colour
    void BuildBackgroundPicture(); // background picture and how it repeats
    void BuildMargins();           // the four margins
    void BuildStyleBoxes();        // bold, italic, underlined
    void BuildPageFields();        // title, document type, encoding
    void BuildLinkColours();       // the four link colours

    void PaintSwatch(toolkit::ColorLabel* swatch);
    void PaintSwatch(QLineEdit* swatch);
    // Every change the user makes to a value is told through Changed.
    void ReportChanges();

    bool prepared = false;
    layoutfile::PageSettings initial;
};

extern TForm4* Form4;
