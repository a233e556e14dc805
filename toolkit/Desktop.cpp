// QtDesktop, the real dialogs, message box and browser request, and the current
// Desktop.

#include "toolkit/Desktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace toolkit {

namespace {
Desktop* installed = nullptr;

// The window a dialog stands over: the active one, or, before the window
// manager has activated any (a question at start), the main window shown.
QWidget* ActiveWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    return nullptr;
}

// Turns the "Name|*.ext|Other|*.x" filter notation into QFileDialog's.
QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + " (" + parts[i + 1] + ")";
    return entries.join(";;");
}
} // namespace

Desktop& TheDesktop() {
    static QtDesktop real;
    return installed ? *installed : real;
}

void SetDesktop(Desktop* desktop) {
    installed = desktop;
}

void QtDesktop::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "Tarvelin", text, QMessageBox::Ok, ActiveWindow());
    box.exec();
}

bool QtDesktop::Ask(const QString& question) {
    QMessageBox box(QMessageBox::Question, "Tarvelin", question, QMessageBox::NoButton,
                    ActiveWindow());
    QPushButton* yes = box.addButton("Igen", QMessageBox::YesRole);
    QPushButton* no = box.addButton("Nem", QMessageBox::NoRole);
    // Enter alone must not answer yes to a question that can lose work.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

// A question with three answers, each with its access key, so that the
// keyboard reaches any of them wherever the platform lays the buttons out.
// The first is the default; Escape and closing the box give the last.
// Returns the index of the answer.
int AskOfThree(const QString& question, const QString (&answers)[3]) {
    QMessageBox box(QMessageBox::Question, "Tarvelin", question, QMessageBox::NoButton,
                    ActiveWindow());
    const QMessageBox::ButtonRole roles[3] = {QMessageBox::AcceptRole, QMessageBox::DestructiveRole,
                                              QMessageBox::RejectRole};
    QPushButton* buttons[3] = {};
    for (int i = 0; i < 3; ++i)
        buttons[i] = box.addButton(answers[i], roles[i]);
    box.setDefaultButton(buttons[0]);
    box.setEscapeButton(buttons[2]);
    box.exec();
    for (int i = 0; i < 2; ++i)
        if (box.clickedButton() == buttons[i])
            return i;
    return 2;
}

} // namespace

SaveAnswer QtDesktop::AskToSave(const QString& question) {
    constexpr SaveAnswer kAnswers[] = {SaveAnswer::kSave, SaveAnswer::kDiscard,
                                       SaveAnswer::kCancel};
    return kAnswers[AskOfThree(question, {"&Mentés", "&Elvetés", "Mé&gse"})];
}

RecoveryAnswer QtDesktop::OfferRecovery(const QString& question) {
    constexpr RecoveryAnswer kAnswers[] = {RecoveryAnswer::kRestore, RecoveryAnswer::kDiscard,
                                           RecoveryAnswer::kLater};
    return kAnswers[AskOfThree(question, {"&Visszaállítás", "&Elvetés", "&Később"})];
}

std::optional<QColor> QtDesktop::ChooseColor(const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, ActiveWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> QtDesktop::ChooseFont(const QFont& initial) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, ActiveWindow());
    if (!ok)
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtDesktop::ChooseOpenFile(const FileQuestion& question) {
    const QString chosen = QFileDialog::getOpenFileName(
        ActiveWindow(), question.title, question.initial, QtFileFilter(question.filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtDesktop::ChooseSaveFile(const FileQuestion& question) {
    const QString chosen = QFileDialog::getSaveFileName(
        ActiveWindow(), question.title, question.initial, QtFileFilter(question.filter), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool QtDesktop::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool QtDesktop::OpenLink(const QUrl& address) {
    return QDesktopServices::openUrl(address);
}

} // namespace toolkit
