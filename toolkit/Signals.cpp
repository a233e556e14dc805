// CaughtSignals: a self-pipe between the signal handler and the event loop.

#include "toolkit/Signals.h"

#include "toolkit/Error.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace toolkit {

namespace {

// The pipe's writing end, which the handler reaches; -1 while no one catches.
volatile std::sig_atomic_t writeEnd = -1;
// Each signal's handling before it was caught, by signal number.
std::array<struct sigaction, NSIG> earlier{};

void Handle(int signal) {
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the loop will see; nothing else
    // can be done here.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

CaughtSignals::CaughtSignals(std::initializer_list<int> which, QObject* parent)
    : QObject(parent), caught(which) {
    if (writeEnd != -1)
        throw Error("A jelzéseket már figyeli a program.");
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Error(std::string("Nem sikerült csövet nyitni a jelzéseknek (") +
                    std::strerror(errno) + ").");
    writeEnd = pipeEnds[1];
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CaughtSignals::Drain);
    struct sigaction action {};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : caught)
        ::sigaction(signal, &action, &earlier[static_cast<std::size_t>(signal)]);
}

CaughtSignals::~CaughtSignals() {
    for (const int signal : caught)
        ::sigaction(signal, &earlier[static_cast<std::size_t>(signal)], nullptr);
    writeEnd = -1;
    delete notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

void CaughtSignals::Drain() {
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit Caught(number);
}

} // namespace toolkit
