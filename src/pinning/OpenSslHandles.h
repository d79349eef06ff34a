#pragma once

// Owning handles for the libcrypto objects the pinning code holds, so that an
// early return cannot leak them.

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace pinning {

struct X509Free {
    void operator()(X509 *x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

struct EvpPkeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, EvpPkeyFree>;

// Takes back, when it goes, the errors libcrypto queued on this thread
// meanwhile: a refused signature or an unreadable certificate is an answer
// here, and a stale error would mislead the next libcrypto user of the
// thread (the TLS library of the connection, for one).
class ErrorQueueMark
{
public:
    ErrorQueueMark() { ERR_set_mark(); }
    ~ErrorQueueMark() { ERR_pop_to_mark(); }
    ErrorQueueMark(const ErrorQueueMark &) = delete;
    ErrorQueueMark &operator=(const ErrorQueueMark &) = delete;
};

// The certificate in der, or null when der is not exactly one certificate:
// bytes left over after it count as damage too, since a server that sends
// them sends something other than what we would be checking.
X509Ptr certificateFromDer(const std::string &der);

// The certificate's DER encoding; empty for null.
std::string derOf(X509 *certificate);

} // namespace pinning
