// What the bank's pins add before the login window's first page on a local
// host: the program's own handshake with the host and the pin rule on the
// chain it served, against a server of this process with the demo site's
// keys. A page that is not pinned waits for nothing, so this is the
// difference between a pinned and an unpinned first page.
#include "network/TlsKeyVerifier.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

class LocalBank {
public:
    LocalBank()
    {
        QFile chain(QStringLiteral(KV_DEMO_TLS_CHAIN));
        QFile key(QStringLiteral(KV_DEMO_TLS_KEY));
        QFile pins(QStringLiteral(KV_DEMO_TLS_PINS));
        if (!chain.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly) || !pins.open(QIODevice::ReadOnly))
            return;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromData(chain.readAll()));
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(tls);
        // Connections are dropped once their handshake is done, as the check drops them.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                socket->deleteLater();
        });
        m_server.listen(QHostAddress::LocalHost);
        m_set.host = "127.0.0.1";
        m_set.port = m_server.serverPort();
        m_set.expires = std::chrono::sys_days::max();
        for (const QByteArray &line : pins.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && (fields[0] == "ca" || fields[0] == "backup"))
                m_set.pins.push_back({fields[1].toStdString(), fields[0] == "backup"});
        }
    }

    bool ready() const { return m_server.isListening() && m_set.pins.size() == 2; }
    const pinning::PinSet &pins() const { return m_set; }

private:
    QSslServer m_server;
    pinning::PinSet m_set;
};

void CheckOfAPinnedHost(benchmark::State &state)
{
    LocalBank bank;
    if (!bank.ready()) {
        state.SkipWithError("no demo keys (build the kv_demo_tls target)");
        return;
    }
    network::TlsKeyVerifier verifier{QString()};
    int genuine = 0;
    for (auto _ : state) {
        QEventLoop loop;
        verifier.verify(bank.pins(), [&](const HostVerifier::Verdict &verdict) {
            genuine += verdict.genuine ? 1 : 0;
            loop.quit();
        });
        loop.exec();
    }
    state.counters["genuine"] = benchmark::Counter(genuine, benchmark::Counter::kAvgIterations);
}
BENCHMARK(CheckOfAPinnedHost)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
