/*
 * Runs ChainCheck on ready-made certificate chains at the fixed time kNow and compares the
 * verdict, the pin that decided and the path that was built. The path starts at the first served
 * certificate and climbs by verified signatures, whatever the order of the rest, until it meets a
 * pinned key, reaches a root or breaks off. Pins are computed from the test certificates with
 * pinOf(), so a row can pin any key of the chain.
 */
#include "pinning/ChainCheck.h"
#include "pinning/SpkiPin.h"
#include "unit/pinning/TestChains.h"

#include <gtest/gtest.h>

namespace {

using pinning::Pin;
using pinning::Verdict;
using pinning::test::kDay;
using pinning::test::kNow;
using pinning::test::TestChains;

std::string pinOf(const std::string &der) { return pinning::spkiPinFromDer(der); }

// The set's host stays "bank.test" even in the rows that check an IP address; those still come out
// Genuine, so the leaf is held against the host argument of check().
pinning::PinSet pinSet(std::vector<Pin> pins)
{
    pinning::PinSet set;
    set.host = "bank.test";
    set.pins = std::move(pins);
    return set;
}

// A pin of no certificate here: the key the bank retired.
const std::string kRetiredPin = "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=";

TEST(ChainCheck, DecidesByTheVerifiedPathFromTheLeafToAPinnedKey)
{
    const TestChains &c = TestChains::get();
    const std::string root = pinOf(c.root), intermediate = pinOf(c.intermediate), leaf = pinOf(c.leaf);
    const std::vector<Pin> bankPins{{root}, {intermediate}};
    // One byte short, the leaf no longer has the length its own encoding states and cannot be
    // read.
    const std::string truncated = c.leaf.substr(0, c.leaf.size() - 1);

    struct Case {
        const char *name;
        std::vector<std::string> served;
        std::string host;
        std::vector<Pin> pins;
        // Roots known without being served. They can complete a path, but they do not replace a
        // pin: a rogue root listed here still gives NotGenuine.
        std::vector<std::string> anchors;
        // NotGenuine means that the path reached a root without meeting a pinned key; Unverifiable
        // means that it broke off before either. WrongHost and OutOfDate are settled at the leaf,
        // hence their path length of 1.
        Verdict verdict;
        std::string matched;       // the pin reported as matched, when Genuine
        bool backup;
        // Certificates on the path when the check stopped. A pinned leaf stops it at 1, a pinned
        // intermediate at 2, and the cross-signed row climbs to 4: leaf, intermediate,
        // cross-signed root, old root. On failure the part built so far remains, and an unreadable
        // leaf leaves 0.
        std::size_t pathLength;
        // Last and defaulted, so that a row gives a time only when it needs one other than kNow.
        std::time_t now = kNow;
    };
    // The failing rows show that serving a pinned certificate is not enough; it must be on the
    // path. With the pinned CAs appended, the rogue leaf still leads to the rogue root, length 2.
    // A leaf that merely names the intermediate stops at 1 because the signature does not verify,
    // and so does one signed by another leaf, which is no CA. Two CAs signing each other end at 3,
    // each taken once. In the row with two pins on the path, the root is listed first, but the
    // intermediate is met first and decides.
    const std::vector<Case> cases = {
        {"leaf pin", {c.leaf, c.intermediate}, "bank.test", {{leaf}}, {}, Verdict::Genuine, leaf, false, 1},
        {"intermediate pin", {c.leaf, c.intermediate}, "bank.test", {{intermediate}}, {}, Verdict::Genuine,
         intermediate, false, 2},
        {"root pin, root sent", {c.leaf, c.intermediate, c.root}, "bank.test", {{root}}, {}, Verdict::Genuine,
         root, false, 3},
        {"root pin, root only among the anchors", {c.leaf, c.intermediate}, "bank.test", {{root}},
         {c.rogueRoot, c.root}, Verdict::Genuine, root, false, 3},
        {"root pin, root nowhere", {c.leaf, c.intermediate}, "bank.test", {{root}}, {}, Verdict::Unverifiable,
         {}, false, 2},
        {"rotated: only the backup matches", {c.leaf, c.intermediate}, "bank.test",
         {{kRetiredPin}, {intermediate, true}}, {}, Verdict::Genuine, intermediate, true, 2},
        {"the lowest pinned key on the path decides", {c.leaf, c.intermediate, c.root}, "bank.test",
         {{root, true}, {intermediate}}, {}, Verdict::Genuine, intermediate, false, 2},
        {"an expired intermediate only", {c.leaf, c.expiredIntermediate}, "bank.test", {{intermediate}}, {},
         Verdict::Unverifiable, {}, false, 1},
        {"the renewed intermediate beside the expired one", {c.leaf, c.expiredIntermediate, c.intermediate},
         "bank.test", {{intermediate}}, {}, Verdict::Genuine, intermediate, false, 2},
        {"the old root through the cross-signed new one", {c.leaf, c.intermediate, c.crossSigned}, "bank.test",
         {{pinOf(c.oldRoot)}}, {c.root, c.oldRoot}, Verdict::Genuine, pinOf(c.oldRoot), false, 4},
        {"served out of order", {c.leaf, c.root, c.intermediate}, "bank.test", {{root}}, {}, Verdict::Genuine,
         root, false, 3},
        {"served twice", {c.leaf, c.root, c.root, c.intermediate}, "bank.test", {{kRetiredPin}}, {},
         Verdict::NotGenuine, {}, false, 3},
        {"an unreadable certificate among the served", {c.leaf, "junk", c.intermediate}, "bank.test",
         bankPins, {}, Verdict::Genuine, intermediate, false, 2},
        {"address v4", {c.addressLeaf, c.intermediate}, "127.0.0.1", bankPins, {}, Verdict::Genuine,
         intermediate, false, 2},
        {"address v6", {c.addressLeaf, c.intermediate}, "::1", bankPins, {}, Verdict::Genuine, intermediate,
         false, 2},
        {"address v6 in brackets", {c.addressLeaf, c.intermediate}, "[::1]", bankPins, {}, Verdict::Genuine,
         intermediate, false, 2},
        {"another address", {c.addressLeaf, c.intermediate}, "127.0.0.2", bankPins, {}, Verdict::WrongHost, {},
         false, 1},
        {"an address with a tail after NUL", {c.addressLeaf, c.intermediate}, std::string("127.0.0.1\0.x", 11),
         bankPins, {}, Verdict::WrongHost, {}, false, 1},
        {"a name on an address leaf", {c.addressLeaf, c.intermediate}, "bank.test", bankPins, {},
         Verdict::WrongHost, {}, false, 1},
        {"wrong host", {c.leaf, c.intermediate}, "bank.test.evil.test", bankPins, {}, Verdict::WrongHost, {},
         false, 1},
        {"expired leaf", {c.expiredLeaf, c.intermediate}, "bank.test", bankPins, {}, Verdict::OutOfDate, {},
         false, 1},
        {"leaf not yet valid", {c.leaf, c.intermediate}, "bank.test", bankPins, {}, Verdict::OutOfDate, {},
         false, 1, kNow - 2 * kDay},
        {"rogue chain, rogue root trusted", {c.rogueLeaf}, "bank.test", bankPins, {c.rogueRoot, c.root},
         Verdict::NotGenuine, {}, false, 2},
        {"rogue chain with the pinned CAs appended", {c.rogueLeaf, c.intermediate, c.root}, "bank.test",
         bankPins, {c.rogueRoot}, Verdict::NotGenuine, {}, false, 2},
        {"rogue chain with the pinned CAs appended, rogue root unknown", {c.rogueLeaf, c.intermediate, c.root},
         "bank.test", bankPins, {}, Verdict::Unverifiable, {}, false, 1},
        {"leaf naming the intermediate, signed by another key", {c.impostorLeaf, c.intermediate, c.root},
         "bank.test", bankPins, {}, Verdict::Unverifiable, {}, false, 1},
        {"intermediate's name on another key", {c.impostorLeaf, c.impostorIntermediate, c.root}, "bank.test",
         bankPins, {c.root}, Verdict::Unverifiable, {}, false, 2},
        {"a genuine leaf of someone else signing for the bank", {c.leafUnderLeaf, c.otherLeaf, c.intermediate},
         "bank.test", bankPins, {}, Verdict::Unverifiable, {}, false, 1},
        {"two CAs signing each other", {c.leafUnderLoop, c.loopA, c.loopB}, "bank.test", bankPins, {},
         Verdict::Unverifiable, {}, false, 3},
        {"nothing served", {}, "bank.test", bankPins, {c.root}, Verdict::Unverifiable, {}, false, 0},
        {"garbage", {"\x30\x03\x02\x01\x01"}, "bank.test", bankPins, {}, Verdict::Unverifiable, {}, false, 0},
        {"truncated leaf", {truncated, c.intermediate}, "bank.test", bankPins, {}, Verdict::Unverifiable, {},
         false, 0},
    };

    // One instance serves the whole table: check() gets the chain, host, pins, time and anchors as
    // arguments, so the rows do not depend on their order.
    const pinning::ChainCheck check;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const auto r = check.check(k.served, k.host, pinSet(k.pins), k.now, k.anchors);
        EXPECT_EQ(r.verdict, k.verdict) << r.reason;
        EXPECT_EQ(r.matchedPin, k.matched);
        EXPECT_EQ(r.matchedBackup, k.backup);
        EXPECT_EQ(r.pathSubjects.size(), k.pathLength);
        EXPECT_EQ(r.pathPins.size(), k.pathLength);
        // An unreadable certificate still takes an entry, which keeps the served pins aligned with
        // the served list.
        EXPECT_EQ(r.servedPins.size(), k.served.size());
        EXPECT_FALSE(r.reason.empty());
    }
}

