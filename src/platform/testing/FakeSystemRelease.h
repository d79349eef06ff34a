#pragma once

#include "platform/system/SystemRelease.h"

namespace platform {

// The release a test names; nothing, as for an unreadable os-release, until
// it names one.
class FakeSystemRelease : public SystemRelease {
public:
    std::optional<Release> read() override { return release; }

    std::optional<Release> release;
};

} // namespace platform
