/*
 * Resolves look ids through a style table that remembers the last office colour scheme between
 * calls, which is why each test makes its own table.
 */
#include "frame/VisualStyle.h"

#include <gtest/gtest.h>

#include <set>

TEST(VisualStyleTable, EveryDistinctLookHasItsOwnColours)
{
    VisualStyleTable table;
    std::set<QRgb> windows;
    // 211 to 214 are left out: they borrow another look's colours, and a repeat would leave the
    // set below 11.
    for (int id : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219})
        windows.insert(table.resolve(id).window.rgb());
    EXPECT_EQ(windows.size(), 11u);
}

TEST(VisualStyleTable, SmartDockingFromTheOffice2003LookOn)
{
    VisualStyleTable table;
    for (int id = ids::cmd::LookFirst; id <= ids::cmd::LookLast; ++id)
        EXPECT_EQ(table.resolve(id).smartDocking, id >= 208) << id;
}

// 211 to 214 keep whatever office colour scheme was picked last.
TEST(VisualStyleTable, PlainOfficeLooksKeepTheLastScheme)
{
    VisualStyleTable table;
    const QColor blue = table.resolve(215).window;
    const QColor black = table.resolve(216).window;
    VisualStyleTable fresh;
    EXPECT_EQ(fresh.resolve(212).window, blue);
    // Here 216 was resolved last, so 213 turns black, while the fresh table above starts out blue.
    EXPECT_EQ(table.resolve(213).window, black);
    table.resolve(218);
    EXPECT_EQ(table.resolve(211).window, table.resolve(218).window);
    EXPECT_EQ(table.resolve(214).id, 214);
}

TEST(VisualStyleTable, UnknownIdFallsBackToTheDefault)
{
    VisualStyleTable table;
    EXPECT_EQ(table.resolve(300).id, ids::cmd::LookDefault);
}
