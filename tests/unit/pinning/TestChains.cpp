/*
 * Makes the certificate chains the pinning tests run on, genuine and forged, by filling
 * CertificateFields and passing them to makeCertificate(). The helpers ca() and leaf() set the
 * usual dates and flags; make() builds the fixed set around kNow, which TestChains::get() keeps
 * for the whole program, while makeServedChain() makes a new chain around a time the caller gives.
 * Keys come first in both, since a certificate needs its own key and its signer's.
 */
#include "unit/pinning/TestChains.h"

namespace pinning::test {

namespace {

CertificateFields ca(const std::string &subject, const std::string &issuer, EVP_PKEY *key, EVP_PKEY *signer,
                   std::time_t now)
{
    return {subject, issuer, key, signer, true, {}, now - 1000 * kDay, now + 1000 * kDay};
}

// Valid from a day before now to 90 days after it. The name serves as common name and DNS entry
// alike; callers that need other entries replace names afterwards.
CertificateFields leaf(const std::string &name, const std::string &issuer, EVP_PKEY *key, EVP_PKEY *signer,
                     std::time_t now)
{
    return {name, issuer, key, signer, false, {"DNS:" + name}, now - kDay, now + 90 * kDay};
}

TestChains make()
{
    TestChains c;
    c.rootKey = makeKey();
    c.intermediateKey = makeKey();
    c.leafKey = makeKey();
    c.oldRootKey = makeKey();
    c.rogueKey = makeKey();
    c.rogueLeafKey = makeKey();
    c.loopKeyA = makeKey();
    c.loopKeyB = makeKey();
    const std::string rootName = "测试银行根证书";
    const std::string intermediateName = "Test Bank Issuing CA";
    EVP_PKEY *root = c.rootKey.get(), *intermediate = c.intermediateKey.get(), *rogue = c.rogueKey.get();

    c.root = makeCertificate(ca(rootName, {}, root, root, kNow));
    c.intermediate = makeCertificate(ca(intermediateName, rootName, intermediate, root, kNow));
    // Shifting now by 1200 days back moves the end, 1000 days after it, to 200 days before kNow.
    c.expiredIntermediate = makeCertificate(ca(intermediateName, rootName, intermediate, root, kNow - 1200 * kDay));
    c.oldRoot = makeCertificate(ca("Test Bank Old Root", {}, c.oldRootKey.get(), c.oldRootKey.get(), kNow));
    // The same name and key as root under another issuer, so the intermediate's signature verifies
    // with either certificate and a path can end at root or go on to oldRoot.
    c.crossSigned = makeCertificate(ca(rootName, "Test Bank Old Root", root, c.oldRootKey.get(), kNow));
    c.leaf = makeCertificate(leaf("bank.test", intermediateName, c.leafKey.get(), intermediate, kNow));
    CertificateFields address = leaf("bank address", intermediateName, c.leafKey.get(), intermediate, kNow);
    address.names = {"IP:127.0.0.1", "IP:::1"};
    c.addressLeaf = makeCertificate(address);
    // Ends at kNow - 200 + 90 days, thus 110 days before kNow.
    CertificateFields expired = leaf("bank.test", intermediateName, c.leafKey.get(), intermediate, kNow - 200 * kDay);
    c.expiredLeaf = makeCertificate(expired);
    c.otherLeaf = makeCertificate(leaf("other.test", intermediateName, c.rogueLeafKey.get(), intermediate, kNow));

    c.rogueRoot = makeCertificate(ca("Rogue Root", {}, rogue, rogue, kNow));
    c.rogueLeaf = makeCertificate(leaf("bank.test", "Rogue Root", c.rogueLeafKey.get(), rogue, kNow));
    // The issuer's name fits the genuine intermediate but the signature does not. It does verify
    // with impostorIntermediate below, whose own signature then fails against root.
    c.impostorLeaf = makeCertificate(leaf("bank.test", intermediateName, c.rogueLeafKey.get(), rogue, kNow));
    c.impostorIntermediate = makeCertificate(ca(intermediateName, rootName, rogue, rogue, kNow));
    // Name and signature both fit otherLeaf, which was made with the same rogueLeafKey; what rules
    // the path out is that otherLeaf is marked CA:FALSE.
    c.leafUnderLeaf = makeCertificate(leaf("bank.test", "other.test", c.leafKey.get(), c.rogueLeafKey.get(), kNow));
    // Names and signatures fit both ways, so following issuers from leafUnderLoop goes A, B, A and
    // so on without reaching a self-signed root.
    c.loopA = makeCertificate(ca("Loop A", "Loop B", c.loopKeyA.get(), c.loopKeyB.get(), kNow));
    c.loopB = makeCertificate(ca("Loop B", "Loop A", c.loopKeyB.get(), c.loopKeyA.get(), kNow));
    c.leafUnderLoop = makeCertificate(leaf("bank.test", "Loop A", c.leafKey.get(), c.loopKeyA.get(), kNow));
    return c;
}

} // namespace

const TestChains &TestChains::get()
{
    // Built on the first call and shared from then on. Keys and serials are random, so a second
    // make() would give other bytes and other pins.
    static const TestChains chains = make();
    return chains;
}

ServedChain makeServedChain(const std::vector<std::string> &names, std::time_t now)
{
    ServedChain chain;
    // The two CA keys are released on return; the caller gets the leaf's key alone, which is what
    // a server needs.
    const EvpPkeyPtr rootKey = makeKey();
    const EvpPkeyPtr intermediateKey = makeKey();
    chain.leafKey = makeKey();
    chain.root = makeCertificate(ca("Served Root", {}, rootKey.get(), rootKey.get(), now));
    chain.intermediate = makeCertificate(ca("Served CA", "Served Root", intermediateKey.get(), rootKey.get(), now));
    CertificateFields fields = leaf("served leaf", "Served CA", chain.leafKey.get(), intermediateKey.get(), now);
    fields.names = names;
    chain.leaf = makeCertificate(fields);
    return chain;
}

} // namespace pinning::test
