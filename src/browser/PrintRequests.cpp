#include "browser/PrintRequests.h"

#include <QScopedValueRollback>

bool PrintRequests::admits(const Request &request) const
{
    if (m_dialogOpen)
        return false;
    return request.origin == Origin::Command || (request.followsUserAction && request.inFront);
}

bool PrintRequests::ask(const Request &request, const std::function<void()> &show)
{
    if (!admits(request))
        return false;
    const QScopedValueRollback<bool> open(m_dialogOpen, true);
    show();
    return true;
}
