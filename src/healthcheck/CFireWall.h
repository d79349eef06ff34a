#pragma once

// The system firewall probe: one question, whether it is on.
class CFireWall {
public:
    virtual ~CFireWall();

    // False also when the state cannot be found out.
    virtual bool isEnabled() = 0;
};
