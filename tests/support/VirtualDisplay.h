#pragma once
// A virtual X display of the test's own, as a desktop session has one.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTest>

class VirtualDisplay {
public:
    explicit VirtualDisplay(QSize screen = QSize(1280, 800), int startTimeoutMs = 60000)
    {
        // -displayfd: the server picks a free display and prints its number.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!QTest::qWaitFor([&] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; },
                             startTimeoutMs))
            return;
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_name = QStringLiteral(":") + QString::fromLatin1(number);
    }

    ~VirtualDisplay()
    {
        m_server.kill();
        m_server.waitForFinished(10000);
    }

    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", empty when the server did not start.
    const QString &name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};
