#include "browser/RefusalLog.h"

namespace refusallog {

namespace {

// A page chooses its own title, so it must not be able to start a line of
// its own or fake the end of the quoted title.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    // The escape character first, so that a backslash of the page's own
    // cannot swallow the one put before a quote.
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
}

} // namespace

bool requested(const QByteArray &switchValue)
{
    return !switchValue.isEmpty() && switchValue != "0";
}

QString line(const QDateTime &when, const QString &windowTitle, const QString &address)
{
    // With its offset, so lines from machines in other zones compare.
    const QDateTime stamped = when.toOffsetFromUtc(when.offsetFromUtc());
    return stamped.toString(Qt::ISODateWithMs) + QStringLiteral(" refused \"") + oneLine(windowTitle)
        + QStringLiteral("\" ") + oneLine(address);
}

QString requestLine(const QDateTime &when, const QString &windowTitle, const QString &kind,
                    const QString &address)
{
    return line(when, windowTitle, kind + u' ' + address);
}

QString identityLine(const QDateTime &when, const QString &windowTitle, const QString &address,
                     const QStringList &servedPins)
{
    const QString pins = servedPins.isEmpty() ? QStringLiteral("(none)") : servedPins.join(u' ');
    return line(when, windowTitle, QStringLiteral("identity ") + address + QStringLiteral(" served ") + pins);
}

} // namespace refusallog
