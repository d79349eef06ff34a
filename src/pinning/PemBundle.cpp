/*
 * Turns PEM text into a list of DER certificates. A file is read whole and handed to the scanner,
 * which cuts out what lies between a begin and an end line, decodes it and keeps the bytes only if
 * they parse as exactly one certificate. A failed decode gives an empty string, which that same
 * parse rejects, so damaged blocks need no handling of their own.
 */
#include "pinning/PemBundle.h"

#include "pinning/OpenSslHandles.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>

namespace pinning {

namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

// Standard base64 with line breaks anywhere; empty on anything else.
std::string decodeBase64(std::string_view text)
{
    std::string compact;
    for (const char c : text)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            compact += c;
    // Padded base64 comes in groups of four characters; another length means a damaged block.
    if (compact.empty() || compact.size() % 4 != 0)
        return {};
    std::string bytes(compact.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(bytes.data()),
                                       reinterpret_cast<const unsigned char *>(compact.data()),
                                       static_cast<int>(compact.size()));
    if (length < 0)
        return {};
    // EVP_DecodeBlock counts the padding as data bytes.
    std::size_t padding = 0;
    // For "QUI=" the decoder reports 3 bytes, and the one '=' brings that down to 2.
    while (padding < 2 && compact[compact.size() - 1 - padding] == '=')
        ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace

std::vector<std::string> certificatesFromPem(std::string_view text)
{
    std::vector<std::string> certificates;
    std::size_t at = 0;
    while ((at = text.find(kBegin, at)) != std::string_view::npos) {
        const std::size_t body = at + kBegin.size();
        const std::size_t end = text.find(kEnd, body);
        if (end == std::string_view::npos)
            break;
        // A begin line before this block's end means the block before it was
        // cut off; start again from the later one.
        const std::size_t nextBegin = text.find(kBegin, body);
        // Without a further begin line nextBegin is npos, which is larger than the end found, so
        // the last block passes.
        if (nextBegin < end) {
            at = nextBegin;
            continue;
        }
        std::string der = decodeBase64(text.substr(body, end - body));
        if (certificateFromDer(der))
            certificates.push_back(std::move(der));
        at = end + kEnd.size();
    }
    return certificates;
}

std::vector<std::string> readPemBundle(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return certificatesFromPem(text);
}

} // namespace pinning
