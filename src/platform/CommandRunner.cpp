/*
 * Supplies base class defaults: nothing to release, and an interrupt without effect.
 */
#include "platform/CommandRunner.h"

namespace platform {

CommandRunner::~CommandRunner() = default;

void CommandRunner::interrupt() {}

} // namespace platform
