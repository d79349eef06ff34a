#include "platform/system/CurrentDesktop.h"

#include <QStringList>

namespace platform {

bool isKdeDesktop(const QString &currentDesktop)
{
    return currentDesktop.split(u':').contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

} // namespace platform
