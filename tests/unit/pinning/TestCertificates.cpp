/*
 * Builds X.509 certificates with libcrypto from a plain description of their fields, and converts
 * certificates and keys to the forms the tests need. makeKey() supplies the keys,
 * makeCertificate() fills in and signs a certificate and returns its DER, and pemOf() turns such
 * DER into PEM. Failures reach the caller as a null key or an empty string; the two make functions
 * also record a test failure.
 */
#include "unit/pinning/TestCertificates.h"

#include <gtest/gtest.h>

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace pinning::test {

namespace {

bool setCommonName(X509_NAME *name, const std::string &commonName)
{
    // The first -1 lets libcrypto measure the text, the second appends the entry, and the 0 puts
    // it in a name component of its own. MBSTRING_UTF8 is what allows non-ASCII names such as the
    // test root's.
    return X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char *>(commonName.c_str()), -1, -1, 0)
        == 1;
}

bool addExtension(X509 *certificate, X509 *issuer, int nid, const std::string &value)
{
    X509V3_CTX context;
    // The context starts uninitialised, so its configuration database is set to none before
    // libcrypto can look at it.
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension)
        return false;
    // X509_add_ext stores a copy, so the extension made here is freed whether or not it was added.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

} // namespace

EvpPkeyPtr makeKey()
{
    EvpPkeyPtr key(EVP_EC_gen("P-256"));
    // EXPECT and not ASSERT, since gtest's ASSERT macros cannot be used in a function that returns
    // a value. A null key goes on to makeCertificate(), which refuses it.
    EXPECT_TRUE(key) << "no EC key";
    return key;
}

std::string makeCertificate(const CertificateFields &fields)
{
    X509Ptr certificate(X509_new());
    unsigned char serial[16];
    bool ok = certificate && fields.key && RAND_bytes(serial, sizeof serial) == 1;
    // Clears the top bit, so 0xff becomes 0x7f: the serial is at most 127 bits and its DER integer
    // needs no leading zero byte to stay positive.
    serial[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> number(ok ? BN_bin2bn(serial, sizeof serial, nullptr) : nullptr,
                                                      &BN_free);
    // The chain stops at the first call that fails, and ok then keeps the later steps from
    // running.
    ok = ok && number && X509_set_version(certificate.get(), X509_VERSION_3) == 1
        && BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate.get()))
        && ASN1_TIME_set(X509_getm_notBefore(certificate.get()), fields.notBefore)
        && ASN1_TIME_set(X509_getm_notAfter(certificate.get()), fields.notAfter)
        && X509_set_pubkey(certificate.get(), fields.key) == 1
        && setCommonName(X509_get_subject_name(certificate.get()), fields.subject)
        && setCommonName(X509_get_issuer_name(certificate.get()),
                         fields.issuer.empty() ? fields.subject : fields.issuer)
        && addExtension(certificate.get(), certificate.get(), NID_basic_constraints,
                        fields.ca ? "critical,CA:TRUE" : "critical,CA:FALSE")
        && addExtension(certificate.get(), certificate.get(), NID_key_usage,
                        fields.ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    std::string names;
    for (const auto &name : fields.names)
        names += (names.empty() ? "" : ",") + name;
    if (!names.empty())
        ok = ok && addExtension(certificate.get(), certificate.get(), NID_subject_alt_name, names);
    // Signing comes last because the signature covers the fields and extensions set above.
    // X509_sign returns the signature's length, hence the test for more than 0 and not for 1.
    ok = ok && X509_sign(certificate.get(), fields.signer ? fields.signer : fields.key, EVP_sha256()) > 0;
    EXPECT_TRUE(ok) << "libcrypto refused the certificate " << fields.subject;
    return ok ? derOf(certificate.get()) : std::string();
}

std::string pemOf(const std::string &der)
{
    X509Ptr certificate = certificateFromDer(der);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!certificate || !bio || PEM_write_bio_X509(bio.get(), certificate.get()) != 1)
        return {};
    char *data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO is freed
    // on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::string privateKeyDer(EVP_PKEY *key)
{
    unsigned char *buffer = nullptr;
    // A null buffer makes libcrypto allocate one, which is freed below once copied.
    const int length = i2d_PrivateKey(key, &buffer);
    if (length <= 0)
        return {};
    std::string der(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
    OPENSSL_free(buffer);
    return der;
}

} // namespace pinning::test
