#include "toolkit/Application.h"

#include "toolkit/Desktop.h"

namespace toolkit {

void ShowException(const char* message) noexcept {
    try {
        TheDesktop().ShowMessage(QString::fromUtf8(message));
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

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: Qt would append it to every window's caption.
    setApplicationName("tarvelin");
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
