/*
 * Converts certificates between DER and libcrypto's X509 and derives pins from their public keys.
 * A pin is made by encoding the key structure to DER, hashing that with SHA-256 and writing the
 * hash in base64; the DER variant parses first and then takes the same route. Failures come out as
 * null or an empty string.
 */
#include "pinning/SpkiPin.h"

#include "pinning/OpenSslHandles.h"

#include <openssl/evp.h>

#include <array>

namespace pinning {

X509Ptr certificateFromDer(const std::string &der)
{
    const ErrorQueueMark mark;
    const auto *p = reinterpret_cast<const unsigned char *>(der.data());
    const auto *end = p + der.size();
    X509Ptr certificate(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    // d2i_X509 moves p past what it parsed, so p short of end means trailing bytes.
    if (!certificate || p != end)
        return nullptr;
    return certificate;
}

std::string derOf(X509 *certificate)
{
    if (!certificate)
        return {};
    // Given a null pointer, i2d_X509 allocates the buffer itself, and it must be released with
    // OPENSSL_free.
    unsigned char *buffer = nullptr;
    const int length = i2d_X509(certificate, &buffer);
    if (length <= 0)
        return {};
    std::string der(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
    OPENSSL_free(buffer);
    return der;
}

std::string spkiPin(X509 *certificate)
{
    if (!certificate)
        return {};
    unsigned char *spki = nullptr;
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &spki);
    if (length <= 0)
        return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    const bool hashed = EVP_Digest(spki, static_cast<std::size_t>(length), digest.data(), &digestLength,
                                   EVP_sha256(), nullptr) == 1;
    OPENSSL_free(spki);
    if (!hashed)
        return {};
    // 4 characters per 3 bytes, and the NUL EVP_EncodeBlock writes.
    std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> text{};
    const int textLength = EVP_EncodeBlock(text.data(), digest.data(), static_cast<int>(digestLength));
    return std::string(reinterpret_cast<const char *>(text.data()), static_cast<std::size_t>(textLength));
}

std::string spkiPinFromDer(const std::string &der)
{
    return spkiPin(certificateFromDer(der).get());
}

bool looksLikePin(const std::string &text)
{
    // 32 bytes are ten groups of three and two left over: 43 characters and exactly one '='.
    if (text.size() != 44 || text[43] != '=' || text[42] == '=')
        return false;
    std::array<unsigned char, 33> bytes{};
    if (EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char *>(text.data()), 44) != 33)
        return false;
    // EVP_DecodeBlock decodes the padding as a zero byte; 32 bytes of hash
    // leave two bits in the last character, which must be zero.
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto last = alphabet.find(text[42]);
    // 43 characters carry 258 bits for 256 bits of hash. 'E' (index 4) ends in two zero bits and
    // passes; 'F' (index 5) does not.
    return last != std::string::npos && (last & 3u) == 0;
}

} // namespace pinning
