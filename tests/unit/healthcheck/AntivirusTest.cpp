/*
 * Checks how antivirus products are found in a system tree and how they are then shown. Two
 * sources, one for packages and one for installation directories, each return an optional list of
 * products, in which no value differs from an empty list. AntivirusTree::build() takes one such
 * list per query and produces the count, the text lines and the expansion state, and writes the
 * product names to a list of the caller's.
 */
#include "HealthFixtures.h"

#include "healthcheck/rules/AntivirusTree.h"
#include "healthcheck/probes/InstalledAntivirusSource.h"
#include "healthcheck/probes/PackageAntivirusSource.h"

#include <gtest/gtest.h>

TEST(AntivirusSourceTest, PackagesAndInstallationDirectoriesOnFixtureTrees)
{
    const auto clam = *PackageAntivirusSource(healthFixture("with-clamav")).query();
    // An ASSERT, because the lines below index element 0 and must not run on an empty list.
    ASSERT_EQ(clam.size(), 1u);
    EXPECT_EQ(clam[0].displayName, QStringLiteral("ClamAV"));
    EXPECT_EQ(clam[0].version, QStringLiteral("1.0.7+dfsg-1~deb12u1"));
    EXPECT_FALSE(clam[0].vendor.isEmpty());
    EXPECT_EQ(clam[0].updateTool, QStringLiteral("/usr/bin/freshclam"));

    EXPECT_TRUE(PackageAntivirusSource(healthFixture("without-clamav")).query()->empty());
    EXPECT_FALSE(PackageAntivirusSource(healthFixture("no-such-root")).query().has_value())
        << "no package database: nothing known, not \"none installed\"";
    // The tree that holds ClamAV as a package gives this source an empty list, so the product is
    // reported by one source only.
    EXPECT_TRUE(InstalledAntivirusSource(healthFixture("with-clamav")).query()->empty());

    // A product removed with its configuration kept is not installed.
    const auto packaged = *PackageAntivirusSource(healthFixture("commercial")).query();
    // Both sources find exactly one product in this tree and must agree on its display name.
    ASSERT_EQ(packaged.size(), 1u);
    const auto installed = *InstalledAntivirusSource(healthFixture("commercial")).query();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0].displayName, packaged[0].displayName);
    EXPECT_EQ(installed[0].version, QStringLiteral("12.1.0.1297"));
}

namespace {

// Vendor and update path are always filled in, so a product gives four lines, or three when the
// version is empty.
AntivirusProduct product(const char *name, const char *version = "1.0")
{
    return {QString::fromUtf8(name), QString::fromUtf8(version), QStringLiteral("Vendor"), QStringLiteral("/usr/bin/up")};
}

} // namespace

TEST(AntivirusTreeTest, ProductInBothQueriesShowsOnceAndCountsTwice)
{
    // Filled beforehand to show that build() replaces the caller's list instead of appending to
    // it.
    QStringList names{QStringLiteral("left over from the last check")};
    const auto tree = AntivirusTree::build({{AntivirusTree::kRootLabel, {product("ClamAV")}},
                                            {AntivirusTree::kRootLabel, {product("ClamAV")}}},
                                           names);
    // The count adds up the entries of both lists, 1 + 1, while the names and the four lines below
    // hold the product once.
    EXPECT_EQ(tree.count, 2);
    EXPECT_TRUE(tree.hasRoot);
    EXPECT_EQ(tree.rootLabel, QStringLiteral("防病毒软件信息"));
    EXPECT_TRUE(tree.expanded);
    EXPECT_EQ(names, QStringList{QStringLiteral("ClamAV")});
    EXPECT_EQ(tree.lines, (QStringList{QStringLiteral("软件名称：ClamAV"), QStringLiteral("版本：1.0"),
                                       QStringLiteral("生产厂商：Vendor"), QStringLiteral("pathToUpdateUI/usr/bin/up")}));
}

TEST(AntivirusTreeTest, ExpansionCountsAndMissingProperties)
{
    struct Case {
        const char *name;
        std::vector<AntivirusProduct> first, second;
        bool hasRoot, expanded;
        int count;
        qsizetype lines;
    };
    // Up to four products leave the tree expanded and the fifth collapses it; with none there is
    // no root to expand. Lines are four per product, so 4 products give 16 and 5 give 20,
    // collapsed or not.
    const Case cases[] = {
        {"none anywhere", {}, {}, false, false, 0, 0},
        {"one in the second query", {}, {product("A")}, true, true, 1, 4},
        {"four expand", {product("A"), product("B"), product("C"), product("D")}, {}, true, true, 4, 16},
        {"five stay collapsed",
         {product("A"), product("B"), product("C"), product("D"), product("E")}, {}, true, false, 5, 20},
        {"no version, no line", {product("A", "")}, {}, true, true, 1, 3},
    };
    for (const Case &c : cases) {
        QStringList names;
        const auto tree = AntivirusTree::build({{AntivirusTree::kRootLabel, c.first}, {AntivirusTree::kRootLabel, c.second}},
                                               names);
        EXPECT_EQ(tree.hasRoot, c.hasRoot) << c.name;
        EXPECT_EQ(tree.expanded, c.expanded) << c.name;
        EXPECT_EQ(tree.count, c.count) << c.name;
        EXPECT_EQ(tree.lines.size(), c.lines) << c.name;
    }
}
