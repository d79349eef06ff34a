#include "platform/system/Clipboard.h"

namespace platform {

Clipboard::~Clipboard() = default;

} // namespace platform
