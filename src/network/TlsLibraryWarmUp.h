#pragma once

#include <future>

namespace network {

// Loads the TLS library and the system's certificate settings on a worker
// thread while the main thread starts the HTML engine; the first check of
// the bank's hosts would otherwise load them on the main thread, just as
// the login page is asked for. It waits for the worker when it goes.
class TlsLibraryWarmUp {
public:
    TlsLibraryWarmUp();
    ~TlsLibraryWarmUp();

    TlsLibraryWarmUp(const TlsLibraryWarmUp &) = delete;
    TlsLibraryWarmUp &operator=(const TlsLibraryWarmUp &) = delete;

private:
    std::future<void> m_done;
};

} // namespace network
