#pragma once

// Commands travel by number, as they do in the resources (menus, toolbars,
// accelerators). A window offers a command to its targets in order — active
// view, frame, application — and the first that handles it stops the search.
struct CommandState {
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool radio = false;     // checked shows as a radio mark rather than a tick
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs the command; false when this target has no handler for it.
    virtual bool onCommand(int id) = 0;

    // Lets the target set the enabled/check state of a menu entry or button
    // before it is shown; false when this target has no update handler for it.
    virtual bool onUpdateCommand(CommandState &) { return false; }
};
