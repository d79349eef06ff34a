#pragma once

// Whether the program's own executable is unchanged since the build.
class IntegrityProbe {
public:
    enum class Result {
        Intact,
        Changed,      // the file differs from what the build stamped, or carries no stamp
        Unreadable,   // the file could not be read, so nothing is known
    };

    virtual ~IntegrityProbe();

    virtual Result check() = 0;
};
