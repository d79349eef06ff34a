#pragma once

#include <functional>
#include <future>

namespace platform {

// Work the main thread would otherwise wait for later, done on a worker
// thread while the main thread starts the HTML engine. Make it once the
// application object exists; it waits for the worker when it goes.
class WarmUp {
public:
    explicit WarmUp(std::function<void()> work);
    ~WarmUp();

    WarmUp(const WarmUp &) = delete;
    WarmUp &operator=(const WarmUp &) = delete;

    // The font database, and the fonts the program's Chinese texts fall
    // back to: the windows' first text would wait for them.
    static void fontDatabase();
    // The TLS library and the system's certificate settings: the first check
    // of the bank's hosts would load them just as the login page is asked for.
    static void tlsLibrary();

private:
    std::future<void> m_done;
};

} // namespace platform
