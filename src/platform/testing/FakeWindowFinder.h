#pragma once

#include "platform/system/WindowFinder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace platform {

// Windows of make-believe running instances, for tests. Records what was
// searched for and which windows were brought forward.
class FakeWindowFinder : public WindowFinder {
public:
    Handle addWindow(const QString &title);

    std::optional<Handle> findWindow(const QString &title) override;
    void switchToThisWindow(const Handle &window) override;

    const QStringList &searchedTitles() const { return m_searched; }
    const QList<Handle> &switchedTo() const { return m_switched; }
    QString titleOf(const Handle &window) const;

private:
    QList<std::pair<Handle, QString>> m_windows;
    QStringList m_searched;
    QList<Handle> m_switched;
};

} // namespace platform
