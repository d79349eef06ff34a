#include "notes/DayStates.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using notes::DayStates;
using Masks = std::vector<std::uint32_t>;

constexpr std::uint32_t day(int d) { return 1u << (d - 1); }

struct MaskCase {
    const char *name;
    QStringList dates;
    int year, month, count;
    Masks expected;
};

void PrintTo(const MaskCase &c, std::ostream *os) { *os << c.name; }

class DayStatesCase : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DayStatesCase, MarksTheDaysWithNotes)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(DayStates::compute(c.dates, c.year, c.month, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DayStatesCase,
    ::testing::Values(
        MaskCase{"ThreeMonthsFromOctober", {u"20101031"_s, u"20101201"_s}, 2010, 10, 3, {day(31), 0, day(1)}},
        MaskCase{"RangeCrossesTheYear", {u"20101224"_s, u"20110102"_s, u"20110315"_s, u"20100102"_s},
                 2010, 12, 4, {day(24), day(2), 0, day(15)}},
        MaskCase{"DayZeroAndLetterMarkNothing", {u"20101000"_s, u"201010x5"_s, u"20101032"_s}, 2010, 10, 1, {0}},
        MaskCase{"DigitThenLetterMarksTheDigit", {u"2010105x"_s}, 2010, 10, 1, {day(5)}},
        MaskCase{"BlankOrSignBeforeTheDay", {u"201010 7"_s, u"201010+8"_s, u"201010-9"_s}, 2010, 10, 1, {day(7) | day(8)}},
        MaskCase{"OnlyTheFirstEightCount", {u"2010100312345"_s}, 2010, 10, 1, {day(3)}},
        MaskCase{"ShortDatesUseThePiecesTheyHave", {u"2010103"_s, u"201010"_s, u"2010"_s, QString()}, 2010, 10, 1,
                 {day(3)}},
        MaskCase{"MonthMustHaveTwoDigits", {u"2010915"_s, u"20100915"_s}, 2010, 9, 1, {day(15)}},
        MaskCase{"DuplicatesAreHarmless", {u"20101105"_s, u"20101105"_s}, 2010, 11, 1, {day(5)}},
        MaskCase{"NoNotes", {}, 2010, 10, 3, {0, 0, 0}},
        MaskCase{"NoMonths", {u"20101105"_s}, 2010, 11, 0, {}}),
    [](const ::testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

TEST(DayStatesReadLong, ReadsAsTheCLibraryDoes)
{
    const struct {
        const char16_t *text;
        long value;
    } cases[] = {{u"05", 5}, {u"5x", 5}, {u" 5", 5}, {u"\t+6", 6}, {u"-7", -7}, {u"x5", 0}, {u"", 0}, {u"+", 0}, {u"00", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(DayStates::readLong(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

} // namespace
