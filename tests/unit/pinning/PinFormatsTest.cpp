/*
 * Checks how pins are computed and recognised, and how certificates are read from PEM text. The
 * certificates come from the shared TestChains, and pinOfKey() works out the expected pin from the
 * key alone, so the pin test compares two separate calculations. The PEM test feeds one bundle of
 * intact and damaged blocks to the reader twice, first from memory and then through a file, and
 * expects the same list both times.
 */
#include "pinning/PemBundle.h"
#include "pinning/SpkiPin.h"
#include "unit/pinning/TestChains.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <fstream>

namespace {

using pinning::test::TestChains;

// The pin as the usual recipe makes it from the key alone (the key's
// SubjectPublicKeyInfo, SHA-256, base64), by other libcrypto calls than the
// code under test.
std::string pinOfKey(EVP_PKEY *key)
{
    // A null pointer makes i2d_PUBKEY allocate the buffer itself, which the caller then has to
    // release with OPENSSL_free.
    unsigned char *spki = nullptr;
    const int length = i2d_PUBKEY(key, &spki);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(spki, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(spki);
    // BIO_push returns the head of the chain, the base64 filter in front of the memory sink, so
    // BIO_free_all on that one pointer releases both.
    std::unique_ptr<BIO, decltype(&BIO_free_all)> b64(BIO_push(BIO_new(BIO_f_base64()), BIO_new(BIO_s_mem())),
                                                      &BIO_free_all);
    // Without this flag the filter ends its output with a newline, and the pin would be 45
    // characters instead of 44.
    BIO_set_flags(b64.get(), BIO_FLAGS_BASE64_NO_NL);
    BIO_write(b64.get(), digest, static_cast<int>(digestLength));
    (void)BIO_flush(b64.get());
    // The text is complete only after the flush: 32 bytes are ten groups of three and two bytes
    // over, which the filter holds back until then. The memory belongs to the BIO, so it is copied
    // into the string before the BIO goes.
    char *text = nullptr;
    const long textLength = BIO_get_mem_data(BIO_next(b64.get()), &text);
    return std::string(text, static_cast<std::size_t>(textLength));
}

TEST(SpkiPin, IsTheBase64Sha256OfTheKeyNotOfTheCertificate)
{
    const TestChains &c = TestChains::get();
    const std::string pin = pinning::spkiPinFromDer(c.leaf);
    // 32 bytes make eleven base64 groups of four characters, the last one padded: 44.
    EXPECT_EQ(pin.size(), 44u);
    EXPECT_EQ(pin, pinOfKey(c.leafKey.get()));
    // Other certificates on the same key: the same pin.
    EXPECT_EQ(pinning::spkiPinFromDer(c.addressLeaf), pin);
    EXPECT_EQ(pinning::spkiPinFromDer(c.expiredLeaf), pin);
    EXPECT_NE(pinning::spkiPinFromDer(c.intermediate), pin);
    EXPECT_EQ(pinning::spkiPinFromDer("junk"), "");
    // One byte after a valid certificate is enough for an empty pin, so the input has to be
    // exactly one certificate.
    EXPECT_EQ(pinning::spkiPinFromDer(c.leaf + "x"), "");
    EXPECT_EQ(pinning::spkiPin(nullptr), "");
}

TEST(SpkiPin, LooksLikePinAcceptsExactlyBase64Of32Bytes)
{
    const std::string pin = pinning::spkiPinFromDer(TestChains::get().root);
    EXPECT_TRUE(pinning::looksLikePin(pin));
    EXPECT_TRUE(pinning::looksLikePin("47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="));
    // The first row ending in V differs by one bit: U is 010100 and V is 010101, and the last two
    // bits of that character lie beyond the 256 of the digest, so they must be zero. The row
    // ending in three equals signs keeps the length of 44, so a length check alone would pass it.
    const std::vector<std::string> bad{
        "", pin.substr(0, 43), pin + "=",
        "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFV=",    // bits past the 32 bytes
        "47DEQpj8HBSa-_TImW+5JCeuQeRkm5NMpJWZG3hSuFU=",    // the URL alphabet
        "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSu==="};   // fewer bytes
    for (const std::string &text : bad)
        EXPECT_FALSE(pinning::looksLikePin(text)) << text;
}

TEST(PemBundle, ReadsEveryIntactCertificateAndSkipsDamagedOnes)
{
    const TestChains &c = TestChains::get();
    std::string crlfIntermediate;
    for (const char ch : pinning::test::pemOf(c.intermediate))
        crlfIntermediate += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // The block cut off after "MIIB" has no END line and runs straight into the intermediate's
    // BEGIN. The reader has to start afresh there, or it would lose the intact certificate that
    // follows.
    const std::string bundle = "# the machine's roots\n" + pinning::test::pemOf(c.root)
        + "-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n"
        + "-----BEGIN CERTIFICATE-----\nMIIB\n"   // cut off
        + crlfIntermediate
        + "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"   // decodes, but no certificate
        + pinning::test::pemOf(c.leaf).substr(0, 100);                         // no end
    const std::vector<std::string> expected{c.root, c.intermediate};
    EXPECT_EQ(pinning::certificatesFromPem(bundle), expected);

    const std::string path = testing::TempDir() + "pin-bundle.pem";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read. Binary mode keeps the mixed line endings as built.
    std::ofstream(path, std::ios::binary) << bundle;
    EXPECT_EQ(pinning::readPemBundle(path), expected);
    EXPECT_TRUE(pinning::readPemBundle(testing::TempDir() + "no-such-bundle.pem").empty());
}

} // namespace
