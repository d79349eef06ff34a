// The refusal log's switch and its line: one line per refusal, whatever a
// page puts in its title.
#include "browser/RefusalLog.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(RefusalLog, IsOnlyWrittenWhenAskedFor)
{
    const struct {
        const char *value;
        bool requested;
    } cases[] = {{"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto &c : cases)
        EXPECT_EQ(refusallog::requested(QByteArray(c.value)), c.requested) << c.value;
    EXPECT_FALSE(refusallog::requested(QByteArray()));
}

TEST(RefusalLog, WritesTimeTitleAndAddressOnOneLine)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(11, 40, 12, 345), QTimeZone(8 * 3600));
    const struct {
        QString title;
        QString address;
        QString line;
    } cases[] = {
        {QStringLiteral("登录网银"), QStringLiteral("http://evil.test/"),
         QStringLiteral("2026-12-13T11:40:12.345+08:00 refused \"登录网银\" http://evil.test/")},
        {QStringLiteral("a\nb\r\"c\"\u2028"), QStringLiteral("http://e.test/\n"),
         QStringLiteral("2026-12-13T11:40:12.345+08:00 refused \"a b \\\"c\\\" \" http://e.test/ ")},
        // A title ending in a backslash must not turn the closing quote into
        // one of its own, nor one with a backslash before a quote fake the end.
        {QStringLiteral("登录网银\\"), QStringLiteral("http://e.test/a\\b"),
         QStringLiteral("2026-12-13T11:40:12.345+08:00 refused \"登录网银\\\\\" http://e.test/a\\\\b")},
        {QStringLiteral("x\\\" http://fake.test/ \\"), QStringLiteral("http://e.test/"),
         QStringLiteral("2026-12-13T11:40:12.345+08:00 refused \"x\\\\\\\" http://fake.test/ \\\\\" http://e.test/")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusallog::line(when, c.title, c.address), c.line);
}

TEST(RefusalLog, ARefusedRequestNamesItsKindBeforeTheAddress)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(11, 40, 12, 345), QTimeZone(8 * 3600));
    EXPECT_EQ(refusallog::requestLine(when, QStringLiteral("登录网银"), QStringLiteral("image"),
                                      QStringLiteral("http://evil.test/p.gif?a\\b\n")),
              QStringLiteral("2026-12-13T11:40:12.345+08:00 refused \"登录网银\" image http://evil.test/p.gif?a\\\\b "));
}
