#pragma once

// Keys and certificates made while the test runs, so that none is kept in
// the tree. EC P-256: quick to make.

#include "pinning/OpenSslHandles.h"

#include <ctime>
#include <string>
#include <vector>

namespace pinning::test {

EvpPkeyPtr makeKey();

struct CertificateFields {
    std::string subject;              // the common name (UTF-8)
    std::string issuer;               // the issuer's common name; empty: the subject
    EVP_PKEY *key = nullptr;          // the certificate's own key
    EVP_PKEY *signer = nullptr;       // the key that signs it; null: key
    bool ca = false;
    std::vector<std::string> names;   // subjectAltName entries: "DNS:bank.test", "IP:127.0.0.1"
    std::time_t notBefore = 0;
    std::time_t notAfter = 0;
};

// The DER of the certificate; fails the test (and returns empty) when
// libcrypto refuses the fields.
std::string makeCertificate(const CertificateFields &fields);

std::string pemOf(const std::string &der);
std::string privateKeyDer(EVP_PKEY *key);   // the traditional form, as QSslKey reads DER

} // namespace pinning::test
