#pragma once

#include "platform/htmlcontrol/Download.h"

#include <QFile>

namespace platform {

// A download a test plays out: accept() records where the bytes go, and
// the test writes them there and ends it as it likes.
class FakeDownload : public Download {
    Q_OBJECT
public:
    explicit FakeDownload(QString suggestedName, QObject *parent = nullptr)
        : Download(parent), m_suggested(std::move(suggestedName))
    {
        // The common case: the user clicked the link that offers it.
        setFollowsUserAction(true);
    }

    QString suggestedFileName() const override { return m_suggested; }
    QString address() const override { return QStringLiteral("http://bank.test/") + m_suggested; }
    void accept(const QString &directory, const QString &fileName) override
    {
        acceptedPath = directory + u'/' + fileName;
        m_state = State::InProgress;
    }
    void cancel() override
    {
        if (m_state == State::InProgress || m_state == State::Requested)
            end(State::Cancelled);
    }
    State state() const override { return m_state; }
    qint64 receivedBytes() const override { return m_received; }
    qint64 totalBytes() const override { return m_total; }
    QString interruptReason() const override { return m_reason; }

    // The engine writes `bytes` to the accepted path, of `total` in all.
    void receive(const QByteArray &bytes, qint64 total)
    {
        QFile file(acceptedPath);
        if (file.open(QIODevice::Append))
            file.write(bytes);
        m_received += bytes.size();
        m_total = total;
        emit progressChanged();
    }
    void end(State state, const QString &reason = {})
    {
        m_state = state;
        m_reason = reason;
        emit finished();
    }

    QString acceptedPath;

private:
    QString m_suggested;
    State m_state = State::Requested;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QString m_reason;
};

} // namespace platform
