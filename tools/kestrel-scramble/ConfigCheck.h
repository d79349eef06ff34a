#pragma once
// Build-time checks of the plain configuration files. The program absorbs a
// broken configuration silently (empty tables, skipped patterns), so mistakes
// are caught here, where someone reads the message. The files are read the
// way the program reads them (see siteconfig/SiteConfigXml.h) and addresses
// are decided the way the navigation filter decides them.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace scrambletool {

enum class Severity { Error, Warning };

struct Finding {
    Severity severity;
    std::string file;    // the file to change
    std::string message; // what is wrong and what to do
};

// "error: FILE: MESSAGE" or "warning: FILE: MESSAGE", one line.
std::string format(const Finding &finding);

bool hasError(const std::vector<Finding> &findings);

struct ConfigFile {
    std::string path; // named in the findings
    std::string text;
};

// Everything wrong with a site configuration: errors for what the program
// would not use as written (a missing link key, an empty or uncompilable
// pattern, too many patterns in either list, a page openable from the login
// window that the whitelist refuses, text the scrambling cannot carry),
// warnings for what it would use but is unsafe or probably a slip (an
// unanchored pattern, one that admits a hostile variant of a bank address, an
// entry named "Embedded" or the like that is read as a whitelist pattern, an
// unknown or repeated key). The embedded list is checked as the whitelist is,
// but admits no page: its findings say "embedded pattern N". The key pins are
// checked as PinCheck.h says, their expiry against `today` (the build's day).
std::vector<Finding> checkConfiguration(const ConfigFile &links, const ConfigFile &whitelist,
                                        const ConfigFile &pages, std::chrono::sys_days today);

// Empty when every byte is 7-bit; otherwise a message naming the first other
// byte. Only such text survives the byte-wise scrambling as the same
// characters.
std::string singleByteProblem(std::string_view bytes);

} // namespace scrambletool
