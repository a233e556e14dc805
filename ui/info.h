// TForm2, the About box.
#pragma once

#include <QWidget>

class QLabel;

namespace toolkit {
class ImageControl;
}

// The About box: a picture with the product name and the credits over it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the box without making it modal; one already on screen comes to
    // the front.
    void ShowDialog();

    toolkit::ImageControl* Image1; // the About picture, the whole box
    QLabel* Label1;                // "Brisco ": the program's name over the picture
    QLabel* Label2;                // "Készítette:" and the makers

private:
    void Prepare();
    bool prepared = false;
};

extern TForm2* Form2;
