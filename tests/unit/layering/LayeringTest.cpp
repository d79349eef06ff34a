#include "unit/layering/LayerCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

std::filesystem::path sourceDir()
{
    const char *dir = std::getenv("KESTREL_SOURCE_DIR");
    return dir ? dir : ".";
}

TEST(Layering, EveryIncludeBetweenSourceFoldersFollowsTheArchitectureTable)
{
    std::ifstream document(sourceDir() / "docs/architecture.md");
    const layering::Rules rules = layering::readRules(document);
    ASSERT_GE(rules.size(), 10u) << "the layering table of docs/architecture.md was not found";
    for (const auto &v : layering::findViolations(sourceDir() / "src", rules))
        ADD_FAILURE() << v.file << " includes \"" << v.included << "\", which its folder may not use";
}

// What a folder's files include, its libraries link: a header of another
// library works only with that library's code, which an include alone does
// not bring.
TEST(Layering, EveryFolderLinksTheLibrariesWhoseHeadersItIncludes)
{
    std::ifstream document(sourceDir() / "docs/architecture.md");
    const layering::Rules rules = layering::readRules(document);
    for (const auto &u : layering::findUnlinkedIncludes(sourceDir() / "src", rules))
        ADD_FAILURE() << u.file << " includes \"" << u.included << "\", but its folder's library does not link "
                      << u.library;
}

// The bottom of the picture: the folders that use no other folder are
// exactly the resources, the pattern engine and the key pins, each at the top
// of src/ rather than inside a subsystem that merely uses it.
TEST(Layering, TheResourcesThePatternEngineAndThePinsAreTheBottomLayer)
{
    std::ifstream document(sourceDir() / "docs/architecture.md");
    const layering::Rules rules = layering::readRules(document);
    std::set<std::string> bottom;
    for (const auto &[folder, allowed] : rules)
        if (allowed.empty())
            bottom.insert(folder);
    EXPECT_EQ(bottom, (std::set<std::string>{"pattern", "pinning", "resources"}));
    EXPECT_TRUE(std::filesystem::is_directory(sourceDir() / "src/pattern"));
    EXPECT_FALSE(std::filesystem::exists(sourceDir() / "src/browser/pattern"));
}

// The check itself, on a tree small enough to read: one include upwards, one
// into a folder the table does not know, one between two libraries side by
// side, and the allowed kinds; then the libraries that do not link what
// their folders include.
TEST(Layering, ReportsAnUpwardIncludeAnUnknownFolderAndAnUnlinkedLibrary)
{
    const auto root = std::filesystem::path(testing::TempDir()) / "layering-fixture";
    std::filesystem::remove_all(root);
    auto write = [&](const std::string &path, const std::string &text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("low/Low.h", "#include <QString>\n");
    write("low/deep/Deep.h", "#include \"low/Low.h\"\n");
    write("high/High.h", "#include \"low/deep/Deep.h\"\n#include \"generated/Missing.h\"\n");
    write("low/Bad.cpp", "#include \"low/Low.h\"\n  #  include \"high/High.h\"\n");
    write("stray/Stray.h", "#include \"low/Low.h\"\n");
    write("main.cpp", "#include \"high/High.h\"\n");
    // Two libraries side by side in one parent folder: one may not use the
    // other because they share a parent.
    write("base/one/One.h", "#include \"base/two/Two.h\"\n#include \"low/Low.h\"\n");
    write("base/two/Two.h", "#include \"low/Low.h\"\n");

    std::istringstream table("## Layering rules\n\n| folder (library) | may include |\n|---|---|\n"
                             "| `low` (kv_low) | — |\n| `low/deep` | low |\n| high | low, low/deep |\n"
                             "| `base/one` (kv_one) | low |\n| `base/two` (kv_two) | low |\n");
    const layering::Rules fixtureRules = layering::readRules(table);
    const auto violations = layering::findViolations(root, fixtureRules);
    std::set<std::pair<std::string, std::string>> found;
    for (const auto &v : violations)
        found.insert({v.file, v.included});
    const std::set<std::pair<std::string, std::string>> expected{
        {"low/Bad.cpp", "high/High.h"}, {"stray/Stray.h", "low/Low.h"}, {"base/one/One.h", "base/two/Two.h"}};
    EXPECT_EQ(found, expected);

    // The libraries: "high" links kv_low but not kv_deep; "base/one" links
    // neither.
    write("low/CMakeLists.txt", "kv_add_library(kv_low Low.h DEPS Qt6::Core)\n");
    write("low/deep/CMakeLists.txt", "kv_add_library(kv_deep\n    Deep.h\n    DEPS kv_low)\n");
    write("high/CMakeLists.txt", "kv_add_library(kv_high High.h DEPS kv_low Qt6::Core)\n");
    write("base/one/CMakeLists.txt", "kv_add_library(kv_one One.h)\n");
    write("base/two/CMakeLists.txt", "kv_add_library(kv_two Two.h DEPS kv_low)\n");
    std::set<std::pair<std::string, std::string>> unlinked;
    for (const auto &u : layering::findUnlinkedIncludes(root, fixtureRules))
        unlinked.insert({u.file, u.library});
    const std::set<std::pair<std::string, std::string>> expectedUnlinked{
        {"high/High.h", "kv_deep"}, {"base/one/One.h", "kv_two"}, {"base/one/One.h", "kv_low"}, {"low/Bad.cpp", "kv_high"}};
    EXPECT_EQ(unlinked, expectedUnlinked);
    std::filesystem::remove_all(root);
}

} // namespace
