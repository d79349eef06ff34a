#pragma once

#include <future>

namespace platform {

// Fills the font database on a worker thread while the main thread starts
// the HTML engine; the windows' first text would otherwise wait for it.
// Make it once the application object exists; it waits for the worker when
// it goes.
class FontDatabaseWarmUp {
public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();

    FontDatabaseWarmUp(const FontDatabaseWarmUp &) = delete;
    FontDatabaseWarmUp &operator=(const FontDatabaseWarmUp &) = delete;

private:
    std::future<void> m_done;
};

} // namespace platform
