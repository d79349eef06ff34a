#include "platform/webengine/DocumentTitle.h"

#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/webengine/PageScripts.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <utility>

namespace platform {

namespace {

// Whether the engine's title of a page is the document's own: not empty, and
// not naming the host, as the engine's fallback (the address shown) does.
bool isDocumentTitle(const QString &title, const QUrl &url)
{
    const QString host = url.host(QUrl::FullyDecoded);
    return !title.isEmpty() && !host.isEmpty() && !title.contains(host, Qt::CaseInsensitive)
        && !title.contains(url.host(QUrl::FullyEncoded), Qt::CaseInsensitive);
}

} // namespace

void DocumentTitle::fillOnLoad(const QString &address, const QHash<QString, QString> &texts)
{
    m_textsAddress = address;
    m_texts = texts;
}

void DocumentTitle::read(const QUrl &loaded, bool succeeded, std::function<void(const QString &title)> done)
{
    const bool fillsTexts = !m_textsAddress.isEmpty() && succeeded && addressText(loaded) == m_textsAddress;
    if (const QString title = m_page.title(); !fillsTexts && isDocumentTitle(title, m_page.url())) {
        done(title);
        return;
    }
    QString script = QStringLiteral("document.title");
    if (fillsTexts) {
        script = pagescripts::fill(std::exchange(m_texts, {}));
        m_textsAddress.clear();
    }
    m_page.runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [done = std::move(done)](const QVariant &title) { done(title.toString()); });
}

} // namespace platform
