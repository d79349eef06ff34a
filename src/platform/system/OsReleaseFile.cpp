#include "platform/system/OsReleaseFile.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

constexpr qint64 kMaxBytes = 64 * 1024;

bool isKey(QStringView key)
{
    if (key.isEmpty() || key.front().isDigit())
        return false;
    for (const QChar c : key) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_')
            return false;
    }
    return true;
}

// The value as the shell would read it; nothing when a quote is left open
// or a space stands outside quotes, which no valid assignment has.
std::optional<QString> unquoted(QStringView raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\'') {
            const qsizetype end = raw.indexOf(u'\'', i + 1);
            if (end < 0)
                return std::nullopt;
            value += raw.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            for (; j < raw.size() && raw[j] != u'"'; ++j) {
                // Inside double quotes a backslash escapes only these.
                if (raw[j] == u'\\' && j + 1 < raw.size() && QStringView(u"\"\\$`").contains(raw[j + 1]))
                    ++j;
                value += raw[j];
            }
            if (j >= raw.size())
                return std::nullopt;
            i = j;
        } else if (c == u'\\') {
            if (++i < raw.size())
                value += raw[i];
        } else if (c.isSpace()) {
            return std::nullopt;
        } else {
            value += c;
        }
    }
    return value;
}

} // namespace

OsReleaseFile::OsReleaseFile(QString root)
    : m_root(std::move(root))
{
}

std::optional<SystemRelease::Release> OsReleaseFile::read()
{
    const QDir root(m_root);
    for (const char *path : {"etc/os-release", "usr/lib/os-release"}) {
        QFile file(root.filePath(QString::fromLatin1(path)));
        // The file holds a few hundred bytes; the cap keeps a wrong link (to
        // a device, say) from holding the check up or filling the memory.
        if (file.open(QIODevice::ReadOnly))
            return releaseOf(parse(file.read(kMaxBytes)));
    }
    return std::nullopt;
}

QHash<QString, QString> OsReleaseFile::parse(const QByteArray &content)
{
    QHash<QString, QString> fields;
    const QStringList lines = QString::fromUtf8(content).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals < 0 || !isKey(QStringView(trimmed).left(equals)))
            continue;
        if (const auto value = unquoted(QStringView(trimmed).mid(equals + 1)))
            fields.insert(trimmed.left(equals), *value);
    }
    return fields;
}

SystemRelease::Release OsReleaseFile::releaseOf(const QHash<QString, QString> &fields)
{
    return Release{fields.value(QStringLiteral("ID")), fields.value(QStringLiteral("VERSION_ID")),
                   fields.value(QStringLiteral("VERSION_CODENAME"))};
}

} // namespace platform
