#include "platform/system/Shell.h"

namespace platform {

Shell::~Shell() = default;

} // namespace platform
