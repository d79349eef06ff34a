#pragma once
// Checks every quoted #include between folders of src/ against the layering
// table of docs/architecture.md, so that the table is both the documentation
// and the rule; and against the libraries each folder's CMakeLists.txt makes,
// so that a folder links every library whose headers it uses.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace layering {

// folder (relative to src/) -> folders it may include from
using Rules = std::map<std::string, std::set<std::string>>;

inline std::string trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t`");
    const auto last = text.find_last_not_of(" \t`");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The rows of the table that follows the heading "## Layering rules":
// "| folder (library) | may include |", the second cell comma-separated,
// "—" for nothing. The library name in parentheses is for the reader.
inline Rules readRules(std::istream &document)
{
    Rules rules;
    std::string line;
    bool inSection = false;
    while (std::getline(document, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Layering rules";
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(trim(cell));
        if (cells.size() < 2 || cells[0].empty() || cells[0][0] == '-' || cells[0] == "folder")
            continue;
        std::string folder = trim(cells[0].substr(0, cells[0].find('(')));
        std::set<std::string> allowed;
        std::stringstream list(cells[1]);
        for (std::string item; std::getline(list, item, ',');) {
            item = trim(item);
            if (!item.empty() && item != "—" && item != "-")
                allowed.insert(item);
        }
        rules[folder] = allowed;
    }
    return rules;
}

// The most specific folder of the table that holds `path` (relative to src/).
inline std::string folderOf(const Rules &rules, const std::string &path)
{
    std::string best;
    for (const auto &[folder, allowed] : rules) {
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size())
            best = folder;
    }
    return best;
}

// One include of one file; a violation is an include the rules forbid.
struct Include {
    std::string file;     // relative to src/
    std::string included; // as written
};
using Violation = Include;

// Every quoted include of a source file under src/ that names a file of
// src/; includes that are not files of src/ (Qt, generated headers) are not
// the checks' business.
inline std::vector<Include> includesBetweenSources(const std::filesystem::path &srcRoot)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string file = std::filesystem::relative(entry.path(), srcRoot).generic_string();
        std::ifstream source(entry.path());
        for (std::string line; std::getline(source, line);) {
            std::smatch match;
            if (std::regex_search(line, match, include) && std::filesystem::exists(srcRoot / match[1].str()))
                includes.push_back({file, match[1]});
        }
    }
    return includes;
}

// Every include of a file under src/ that names a file of another folder that
// the including folder may not use. Files directly in src/ (main.cpp) may use
// everything.
inline std::vector<Violation> findViolations(const std::filesystem::path &srcRoot, const Rules &rules)
{
    std::vector<Violation> violations;
    for (const Include &include : includesBetweenSources(srcRoot)) {
        if (include.file.find('/') == std::string::npos)
            continue;
        const std::string from = folderOf(rules, include.file);
        const std::string to = folderOf(rules, include.included);
        if (to == from)
            continue;
        const auto rule = rules.find(from);
        if (from.empty() || to.empty() || rule == rules.end() || !rule->second.count(to))
            violations.push_back(include);
    }
    return violations;
}

// The libraries a folder's CMakeLists.txt makes with kv_add_library, and
// the targets each names after DEPS.
struct Library {
    std::string name;
    std::set<std::string> deps;
};

inline std::vector<Library> readLibraries(const std::filesystem::path &cmakeLists)
{
    std::ifstream file(cmakeLists);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    std::vector<Library> libraries;
    const std::string call = "kv_add_library(";
    for (auto at = all.find(call); at != std::string::npos; at = all.find(call, at + 1)) {
        const auto end = all.find(')', at);
        std::stringstream arguments(all.substr(at + call.size(), end - at - call.size()));
        Library library;
        arguments >> library.name;
        bool inDeps = false;
        for (std::string word; arguments >> word;) {
            if (word == "DEPS")
                inDeps = true;
            else if (inDeps)
                library.deps.insert(word);
        }
        libraries.push_back(library);
    }
    return libraries;
}

struct Unlinked {
    std::string file;      // relative to src/
    std::string included;  // as written
    std::string library;   // what the file's folder would have to link
};

// Every include between folders of the table whose folder's libraries name
// none of the included folder's libraries among their DEPS: the build finds
// the header only because every include is rooted at src/, and links only
// because something else happens to bring the library along.
inline std::vector<Unlinked> findUnlinkedIncludes(const std::filesystem::path &srcRoot, const Rules &rules)
{
    std::map<std::string, std::vector<Library>> byFolder;
    for (const auto &[folder, allowed] : rules)
        byFolder[folder] = readLibraries(srcRoot / folder / "CMakeLists.txt");
    std::vector<Unlinked> unlinked;
    for (const Include &include : includesBetweenSources(srcRoot)) {
        const std::string from = folderOf(rules, include.file);
        const std::string to = folderOf(rules, include.included);
        if (from.empty() || to.empty() || to == from || byFolder[to].empty())
            continue;
        std::set<std::string> linked;
        for (const Library &library : byFolder[from])
            linked.insert(library.deps.begin(), library.deps.end());
        bool links = false;
        for (const Library &library : byFolder[to])
            links = links || linked.count(library.name) > 0;
        if (!links)
            unlinked.push_back({include.file, include.included, byFolder[to].front().name});
    }
    return unlinked;
}

} // namespace layering
