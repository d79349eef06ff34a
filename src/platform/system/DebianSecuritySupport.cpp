#include "platform/system/DebianSecuritySupport.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace platform {

namespace {

// The lists are a few kilobytes; the cap keeps a wrong link (to a device,
// say) from holding the check up or filling the memory.
constexpr qint64 kMaxBytes = 1024 * 1024;

const QString kListFolder = QStringLiteral("usr/share/debian-security-support/");

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(kMaxBytes);
}

// One line of a list: its words (split at spaces and tabs, as the lists'
// columns are) and what follows any number of them, as the list's own words.
class ListLine {
public:
    explicit ListLine(QString text)
        : m_text(std::move(text))
    {
        qsizetype i = 0;
        while (i < m_text.size()) {
            while (i < m_text.size() && isBlank(m_text[i]))
                ++i;
            const qsizetype start = i;
            while (i < m_text.size() && !isBlank(m_text[i]))
                ++i;
            if (i > start)
                m_words.append({start, i});
        }
    }

    bool isEntry() const { return !m_words.isEmpty() && !word(0).startsWith(u'#'); }
    qsizetype size() const { return m_words.size(); }
    QString word(qsizetype n) const
    {
        return n < m_words.size() ? m_text.mid(m_words[n].first, m_words[n].second - m_words[n].first) : QString();
    }
    QString after(qsizetype n) const
    {
        return n < m_words.size() ? m_text.mid(m_words[n].second).trimmed() : QString();
    }

    // The first word is a pattern the whole name must match. One that is no
    // valid pattern is taken as a plain name.
    bool names(const QString &package) const
    {
        const QString pattern = word(0);
        const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
        return expression.isValid() ? expression.match(package).hasMatch() : pattern == package;
    }

private:
    static bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

    QString m_text;
    QList<std::pair<qsizetype, qsizetype>> m_words;
};

QList<ListLine> entriesOf(const QByteArray &list)
{
    QList<ListLine> entries;
    for (const QString &text : QString::fromUtf8(list).split(u'\n')) {
        ListLine line(text);
        if (line.isEntry())
            entries.append(std::move(line));
    }
    return entries;
}

// "last-version  day  words…" from the given word on. A day that cannot be
// read stays null: the caller cannot tell the support goes on then.
SecuritySupport::End endOf(const ListLine &line, qsizetype from)
{
    return SecuritySupport::End{line.word(from),
                                QDate::fromString(line.word(from + 1), QStringLiteral("yyyy-MM-dd")),
                                line.after(from + 1)};
}

} // namespace

DebianSecuritySupport::DebianSecuritySupport(QString root)
    : m_root(std::move(root))
{
}

SecuritySupport::Support DebianSecuritySupport::read(const QString &sourcePackage)
{
    const QDir root(m_root);
    const int release = releaseOf(readFile(root.filePath(QStringLiteral("etc/debian_version"))).value_or(QByteArray()));
    const QString suffix = QStringLiteral(".deb%1").arg(release);
    if (release > 0) {
        if (const auto list = readFile(root.filePath(kListFolder + QStringLiteral("security-support") + suffix)))
            return fromReleaseList(*list, sourcePackage);
    }
    if (const auto limited = readFile(root.filePath(kListFolder + QStringLiteral("security-support-limited")))) {
        const auto ended = release > 0
                             ? readFile(root.filePath(kListFolder + QStringLiteral("security-support-ended") + suffix))
                             : std::nullopt;
        return fromLimitedAndEnded(*limited, ended, sourcePackage);
    }
    return {};
}

int DebianSecuritySupport::releaseOf(const QByteArray &debianVersion)
{
    // "12.12", "13.0", or a line of the older form "11.9"; a testing
    // release writes "trixie/sid".
    const QByteArray first = debianVersion.trimmed().split('\n').value(0).split('.').value(0);
    bool number = false;
    const int release = first.toInt(&number);
    return number && release > 0 ? release : 0;
}

SecuritySupport::Support DebianSecuritySupport::fromReleaseList(const QByteArray &list, const QString &sourcePackage)
{
    Support support;
    support.known = true;
    const QList<ListLine> entries = entriesOf(list);
    // A name the list supports in full is supported, whatever other pattern
    // would catch it ("rust-sequoia-sqv" among "rust.*").
    for (const ListLine &line : entries) {
        if (line.word(1) == QLatin1String("supported") && line.names(sourcePackage))
            return support;
    }
    for (const ListLine &line : entries) {
        const QString status = line.word(1);
        if (status != QLatin1String("limited") && status != QLatin1String("non-supported"))
            continue;
        if (!line.names(sourcePackage))
            continue;
        if (status == QLatin1String("limited"))
            support.limited = line.after(1);
        else
            support.end = endOf(line, 2);
        break;
    }
    return support;
}

SecuritySupport::Support DebianSecuritySupport::fromLimitedAndEnded(const QByteArray &limited,
                                                                   const std::optional<QByteArray> &ended,
                                                                   const QString &sourcePackage)
{
    Support support;
    support.known = true;
    for (const ListLine &line : entriesOf(limited)) {
        if (line.names(sourcePackage)) {
            support.limited = line.after(0);
            break;
        }
    }
    if (!ended)
        return support;
    for (const ListLine &line : entriesOf(*ended)) {
        if (line.names(sourcePackage)) {
            support.end = endOf(line, 1);
            break;
        }
    }
    return support;
}

} // namespace platform
