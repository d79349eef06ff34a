#include "platform/system/CommandRunner.h"

namespace platform {

CommandRunner::~CommandRunner() = default;

void CommandRunner::interrupt() {}

} // namespace platform
