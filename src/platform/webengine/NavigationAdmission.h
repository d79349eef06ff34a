#pragma once

#include <QList>
#include <QUrl>
#include <QWebEnginePage>

namespace platform {

// Which of the engine's questions about a navigation the program has
// answered already, and what kind of document the top one is. The engine
// asks about every navigation, the program's own loads included. Three kinds
// go ahead without a second BeforeNavigate2: the program's own loads, the
// re-decoded page coming in as content (or coming back from the history or
// a reload), and a load asked about before it reached the engine (a
// taken-over window's, a link followed again). Every other question is the
// control's to ask its owner.
class NavigationAdmission {
public:
    // A load the program starts itself; the engine asks about it later.
    void ownLoadStarted(const QUrl &url);
    // A load already asked about: the engine's next question about the top
    // document, if it is about this address, is answered.
    void answered(const QUrl &url);
    void forgetAnswered() { m_answered.clear(); }
    // The re-decoded page is on its way in as content.
    void contentComing() { m_contentComing = true; }

    // True when the engine's question needs no asking; the top document's
    // kind is then noted.
    bool answeredAlready(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);
    // The owner admitted a navigation the control asked about.
    void admitted(QWebEnginePage::NavigationType type, bool isMainFrame);

    // The top document answers a form post.
    bool formAnswer() const { return m_formAnswer; }
    // The top document is a re-decoded page.
    bool showsContent() const { return m_showsContent; }

private:
    bool takeOwnLoad(const QUrl &url);

    QList<QUrl> m_ownLoads;       // loads started here that the engine has not asked about yet
    QUrl m_answered;              // a load asked about already, until the engine asks or a load ends
    bool m_contentComing = false;
    bool m_formAnswer = false;
    bool m_showsContent = false;
};

} // namespace platform
