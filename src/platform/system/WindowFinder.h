#pragma once

#include <QString>

#include <optional>

namespace platform {

// Finds the main window of another running instance by its exact title and
// brings it to the front. Used at start-up to hand a second start over to the
// instance that is already running.
class WindowFinder {
public:
    // Identifies a window of another process; meaningful only to the finder
    // that returned it.
    using Handle = QString;

    virtual ~WindowFinder();

    virtual std::optional<Handle> findWindow(const QString &title) = 0;
    // Restores the window if it is minimised, raises and activates it.
    virtual void switchToThisWindow(const Handle &window) = 0;
};

} // namespace platform
