#pragma once

#include <QElapsedTimer>

namespace platform {

// The user's click or key in one page, as what the page starts next may
// answer.
// - A download or a print dialog: it counts for a few seconds (a download
//   answering a clicked link arrives after the server's answer; the engine
//   keeps a user's activation as long), and for one thing only, so that one
//   click cannot be made into a stream of dialogs.
// - A link followed: it arrives at once, and one click or key follows one
//   link; the page's own navigations after it are the page's. A link that
//   starts a download uses up neither for the other.
class UserActivation {
public:
    static constexpr qint64 kUserActionMs = 5000;
    static constexpr qint64 kFollowedLinkMs = 1000;

    // The user clicked or typed in the page.
    void acted()
    {
        m_sinceAction.start();
        m_sinceLinkAction.start();
    }
    // Whether what the page starts now answers the user's action; the action
    // is used up by this.
    bool take() { return takeWithin(m_sinceAction, kUserActionMs); }
    // Whether a link followed now answers the user's action; used up as take().
    bool takeForLink() { return takeWithin(m_sinceLinkAction, kFollowedLinkMs); }

private:
    static bool takeWithin(QElapsedTimer &since, qint64 ms)
    {
        const bool answers = since.isValid() && since.elapsed() < ms;
        since.invalidate();
        return answers;
    }

    QElapsedTimer m_sinceAction;
    QElapsedTimer m_sinceLinkAction;
};

} // namespace platform
