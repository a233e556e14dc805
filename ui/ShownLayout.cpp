// The layout the main window shows: given back as a file keeps it, and
// replaced by another, or by the empty one, with the window sized to it.

#include "ui/Unit1.h"

#include "ui/LayoutFiles.h"
#include "ui/oldal_B.h"

#include <QLayout>
#include <QScreen>

#include <algorithm>

layoutfile::Layout TForm1::KeptLayout() const {
    layoutfile::Layout layout = document->Contents();
    // Settings never changed are the first ones, which the page settings
    // window is built with.
    if (!document->PageSettings() && Form4)
        layout.page = Form4->Settings();
    return layout;
}

std::vector<std::string> TForm1::ShowLayout(const layoutfile::Layout* layout) {
    document->AbandonDrags();
    const QSize before = size();
    if (layout)
        FitCanvas(layout->canvas);
    std::vector<std::string> unreadable;
    std::unique_ptr<LayoutDocument> shown;
    try {
        shown = layout ? std::make_unique<LayoutDocument>(elementHost, *this, *layout, unreadable)
                       : std::make_unique<LayoutDocument>(elementHost, *this);
    } catch (...) {
        resize(before);
        throw;
    }
    shown->SetSnapping(Illeszts1->isChecked());
    histories.addStack(&shown->History());
    histories.setActiveStack(&shown->History());
    // The canvas draws the new layout already; the old one goes.
    document = std::move(shown);
    if (Form4)
        Form4->SetSettings(document->PageSettings());
    // What was typed for the old layout's element has no element any more.
    shownElement = -1;
    document->ChangeCurrent(0);
    return unreadable;
}

void TForm1::WatchPageSettings(TForm4& page) {
    // The window shows the document's settings; what the user changes there
    // goes into the document.
    connect(&page, &TForm4::Changed, this, [this, &page] {
        document->SetPageSettings(page.Settings());
        files->PageChanged();
    });
}

void TForm1::FitCanvas(QSize canvas) {
    const int chrome = height() - Panel1->height();
    int wanted = canvas.height() + chrome;
    if (const QScreen* shownOn = screen()) {
        const int frame = frameGeometry().height() - height();
        wanted = std::min(wanted, shownOn->availableGeometry().height() - frame);
    }
    resize(width(), std::max(wanted, chrome));
    // The canvas follows at once, also in a window not yet shown, so that
    // the layout is built on the canvas it was made on.
    if (layout())
        layout()->activate();
    FitToClientArea(centralWidget()->size());
}
