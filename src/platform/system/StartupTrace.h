#pragma once

namespace platform {

// The start of the program in timed steps, to find what runs before the
// first page can load. Silent unless the logging category "kestrel.startup"
// is enabled (QT_LOGGING_RULES="kestrel.startup.info=true"); then every step
// is logged the first time it is reached, with the time since the process
// began (the kernel's start time, to 10 ms, covers the loading of the
// libraries before main) and since the step before.
class StartupTrace {
public:
    static void step(const char *name);
    static bool enabled();
};

} // namespace platform
