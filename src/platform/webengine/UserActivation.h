#pragma once

#include <QElapsedTimer>

namespace platform {

// Whether the user clicked or typed in a page shortly before: what the page
// then starts counts as the user's asking.
// - A download answering a clicked link arrives after the server's answer;
//   the engine keeps a user's activation as long.
// - A link followed arrives at once, and one click or key follows one link:
//   the page's own navigations after it are the page's.
class UserActivation {
public:
    static constexpr qint64 kUserActionMs = 5000;
    static constexpr qint64 kFollowedLinkMs = 1000;

    void acted()
    {
        m_since.start();
        m_linkFollowed = false;
    }
    bool isRecent() const { return m_since.isValid() && m_since.elapsed() < kUserActionMs; }
    // Whether a link followed now answers the user's last click or key, which
    // no later navigation can then claim.
    bool takeForLink()
    {
        if (!m_since.isValid() || m_linkFollowed || m_since.elapsed() >= kFollowedLinkMs)
            return false;
        m_linkFollowed = true;
        return true;
    }

private:
    QElapsedTimer m_since;
    bool m_linkFollowed = false;
};

} // namespace platform
