/*
 * Defines the settings store's destructor, which adds no steps of its own.
 */
#include "platform/SettingsStore.h"

namespace platform {

SettingsStore::~SettingsStore() = default;

} // namespace platform
