// The application object, and the guard every handler runs in: an exception is
// shown in a message box and the event loop goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <type_traits>

namespace toolkit {

// Shows an exception's message in the application's modal message box; an
// exception that brings no message is shown as an unexpected error. Never
// throws: a failure to show it is swallowed, so the event loop goes on.
void ShowException(const std::exception& error) noexcept;
void ShowException(const char* message) noexcept;

// Runs one of our handlers. An exception it raises is shown and goes no
// further: Qt's own frames must never be unwound by one.
void Guarded(const std::function<void()>& handler) noexcept;

// Calls the handler with the signal's arguments if it takes them. A function
// template of its own, so that the branch not taken is never compiled: clang
// checks a call that does not depend on the arguments even inside a generic
// lambda's discarded branch.
template <typename Handler, typename... Args>
void CallHandler(const Handler& handler, const Args&... args) {
    if constexpr (std::is_invocable_v<const Handler&, const Args&...>)
        handler(args...);
    else
        handler();
}

// Connects a Qt signal to one of our handlers through Guarded. The signal's
// arguments are passed on if the handler takes them.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection Bind(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler](auto... args) {
        Guarded([&] { CallHandler(handler, args...); });
    });
}

// The application object. Every handler of ours already runs inside Guarded;
// notify() catching as well is only the last net for anything that slipped
// past.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace toolkit
