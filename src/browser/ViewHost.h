#pragma once

#include <QString>

#include <optional>

// What a browser view needs from the program around it. The application
// implements it over its main window; tests implement it to watch a view.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // The title of the main window's active page window, whether or not the
    // main window itself is active; none while there is no page window.
    virtual std::optional<QString> activeChildTitle() const = 0;
    // Writes the load state pane of the main window's status bar.
    virtual void setLoadState(const QString &text) = 0;
    // The new-document command: a page window for the pending page.
    virtual void openNewDocument() = 0;
    // Sets the session proxy from the system's settings; before every navigation.
    virtual void applySessionProxy() = 0;
    // A navigation of the window titled `windowTitle` to `address` was refused.
    virtual void navigationRefused(const QString &windowTitle, const QString &address) = 0;
};
