// The main window's "Elrendezés" menu: lining up, spacing, sizing and
// restacking what the commands act on; "Az összes kijelölése"; and the box's
// popup menu, whose commands act on the marked elements only when opened on
// one of them.

#include "ui/Unit1.h"

#include "toolkit/Application.h"
#include "toolkit/Forms.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

void TForm1::BuildArrangeMenu() {
    using Align = LayoutDocument::Align;
    using Axis = LayoutDocument::Axis;
    using Restack = LayoutDocument::Restack;
    const auto align = [](Align how) {
        return [how](LayoutDocument& layout) { layout.AlignMarked(how); };
    };
    const auto distribute = [](Axis axis) {
        return [axis](LayoutDocument& layout) { layout.DistributeMarked(axis); };
    };
    const auto sameSize = [](Axis axis) {
        return [axis](LayoutDocument& layout) { layout.SameSizeMarked(axis); };
    };
    const auto restack = [](Restack how) {
        return [how](LayoutDocument& layout) { layout.RestackTargets(how); };
    };
    const struct {
        QAction*& action;
        const char* text;
        QList<QKeySequence> keys;
        std::function<void(LayoutDocument&)> command;
        bool groupStarts; // a separator before it
    } entries[] = {
        {Balraigazts1, "&Balra igazítás", {}, align(Align::kLeft), false},
        {Vzszintesenkzpre1, "&Vízszintesen középre", {}, align(Align::kHCenter), false},
        {Jobbraigazts1, "&Jobbra igazítás", {}, align(Align::kRight), false},
        {Felulreigazts1, "&Felülre igazítás", {}, align(Align::kTop), false},
        {Fuggolegesenkzpre1, "Füg&gőlegesen középre", {}, align(Align::kVCenter), false},
        {Alulraigazts1, "&Alulra igazítás", {}, align(Align::kBottom), false},
        {Eloszts1, "&Elosztás vízszintesen", {}, distribute(Axis::kHorizontal), true},
        {Eloszts2, "Elo&sztás függőlegesen", {}, distribute(Axis::kVertical), false},
        {Azonosszlessg1, "Azonos s&zélesség", {}, sameSize(Axis::kHorizontal), true},
        {Azonosmagassg1, "Azonos &magasság", {}, sameSize(Axis::kVertical), false},
        // On the canvas, Home, End, Page Up and Page Down restack as well:
        // these keys need AltGr on some keyboard layouts.
        {Elrehoz1, "Előre &hoz", {QKeySequence("Ctrl+Shift+]")}, restack(Restack::kToFront), true},
        {Htrakld1, "Hátra &küld", {QKeySequence("Ctrl+Shift+[")}, restack(Restack::kToBack), false},
        {Eggyelelre1, "Eggyel elő&re", {QKeySequence("Ctrl+]")}, restack(Restack::kForward), false},
        {Eggyelhtra1,
         "Eggyel há&tra",
         {QKeySequence("Ctrl+[")},
         restack(Restack::kBackward),
         false},
    };
    for (const auto& entry : entries) {
        if (entry.groupStarts)
            Elrendezs1->addSeparator();
        entry.action = Elrendezs1->addAction(entry.text);
        entry.action->setShortcuts(entry.keys);
        const auto command = entry.command;
        toolkit::Bind(entry.action, &QAction::triggered, this, [this, command] {
            command(*document);
            MarksChanged();
        });
    }

    // The popup menu's "Előre hoz" and "Hátra küld" are the menu's.
    const std::pair<QAction*, QAction*> popupEntries[] = {{bta1, Elrehoz1}, {eli1, Htrakld1}};
    for (const auto& [entry, command] : popupEntries) {
        QAction* const menuCommand = command;
        toolkit::Bind(entry, &QAction::triggered, this, [this, menuCommand] {
            FromPopup([menuCommand] { menuCommand->trigger(); });
        });
    }
    // Whether the popup menu was opened on a box that is not marked; its
    // command runs after the menu hides, so the answer stays until then.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        popupOnUnmarked = document->Current().Selected() != MyItem::Selection::kSelected;
    });
    connect(PopupMenu1, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { popupOnUnmarked = false; }); });

    Szerkeszts1->addSeparator();
    Azsszeskijellse1 = Szerkeszts1->addAction("Az összes kijelölése");
    Azsszeskijellse1->setShortcuts(
        toolkit::CommandKeys(QKeySequence::SelectAll, {QKeySequence("Ctrl+A")}));
    toolkit::Bind(Azsszeskijellse1, &QAction::triggered, this, [this] {
        document->MarkAll();
        MarksChanged();
    });

    // A rectangle spanned on the canvas marks the boxes inside it, Shift
    // adding them to those marked.
    connect(Panel1, &toolkit::Panel::banded, this,
            [this](const QRect& area, Qt::KeyboardModifiers modifiers) {
                toolkit::Guarded([&] {
                    document->MarkInside(area, modifiers & Qt::ShiftModifier);
                    MarksChanged();
                });
            });

    // The history moves the marks with its steps.
    connect(&histories, &QUndoGroup::indexChanged, this, [this] { MarksChanged(); });
    MarksChanged();
}

void TForm1::FromPopup(const std::function<void()>& command) {
    if (!popupOnUnmarked) {
        command();
        return;
    }
    const LayoutDocument::Alone alone(*document);
    command();
}

void TForm1::MarksChanged() {
    const bool align = document->CanAlign();
    for (QAction* action : {Balraigazts1, Vzszintesenkzpre1, Jobbraigazts1, Felulreigazts1,
                            Fuggolegesenkzpre1, Alulraigazts1, Azonosszlessg1, Azonosmagassg1})
        action->setEnabled(align);
    const bool distribute = document->CanDistribute();
    Eloszts1->setEnabled(distribute);
    Eloszts2->setEnabled(distribute);
    const bool restack = document->HasTargets();
    for (QAction* action : {Elrehoz1, Htrakld1, Eggyelelre1, Eggyelhtra1})
        action->setEnabled(restack);
    DescribeCurrent();
}
