/*
 * Keeps a list of invented windows and answers searches from it, noting each search whether or not
 * it finds anything.
 */
#include "platform/testing/FakeWindowFinder.h"

namespace platform {

WindowFinder::Handle FakeWindowFinder::addWindow(const QString &title)
{
    // Windows are never removed, so the count gives unique handles: window-1, then window-2.
    const Handle window = QStringLiteral("window-%1").arg(m_windows.size() + 1);
    m_windows.append({window, title});
    return window;
}

std::optional<WindowFinder::Handle> FakeWindowFinder::findWindow(const QString &title)
{
    m_searched.append(title);
    // With equal titles the window added first wins.
    for (const auto &[window, windowTitle] : m_windows) {
        if (windowTitle == title)
            return window;
    }
    return std::nullopt;
}

void FakeWindowFinder::switchToThisWindow(const Handle &window)
{
    m_switched.append(window);
}

QString FakeWindowFinder::titleOf(const Handle &window) const
{
    for (const auto &[handle, title] : m_windows) {
        if (handle == window)
            return title;
    }
    return {};
}

} // namespace platform
