#include "support/Editor.h"
#include "support/Pointer.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

using toolkit::RGB;

class PropertyPanel : public WholeEditorTest {
protected:
    // A small picture file in the working directory, named by a relative
    // path of the given length.
    static QString PictureWithPathLength(int length) {
        const QString path = QString(length - 4, 'k') + ".bmp";
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        image.save(path, "BMP");
        return path;
    }
};

TEST_F(PropertyPanel, AddIsEnabledOnceTheKindListChanges) {
    const struct {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"choosing an entry", [&] { form->ComboBox1->setCurrentIndex(2); }},
        {"typing", [&] { QTest::keyClicks(form->ComboBox1, "x"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        EXPECT_FALSE(form->Button1->isEnabled());
        row.change();
        EXPECT_TRUE(form->Button1->isEnabled());
        form->ComboBox1->setEditText("Elem kiválasztása");
        EXPECT_TRUE(form->Button1->isEnabled());
        TearDown();
    }
}

TEST_F(PropertyPanel, AddUsesTheListTextAndBindsTheHandles) {
    form->ComboBox1->setCurrentIndex(1);
    form->Button1->click();
    MyItem& chosen = Item(1);
    EXPECT_EQ(chosen.Kind(), "Kép");
    MyItem& typed = Add("Fejléc <h1>");
    EXPECT_EQ(typed.Kind(), "Fejléc <h1>");
    EXPECT_EQ(form->Document().CurrentIndex(), 2);
    EXPECT_FALSE(form->Document().Moving());

    // The plus opens the settings dialog; the body's plus has no action.
    ClickPart(typed.Plus(), Qt::LeftButton, QPoint(8, 8));
    EXPECT_TRUE(Form3->isVisible());
    Form3->hide();
    ClickPart(Item(0).Plus(), Qt::LeftButton, QPoint(8, 8));
    EXPECT_FALSE(Form3->isVisible());
}

TEST_F(PropertyPanel, MentAppliesWhatTheFieldsHold) {
    MyItem& element = Add("Div");
    // Right after Add the fields are as they were: empty, so nothing changes.
    form->Button2->click();
    EXPECT_EQ(element.Box()->geometry(), QRect(50, 100, 80, 150));
    EXPECT_EQ(element.Box()->BrushColor(), RGB(166, 202, 240));

    Type(form->Edit1, "10");
    Type(form->Edit3, "200");
    Type(form->Edit5, "fejléc");
    form->ComboBox2->setCurrentIndex(3);
    form->Button2->click();
    EXPECT_EQ(element.Box()->geometry(), QRect(10, 100, 200, 150));
    EXPECT_EQ(element.Name(), "fejléc");
    EXPECT_EQ(element.Alignment(), "alRight");
    EXPECT_EQ(element.Sizer()->pos(), QPoint(193, 233));

    // A field that is no number: shown, and the element stays as it was.
    Type(form->Edit1, "30");
    Type(form->Edit2, "tíz");
    form->Button2->click();
    EXPECT_EQ(desktop.messages, QStringList{"A(z) \"tíz\" nem érvényes egész szám."});
    EXPECT_EQ(element.Box()->geometry(), QRect(10, 100, 200, 150));
}

// The colour dialog's answer counts: only a colour the user confirms changes
// the current element, black included, and the swatch always shows the
// element's own fill, as the style sheet then writes it.
TEST_F(PropertyPanel, ColourSwatchAppliesOnlyAConfirmedColour) {
    const QColor red(200, 0, 0);
    const struct {
        const char* name;
        std::optional<QColor> earlierOnAnother; // confirmed first, on another element
        std::optional<QColor> answer;           // then on the element; none is "Mégse"
        toolkit::TColor fill;
        const char* written;
    } rows[] = {
        {"cancel before any choice", std::nullopt, std::nullopt, RGB(166, 202, 240), "#A6CAF0"},
        {"cancel after a choice on another element", red, std::nullopt, RGB(166, 202, 240),
         "#A6CAF0"},
        {"black", std::nullopt, QColor(0, 0, 0), RGB(0, 0, 0), "#000000"},
        {"a colour", red, QColor(10, 20, 30), RGB(10, 20, 30), "#0A141E"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.earlierOnAnother) {
            Add("Logo");
            desktop.colors.push_back(row.earlierOnAnother);
            QTest::mouseClick(form->Label6, Qt::LeftButton);
        }
        MyItem& element = Add("Div");
        desktop.colors.push_back(row.answer);
        QTest::mouseClick(form->Label6, Qt::LeftButton);

        EXPECT_EQ(element.Box()->BrushColor(), row.fill);
        EXPECT_EQ(form->Label6->Color(), toolkit::ToQColor(row.fill));
        desktop.saveFiles.push_back(workdir.Dir() + "/szin.css");
        form->Button3->click();
        const std::string css = Read(workdir.Dir() + "/szin.css");
        const std::string last = css.substr(css.rfind("#s"));
        EXPECT_NE(last.find(std::string("background-color: ") + row.written + ";"),
                  std::string::npos)
            << last;
        TearDown();
    }
}

// Typing into the panel is the user's work on the element it shows: it stays
// through every refresh that shows that element again, and "Ment" then
// applies it; it goes only when the panel shows another element.
TEST_F(PropertyPanel, TypingStaysWhileThePanelShowsTheSameElement) {
    Pointer pointer;
    const struct {
        const char* name;
        std::function<void(MyItem& other, MyItem& shown)> before; // before the typing
        std::function<void(MyItem& other, MyItem& shown)> refresh;
        bool kept;
    } rows[] = {
        {"a sideways drag, which is a click",
         {},
         [&](MyItem&, MyItem& shown) { pointer.Drag(shown.Box(), 60, 0); },
         true},
        {"a short click",
         {},
         [&](MyItem&, MyItem& shown) { pointer.Drag(shown.Box(), 0, 0); },
         true},
        {"◀ with no element before the page", [&](MyItem&, MyItem&) { form->Panel1Click(); },
         [&](MyItem&, MyItem&) { form->BitBtn1->click(); }, true},
        {"a press on another box",
         {},
         [&](MyItem& other, MyItem&) { pointer.Drag(other.Box(), 0, 0); },
         false},
        {"an add", {}, [&](MyItem&, MyItem&) { Add("Logo"); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        MyItem& other = Add();
        other.Apply({.left = "250", .top = "20"});
        MyItem& shown = Add();
        if (row.before)
            row.before(other, shown);
        MyItem& target = form->Document().Current();
        Type(form->Edit1, "30");
        row.refresh(other, shown);
        EXPECT_EQ(form->Edit1->text() == "30", row.kept) << form->Edit1->text().toStdString();
        form->Button2->click();
        EXPECT_EQ(target.Box()->x() == 30, row.kept);
        TearDown();
    }
}

TEST_F(PropertyPanel, BackgroundPictureAndItsShortenedPath) {
    MyItem& element = Add("Div");
    form->Button4->click(); // cancelled before any choice: nothing happens
    EXPECT_EQ(element.Picture(), nullptr);
    EXPECT_EQ(form->Label10->text(), "img:");

    const struct {
        int length;
        QString label; // built from the path: first 5, "...", last 13
    } rows[] = {{20, ""}, {21, "5...13"}, {39, "5...13"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        const QString path = PictureWithPathLength(row.length);
        ASSERT_EQ(path.size(), row.length);
        desktop.openFiles.push_back(path);
        form->Button4->click();
        ASSERT_NE(element.Picture(), nullptr);
        EXPECT_EQ(element.ImagePath(), path.toStdString());
        const QString expected = row.label.isEmpty() ? "" : path.left(5) + "..." + path.right(13);
        EXPECT_EQ(form->Label10->text(), expected);
        if (!expected.isEmpty()) {
            EXPECT_EQ(expected.size(), 21);
        }
    }
    // A cancel after a choice changes nothing: no picture again, no edit.
    const MyItem::PicturePart* last = element.Picture();
    const int edits = form->Document().History().count();
    const QString shown = form->Label10->text();
    form->Button4->click();
    EXPECT_EQ(element.Picture(), last);
    EXPECT_EQ(form->Document().History().count(), edits);
    EXPECT_EQ(form->Label10->text(), shown);

    // A file that is no picture: shown, and the element and label stay.
    const QString broken = workdir.Dir() + "/rossz.jpg";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nem kep");
    file.close();
    const QString labelBefore = form->Label10->text();
    const MyItem::PicturePart* before = element.Picture();
    desktop.openFiles.push_back(broken);
    form->Button4->click();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].contains("rossz.jpg"));
    EXPECT_EQ(element.Picture(), before);
    EXPECT_EQ(form->Label10->text(), labelBefore);
}

// Current never names a deleted element; should it ever, no command may
// change that element, which is off the canvas and out of the export.
// The picture label is the panel's view of the current element's picture:
// it follows whichever element becomes current, and an undo or redo of a
// picture.
TEST_F(PropertyPanel, ThePictureLabelShowsTheCurrentElementsPicture) {
    const QString longer = PictureWithPathLength(30);
    const QString other = PictureWithPathLength(25);
    const auto label = [](const QString& path) { return path.left(5) + "..." + path.right(13); };
    Add("Div");
    desktop.openFiles.push_back(longer);
    form->Button4->click();
    Add("Div");
    EXPECT_EQ(form->Label10->text(), "img:");
    desktop.openFiles.push_back(other);
    form->Button4->click();
    EXPECT_EQ(form->Label10->text(), label(other));
    const struct {
        const char* name;
        std::function<void()> change;
        QString shown;
    } rows[] = {
        {"stepping back", [&] { form->BitBtn1->click(); }, label(longer)},
        {"a click on the canvas", [&] { form->Panel1Click(); }, "img:"},
        {"stepping forward", [&] { form->BitBtn2->click(); }, label(longer)},
        {"undoing the second picture", [&] { form->Visszavons1->trigger(); }, "img:"},
        {"making it again", [&] { form->jra1->trigger(); }, label(other)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        EXPECT_EQ(form->Label10->text(), row.shown);
    }
}

TEST_F(PropertyPanel, CommandsChangeNothingOfADeletedCurrentElement) {
    MyItem& kept = Add("Div");
    MyItem& gone = Add("Logo");
    form->alfa1->trigger();
    ASSERT_TRUE(gone.IsRemoved());
    const QString picture = PictureWithPathLength(12);
    Pointer pointer;

    // A press on a box or sizer makes its own element current: it changes
    // that element, never the deleted one.
    const struct {
        const char* name;
        std::function<void()> command;
        bool pressesKept = false;
    } rows[] = {
        {"Ment",
         [&] {
             Type(form->Edit1, "5");
             Type(form->Edit5, "uj nev");
             form->Button2->click();
         }},
        {"colour swatch",
         [&] {
             desktop.colors.push_back(QColor(Qt::red));
             QTest::mouseClick(form->Label6, Qt::LeftButton);
         }},
        {"background picture",
         [&] {
             desktop.openFiles.push_back(picture);
             form->Button4->click();
         }},
        {"drag on a box", [&] { pointer.Drag(kept.Box(), 30, 20); }, true},
        {"resize on a sizer", [&] { pointer.Drag(kept.Sizer(), 30, 20); }, true},
        {"settings Ok",
         [&] {
             Form3->Edit1->setText("tartalom");
             Form3->Button1->click();
         }},
        {"delete", [&] { form->alfa1->trigger(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutDocumentProbe::SetCurrent(form->Document(), gone.Index());
        // Controls the canvas shows: a drag's guides and copy of the canvas
        // come and go, but no command may leave a control behind.
        const auto shownControls = [&] {
            const auto controls = form->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            return std::ranges::count_if(controls, [](QWidget* c) { return c->isVisible(); });
        };
        const auto controls = shownControls();
        const QRect bounds = gone.Box()->geometry();
        const QRect keptBounds = kept.Box()->geometry();
        row.command();
        EXPECT_EQ(gone.Box()->geometry(), bounds);
        EXPECT_EQ(gone.Box()->BrushColor(), RGB(166, 202, 240));
        EXPECT_EQ(gone.Name(), "");
        EXPECT_EQ(gone.Picture(), nullptr);
        EXPECT_EQ(gone.Content(), "");
        EXPECT_TRUE(gone.IsRemoved());
        EXPECT_FALSE(form->Document().Moving() || form->Document().Resizing());
        EXPECT_EQ(shownControls(), controls);
        if (row.pressesKept) {
            EXPECT_EQ(form->Document().CurrentIndex(), kept.Index());
            EXPECT_NE(kept.Box()->geometry(), keptBounds);
        } else {
            EXPECT_EQ(kept.Box()->geometry(), keptBounds);
        }
    }
    EXPECT_EQ(kept.Box()->geometry(), QRect(80, 120, 110, 170));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// Every pick keeps its picture on the canvas, but none costs more than the
// canvas can show, however large its file; a cancel or the same file picked
// again shares what is already decoded, and a changed file is read anew.
TEST_F(PropertyPanel, PicturesCostWhatTheCanvasShows) {
    MyItem& element = Add("Div");
    Type(form->Edit1, "0");
    Type(form->Edit2, "0");
    Type(form->Edit3, "495");
    Type(form->Edit4, "477");
    form->Button2->click();
    const QString large = TARVELIN_FIXTURES "/large_rgb.png";
    const QString copy = workdir.Dir() + "/masolat.png";
    ASSERT_TRUE(QFile::copy(large, copy));

    constexpr qint64 kMostPerPicture = 4 << 20;
    std::vector<const MyItem::PicturePart*> pictures;
    QString picked;
    for (int pick = 0; pick < 10; ++pick) {
        SCOPED_TRACE(pick);
        // Every third pick is the file picked last, again.
        if (pick % 3 != 2)
            picked = pick < 5 ? large : copy;
        desktop.openFiles.push_back(picked);
        form->Button4->click();
        ASSERT_TRUE(desktop.messages.isEmpty()) << desktop.messages.join(" ").toStdString();
        const MyItem::PicturePart* picture = element.Picture();
        ASSERT_TRUE(pictures.empty() || picture != pictures.back());
        pictures.push_back(picture);
        form->Panel1->Surface()->repaint();
        EXPECT_LE(picture->Picture().width(),
                  form->Panel1->width() * form->Panel1->devicePixelRatioF());
        EXPECT_LE(picture->Picture().height(),
                  form->Panel1->height() * form->Panel1->devicePixelRatioF());
        EXPECT_LE(picture->RetainedBytes(), kMostPerPicture);
    }
    EXPECT_EQ(pictures[1]->Picture().cacheKey(), pictures[0]->Picture().cacheKey());
    EXPECT_EQ(pictures[2]->Picture().cacheKey(), pictures[0]->Picture().cacheKey());
    EXPECT_EQ(pictures[5]->Picture().cacheKey(), pictures[4]->Picture().cacheKey());
    EXPECT_NE(pictures[6]->Picture().cacheKey(), pictures[5]->Picture().cacheKey());

    // The same name with other contents is decoded again.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(red.save(copy, "PNG"));
    desktop.openFiles.push_back(copy);
    form->Button4->click();
    EXPECT_EQ(element.Picture()->Picture().size(), QSize(8, 8));
}

TEST_F(PropertyPanel, FontShowsNameAndSize) {
    form->Button5->click(); // cancelled: the preset
    QFont chosen("DejaVu Serif");
    chosen.setPointSize(14);
    desktop.fonts.push_back(chosen);
    form->Button5->click();
    form->Button5->click(); // cancelled: the last choice
    EXPECT_EQ(desktop.messages, QStringList({"Tahoma, 8", "DejaVu Serif, 14", "DejaVu Serif, 14"}));
}

TEST_F(PropertyPanel, PageSettingsIsOneWindowBroughtToTheFront) {
    form->Button6->click();
    EXPECT_TRUE(Form4->isVisible());
    form->Button6->click();
    EXPECT_TRUE(Form4->isVisible());
    int pageWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        pageWindows += qobject_cast<TForm4*>(window) != nullptr && window->isVisible();
    EXPECT_EQ(pageWindows, 1);
}

// The editor used as a whole, only through its widgets.
TEST_F(PropertyPanel, WholeEditorThroughItsWidgets) {
    Pointer pointer;
    QTest::keyClicks(form->ComboBox1, "Fejl");
    form->ComboBox1->setEditText("Fejléc");
    form->Button1->click();
    MyItem& header = Item(1);
    // Drag the header out of the way of the next element, born where it
    // was, then resize the logo and name it: each press makes the pressed
    // element current, and "Ment" applies only the typed name.
    pointer.Drag(header.Box(), 60, 40);
    form->ComboBox1->setCurrentIndex(3); // "Logo"
    form->Button1->click();
    MyItem& logo = Item(2);
    pointer.Drag(header.Box(), 0, 0);
    ASSERT_EQ(form->Document().CurrentIndex(), 1);
    pointer.Drag(logo.Sizer(), 70, -50);
    ASSERT_EQ(form->Document().CurrentIndex(), 2);
    Type(form->Edit5, "logó");
    form->Button2->click();

    // The logo gets a picture, content and extra code.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = workdir.Dir() + "/logo kép.bmp";
    image.save(picture, "BMP");
    desktop.openFiles.push_back(picture);
    form->Button4->click();
    ClickPart(logo.Plus(), Qt::LeftButton, QPoint(8, 8));
    ASSERT_TRUE(Form3->isVisible());
    Form3->Edit1->setText("Üdv <b>itt</b>");
    Form3->Edit2->setText("border: 2px dashed red;");
    Form3->Button1->click();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(form->Label2->text(), "Elmentve...");

    const QString css = workdir.Dir() + "/oldal.css";
    desktop.saveFiles.push_back(css);
    form->Button3->click();
    ASSERT_EQ(desktop.messages, QStringList{"Elmentve"});

    // The header moved by 60 x 40 to 110, 140; the logo grew to 150 x 100.
    EXPECT_EQ(header.Box()->geometry(), QRect(110, 140, 80, 150));
    EXPECT_EQ(logo.Box()->geometry(), QRect(50, 100, 150, 100));
    EXPECT_EQ(logo.Name(), "logó");
    EXPECT_EQ(Read(workdir.Dir() + "/temp.html"), PageHead(css.toStdString()) +
                                                      "\n"
                                                      "<div class=\"Fejléc\" id=\"s1\">\n"
                                                      "(1)\n"
                                                      "</div>\n"
                                                      "<div class=\"Logo\" id=\"s2\">\n"
                                                      "Üdv <b>itt</b>(2)\n"
                                                      "</div>\n"
                                                      "</body></html>");
    EXPECT_EQ(Read(css), "@charset \"utf-8\";\n"
                         "\n"
                         "#s1{\n"
                         "width: 16%;\n"
                         "height:31%;\n"
                         "left: 22%;\n"
                         "top: 29%;\n"
                         "position: absolute;\n"
                         "background-image: url(file:///);\n"
                         "background-color: #A6CAF0;\n"
                         "\n"
                         "}\n"
                         "\n"
                         "#s2{\n"
                         "width: 30%;\n"
                         "height:20%;\n"
                         "left: 10%;\n"
                         "top: 20%;\n"
                         "position: absolute;\n"
                         "background-image: url(file:///" +
                             QString(picture).replace(" ", "%20").toStdString() +
                             ");\n"
                             "background-color: #A6CAF0;\n"
                             "border: 2px dashed red;\n"
                             "}");
    EXPECT_EQ(desktop.openedDocuments, QStringList{workdir.Dir() + "/temp.html"});
}
