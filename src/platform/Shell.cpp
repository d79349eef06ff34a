#include "platform/Shell.h"

namespace platform {

Shell::~Shell() = default;

} // namespace platform
