#pragma once

#include <QString>

#include <vector>

// One entry of a menu resource: a command, a separator or a popup with entries.
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;                     // command id; 0 for separators and popups
    QString text;                   // with "&" marking the mnemonic, "\t" before a shortcut
    std::vector<MenuItem> children; // popups only
};

struct MenuResource {
    int id = 0;
    std::vector<MenuItem> items;    // top-level entries (popups for a menu bar)
};
