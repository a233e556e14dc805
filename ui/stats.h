// TForm3, the element settings window "Beállitások".
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TForm1;

// The element settings dialog: box content and extra CSS code, stored into
// whichever element of the main window is current when "Ok" is pressed.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(TForm1& mainWindow, QWidget* parent = nullptr);

    // Shows the dialog without making it modal; one already on screen comes
    // to the front. The fields keep what was last typed into them.
    void ShowDialog();

    void Button1Click(); // "Ok": store content and extra code in the current element, hide

    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;

private:
    TForm1& mainWindow;
};

extern TForm3* Form3;
