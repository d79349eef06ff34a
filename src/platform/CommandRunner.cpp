#include "platform/CommandRunner.h"

namespace platform {

CommandRunner::~CommandRunner() = default;

} // namespace platform
