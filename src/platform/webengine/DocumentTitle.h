#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QUrl;
class QWebEnginePage;

namespace platform {

// The document's own <title>, read when the top document has loaded. The
// page's title() falls back to the address for a document without one; a
// title that does not name the address's host cannot be that, and saves
// asking the page. A resource page loaded with texts gets them first, as
// plain text (textContent), in the same script that reads its title.
class DocumentTitle {
public:
    explicit DocumentTitle(QWebEnginePage &page) : m_page(page) {}

    // `texts` go into the page at `address` once it has loaded; none clears
    // what an earlier call left.
    void fillOnLoad(const QString &address, const QHash<QString, QString> &texts);

    // Reads the title of the document whose load at `loaded` has just ended
    // (`succeeded` or not) and hands it to `done`, at once or when the page
    // answers.
    void read(const QUrl &loaded, bool succeeded, std::function<void(const QString &title)> done);

private:
    QWebEnginePage &m_page;
    QString m_textsAddress;       // the resource page whose load fills in m_texts
    QHash<QString, QString> m_texts;
};

} // namespace platform
