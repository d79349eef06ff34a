#include "platform/htmlcontrol/ResourceAddress.h"

#include <QCoreApplication>

namespace platform {

namespace {

QUrl resourceUrl(const QString &tail)
{
    QUrl url;
    url.setScheme(QLatin1String(resourceScheme));
    // An empty authority, so that the address reads "res://" + path.
    url.setAuthority(QLatin1String(""));
    url.setPath(QCoreApplication::applicationFilePath() + QLatin1Char('/') + tail,
                QUrl::DecodedMode);
    return url;
}

} // namespace

QString addressText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString resourceAddressPrefix()
{
    return addressText(resourceUrl(QString()));
}

QString resourceAddress(int resourceId)
{
    return addressText(resourceUrl(QString::number(resourceId)));
}

int resourceIdOf(const QUrl &url)
{
    const QString address = addressText(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
    const QString prefix = resourceAddressPrefix();
    if (!address.startsWith(prefix))
        return -1;
    const QString tail = address.mid(prefix.size());
    if (tail.isEmpty() || tail.size() > 9)
        return -1;
    for (const QChar c : tail) {
        if (!c.isDigit() || c.unicode() > 0x7f)
            return -1;
    }
    return tail.toInt();
}

} // namespace platform
