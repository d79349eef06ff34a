#pragma once

// The pin of a certificate: what Pin::sha256 holds.

#include <openssl/x509.h>

#include <string>

namespace pinning {

// Base64 of the SHA-256 of the certificate's DER SubjectPublicKeyInfo, 44
// characters. Empty for null. The pin follows the key, not the certificate:
// a certificate renewed on the same key keeps its pin.
std::string spkiPin(X509 *certificate);

// The same from a DER certificate; empty when der is no certificate.
std::string spkiPinFromDer(const std::string &der);

// Whether text has the form of a pin: standard base64 of 32 bytes.
bool looksLikePin(const std::string &text);

} // namespace pinning
