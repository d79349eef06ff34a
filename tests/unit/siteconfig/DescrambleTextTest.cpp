/*
 * Checks unscrambling, which turns letter pairs back into byte values, and scrambling, its
 * inverse. Hand-worked cases with a small fixed key pin the arithmetic, because a round trip alone
 * would pass if both directions shared a mistake. The round trip then covers every byte value with
 * the built-in key, and the last test covers input that has no way back.
 */
#include "siteconfig/DescrambleText.h"
#include "siteconfig/SiteConfigScramble.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

const siteconfig::ScrambleKey kKey{10, 20, 30, 40};

struct DescrambleCase {
    const char *name;
    std::u16string scrambled;
    std::u16string plain;
};

// Values worked by hand: letter pair (a, b) stands for (a-'A')*26 + (b-'A'),
// minus the key byte of the position, modulo 256.
const DescrambleCase kDescrambleCases[] = {
    {"empty", u"", u""},
    {"one pair per unit", u"CXFM", u"Az"},                  // 75-10, 142-20
    {"key repeats after four units", u"CXDHDREBCX", u"AAAAA"},
    {"odd last letter is dropped", u"CXF", u"A"},
    {"pair above 255 keeps its low byte", u"ZZ", u"\u0099"}, // 675 -> 163, -10
    {"subtraction wraps below zero", u"AA", u"\u00F6"},      // 0-10 -> 246
    {"only the low byte of a unit counts", u"\u0143\u0158", u"A"}, // as "CX"
};

class Descramble : public ::testing::TestWithParam<DescrambleCase> {};

TEST_P(Descramble, GivesHandWorkedBytes)
{
    EXPECT_EQ(siteconfig::descramble(GetParam().scrambled, kKey), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, Descramble, ::testing::ValuesIn(kDescrambleCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "one pair per unit" becomes
                             // "one_pair_per_unit".
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Scramble, IsTheInverseForEveryByteWithTheBuiltInKey)
{
    QString plain;
    for (int byte = 0; byte < 256; ++byte)
        plain.append(QChar(byte));
    const auto scrambled = ScrambleText(plain);
    ASSERT_TRUE(scrambled);
    ASSERT_EQ(scrambled->size(), 512);
    for (qsizetype i = 0; i < scrambled->size(); ++i) {
        const QChar letter = scrambled->at(i);
        // The high letter of a pair encodes at most 255 / 26 = 9.
        EXPECT_TRUE(letter >= u'A' && letter <= (i % 2 ? u'Z' : u'J')) << i;
    }
    EXPECT_EQ(DescrambleText(*scrambled), plain);
}

TEST(Scramble, RefusesUnitsThatCannotComeBack)
{
    // Unscrambling works modulo 256, so U+0100 would return as 0. One such unit refuses the whole
    // text, even after the good "ok".
    EXPECT_FALSE(siteconfig::scramble(u"ok\u0100", kKey));
    EXPECT_FALSE(ScrambleText(QStringLiteral("登录")));
    EXPECT_EQ(siteconfig::scramble(u"Az", kKey), u"CXFM");
}

} // namespace
