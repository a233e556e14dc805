// The application object and the handler guard: showing an exception and going on.

#include "toolkit/Application.h"

#include "toolkit/Desktop.h"
#include "toolkit/Error.h"
#include "toolkit/Icons.h"

#include <QProxyStyle>

#include <new>
#include <string>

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
    // Our own errors say in Hungarian what went wrong; anything else comes
    // from a library, whose words follow in parentheses.
    if (dynamic_cast<const Error*>(&error) != nullptr) {
        ShowException(error.what());
    } else if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        ShowException("Nincs elég memória a művelethez.");
    } else {
        try {
            const std::string detail = error.what();
            ShowException(("Váratlan hiba történt (" + detail + ").").c_str());
        } catch (...) {
            ShowException("");
        }
    }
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
    // A control that paints every pixel and moves is, by Qt's default, first
    // tested for whether anything lies over it, to copy its pixels instead of
    // painting them: a walk of every other control on its parent. The boxes
    // of a canvas lie over one another, so the copy seldom applies, and the
    // walk through thousands of them cost more than the paint it saves. Qt
    // reads this once, at the first move.
    if (!qEnvironmentVariableIsSet("QT_NO_FAST_MOVE"))
        qputenv("QT_NO_FAST_MOVE", "1");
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
