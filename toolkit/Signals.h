// Signals that end the program from outside (a logout, a shutdown, a kill
// command), heard in the event loop instead of in a signal handler, where
// almost nothing is safe to do.
#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace toolkit {

// While one lives, the signals given are caught: the handler only writes the
// signal's number to a pipe, and Caught is emitted for it from the event
// loop. When it goes, each signal's earlier handling comes back. One at a
// time: a second raises toolkit::Error.
class CaughtSignals : public QObject {
    Q_OBJECT
public:
    explicit CaughtSignals(std::initializer_list<int> which, QObject* parent = nullptr);
    ~CaughtSignals() override;

signals:
    void Caught(int signal);

private:
    void Drain();

    int pipeEnds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    std::vector<int> caught;
};

} // namespace toolkit
