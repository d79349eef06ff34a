#include "platform/webengine/NavigationAdmission.h"

#include "platform/htmlcontrol/ResourceAddress.h"

#include <utility>

namespace platform {

namespace {

constexpr qsizetype kOwnLoadsKept = 16;

// Loads the program starts itself that never come back to it as a question
// from the engine.
bool engineAsksAbout(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme != QLatin1String("about") && scheme != QLatin1String("javascript");
}

// The form the engine reports an address in, so that a load started here is
// recognised when the engine asks about it.
QUrl comparable(QUrl url)
{
    const QString scheme = url.scheme();
    if (!url.host().isEmpty() && url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    if ((scheme == QLatin1String("http") && url.port() == 80)
        || (scheme == QLatin1String("https") && url.port() == 443))
        url.setPort(-1);
    return QUrl(addressText(url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment)));
}

} // namespace

void NavigationAdmission::ownLoadStarted(const QUrl &url)
{
    if (!engineAsksAbout(url))
        return;
    m_ownLoads.append(comparable(url));
    if (m_ownLoads.size() > kOwnLoadsKept)
        m_ownLoads.removeFirst();
}

void NavigationAdmission::answered(const QUrl &url)
{
    m_answered = comparable(url);
}

bool NavigationAdmission::takeOwnLoad(const QUrl &url)
{
    const qsizetype index = m_ownLoads.indexOf(comparable(url));
    if (index < 0)
        return false;
    // Loads started before this one were replaced by it and will not be asked about.
    m_ownLoads.remove(0, index + 1);
    return true;
}

bool NavigationAdmission::answeredAlready(const QUrl &url, QWebEnginePage::NavigationType type,
                                          bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    // Only the program loads typed addresses; it raised the event for them already.
    if (type == QWebEnginePage::NavigationTypeTyped && takeOwnLoad(url)) {
        m_formAnswer = false;
        m_showsContent = false;
        return true;
    }
    // The re-decoded page, shown as content: asked about as its address
    // already. Pages cannot put a document of that kind into the top window
    // themselves, so one that comes back (history, reload) is ours as well.
    if (url.scheme() == QLatin1String("data")
        && (std::exchange(m_contentComing, false) || type == QWebEnginePage::NavigationTypeBackForward
            || type == QWebEnginePage::NavigationTypeReload)) {
        m_formAnswer = false;
        m_showsContent = true;
        return true;
    }
    // A load already asked about: only the engine's first question, and
    // only for that address, is it.
    if (!m_answered.isEmpty() && std::exchange(m_answered, QUrl()) == comparable(url)) {
        m_formAnswer = type == QWebEnginePage::NavigationTypeFormSubmitted;
        return true;
    }
    return false;
}

void NavigationAdmission::admitted(QWebEnginePage::NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return;
    m_formAnswer = type == QWebEnginePage::NavigationTypeFormSubmitted;
    m_showsContent = false;
}

} // namespace platform
