#include "notes/DayStates.h"

namespace notes {

namespace {

bool isCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// A piece of `text` from zero-based `from`, at most `length` long.
QStringView piece(const QString &text, qsizetype from, qsizetype length)
{
    if (from >= text.size())
        return {};
    return QStringView(text).sliced(from, std::min(length, text.size() - from));
}

} // namespace

long DayStates::readLong(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value > 100000000L)
            break; // far beyond any day; the pieces read here are two characters
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

std::vector<std::uint32_t> DayStates::compute(const QStringList &noteDates, int firstYear, int firstMonth,
                                              int monthCount)
{
    std::vector<std::uint32_t> masks(size_t(std::max(monthCount, 0)), 0u);
    int year = firstYear;
    int month = firstMonth;
    for (std::uint32_t &mask : masks) {
        const QString monthText = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        const QString yearText = QString::number(year);
        for (const QString &date : noteDates) {
            if (piece(date, 4, 2) != monthText || piece(date, 0, 4) != yearText)
                continue;
            const long day = readLong(piece(date, 6, 2));
            if (day >= 1 && day <= 31)
                mask |= 1u << (day - 1);
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return masks;
}

} // namespace notes
