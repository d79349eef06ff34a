// The bank's pinned keys on the real engine. Two certificate authorities are
// made when the test runs and both are trusted in a store of the test's own
// (as a rogue root placed in a user's store is): the engine alone would show
// either server as the bank. The program's own check lets only the chain
// that leads to the pinned key through, and a rogue server receives nothing
// from the login window's pages but that check's handshake.
//
// The test runs with an inherited QTWEBENGINE_CHROMIUM_FLAGS that would turn
// the engine's certificate checks off; the program drops it.
#include "BrowserE2EFixture.h"

#include "network/TlsKeyVerifier.h"
#include "pinning/SpkiPin.h"
#include "support/EngineTests.h"
#include "unit/pinning/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// What a server presents. Qt's TLS backend loads with the application, so
// the configuration is made from these only once the test runs.
struct Server {
    std::vector<std::string> chain;   // leaf first
    std::string leafKey;

    // The certificate that signed the leaf, or the leaf itself.
    const std::string &top() const { return chain.back(); }

    QSslConfiguration tls() const
    {
        QList<QSslCertificate> certificates;
        for (const std::string &der : chain)
            certificates.append(QSslCertificate(QByteArray::fromStdString(der), QSsl::Der));
        QSslConfiguration made = QSslConfiguration::defaultConfiguration();
        made.setLocalCertificateChain(certificates);
        made.setPrivateKey(QSslKey(QByteArray::fromStdString(leafKey), QSsl::Ec, QSsl::Der));
        return made;
    }
};

struct Material {
    Server genuine;
    Server rogue;
    Server selfSigned;   // trusted by nobody
    std::string genuinePin;
};

Material *material = nullptr;

Server makeServer(const std::string &authority, bool selfSigned = false)
{
    using namespace pinning::test;
    using pinning::EvpPkeyPtr;
    const std::time_t now = std::time(nullptr);
    EvpPkeyPtr caKey = makeKey();
    EvpPkeyPtr leafKey = makeKey();
    const std::string ca = makeCertificate({authority, {}, caKey.get(), nullptr, true, {}, now - 3600, now + 86400});
    const std::string leaf = makeCertificate({"127.0.0.1", selfSigned ? std::string() : authority, leafKey.get(),
                                              selfSigned ? nullptr : caKey.get(), false, {"IP:127.0.0.1"},
                                              now - 3600, now + 86400});
    std::vector<std::string> chain{leaf};
    if (!selfSigned)
        chain.push_back(ca);
    return {chain, privateKeyDer(leafKey.get())};
}

// The certificate store the engine reads, in the test's own home.
bool trustInHome(const QString &home, const QList<std::string> &authorities)
{
    const QString store = home + QStringLiteral("/.pki/nssdb");
    if (!QDir().mkpath(store))
        return false;
    const QString db = QStringLiteral("sql:") + store;
    if (QProcess::execute(QStringLiteral("certutil"), {QStringLiteral("-d"), db, QStringLiteral("-N"),
                                                       QStringLiteral("--empty-password")}) != 0)
        return false;
    int n = 0;
    for (const std::string &der : authorities) {
        const QString file = home + QStringLiteral("/ca%1.der").arg(++n);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(der.data(), qint64(der.size())) != qint64(der.size()))
            return false;
        out.close();
        if (QProcess::execute(QStringLiteral("certutil"),
                              {QStringLiteral("-d"), db, QStringLiteral("-A"), QStringLiteral("-n"),
                               QStringLiteral("ca%1").arg(n), QStringLiteral("-t"), QStringLiteral("C,,"),
                               QStringLiteral("-i"), file}) != 0)
            return false;
    }
    return true;
}

QString pinsFor(const RecordingHttpServer &server)
{
    // The backup is a key kept aside: any well-formed pin that no server shows.
    return QStringLiteral("<pins host=\"127.0.0.1\" port=\"%1\" expires=\"2099-12-31\"><pin>%2</pin>"
                          "<pin backup=\"true\">AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=</pin></pins>")
        .arg(server.port())
        .arg(QString::fromStdString(material->genuinePin));
}

class PinnedHostE2E : public BrowserE2E {
protected:
    PinnedHostE2E() : PinnedHostE2E(material->genuine.tls()) {}
    explicit PinnedHostE2E(const QSslConfiguration &bankTls) : BrowserE2E(&bankTls)
    {
        adjustServices = [](AppServices &services) {
            // No trust store: the genuine chain carries the pinned authority.
            services.makeHostVerifier = [] { return std::make_unique<network::TlsKeyVerifier>(QString()); };
        };
    }

