// How the canvas looks, pixel for pixel, in a table of layouts that covers
// every part it draws: fills and outlines, the marks, a move and a resize
// under way with their captions and guides, the handles with their
// transparent colour, stretched pictures, deleted elements, the page's own
// picture and plus, the focus frame and the label at the bottom.
//
// Each layout is compared with an image kept in tests/fixtures/canvas, one
// for each device pixel ratio the suite runs at (ctest runs it at 1 and 2).
// With TARVELIN_WRITE_LOOKS set, the test writes the images instead of
// comparing, for a change of look that is meant.

#include "support/Editor.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <functional>

using toolkit::RGB;

namespace {

QString LookPath(const QString& name, qreal ratio) {
    const QString suffix = ratio == 1 ? QString() : QString("@%1x").arg(ratio);
    return QString(TARVELIN_FIXTURES "/canvas/") + name + suffix + ".png";
}

// A picture file of four coloured quarters, so that a stretch shows.
QString Quarters(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, (x < width / 2) == (y < height / 2) ? qRgb(200, 40, 40) : qRgb(40, 160, 60));
    image.save(name, "PNG");
    return QDir::current().filePath(name);
}

} // namespace

class CanvasLook : public ShownEditorTest {
protected:
    LayoutDocument& Document() { return form->Document(); }

    MyItem& AddAt(const QRect& box, toolkit::TColor fill) {
        MyItem& element = Add("Div");
        Document().ApplyToCurrent({.left = std::to_string(box.left()),
                                   .top = std::to_string(box.top()),
                                   .width = std::to_string(box.width()),
                                   .height = std::to_string(box.height()),
                                   .color = fill});
        return element;
    }

    // A drag follows the pointer's way from the press, wherever that lies.
    // It lies off the canvas here, where the move the platform reports for
    // the pointer set reaches no element: that move, without the button the
    // drag was pressed with, would end the drag.
    void PointerAt(QPoint offset) { QCursor::setPos(form->mapToGlobal(QPoint(20, 300) + offset)); }

    // Compares what the canvas shows with the image kept for `name`, or
    // writes that image when asked to.
    void ExpectLook(const QString& name) {
        QCoreApplication::processEvents();
        const QImage shown = form->Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = LookPath(name, shown.devicePixelRatio());
        if (qEnvironmentVariableIsSet("TARVELIN_WRITE_LOOKS")) {
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(shown.save(path, "PNG")) << path.toStdString();
            return;
        }
        const QImage kept(path);
        ASSERT_FALSE(kept.isNull()) << "no image kept at " << path.toStdString();
        const QImage expected = kept.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), expected.size()) << name.toStdString();
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        if (differing != 0) {
            const QString seen = QDir::temp().filePath(QFileInfo(path).fileName());
            shown.save(seen, "PNG");
            ADD_FAILURE() << name.toStdString() << ": " << differing
                          << " pixels differ, the first at " << first.x() << ", " << first.y()
                          << "; the canvas as drawn is in " << seen.toStdString();
        }
    }
};

TEST_F(CanvasLook, EmptyPageWithAndWithoutTheKeyboard) {
    ExpectLook("empty");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Panel1->setFocus();
    ASSERT_TRUE(form->Panel1->hasFocus());
    ExpectLook("empty_focused");
}

TEST_F(CanvasLook, BoxesOverlapInTheOrderAddedWithEachOutline) {
    // Added last, the new one is current: never selected, its outline is the
    // new element's. The first is marked, the second unmarked.
    MyItem& first = AddAt({20, 30, 160, 120}, RGB(250, 220, 120));
    AddAt({120, 80, 150, 200}, RGB(120, 200, 220));
    first.Mark(true);
    Add("Div");
    // One partly beyond the canvas's right and bottom edges.
    AddAt({430, 400, 120, 140}, RGB(90, 90, 200));
    Document().Element(4).Mark(false);
    ExpectLook("boxes");
}

TEST_F(CanvasLook, DeletedElementsLeaveNothing) {
    AddAt({40, 40, 200, 200}, RGB(250, 220, 120));
    MyItem& deleted = AddAt({100, 100, 200, 200}, RGB(120, 200, 220));
    deleted.SetPicture(Quarters("deleted.png", 8, 8).toStdString());
    Document().DeleteCurrent();
    ASSERT_TRUE(deleted.IsRemoved());
    ExpectLook("deleted");
}

TEST_F(CanvasLook, AMoveUnderWayIsCrossHatchedWithItsPlaceAndGuide) {
    AddAt({40, 40, 120, 100}, RGB(250, 220, 120));
    MyItem& moved = AddAt({220, 200, 100, 120}, RGB(120, 200, 220));
    PointerAt({});
    Document().BeginMove(moved.Index(), Qt::LeftButton);
    // To 2 pixels off the first box's right edge, where it snaps and shows
    // its guide.
    PointerAt({160 - 220 + 2, -30});
    Document().DragMove(Qt::LeftButton);
    ASSERT_TRUE(Document().Moving());
    ASSERT_FALSE(form->Panel1->VerticalGuides().empty());
    ExpectLook("moving");
    Document().EndMove();
    ExpectLook("moved");
}

TEST_F(CanvasLook, AResizeUnderWayIsDashedWithItsSize) {
    MyItem& resized = AddAt({60, 60, 100, 120}, RGB(120, 200, 220));
    PointerAt({});
    Document().BeginResize(resized.Index(), Qt::LeftButton);
    PointerAt({57, 41});
    Document().DragResize(Qt::LeftButton);
    ASSERT_TRUE(Document().Resizing());
    ExpectLook("resizing");
    Document().EndResize();
}

TEST_F(CanvasLook, PicturesAreStretchedInsideTheirBoxes) {
    MyItem& pictured = AddAt({30, 30, 200, 150}, RGB(250, 220, 120));
    pictured.SetPicture(Quarters("first.png", 10, 10).toStdString());
    // A second picture lies over the first, which stays beneath it.
    pictured.SetPicture(Quarters("small.png", 6, 4).toStdString());
    Document().SetCurrentPicture(Quarters("second.png", 3, 3).toStdString());
    // A later element over the pictured one hides it where it lies.
    AddAt({150, 120, 120, 120}, RGB(120, 200, 220));
    // A picture that cannot be read shows nothing.
    MyItem& missing = AddAt({300, 250, 100, 100}, RGB(90, 200, 90));
    missing.AttachPicture("nincs.png", QImage(), {301, 251, 98, 98});
    ExpectLook("pictures");
}

TEST_F(CanvasLook, ThePagePictureLiesBeneathEveryElement) {
    Document().ChangeCurrent(0);
    Document().SetCurrentPicture(Quarters("page.png", 16, 16).toStdString());
    AddAt({100, 100, 150, 150}, RGB(120, 200, 220));
    // One over the page's plus, in the canvas's corner.
    AddAt({400, 400, 94, 76}, RGB(250, 220, 120));
    ExpectLook("page_picture");
}

// Pictures given after later elements were added: each rises above those
// elements, and its element's handles with it.
TEST_F(CanvasLook, PicturesGivenLater) {
    MyItem& early = AddAt({30, 30, 200, 200}, RGB(250, 220, 120));
    AddAt({100, 100, 200, 200}, RGB(120, 200, 220));
    AddAt({400, 390, 94, 86}, RGB(90, 200, 90));
    Document().ChangeCurrent(early.Index());
    Document().SetCurrentPicture(Quarters("late.png", 8, 8).toStdString());
    Document().ChangeCurrent(0);
    Document().SetCurrentPicture(Quarters("page.png", 16, 16).toStdString());
    ExpectLook("pictures_given_later");
}
