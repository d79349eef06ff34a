#pragma once

#include "platform/CommandRunner.h"

namespace platform {

// Runs commands as child processes of this program.
class ProcessCommandRunner : public CommandRunner {
public:
    Result run(const QString &program, const QStringList &arguments, int timeoutMs) override;
};

} // namespace platform
