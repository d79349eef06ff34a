#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEnginePage;

namespace platform {

class EngineProxySync;

// Shows the top document again, decoded with a charset the user chose. The
// engine offers no way to decode a page against its own declaration, so the
// page's bytes are asked for again from inside the page (the engine's own
// request: cookies, proxy and cache as for the page; a redirect is refused,
// so only the admitted address's own bytes are shown) and shown as a new
// document at the page's own address: a fresh document and script global,
// as after a reload. Pages of more than 2 MB (the most the engine shows as
// content) stay as they are.
class CharsetRedecoder : public QObject {
    Q_OBJECT
public:
    // Whether the document asked for is still the one shown.
    using StillShown = std::function<bool()>;
    // Shows `bytes` as a document of `mimeType` at `url`.
    using Show = std::function<void(const QByteArray &bytes, const QString &mimeType, const QUrl &url)>;

    CharsetRedecoder(QWebEnginePage &page, EngineProxySync &proxySync, Show show, QObject *parent);

    // The charsets it knows: "gb2312" and "UTF-8", in any case.
    static bool knows(const QString &charset);

    // Asks for `address` again once the engine has the current proxy, and
    // shows its bytes decoded as `charset` if `stillShown` then.
    void redecode(const QString &address, const QString &charset, StillShown stillShown);

private:
    void poll(const QUrl &url, const QString &charset, const QString &token, const StillShown &stillShown,
              int pollsLeft);

    QWebEnginePage &m_page;
    EngineProxySync &m_proxySync;
    Show m_show;
    quint64 m_serial = 0;
};

} // namespace platform
