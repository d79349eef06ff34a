/*
 * Defines the abstract clipboard's destructor, which has nothing to release.
 */
#include "platform/Clipboard.h"

namespace platform {

Clipboard::~Clipboard() = default;

} // namespace platform
