#pragma once

#include "platform/system/InternetSettings.h"

namespace platform {

// Internet settings a test writes: set `values`, or `readable = false` for
// settings that cannot be read at all. Counts the reads.
class FakeInternetSettings : public InternetSettings {
public:
    std::optional<InternetSettingValues> read() const override
    {
        ++reads;
        if (!readable)
            return std::nullopt;
        return values;
    }

    InternetSettingValues values;
    bool readable = true;
    mutable int reads = 0;
};

} // namespace platform
