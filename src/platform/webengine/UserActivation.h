#pragma once

#include <QElapsedTimer>

namespace platform {

// The user's click or key in one page, as what the page starts next may
// answer: a download, a print dialog. It counts for a few seconds (a
// download answering a clicked link arrives after the server's answer; the
// engine keeps a user's activation as long), and for one thing only, so that
// one click cannot be made into a stream of dialogs.
class UserActivation {
public:
    // The user clicked or typed in the page.
    void acted() { m_sinceAction.start(); }
    // Whether what the page starts now answers the user's action; the action
    // is used up by this.
    bool take();

private:
    QElapsedTimer m_sinceAction;
};

} // namespace platform