    QString identityRefusal() const { return platform::resourceAddress(ids::html::IdentityRefusal); }
};

} // namespace

TEST_F(PinnedHostE2E, TheGenuineKeyLoadsAndARogueKeyGetsTheRefusalPageAndNoByte)
{
    RecordingHttpServer rogue(material->rogue.tls());
    ASSERT_TRUE(rogue.listen());
    rogue.setFallback(htmlPage(QStringLiteral("Rogue page"), QStringLiteral("rogue")));
    extraSiteXml = pinsFor(bank) + pinsFor(rogue);
    QStringList refusals;
    adjustServices = [&refusals](AppServices &services) {
        services.makeHostVerifier = [] { return std::make_unique<network::TlsKeyVerifier>(QString()); };
        services.logRefusal = [&refusals](const QString &line) { refusals.append(line); };
    };
    start({bankPattern(), patternFor(rogue)});
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();

    // A page of the login window posts to the rogue host, then to the bank.
    run(login(), QStringLiteral("fetch('%1', {method: 'POST', body: 'password=secret'}).catch(() => {});"
                                "fetch('%2').catch(() => {});")
                     .arg(rogue.url(QStringLiteral("/collect")).toString(), bankUrl(QStringLiteral("/after"))));
    ASSERT_TRUE(waitFor([&] { return bank.requestsFor(QStringLiteral("/after")) > 0; }));

    // The login window goes to the rogue host: the refusal page, naming it.
    login()->Navigate2(rogue.url(QStringLiteral("/login?user=1")).toString());
    ASSERT_TRUE(waitForLocation(login(), identityRefusal()));
    EXPECT_TRUE(rogue.requests().isEmpty()) << rogue.requests().join(u'\n').toStdString();
    EXPECT_LE(rogue.connections(), 1) << "the program's own handshake, nothing else";
    ASSERT_FALSE(refusals.isEmpty());
    EXPECT_TRUE(refusals.last().contains(QStringLiteral(" identity ") + rogue.url(QStringLiteral("/login?user=1")).toString()
                                         + QStringLiteral(" served ") + QString::fromStdString(
                                             pinning::spkiPinFromDer(material->rogue.chain.front()))))
        << refusals.last().toStdString();

    // A window the customer opens from the toolbar is held to the bank's
    // keys as well: it shows the genuine bank, and the rogue host hears
    // nothing of it either.
    app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
    ASSERT_EQ(controls.size(), 2);
    platform::WebEngineHtmlControl *free = controls.at(1);
    ASSERT_TRUE(waitForLocation(free, bankUrl(QStringLiteral("/STARTCARD.html"))));
    free->Navigate2(rogue.url(QStringLiteral("/control")).toString());
    ASSERT_TRUE(waitForLocation(free, identityRefusal()));
    EXPECT_TRUE(rogue.requests().isEmpty()) << rogue.requests().join(u'\n').toStdString();
}

TEST_F(PinnedHostE2E, AnInheritedFlagDoesNotSwitchTheEnginesCertificateCheckOff)
{
    RecordingHttpServer impostor(material->selfSigned.tls());
    ASSERT_TRUE(impostor.listen());
    start({bankPattern(), patternFor(impostor)});

    // A window of the customer's own: no pins apply, the engine decides.
    app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
    ASSERT_EQ(controls.size(), 2);
    controls.at(1)->Navigate2(impostor.url(QStringLiteral("/page")).toString());
    ASSERT_TRUE(waitFor([&] { return impostor.failedHandshakes() > 0; }));
    EXPECT_TRUE(impostor.requests().isEmpty());
}

// The certificates and the trusted store exist before the engine starts,
// which reads the store once; the flags the session "inherited" are in the
// environment before the program's own start-up drops them.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    Material made{makeServer("Kestrel Test Root"), makeServer("Rogue Root"), makeServer("Impostor", true), {}};
    made.genuinePin = pinning::spkiPinFromDer(made.genuine.top());
    material = &made;
    if (!home.isValid() || !trustInHome(home.path(), {made.genuine.top(), made.rogue.top()})) {
        std::fprintf(stderr, "cannot make the test's certificate store (certutil from libnss3-tools)\n");
        return 1;
    }
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-certificate-errors");
    return runEngineTests(argc, argv);
}
