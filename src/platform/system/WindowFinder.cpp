/*
 * Gives the finder interface its virtual destructor, defined once, out of line.
 */
#include "platform/system/WindowFinder.h"

namespace platform {

WindowFinder::~WindowFinder() = default;

} // namespace platform