// What the log and the tool show: every served certificate's pin in the
// server's order, and the path in path order with readable subjects.
TEST(ChainCheck, ReportsTheServedPinsAndThePath)
{
    const TestChains &c = TestChains::get();
    const auto r = pinning::ChainCheck().check({c.leaf, c.root, "junk", c.intermediate}, "bank.test",
                                               pinSet({{pinOf(c.root)}}), kNow, {});
    ASSERT_EQ(r.verdict, Verdict::Genuine) << r.reason;
    // The empty string holds the place of "junk", at index 2 as served.
    EXPECT_EQ(r.servedPins,
              (std::vector<std::string>{pinOf(c.leaf), pinOf(c.root), "", pinOf(c.intermediate)}));
    // Here the root comes last although it was served second, "junk" is left out, and the
    // non-ASCII name appears as plain UTF-8 instead of escapes.
    EXPECT_EQ(r.pathSubjects,
              (std::vector<std::string>{"CN=bank.test", "CN=Test Bank Issuing CA", "CN=测试银行根证书"}));
    EXPECT_EQ(r.pathPins, (std::vector<std::string>{pinOf(c.leaf), pinOf(c.intermediate), pinOf(c.root)}));
}

// The set's expiry is the caller's to warn about; the chain's verdict stays.
TEST(ChainCheck, AnExpiredPinSetDoesNotChangeTheVerdict)
{
    const TestChains &c = TestChains::get();
    pinning::PinSet pins = pinSet({{pinOf(c.intermediate)}});
    pins.expires = std::chrono::sys_days{std::chrono::year{2020} / 1 / 1};
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::from_time_t(kNow));
    // Makes sure that the set really has expired at kNow; without this the Genuine verdict below
    // would prove nothing about expiry.
    EXPECT_TRUE(pins.expiredOn(today));
    EXPECT_EQ(pinning::ChainCheck().check({c.leaf, c.intermediate}, "bank.test", pins, kNow, {}).verdict,
              Verdict::Genuine);
}

} // namespace
