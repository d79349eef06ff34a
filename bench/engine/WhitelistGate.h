#pragma once
// The program's request gate as a whole profile gets it: the engine's
// interceptor (platform::PageRequestGate) asking the login window's
// whitelist check (WhitelistFilter::checkRequest) over the site
// configuration built into this binary, loaded as the program loads it.
// It counts the checks and the time spent in them, so that the check's own
// share of the gate's cost shows apart from the engine's.

#include "browser/WhitelistFilter.h"
#include "core/AppData.h"
#include "platform/webengine/PageRequestGate.h"

#include <QtGlobal>

class WhitelistGate {
public:
    WhitelistGate();

    platform::PageRequestGate *interceptor() { return &m_gate; }

    qint64 checks() const { return m_checks; }
    qint64 refused() const { return m_refused; }
    qint64 checkNs() const { return m_checkNs; }
    void resetCounts();

private:
    bool mayGo(const QUrl &url, platform::RequestKind kind);

    AppData m_app;
    WhitelistFilter m_filter;
    platform::PageRequestGate m_gate;
    qint64 m_checks = 0;
    qint64 m_refused = 0;
    qint64 m_checkNs = 0;
};
