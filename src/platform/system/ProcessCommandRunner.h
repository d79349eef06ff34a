#pragma once

#include "platform/system/CommandRunner.h"

#include <QProcessEnvironment>

#include <atomic>

namespace platform {

// Runs commands as child processes of this program, in the environment the
// program had when the runner was made (with the C locale, so that their
// output reads the same everywhere).
class ProcessCommandRunner : public CommandRunner {
public:
    ProcessCommandRunner();

    Result run(const QString &program, const QStringList &arguments, int timeoutMs) override;
    void interrupt() override;

private:
    // Read once, on the thread that makes the runner: a run on a worker
    // thread then never reads the process environment, which other threads
    // (the engine as it starts) may be changing at that moment.
    const QProcessEnvironment m_environment;
    // Every interrupt() moves it on; a run that sees it move kills its child.
    std::atomic<unsigned> m_interrupts{0};
};

} // namespace platform
