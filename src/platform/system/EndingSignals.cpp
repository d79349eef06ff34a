#include "platform/system/EndingSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's only state: the pipe it writes the signal's number to.
// Async-signal-safe by construction: an int read in the handler.
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;
std::atomic<bool> g_taken{false};

extern "C" void noteEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    // The handler was installed for one delivery (SA_RESETHAND): the next
    // signal of the same kind takes its default action, ending the process.
    // The other two kinds are reset here, for the same reason.
    for (const int other : kEndingSignals)
        if (other != signalNumber)
            ::signal(other, SIG_DFL);
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

EndingSignals::EndingSignals(QObject *parent) : QObject(parent)
{
    if (g_taken.exchange(true))
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_taken = false;
        return;
    }
    g_readEnd = fds[0];
    g_writeEnd = fds[1];

    struct sigaction action {};
    action.sa_handler = noteEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : kEndingSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : kEndingSignals)
        ::sigaction(number, &action, nullptr);

    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndingSignals::onReadable);
}

EndingSignals::~EndingSignals()
{
    if (!m_notifier)
        return;
    // Once the program is past its close path, a signal ends it plainly.
    for (const int number : kEndingSignals)
        ::signal(number, SIG_DFL);
    const int writeEnd = g_writeEnd.exchange(-1);
    ::close(writeEnd);
    delete m_notifier;
    ::close(g_readEnd);
    g_readEnd = -1;
    g_taken = false;
}

void EndingSignals::onReadable()
{
    unsigned char byte = 0;
    while (::read(g_readEnd, &byte, 1) == 1) {
        if (!m_emitted) {
            m_emitted = true;
            emit endRequested(int(byte));
        }
    }
}

} // namespace platform
