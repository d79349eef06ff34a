#pragma once

// The system firewall probe: one question, whether it is on.
class CFireWall {
public:
    enum class State {
        On,
        Off,
        Unknown,   // nothing that tells could be read
    };

    virtual ~CFireWall();

    virtual State state() = 0;
};
