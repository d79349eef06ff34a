#pragma once
// The program's resources with the site configuration pointed at a server of
// the test's own: every service page at "/<key>.html" on `bank`, and
// `patterns` as the login whitelist.

#include "core/SiteLinks.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "siteconfig/DescrambleText.h"
#include "support/RecordingHttpServer.h"

#include <QStringList>

#include <memory>

// `extra` goes into the whitelist file as it is (the embedded list, pins).
inline std::unique_ptr<ResourceTable> resourcesForSite(const RecordingHttpServer &bank, const QStringList &patterns,
                                                       const QString &extra = {})
{
    QString links = QStringLiteral("<links>");
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const auto key = SiteLinks::keyNames[size_t(i)];
        const QString name = QString::fromUtf16(key.data(), qsizetype(key.size()));
        links += QStringLiteral("<link key=\"%1\">%2</link>")
                     .arg(name, bank.url(QStringLiteral("/%1.html").arg(name)).toString(QUrl::FullyEncoded));
    }
    links += QStringLiteral("</links>");
    QString list = QStringLiteral("<whitelist>");
    for (const QString &pattern : patterns)
        list += QStringLiteral("<url>%1</url>").arg(pattern.toHtmlEscaped());
    list += extra + QStringLiteral("</whitelist>");
    auto resources = ResourceTable::fromDirectory(QStringLiteral(":/kestrel/"));
    resources->setString(ids::str::SiteLinks, *ScrambleText(links));
    resources->setString(ids::str::Whitelist, *ScrambleText(list));
    return resources;
}

// A UTF-8 page titled `title`; `head` goes into its head after the title.
inline QByteArray htmlPage(const QString &title, const QString &body, const QString &head = {})
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title>%2</head><body>%3</body></html>")
        .arg(title, head, body)
        .toUtf8();
}

// The pattern that admits exactly the server `bank`.
inline QString patternFor(const RecordingHttpServer &bank)
{
    return QStringLiteral("^%1://127\\.0\\.0\\.1:%2/").arg(bank.url(QString()).scheme()).arg(bank.port());
}
