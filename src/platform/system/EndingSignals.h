#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns the signals that ask a program to end (SIGTERM from the session or
// `kill`, SIGINT from the terminal, SIGHUP when the terminal goes) into one
// Qt signal delivered on the event loop, so that they take the same close
// path as the exit command: nothing may be done inside a signal handler but
// noting that it came. A second such signal while the program is ending
// ends it at once, as the signal would without a handler: someone who asks
// twice does not want to wait.
//
// One exists per process; making a second one is refused (it would steal
// the first one's signals).
class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject *parent = nullptr);
    ~EndingSignals() override;

    EndingSignals(const EndingSignals &) = delete;
    EndingSignals &operator=(const EndingSignals &) = delete;

    // Whether the handlers are in place (false for a second instance or
    // when the kernel refused them).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    // The first ending signal's number. Emitted once.
    void endRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
    bool m_emitted = false;
};

} // namespace platform
