// What the session knows of the pinned hosts: a host is talked to only on a
// fresh verdict, a refusal lasts the session, and expired pins only warn.
#include "browser/PinnedHosts.h"
#include "support/ViewHostSpy.h"

#include <QCoreApplication>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Identity = PinnedHosts::Identity;
using namespace std::chrono;

pinning::PinSet bankPins(sys_days expires = sys_days{2027y / December / 31})
{
    return {"ebank.kestrel.example", 443, {{"live", false}, {"spare", true}}, expires};
}

QUrl bank(const char *path = "/login") { return QUrl(QStringLiteral("https://ebank.kestrel.example") + QLatin1String(path)); }

} // namespace

TEST(PinnedHosts, AHostIsTalkedToOnlyOnAFreshVerdict)
{
    ViewHostSpy host;
    host.pinHosts({bankPins()});
    PinnedHosts &pins = host.pinnedHosts();

    struct Case {
        QUrl address;
        Identity expected;
    };
    // Before any check.
    for (const Case &c : {Case{bank(), Identity::Pending},
                          Case{QUrl(QStringLiteral("wss://ebank.kestrel.example/feed")), Identity::Pending},
                          Case{QUrl(QStringLiteral("https://ebank.kestrel.example:8443/")), Identity::NotPinned},
                          Case{QUrl(QStringLiteral("http://ebank.kestrel.example/")), Identity::NotPinned},
                          Case{QUrl(QStringLiteral("https://www.kestrel.example/")), Identity::NotPinned}})
        EXPECT_EQ(pins.identityOf(c.address), c.expected) << c.address.toString().toStdString();

    pins.watch();
    pins.verify(bank("/again"));
    EXPECT_EQ(host.verifier.started, 1) << "one check at a time per host";
    host.verifier.answer(true);
    EXPECT_EQ(pins.identityOf(bank()), Identity::Confirmed);

    // A verdict goes stale; the host is then pending until the next check.
    host.now = host.now.addSecs(duration_cast<seconds>(PinnedHosts::kFreshFor).count() + 1);
    EXPECT_EQ(pins.identityOf(bank()), Identity::Pending);
    pins.verify(bank());
    host.verifier.answer(true);
    EXPECT_EQ(pins.identityOf(bank()), Identity::Confirmed);
}

TEST(PinnedHosts, AHostNotConfirmedStaysRefusedForTheSession)
{
    ViewHostSpy host;
    host.pinHosts({bankPins()});
    PinnedHosts &pins = host.pinnedHosts();
    QStringList verdicts;
    QObject::connect(&pins, &PinnedHosts::verdictReached, &pins,
                     [&](const QString &hostPort, bool genuine) { verdicts << hostPort + (genuine ? "+" : "-"); });

    pins.verify(bank());
    host.verifier.answer(false, {QStringLiteral("roguePin")});
    EXPECT_EQ(verdicts, QStringList{QStringLiteral("ebank.kestrel.example:443-")});
    EXPECT_EQ(pins.identityOf(bank()), Identity::Refused);
    EXPECT_EQ(pins.servedPins(bank()), QStringList{QStringLiteral("roguePin")});

    pins.verify(bank());
    pins.watch();
    EXPECT_EQ(host.verifier.started, 1) << "no further handshake with a refused host";
    EXPECT_EQ(pins.identityOf(bank()), Identity::Refused);
}

TEST(PinnedHosts, PinsPastTheirDateOnlyWarn)
{
    ViewHostSpy host;
    host.now = QDateTime(QDate(2028, 1, 1), QTime(9, 0));
    host.pinHosts({bankPins()});
    PinnedHosts &pins = host.pinnedHosts();

    EXPECT_EQ(pins.identityOf(bank()), Identity::NotPinned) << "a stale install does not lock the customer out";
    EXPECT_EQ(pins.expiredHosts(), QStringList{QStringLiteral("ebank.kestrel.example:443")});
    pins.watch();
    EXPECT_EQ(host.verifier.started, 0);
}
