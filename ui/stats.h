// TForm3, the element settings window "Beállitások".
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The element settings dialog: box content and extra CSS code, stored into
// whichever element of the main window is current when "Ok" is pressed.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    // Where "Ok" stores the texts: the main window's current element.
    class Receiver {
    public:
        // Stores both texts in the current element and says so in the status
        // line; false, with nothing changed, when no element may take them.
        virtual bool StoreSettings(const std::string& content, const std::string& extraCode) = 0;

    protected:
        ~Receiver() = default;
    };

    explicit TForm3(Receiver& mainWindow, QWidget* parent = nullptr);

    // Shows the dialog without making it modal; one already on screen comes
    // to the front. The fields keep what was last typed into them.
    void ShowDialog();

    void Button1Click(); // "Ok": store content and extra code in the current element, hide

    QLabel* Label2;       // "Extra kódrészlet:"
    QLineEdit* Edit2;     // the current element's extra CSS
    QLabel* Label1;       // "Doboz tartalma:"
    QLineEdit* Edit1;     // the current element's content text
    QPushButton* Button1; // "Ok"

private:
    Receiver& receiver;
};

extern TForm3* Form3;
