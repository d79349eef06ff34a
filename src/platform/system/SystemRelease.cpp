#include "platform/system/SystemRelease.h"

namespace platform {

SystemRelease::~SystemRelease() = default;

} // namespace platform
