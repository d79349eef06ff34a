#pragma once

class QWebEnginePage;

namespace platform {

// What a page may not have because its requests could not be seen: the
// engine asks the program about a page's own requests only, never about a
// worker's sockets or a service worker's fetches, nor about the UDP packets
// of a peer-to-peer connection or a name looked up ahead of a click.
namespace pageconfinement {

// Every page of the program: no service workers. One registered by any
// window of a site would answer the requests of every window showing that
// site, protected ones included, where the program never sees what it sends.
void withoutServiceWorkers(QWebEnginePage &page);

// A protected window's pages: besides, no workers of any kind, no
// peer-to-peer connections, no speculative name look-ups.
void confine(QWebEnginePage &page);

} // namespace pageconfinement

} // namespace platform
