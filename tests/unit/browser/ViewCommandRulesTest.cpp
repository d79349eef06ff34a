// The zoom steps, the custom zoom's reading of its text and the encoding
// choices, as plain rules.
#include "browser/TextEncoding.h"
#include "core/ZoomRule.h"
#include "core/SiteLinks.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {
constexpr int kIntMax = std::numeric_limits<int>::max();
}

TEST(ZoomRule, EachCommandFromTheSharedZoom)
{
    using namespace ids::cmd;
    const struct {
        int command;
        int current;
        std::optional<int> expected;
    } cases[] = {
        {ZoomIn, 100, 120},    {ZoomIn, 140, 160},     {ZoomIn, 0, 20},
        {ZoomIn, kIntMax - 5, kIntMax},                 // never wraps
        {ZoomOut, 100, 80},    {ZoomOut, 20, 0},       {ZoomOut, 19, std::nullopt},
        {ZoomOut, 10, std::nullopt}, {ZoomOut, 0, std::nullopt},
        {Zoom150, 30, 150},    {Zoom125, 30, 125},     {Zoom100, 30, 100},
        {Zoom75, 30, 75},      {Zoom50, 30, 50},
        {ZoomCustom, 30, std::nullopt},                 // asks the user instead
        {Print, 30, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " from " << c.current);
        EXPECT_EQ(ZoomRule::next(c.command, c.current), c.expected);
    }
    EXPECT_TRUE(ZoomRule::isZoomCommand(ZoomIn));
    EXPECT_TRUE(ZoomRule::isZoomCommand(ZoomCustom));
    EXPECT_FALSE(ZoomRule::isZoomCommand(PageAbout));
}

TEST(ZoomRule, CustomTextReadsAsAnUnsignedDecimalOrZero)
{
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"250", 250}, {" 75 ", 75}, {"0", 0}, {"007", 7}, {"2147483647", kIntMax},
        {"", 0}, {"abc", 0}, {"12a", 0}, {"-5", 0}, {"+5", 0}, {"1.5", 0}, {"1 5", 0},
        {"2147483648", 0}, {"4294967296", 0}, {"99999999999999999999", 0},
        {"１２", 0},   // full-width digits are not decimal digits here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZoomRule::readCustom(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(TextEncoding, CommandsChoicesAndCharsets)
{
    using namespace ids::cmd;
    const struct {
        int command;
        int choice;
        const char *charset;
    } cases[] = {
        {EncodingGb2312, 2, "gb2312"}, {EncodingUtf8, 1, "UTF-8"}, {EncodingAuto, 0, "autodetect"}};
    for (const auto &c : cases) {
        const auto encoding = TextEncoding::forCommand(c.command);
        ASSERT_TRUE(encoding);
        EXPECT_EQ(encoding->choice, c.choice);
        EXPECT_EQ(encoding->charset, QLatin1String(c.charset));
        EXPECT_EQ(TextEncoding::commandForChoice(c.choice), c.command);
    }
    EXPECT_FALSE(TextEncoding::forCommand(Refresh));
    EXPECT_EQ(TextEncoding::commandForChoice(7), EncodingAuto);
    EXPECT_EQ(TextEncoding::commandForChoice(-1), EncodingAuto);
}

TEST(TextEncoding, OnlyTheTwoLoginAddressesKeepTheirDecoding)
{
    SiteLinks links;
    links[SiteLinks::ISLOGIN] = QStringLiteral("https://bank.test/login?a=1&b=2");
    links[SiteLinks::ISLOGIN1] = QStringLiteral("https://bank.test/login1");
    links[SiteLinks::LOGIN] = QStringLiteral("https://bank.test/start");
    EXPECT_TRUE(TextEncoding::keepsDecoding(QStringLiteral("https://bank.test/login?a=1&b=2"), links));
    EXPECT_TRUE(TextEncoding::keepsDecoding(QStringLiteral("https://bank.test/login1"), links));
    EXPECT_FALSE(TextEncoding::keepsDecoding(QStringLiteral("https://bank.test/start"), links));
    EXPECT_FALSE(TextEncoding::keepsDecoding(QStringLiteral("https://bank.test/login1/"), links));
    EXPECT_FALSE(TextEncoding::keepsDecoding(QStringLiteral("https://BANK.test/login1"), links));
}
