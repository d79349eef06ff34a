#pragma once

#include "healthcheck/BrowserVersionProbe.h"

#include <functional>

// The browser here is the web engine that shows the pages; its version is
// the version of the Chromium it is built on.
class EngineBrowserVersionProbe : public BrowserVersionProbe {
public:
    // `source` answers the version; by default the engine linked into this
    // program. An empty answer is read as "unreadable".
    explicit EngineBrowserVersionProbe(std::function<QString()> source = engineVersion);

    std::optional<QString> readVersion() override;

    static QString engineVersion();

private:
    std::function<QString()> m_source;
};
