#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <type_traits>

namespace toolkit {

// Shows an exception's message in the application's modal message box. Never
// throws: a failure to show it is swallowed, so the event loop goes on.
void ShowException(const std::exception& error) noexcept;
void ShowException(const char* message) noexcept;

// Runs one of our handlers. An exception it raises is shown and goes no
// further: Qt's own frames must never be unwound by one.
void Guarded(const std::function<void()>& handler) noexcept;

// Connects a Qt signal to one of our handlers through Guarded. The signal's
// arguments are passed on if the handler takes them.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection Bind(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler](auto... args) {
        Guarded([&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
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
