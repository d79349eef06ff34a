#pragma once

#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;
class ResourceTable;

namespace platform {

// Serves the program's own pages, "res://" + executable path + "/" + number,
// from the HTML resources compiled into the program. Nothing else is served:
// another path, a number that is not an HTML resource or a method other than
// GET fails as not found.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit ResourceSchemeHandler(const ResourceTable &resources, QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

    // Declares the scheme to the engine: a local scheme, so that web pages can
    // neither show nor link to the program's own pages. Call once, before the
    // QApplication is made; without it the pages are still served, but as an
    // ordinary scheme and with a warning from the engine.
    static void registerScheme();

    // Installs a handler for the built-in resources on `profile` unless one is
    // there already. The profile owns it.
    static void installOn(QWebEngineProfile *profile);

private:
    const ResourceTable &m_resources;
};

} // namespace platform
