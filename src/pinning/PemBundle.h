#pragma once

// Trust anchors as the system keeps them: a file of PEM certificates, such as
// /etc/ssl/certs/ca-certificates.crt.

#include <string>
#include <string_view>
#include <vector>

namespace pinning {

// The DER of every "CERTIFICATE" block of text, in order. A block that does
// not decode to exactly one certificate is skipped, so one damaged entry
// costs that entry only; text outside the blocks is ignored.
std::vector<std::string> certificatesFromPem(std::string_view text);

// certificatesFromPem of the file's contents; empty when it cannot be read.
std::vector<std::string> readPemBundle(const std::string &path);

} // namespace pinning
