#include "platform/system/SecuritySupport.h"

namespace platform {

SecuritySupport::~SecuritySupport() = default;

} // namespace platform
