/*
 * Answers message boxes at once from what the test prepared, recording each one before its answer
 * is worked out.
 */
#include "platform/testing/RecordingUserMessages.h"

#include <QStringList>

namespace platform {

void RecordingUserMessages::inform(QWidget *owner, const QString &caption, const QString &text)
{
    // The owner pointer turns null once the widget is destroyed; the separate flag still tells
    // that there was one.
    m_messages.push_back({owner, owner != nullptr, caption, text});
    if (onInform)
        onInform(m_messages.back());
}

std::optional<QString> RecordingUserMessages::askSavePath(QWidget *owner, const QString &caption,
                                                          const QString &suggestedPath)
{
    m_messages.push_back({owner, owner != nullptr, caption, suggestedPath});
    // An unset function counts as cancelling; calling it empty would throw.
    return savePathAnswer ? savePathAnswer(suggestedPath) : std::nullopt;
}

bool RecordingUserMessages::confirm(QWidget *owner, const QString &caption, const QString &text)
{
    m_messages.push_back({owner, owner != nullptr, caption, text});
    return confirmAnswer;
}

QStringList RecordingUserMessages::texts() const
{
    QStringList list;
    for (const Message &m : m_messages)
        list.append(m.text);
    return list;
}

} // namespace platform
