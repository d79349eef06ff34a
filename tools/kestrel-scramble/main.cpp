// kestrel-scramble: scrambles plain configuration text into capital letters
// and back, and writes the string table the build compiles into the program.
#include "ConfigCheck.h"

#include "siteconfig/SiteConfigScramble.h"
#include "config/ScrambleKey.h"
#include "resources/ResourceIds.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kUsageError = 2;

int usage()
{
    std::cerr << "usage: kestrel-scramble scramble [FILE]\n"
                 "       kestrel-scramble descramble [FILE]\n"
                 "       kestrel-scramble table --links FILE --whitelist FILE --pages FILE --out FILE [--source DIR]\n"
                 "                              [--findings FILE] [--strict]\n"
                 "       kestrel-scramble check --links FILE --whitelist FILE --pages FILE [--source DIR] [--strict]\n"
                 "Reads standard input when FILE is not given. scramble takes 7-bit text and\n"
                 "writes capital letters; descramble takes capital letters (white space is\n"
                 "ignored) and writes the bytes they stand for.\n"
                 "check reads a site configuration (the link table, the whitelist and the\n"
                 "program's page table) as the program would and prints one line per finding,\n"
                 "\"error: FILE: ...\" or \"warning: FILE: ...\"; table does the same checks\n"
                 "(findings on standard error) and, when there is no error, writes the string\n"
                 "table. With --source, the findings name the link table and the whitelist\n"
                 "as DIR/<file name>: the files they were copied from. With --findings, table\n"
                 "writes its findings to that file instead (the build prints it at every build)\n"
                 "and to standard error only when it refuses the configuration. With --strict,\n"
                 "a warning refuses the configuration as an error does. The table is written\n"
                 "readable by its owner only: it is made with the scramble key. The key pins'\n"
                 "expiry dates are judged against today's date (UTC).\n"
                 "Exit status: 0 no error, 1 an error (or, with --strict, a warning), 2 bad usage.\n";
    return kUsageError;
}

int fail(const std::string &what)
{
    std::cerr << "kestrel-scramble: " << what << '\n';
    return 1;
}

std::optional<std::string> readAll(const std::string &path)
{
    if (path.empty()) {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        return buffer.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::u16string widen(std::string_view bytes)
{
    std::u16string units;
    for (const char c : bytes)
        units.push_back(static_cast<unsigned char>(c));
    return units;
}

std::string narrow(std::u16string_view units)
{
    std::string bytes;
    for (const char16_t u : units)
        bytes.push_back(static_cast<char>(u & 0xFF));
    return bytes;
}

// Callers have checked that every byte is 7-bit, so scrambling cannot fail.
std::string scrambled(std::string_view plain)
{
    return narrow(*siteconfig::scramble(widen(plain), siteconfig::kScrambleKey));
}

int runScramble(const std::string &path)
{
    const auto input = readAll(path);
    if (!input)
        return fail("cannot read " + path);
    if (auto problem = scrambletool::singleByteProblem(*input); !problem.empty())
        return fail((path.empty() ? "standard input" : path) + ": " + problem);
    std::cout << scrambled(*input) << '\n';
    return 0;
}

int runDescramble(const std::string &path)
{
    const auto input = readAll(path);
    if (!input)
        return fail("cannot read " + path);
    std::string letters;
    for (std::size_t i = 0; i < input->size(); ++i) {
        const char c = (*input)[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c < 'A' || c > 'Z')
            return fail("not a capital letter at offset " + std::to_string(i));
        letters.push_back(c);
    }
    if (letters.size() % 2 != 0)
        std::cerr << "kestrel-scramble: odd number of letters, the last one is ignored\n";
    std::cout << narrow(siteconfig::descramble(widen(letters), siteconfig::kScrambleKey));
    return std::cout.good() ? 0 : 1;
}

struct ConfigArgs {
    std::string links, whitelist, pages, out;
    std::string source;   // where the link table and the whitelist were copied from
    std::string findings; // table: the file the findings go to
    bool strict = false;  // a warning refuses as an error does
};

// "--name value" pairs and the flag "--strict"; `out` is required, and
// `findings` allowed, exactly when `withOut`.
std::optional<ConfigArgs> parseConfigArgs(std::vector<std::string> args, bool withOut)
{
    ConfigArgs parsed;
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--strict") {
            parsed.strict = true;
            it = args.erase(it);
        } else {
            // A value that reads "--strict" stays a value.
            it += it + 1 == args.end() ? 1 : 2;
        }
    }
    if (args.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] == "--links")
            parsed.links = args[i + 1];
        else if (args[i] == "--whitelist")
            parsed.whitelist = args[i + 1];
        else if (args[i] == "--pages")
            parsed.pages = args[i + 1];
        else if (args[i] == "--out" && withOut)
            parsed.out = args[i + 1];
        else if (args[i] == "--source")
            parsed.source = args[i + 1];
        else if (args[i] == "--findings" && withOut)
            parsed.findings = args[i + 1];
        else
            return std::nullopt;
    }
    if (parsed.links.empty() || parsed.whitelist.empty() || parsed.pages.empty()
        || parsed.out.empty() == withOut)
        return std::nullopt;
    return parsed;
}

