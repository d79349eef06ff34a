#pragma once

class QWebEnginePage;

namespace platform {

// A second layer, in the page's own realm, under the engine's profiles and
// their request gates, which decide; nothing relies on it. It removes from a
// page's realms what no bank page needs and what reaches the network past
// any request gate, where it can: a page can reach a fresh frame before it
// does.
namespace pageconfinement {

// Every page of the program: no service workers (the gates refuse their
// scripts besides).
void withoutServiceWorkers(QWebEnginePage &page);

// A protected window's pages: besides, no workers of any kind, no
// WebTransport and no peer-to-peer connections. Name look-ups ahead of a
// click are off in every profile's settings (EngineFeatures).
void confine(QWebEnginePage &page);

} // namespace pageconfinement

} // namespace platform
