// The application object and the handler guard: showing an exception and going on.

#include "toolkit/Application.h"

#include "toolkit/Desktop.h"
#include "toolkit/Icons.h"

#include <QProxyStyle>

namespace toolkit {

void ShowException(const char* message) noexcept {
    try {
        TheDesktop().ShowMessage(message != nullptr && *message != '\0'
                                     ? QString::fromUtf8(message)
                                     : QString("Váratlan hiba történt."));
    } catch (...) {
        // Nothing sensible is left to tell the user with.
    }
}

void ShowException(const std::exception& error) noexcept {
    ShowException(error.what());
}

void Guarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException("");
    }
}

namespace {

// The platform's style, but for the menu bar's extension arrows. Qt builds the
// arrow whenever a menu bar is made and shows it only when the menus do not
// fit; building it asks every image plugin whether it can read the arrow's
// pictures, which costs start-up a millisecond. Here it is built when first
// drawn.
class Style : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton &&
            which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The arrow depends only on the layout direction, which the style reads
        // from the application when it is given no option.
        return toolkit::DeferredIcon(
            [base = baseStyle(), which] { return base->standardIcon(which, nullptr, nullptr); });
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: Qt would append it to every window's caption.
    setApplicationName("tarvelin");
    setStyle(new Style);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException("");
    }
    return false;
}

} // namespace toolkit