struct Checked {
    scrambletool::ConfigFile links, whitelist;
    std::vector<scrambletool::Finding> findings;
};

// The build checks copies of the maintainer's files (with the demo port
// filled in); the findings name the files the maintainer edits.
std::string shownPath(const std::string &path, const std::string &source)
{
    if (source.empty())
        return path;
    const auto slash = path.find_last_of('/');
    return source + '/' + (slash == std::string::npos ? path : path.substr(slash + 1));
}

Checked checkFiles(const ConfigArgs &args)
{
    Checked checked;
    scrambletool::ConfigFile pages;
    const std::pair<scrambletool::ConfigFile *, const std::string *> files[] = {
        {&checked.links, &args.links}, {&checked.whitelist, &args.whitelist}, {&pages, &args.pages}};
    for (const auto &[file, path] : files) {
        file->path = file == &pages ? *path : shownPath(*path, args.source);
        if (auto text = readAll(*path))
            file->text = std::move(*text);
        else
            checked.findings.push_back({scrambletool::Severity::Error, *path, "cannot read the file"});
    }
    // The key pins' expiry is judged against the day of the build (UTC).
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    if (checked.findings.empty())
        checked.findings = scrambletool::checkConfiguration(checked.links, checked.whitelist, pages, today);
    return checked;
}

void print(const std::vector<scrambletool::Finding> &findings, std::ostream &to)
{
    for (const auto &finding : findings)
        to << scrambletool::format(finding) << '\n';
}

bool refused(const std::vector<scrambletool::Finding> &findings, bool strict)
{
    return scrambletool::hasError(findings) || (strict && !findings.empty());
}

constexpr const char *kStrictNote = "kestrel-scramble: warnings are fatal in a strict build; fix every finding above";

int runCheck(const ConfigArgs &args)
{
    const Checked checked = checkFiles(args);
    print(checked.findings, std::cout);
    if (checked.findings.empty())
        std::cout << "no findings\n";
    if (args.strict && !checked.findings.empty() && !scrambletool::hasError(checked.findings))
        std::cout << kStrictNote << '\n';
    return refused(checked.findings, args.strict) ? 1 : 0;
}

// Replaces `path` with `text`, readable and writable by its owner only, also
// while it is being written.
bool writePrivateFile(const std::string &path, const std::string &text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += std::size_t(n);
    }
    return ::close(fd) == 0 && ok;
}

int runTable(const ConfigArgs &args)
{
    const Checked checked = checkFiles(args);
    const bool refuse = refused(checked.findings, args.strict);
    if (!args.findings.empty()) {
        std::ostringstream lines;
        print(checked.findings, lines);
        std::ofstream(args.findings, std::ios::binary | std::ios::trunc) << lines.str();
    }
    if (args.findings.empty() || refuse)
        print(checked.findings, std::cerr);
    if (refuse) {
        if (!scrambletool::hasError(checked.findings))
            std::cerr << kStrictNote << '\n';
        std::remove(args.out.c_str()); // no table of an earlier configuration either
        return 1;
    }
    std::ostringstream table;
    table << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!-- Generated by kestrel-scramble from the site configuration; do not edit. -->\n"
             "<stringtable>\n"
          << "  <string id=\"" << ids::str::SiteLinks << "\">" << scrambled(checked.links.text) << "</string>\n"
          << "  <string id=\"" << ids::str::Whitelist << "\">" << scrambled(checked.whitelist.text) << "</string>\n"
          << "</stringtable>\n";
    if (!writePrivateFile(args.out, table.str())) {
        std::remove(args.out.c_str()); // no half-written table for the next build step
        return fail("cannot write " + args.out);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const std::string &mode = args[0];
    if ((mode == "scramble" || mode == "descramble") && args.size() <= 2) {
        const std::string path = args.size() == 2 ? args[1] : std::string();
        return mode == "scramble" ? runScramble(path) : runDescramble(path);
    }
    if (mode == "table" || mode == "check") {
        const auto parsed = parseConfigArgs({args.begin() + 1, args.end()}, mode == "table");
        if (!parsed)
            return usage();
        return mode == "table" ? runTable(*parsed) : runCheck(*parsed);
    }
    return usage();
}
