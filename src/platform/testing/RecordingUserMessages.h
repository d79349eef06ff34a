#pragma once

#include "platform/dialogkit/UserMessages.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Keeps every message instead of showing it; the box counts as dismissed at once.
class RecordingUserMessages : public UserMessages {
public:
    struct Message {
        QPointer<QWidget> owner;
        bool hadOwner = false;
        QString caption;
        QString text;
    };

    void inform(QWidget *owner, const QString &caption, const QString &text) override;
    // Answered by `savePathAnswer` (nothing: the user cancels) and
    // `confirmAnswer`; both questions are recorded among the messages.
    std::optional<QString> askSavePath(QWidget *owner, const QString &caption,
                                       const QString &suggestedPath) override;
    bool confirm(QWidget *owner, const QString &caption, const QString &text) override;

    std::function<std::optional<QString>(const QString &suggestedPath)> savePathAnswer;
    bool confirmAnswer = false;

    const std::vector<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    void clear() { m_messages.clear(); }

    // Runs while the message would be on screen (e.g. to look at the window state).
    std::function<void(const Message &)> onInform;

private:
    std::vector<Message> m_messages;
};

} // namespace platform
