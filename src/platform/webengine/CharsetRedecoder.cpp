#include "platform/webengine/CharsetRedecoder.h"

#include "platform/webengine/EngineProxySync.h"
#include "platform/webengine/PageScripts.h"

#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace platform {

namespace {

constexpr int kRefetchPollMs = 50;
constexpr int kRefetchPolls = 600;                        // half a minute in all
constexpr qsizetype kMaxContentBytes = 2 * 1024 * 1024;   // what the engine shows as content

// The charsets put_charset knows, as the page's decoder names them.
QString decoderLabel(const QString &charset)
{
    if (charset.compare(QLatin1String("gb2312"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("gbk");
    if (charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("utf-8");
    return QString();
}

} // namespace

CharsetRedecoder::CharsetRedecoder(QWebEnginePage &page, EngineProxySync &proxySync, Show show, QObject *parent)
    : QObject(parent), m_page(page), m_proxySync(proxySync), m_show(std::move(show))
{
}

bool CharsetRedecoder::knows(const QString &charset)
{
    return !decoderLabel(charset).isEmpty();
}

void CharsetRedecoder::redecode(const QString &address, const QString &charset, StillShown stillShown)
{
    const QString token = QString::number(++m_serial);
    // A proxy changed by the owner's handler reaches the engine only after
    // its hand-over; the page is asked for again the new way.
    m_proxySync.whenCurrent(this, [this, address, token, charset, stillShown = std::move(stillShown)] {
        if (!stillShown())
            return;
        m_page.runJavaScript(pagescripts::refetch(address, token), QWebEngineScript::ApplicationWorld);
        poll(QUrl(address), charset, token, stillShown, kRefetchPolls);
    });
}

// Scripts cannot hand a result back when it arrives, so the program looks
// for it now and then, while the same document is shown.
void CharsetRedecoder::poll(const QUrl &url, const QString &charset, const QString &token,
                            const StillShown &stillShown, int pollsLeft)
{
    m_page.runJavaScript(
        pagescripts::refetchResult(token), QWebEngineScript::ApplicationWorld,
        [this, url, charset, token, stillShown, pollsLeft](const QVariant &value) {
            if (!stillShown())
                return;
            const QVariantMap answer = value.toMap();
            const QString state = answer.value(QStringLiteral("state")).toString();
            if (state == QLatin1String("done")) {
                const QByteArray bytes = QByteArray::fromBase64(answer.value(QStringLiteral("bytes")).toByteArray());
                if (bytes.size() > kMaxContentBytes)
                    return;   // more than the engine shows as content: the page stays as it is
                m_show(bytes, QStringLiteral("text/html;charset=%1").arg(decoderLabel(charset)), url);
                return;
            }
            if (state == QLatin1String("failed") || pollsLeft <= 1)
                return;
            QTimer::singleShot(kRefetchPollMs, this, [this, url, charset, token, stillShown, pollsLeft] {
                if (stillShown())
                    poll(url, charset, token, stillShown, pollsLeft - 1);
            });
        });
}

} // namespace platform
