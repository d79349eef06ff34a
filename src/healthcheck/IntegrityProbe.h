#pragma once

// Whether the program's own executable is unchanged since the build.
class IntegrityProbe {
public:
    virtual ~IntegrityProbe();

    virtual bool isIntact() = 0;
};
