#pragma once

#include "platform/system/CommandRunner.h"

#include <atomic>

namespace platform {

// Runs commands as child processes of this program.
class ProcessCommandRunner : public CommandRunner {
public:
    Result run(const QString &program, const QStringList &arguments, int timeoutMs) override;
    void interrupt() override;

private:
    // Every interrupt() moves it on; a run that sees it move kills its child.
    std::atomic<unsigned> m_interrupts{0};
};

} // namespace platform
