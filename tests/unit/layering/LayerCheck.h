#pragma once
// Checks every quoted #include between folders of src/ against the layering
// table of docs/architecture.md, so that the table is both the documentation
// and the rule.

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

struct Violation {
    std::string file;     // relative to src/
    std::string included; // as written
};

// Every include of a file under src/ that names a file of another folder that
// the including folder may not use. Files directly in src/ (main.cpp) may use
// everything; includes that are not files of src/ (Qt, generated headers) are
// not the table's business.
inline std::vector<Violation> findViolations(const std::filesystem::path &srcRoot, const Rules &rules)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> violations;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string file = std::filesystem::relative(entry.path(), srcRoot).generic_string();
        const std::string from = folderOf(rules, file);
        if (file.find('/') == std::string::npos)
            continue;
        std::ifstream source(entry.path());
        std::string line;
        while (std::getline(source, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string included = match[1];
            if (!std::filesystem::exists(srcRoot / included))
                continue;
            const std::string to = folderOf(rules, included);
            if (to == from)
                continue;
            const auto rule = rules.find(from);
            if (from.empty() || to.empty() || rule == rules.end() || !rule->second.count(to))
                violations.push_back({file, included});
        }
    }
    return violations;
}

} // namespace layering
