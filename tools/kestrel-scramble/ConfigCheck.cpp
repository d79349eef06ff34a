/*
 * Checks the link table, the whitelist and the page list of the program against each other and
 * returns what it finds as errors and warnings. Each file is parsed by rootOf(); the link table
 * and the whitelist become Links and Whitelist, with findings about single entries added on the
 * way. Only when both could be parsed do the cross checks run, since they try the link addresses
 * on the patterns. Addresses and patterns are matched by the filter's own function, so a verdict
 * here is the filter's verdict. All findings gather in one vector, in the order of the checks.
 */
#include "ConfigCheck.h"

#include "HostileVariants.h"
#include "PinCheck.h"

#include "pattern/PatternMatcher.h"
#include "pattern/Utf8Text.h"
#include "pattern/WhitelistPatterns.h"
#include "core/SiteLinkKeys.h"
#include "siteconfig/EntryText.h"
#include "siteconfig/PinSetXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

namespace scrambletool {

namespace {

// Narrows each unit to one char, which is right for ASCII only. It is used for the key names of
// the link table.
std::string toUtf8(std::u16string_view ascii)
{
    std::string out;
    for (const char16_t u : ascii)
        out += static_cast<char>(u);
    return out;
}

// Built by appending: GCC 12 at -O3 with fortified string functions warns
// wrongly (-Wrestrict) about the operator+ and replace() forms.
std::string inQuotes(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// Returns an empty string on success and leaves the parsed document in `doc`. The encoding is
// given, so pugixml does not guess it from the first bytes.
std::string parseProblem(pugi::xml_document &doc, std::string_view xml)
{
    const auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default,
                                        pugi::encoding_utf8);
    // Asked before the general failure, because pugixml also reports a missing root as a failed
    // parse and the plain wording says more than an offset. The second half covers a parse that
    // succeeds without yielding a root.
    if (result.status == pugi::status_no_document_element || (result && !doc.document_element()))
        return "no root element";
    if (!result)
        return "not well-formed XML at offset " + std::to_string(result.offset) + ": "
            + result.description();
    return {};
}

// An entry's text, as the program reads it.
std::string textOf(const pugi::xml_node &node)
{
    return siteconfig::entryText(node);
}

// Replaces from left to right and never looks into text it has just put in. With "-amp" and "&",
// "a-ampb-amp" is cut at 1 and at 6: "a" and "&" are appended, then "b" and "&", which gives
// "a&b&".
void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    // An empty `from` would be found at `start` again and again, and the loop would not end.
    if (from.empty())
        return;
    std::string out;
    std::size_t start = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    // After a match at the very end `start` equals the length, which append() accepts and takes as
    // nothing left.
    out.append(text, start);
    text = std::move(out);
}

const char *parseCodeMeaning(PatternParseError code)
{
    // There is no default label, so a compiler can warn when a new code has no text here. A value
    // outside the enumeration ends at "unknown".
    switch (code) {
    case PatternParseError::Ok: return "success";
    case PatternParseError::OutOfMemory: return "program too large or nesting too deep";
    case PatternParseError::BraceExpected: return "\"{\" not closed by \"}\"";
    case PatternParseError::ParenExpected: return "\"(\" not closed by \")\"";
    case PatternParseError::BracketExpected: return "set not closed";
    case PatternParseError::AbbreviationFailed: return "bad abbreviation or lone \"\\\" at the end";
    case PatternParseError::EmptySet: return "empty set";
    case PatternParseError::InvalidGroup: return "back-reference to a group not opened before it";
    case PatternParseError::InvalidRange: return "range upside down";
    case PatternParseError::EmptyRepeat: return "repeated operand may match the empty string";
    case PatternParseError::NoPattern: return "no pattern";
    }
    return "unknown";
}

// The slot of a value is its key's position in sitelinks::keyNames. An empty string means that the
// key is missing or has no address; the later checks skip such slots.
struct Links {
    std::array<std::string, sitelinks::KeyCount> values; // as the program holds them
};

// `index` is not the position in the vector, because empty entries are counted but not kept. If
// entry 0 is empty, the pattern of entry 1 stands at position 0 with index 1. Findings print the
// index, while the matching functions work with positions.
struct Pattern {
    int index; // among its list's entries, as whitelist-check counts lines
    std::string text;
    std::u16string units;
};

// The program's name for the entries of the embedded list; every other entry
// of the whitelist file but the key pins is a whitelist pattern.
constexpr std::string_view kEmbeddedEntry = "embedded";

// One of the two lists of the whitelist file, numbered on its own.
struct PatternList {
    std::string noun; // how the findings name an entry: "pattern 3", "embedded pattern 0"
    std::vector<Pattern> patterns;
    // Also hands out the next index, so it is never less than the number of patterns kept.
    int entries = 0;  // empty ones included, as the limit counts them
};

// An entry that is neither pins nor exactly "embedded" lands in the navigation list, whatever its
// name.
struct Whitelist {
    PatternList navigation{"pattern", {}};
    PatternList embedded{"embedded pattern", {}};
    std::vector<siteconfig::PinSetEntry> pins;
};

// A name the maintainer meant as `meant` ("embedded", "pins") but which the
// program, comparing names exactly, takes for a whitelist pattern.
bool misspelled(std::string_view name, std::string_view meant)
{
    // Only the letters of `name` are lowered, so `meant` must be in lower case. "Embedded" counts
    // as misspelled; "embedded" does not, being right, nor does "embeded", whose length differs.
    // The cast is needed because tolower() is undefined for negative char values.
    return name != meant
        && std::equal(name.begin(), name.end(), meant.begin(), meant.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Good for one run: run() moves the findings out. The files are held by reference and must outlive
// the object.
class Checker {
public:
    Checker(const ConfigFile &links, const ConfigFile &whitelist, const ConfigFile &pages,
            std::chrono::sys_days today)
        : m_links(links), m_whitelist(whitelist), m_pages(pages), m_today(today)
    {
    }

    std::vector<Finding> run()
    {
        // Both files are read before either result is looked at, so a broken link table does not
        // hide the findings about the whitelist. A result is missing only when the file has no
        // usable root; errors in single entries do not stop the cross checks.
        const auto links = readLinks();
        const auto lists = readWhitelist();
        if (links && lists) {
            checkPages(*links, *lists);
            // A loose embedded pattern lets a page take its scripts from an
            // attacker's host, which is as bad as being led there.
            checkHostileVariants(*links, lists->navigation);
            checkHostileVariants(*links, lists->embedded);
            checkUnpinnedHosts(*links, *lists);
        }
        // A member is not moved by a plain return, so without std::move the findings would be
        // copied.
        return std::move(m_findings);
    }

private:
    void error(const ConfigFile &file, std::string message)
    {
        m_findings.push_back({Severity::Error, file.path, std::move(message)});
    }
    void warning(const ConfigFile &file, std::string message)
    {
        m_findings.push_back({Severity::Warning, file.path, std::move(message)});
    }

    // The document's root, or nothing (with the error reported).
    std::optional<pugi::xml_node> rootOf(const ConfigFile &file, pugi::xml_document &doc,
                                         bool scrambled)
    {
        // A byte outside ASCII is reported but does not end the check: the parser still runs, and
        // one pass can show both problems.
        if (scrambled) {
            if (auto problem = singleByteProblem(file.text); !problem.empty())
                error(file, problem);
        }
        if (auto problem = parseProblem(doc, file.text); !problem.empty()) {
            error(file, problem + "; fix the file so that the program can read it");
            return std::nullopt;
        }
        // The node is only a handle into `doc`. That is why the caller owns the document and keeps
        // it alive while it walks the entries.
        return doc.document_element();
    }

    std::optional<Links> readLinks()
    {
        pugi::xml_document doc;
        const auto root = rootOf(m_links, doc, true);
        if (!root)
            return std::nullopt;
        Links links;
        // Kept apart from the values, since an empty value does not tell whether the key has
        // occurred. A key given first without and then with an address is still a duplicate.
        std::array<bool, sitelinks::KeyCount> seen{};
        int index = 0;
        for (const pugi::xml_node entry : root->children()) {
            if (entry.type() != pugi::node_element)
                continue;
            // Counts elements from 0, also those skipped below for a missing or unknown key.
            // Comments and loose text take no number.
            const int n = index++;
            // The key is the value of the first attribute, whatever that attribute is called.
            const pugi::xml_attribute keyAttribute = entry.first_attribute();
            if (!keyAttribute) {
                error(m_links, "entry " + std::to_string(n) + " <" + entry.name()
                                   + "> has no key attribute; write it as <link key=\"KEY\">address</link>");
                continue;
            }
            const int slot = sitelinks::indexOf(whitelist::utf16FromUtf8(keyAttribute.value()));
            if (slot < 0) {
                warning(m_links, "entry " + std::to_string(n) + " has the unknown key "
                                     + inQuotes(keyAttribute.value())
                                     + ", which the program ignores; keys are case-sensitive");
                continue;
            }
            const auto key = static_cast<sitelinks::Key>(slot);
            if (seen[std::size_t(slot)])
                warning(m_links, "key " + inQuotes(keyAttribute.value())
                                     + " appears more than once and the last value is used; keep one");
            seen[std::size_t(slot)] = true;
            std::string value = textOf(entry);
            // For these keys "x=1-ampy=2" becomes "x=1&y=2". It has to happen before the value is
            // stored, because the patterns are tried on the stored address.
            if (sitelinks::replacesAmp(key))
                replaceAll(value, "-amp", "&");
            // A later entry overwrites an earlier one even when it is empty, and the key is then
            // reported as without an address.
            links.values[std::size_t(slot)] = std::move(value);
        }
        // Runs after all entries are read, so that an absent key and an empty one are caught by
        // the same test. The table is returned all the same, and the other keys can still be
        // checked.
        for (std::size_t i = 0; i < links.values.size(); ++i) {
            if (links.values[i].empty()) {
                const std::string key = toUtf8(sitelinks::keyNames[i]);
                error(m_links, "key " + inQuotes(key) + " is missing or has no address; add <link key=\""
                                   + key + "\">address</link>");
            }
        }
        return links;
    }

    std::optional<Whitelist> readWhitelist()
    {
        pugi::xml_document doc;
        const auto root = rootOf(m_whitelist, doc, true);
        if (!root)
            return std::nullopt;
        Whitelist lists;
        for (const pugi::xml_node entry : root->children()) {
            const std::string_view name = entry.name();
            // Pins are passed over without taking a number and are read together further down.
            if (entry.type() != pugi::node_element || name == siteconfig::kPinsEntry)
                continue;
            // The name is compared exactly. A misspelled name is thus already in the navigation
            // list when the two warnings below are made, and they give its number there.
            PatternList &list = name == kEmbeddedEntry ? lists.embedded : lists.navigation;
            // The number is taken before the text is looked at, so an empty entry uses one up as
            // well.
            const int n = list.entries++;
            if (misspelled(name, kEmbeddedEntry))
                warning(m_whitelist, list.noun + " " + std::to_string(n) + " <" + entry.name()
                                         + "> is read as a whitelist pattern, which windows may navigate to; name an entry of the embedded list <embedded>, in lower case");
            if (misspelled(name, siteconfig::kPinsEntry))
                warning(m_whitelist, list.noun + " " + std::to_string(n) + " <" + entry.name()
                                         + "> is read as a whitelist pattern, not as key pins; name a set of pins <pins>, in lower case");
            readPattern(list, n, textOf(entry));
        }
        lists.pins = siteconfig::readPinSets(*root);
        for (Finding &finding : pinSetFindings(lists.pins, m_whitelist.path, m_today))
            m_findings.push_back(std::move(finding));
        // The limit holds for each list separately and exactly kPatternSlots entries still pass.
        // Entries that are empty or do not compile count too.
        for (const PatternList *list : {&lists.navigation, &lists.embedded}) {
            if (list->entries > whitelist::kPatternSlots)
                error(m_whitelist, std::to_string(list->entries) + " " + list->noun + "s, at most "
                                       + std::to_string(whitelist::kPatternSlots)
                                       + " are used; merge or remove patterns");
        }
        return lists;
    }

    void readPattern(PatternList &list, int n, std::string text)
    {
        const std::string name = list.noun + " " + std::to_string(n);
        // Leaves before anything is kept, so no pattern with empty text reaches the test of the
        // first character below.
        if (text.empty()) {
            error(m_whitelist, name + " is empty; remove it (the program skips it)");
            return;
        }
        Pattern pattern{n, std::move(text), {}};
        pattern.units = whitelist::utf16FromUtf8(pattern.text);
        PatternMatcher matcher;
        // Only a pattern that compiles is asked about its anchor; one that does not gets the error
        // alone.
        if (const auto code = matcher.Parse(pattern.units); code != PatternParseError::Ok) {
            error(m_whitelist, name + " " + inQuotes(pattern.text) + " does not compile: parse code "
                                   + std::to_string(int(code)) + " (" + parseCodeMeaning(code)
                                   + "); the program skips it, fix it (whitelist-check --explain shows how it reads)");
        } else if (pattern.units.front() != u'^') {
            warning(m_whitelist, name + " " + inQuotes(pattern.text)
                                     + " is not anchored, so it matches anywhere in an address; start it with \"^\" and pin scheme and host");
        }
        // Moved in even after a parse error, so a pattern that does not compile still takes a
        // place among the slots.
        list.patterns.push_back(std::move(pattern));
    }

    // The pattern by which the filter would admit `address` with these
    // patterns, or null.
    static const Pattern *firstAdmitting(const std::vector<Pattern> &patterns, const std::string &address)
    {
        // Borrowed pointers into the patterns, in the same order, so the slot that comes back is a
        // position in `patterns`. They hold only while that vector is unchanged, which is why they
        // are built anew for each address.
        std::vector<const char16_t *> slots;
        for (const Pattern &p : patterns)
            slots.push_back(p.units.c_str());
        const std::u16string units = whitelist::utf16FromUtf8(address);
        const int slot = whitelist::firstAdmittingPattern(slots, units.c_str());
        return slot < 0 ? nullptr : &patterns[std::size_t(slot)];
    }

    // Whether `pattern` alone admits `address`, decided as the filter decides.
    static bool admits(const Pattern &pattern, const std::string &address)
    {
        const char16_t *const slot = pattern.units.c_str();
        const std::u16string units = whitelist::utf16FromUtf8(address);
        // In a list of one pattern the only possible hit is slot 0.
        return whitelist::firstAdmittingPattern({&slot, 1}, units.c_str()) == 0;
    }

    // While the login window is in front, a page window opened from it is
    // checked on its way in, so the whitelist must admit every page. The
    // embedded list admits no navigation, so it does not count here.
    void checkPages(const Links &links, const Whitelist &lists)
    {
        pugi::xml_document doc;
        // Not held to single-byte text like the other two files, so page names may contain any
        // UTF-8 character.
        const auto root = rootOf(m_pages, doc, false);
        if (!root)
            return;
        int index = 0;
        for (const pugi::xml_node page : root->children()) {
            if (page.type() != pugi::node_element)
                continue;
            const int n = index++;
            const pugi::xml_attribute link = page.attribute("link");
            // A page without a link has no address to check, but it has used up its number.
            if (!link)
                continue;
            const int slot = sitelinks::indexOf(whitelist::utf16FromUtf8(link.value()));
            if (slot < 0) {
                error(m_pages, "page " + std::to_string(n) + " names the link " + inQuotes(link.value())
                                   + ", which is not a link key");
                continue;
            }
            const std::string &address = links.values[std::size_t(slot)];
            if (address.empty() || firstAdmitting(lists.navigation.patterns, address))
                continue; // a missing key is reported on its own
            // Prefers the literal name and falls back to the value of name-string with "string "
            // in front, so that the page can be found in the file.
            std::string name = page.attribute("name").value();
            if (name.empty() && page.attribute("name-string"))
                name = std::string("string ") + page.attribute("name-string").value();
            std::string message = "no pattern admits " + inQuotes(address) + " (key " + link.value()
                + ", page " + inQuotes(name)
                + "), which is opened from the login window; add a pattern that admits it";
            // Said, since it is the likely slip: the page's host put in the wrong list.
            if (const Pattern *embedded = firstAdmitting(lists.embedded.patterns, address))
                message += " (" + lists.embedded.noun + " " + std::to_string(embedded->index)
                    + " does, but the embedded list is never navigated to)";
            // Filed under the whitelist, not the page list, because that is the file to be
            // changed.
            error(m_whitelist, std::move(message));
        }
    }

    // Each pattern on its own: a loose pattern behind another loose one is
    // as unsafe, and would only show once the first is fixed.
    void checkHostileVariants(const Links &links, const PatternList &list)
    {
        const std::vector<Pattern> &patterns = list.patterns;
        std::set<std::string> bankOrigins;
        // Addresses that share an origin are tried through the first of them only. One without an
        // origin is left out altogether.
        std::vector<std::size_t> representatives; // first key of each origin
        for (std::size_t i = 0; i < links.values.size(); ++i) {
            const std::string origin = originOf(links.values[i]);
            if (!origin.empty() && bankOrigins.insert(origin).second)
                representatives.push_back(i);
        }
        // Patterns beyond the slots are not used by the program, so how loose they are does not
        // matter. Their number is already reported as an error.
        const std::size_t consulted = std::min(patterns.size(), std::size_t(whitelist::kPatternSlots));
        for (std::size_t p = 0; p < consulted; ++p) {
            const Pattern &pattern = patterns[p];
            // One warning for each kind of variant and pattern, however many addresses show it.
            // The set is new for each pattern, so every loose pattern is named.
            std::set<VariantKind> reported;
            for (const std::size_t key : representatives) {
                const std::string &address = links.values[key];
                for (const HostileVariant &variant : hostileVariants(address)) {
                    // Another of the bank's own services is no hostile variant.
                    if (reported.count(variant.kind) || bankOrigins.count(originOf(variant.address))
                        || !admits(pattern, variant.address))
                        continue;
                    // Marked only once a variant was really admitted. A kind that was refused for
                    // one address is tried again with the next.
                    reported.insert(variant.kind);
                    warning(m_whitelist, list.noun + " " + std::to_string(pattern.index) + " "
                                + inQuotes(pattern.text) + " admits " + inQuotes(variant.address) + " ("
                                + describe(variant.kind) + ", made from the bank address "
                                + inQuotes(address) + " of key " + toUtf8(sitelinks::keyNames[key])
                                + "); " + remedy(variant.kind));
                }
            }
        }
    }

    // The protected windows reach every address of the link table that the
    // whitelist admits; over https, each such host should have its keys
    // pinned. Addresses the whitelist refuses are reported on their own.
    void checkUnpinnedHosts(const Links &links, const Whitelist &lists)
    {
        std::vector<AdmittedLink> admitted;
        for (std::size_t i = 0; i < links.values.size(); ++i) {
            // Only the navigation list is asked, since pins matter for hosts that windows can
            // reach. Empty slots are left out first because a pattern may match the empty string.
            if (!links.values[i].empty() && firstAdmitting(lists.navigation.patterns, links.values[i]))
                admitted.push_back({toUtf8(sitelinks::keyNames[i]), links.values[i]});
        }
        for (Finding &finding : unpinnedHostFindings(lists.pins, admitted, m_whitelist.path))
            m_findings.push_back(std::move(finding));
    }

    const ConfigFile &m_links;
    const ConfigFile &m_whitelist;
    const ConfigFile &m_pages;
    const std::chrono::sys_days m_today;
    std::vector<Finding> m_findings;
};

} // namespace

std::string format(const Finding &finding)
{
    // The parentheses are needed: the conditional operator binds more loosely than +. The result
    // reads "error: FILE: message".
    return (finding.severity == Severity::Error ? "error: " : "warning: ") + finding.file + ": "
        + finding.message;
}

// False for an empty list and for warnings alone, so warnings can be shown without counting as
// failure.
bool hasError(const std::vector<Finding> &findings)
{
    for (const Finding &f : findings) {
        if (f.severity == Severity::Error)
            return true;
    }
    return false;
}

// The day is passed in instead of being read from the clock, so the same input gives the same
// findings whenever it is run.
std::vector<Finding> checkConfiguration(const ConfigFile &links, const ConfigFile &whitelist,
                                        const ConfigFile &pages, std::chrono::sys_days today)
{
    return Checker(links, whitelist, pages, today).run();
}

// Returns an empty string when all bytes are below 0x80, also for empty text, and otherwise
// describes the first byte that is not. Byte 0xE7 at offset 12 gives "byte 0xE7 at offset 12".
std::string singleByteProblem(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, such a byte would be negative and the comparison with 0x80 would
        // never hold.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return std::string("not single-byte text: byte ") + hex + " at offset "
                + std::to_string(i)
                + " (write other characters as XML character references, e.g. &#x767B;)";
        }
    }
    return {};
}

} // namespace scrambletool
