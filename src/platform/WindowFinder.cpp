/*
 * Defines the destructor of WindowFinder out of line, with default behaviour.
 */
#include "platform/WindowFinder.h"

namespace platform {

WindowFinder::~WindowFinder() = default;

} // namespace platform
