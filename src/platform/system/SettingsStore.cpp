/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "platform/system/SettingsStore.h"

namespace platform {

SettingsStore::~SettingsStore() = default;

} // namespace platform
