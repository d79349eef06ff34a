#pragma once

#include <QString>

class CLinkProperties;

// One registered cell of a link list: plain (no address) or a link.
class CLinkItem {
public:
    virtual ~CLinkItem() = default;

    bool visited = false;
    QString address;                                // empty for a plain cell
    const CLinkProperties *properties = nullptr;    // none: drawn as a link in black
};
