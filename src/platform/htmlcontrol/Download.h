#pragma once

#include <QObject>
#include <QString>

namespace platform {

// A download the HTML engine offers (a link answered as an attachment, a
// file it cannot show). It is saved only once accepted, and that must happen
// while the control's DownloadRequested is raised; otherwise it is dropped.
// The program never opens or runs what it saves.
class Download : public QObject {
    Q_OBJECT
public:
    enum class State { Requested, InProgress, Completed, Cancelled, Interrupted };

    using QObject::QObject;

    virtual QString suggestedFileName() const = 0;
    virtual QString address() const = 0;
    // Saves into `directory` under `fileName`, exactly that name.
    virtual void accept(const QString &directory, const QString &fileName) = 0;
    virtual void cancel() = 0;

    virtual State state() const = 0;
    virtual qint64 receivedBytes() const = 0;
    virtual qint64 totalBytes() const = 0;   // -1 when the server did not say
    // Why an interrupted download stopped, as the engine puts it.
    virtual QString interruptReason() const = 0;

    // Whether the offer answers the user's action in the offering page (a
    // click or a key just before, not yet answered by another offer or print
    // request): no page may start a download by itself.
    bool followsUserAction() const { return m_followsUserAction; }
    void setFollowsUserAction(bool followsUserAction) { m_followsUserAction = followsUserAction; }

signals:
    void progressChanged();
    // Completed, cancelled or interrupted.
    void finished();

private:
    bool m_followsUserAction = false;
};

} // namespace platform
