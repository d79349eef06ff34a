#include "pinning/ChainCheck.h"

#include "pinning/OpenSslHandles.h"
#include "pinning/SpkiPin.h"

#include <openssl/bio.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <set>

namespace pinning {

namespace {

struct PathCertificate {
    X509Ptr certificate;   // null when its DER could not be read
    bool used = false;     // already on the path: a loop would need it twice
};

std::string subjectOf(X509 *certificate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio)
        return {};
    // Bank names are often not ASCII: print them as UTF-8, not as escapes.
    X509_NAME_print_ex(bio.get(), X509_get_subject_name(certificate), 0,
                       XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

bool withinDates(X509 *certificate, std::time_t now)
{
    // -2 is an unreadable time, which must not pass for either bound.
    const int from = ASN1_TIME_cmp_time_t(X509_get0_notBefore(certificate), now);
    const int until = ASN1_TIME_cmp_time_t(X509_get0_notAfter(certificate), now);
    return (from == -1 || from == 0) && (until == 0 || until == 1);
}

bool matchesHost(X509 *leaf, std::string host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // The address check reads a C string: "127.0.0.1\0.evil.test" must not
    // pass as 127.0.0.1.
    if (host.empty() || host.find('\0') != std::string::npos)
        return false;
    const int address = X509_check_ip_asc(leaf, host.c_str(), 0);
    if (address != -2)   // -2: not an address, so a name
        return address == 1;
    return X509_check_host(leaf, host.data(), host.size(), 0, nullptr) == 1;
}

// Only a CA may vouch for the certificate below it; otherwise any leaf a
// pinned CA ever issued, to anyone, could sign a leaf for the bank's host.
// Besides CA:TRUE, the old version 1 self-signed roots of trust stores.
bool mayIssue(X509 *certificate)
{
    const int kind = X509_check_ca(certificate);
    return kind == 1 || kind == 3;
}

bool verifiedBy(X509 *certificate, X509 *issuer)
{
    if (X509_NAME_cmp(X509_get_subject_name(issuer), X509_get_issuer_name(certificate)) != 0)
        return false;
    EVP_PKEY *key = X509_get0_pubkey(issuer);
    return key && X509_verify(certificate, key) == 1;
}

const Pin *pinFor(const PinSet &pins, const std::string &pin)
{
    const auto it = std::find_if(pins.pins.begin(), pins.pins.end(),
                                 [&](const Pin &p) { return p.sha256 == pin; });
    return it == pins.pins.end() ? nullptr : &*it;
}

} // namespace

ChainResult ChainCheck::check(const std::vector<std::string> &servedDer, const std::string &host,
                              const PinSet &pins, std::time_t now,
                              const std::vector<std::string> &anchorsDer) const
{
    const ErrorQueueMark mark;
    ChainResult result;

    // Served certificates first, anchors after them: a server's own chain
    // is the path it means, the anchors only complete it.
    std::vector<PathCertificate> pool;
    std::set<std::string> pooledDer;
    for (const auto &der : servedDer) {
        X509Ptr certificate = certificateFromDer(der);
        result.servedPins.push_back(spkiPin(certificate.get()));
        // A certificate sent twice is still one certificate on the path.
        if (!pooledDer.insert(der).second)
            certificate.reset();
        pool.push_back({std::move(certificate)});
    }
    if (pool.empty()) {
        result.reason = "the server sent no certificate";
        return result;
    }
    X509 *current = pool.front().certificate.get();
    if (!current) {
        result.reason = "the server's first certificate cannot be read";
        return result;
    }
    pool.front().used = true;
    result.pathSubjects.push_back(subjectOf(current));
    result.pathPins.push_back(result.servedPins.front());

    if (!matchesHost(current, host)) {
        result.verdict = Verdict::WrongHost;
        result.reason = "the leaf certificate " + result.pathSubjects.front() + " is not for " + host;
        return result;
    }
    if (!withinDates(current, now)) {
        result.verdict = Verdict::OutOfDate;
        result.reason = "the leaf certificate " + result.pathSubjects.front() + " is not valid at this time";
        return result;
    }

    bool anchorsPooled = false;
    const auto issuerOf = [&](X509 *certificate) -> PathCertificate * {
        for (;;) {
            for (auto &candidate : pool) {
                X509 *c = candidate.certificate.get();
                if (c && !candidate.used && mayIssue(c) && withinDates(c, now) && verifiedBy(certificate, c))
                    return &candidate;
            }
            if (anchorsPooled)
                return nullptr;
            anchorsPooled = true;
            for (const auto &der : anchorsDer)
                if (pooledDer.insert(der).second)
                    pool.push_back({certificateFromDer(der)});
        }
    };

    bool reachedRoot = false;
    for (;;) {
        const std::string &pin = result.pathPins.back();
        if (const Pin *matched = pinFor(pins, pin)) {
            result.verdict = Verdict::Genuine;
            result.matchedPin = matched->sha256;
            result.matchedBackup = matched->backup;
            result.reason = "the path reaches the pinned key of " + result.pathSubjects.back()
                + (matched->backup ? " (a backup pin)" : "");
            return result;
        }
        reachedRoot = reachedRoot || X509_self_signed(current, 1) == 1;
        if (result.pathPins.size() >= static_cast<std::size_t>(kMaxPathLength)) {
            result.reason = "the path is longer than " + std::to_string(kMaxPathLength)
                + " certificates without a pinned key";
            break;
        }
        PathCertificate *next = issuerOf(current);
        if (!next) {
            result.reason = reachedRoot
                ? "the path ends at the root " + result.pathSubjects.back() + ", and no key on it is pinned"
                : "no valid certificate authority that signed " + result.pathSubjects.back()
                    + " was sent or is among the anchors";
            break;
        }
        next->used = true;
        current = next->certificate.get();
        result.pathSubjects.push_back(subjectOf(current));
        result.pathPins.push_back(spkiPin(current));
    }
    result.verdict = reachedRoot ? Verdict::NotGenuine : Verdict::Unverifiable;
    return result;
}

} // namespace pinning
