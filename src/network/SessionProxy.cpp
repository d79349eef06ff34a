/*
 * Reads the settings anew at each apply and installs the result process-wide, replacing the
 * application proxy set before.
 */
#include "network/SessionProxy.h"

#include "network/ProxyRule.h"
#include "platform/system/InternetSettings.h"

#include <QNetworkProxy>

namespace network {

SessionProxy::SessionProxy(platform::InternetSettings &settings)
    : m_settings(settings)
{
}

void SessionProxy::apply()
{
    QNetworkProxy::setApplicationProxy(sessionProxyFrom(m_settings.read()));
}

void SessionProxy::prepare()
{
    m_settings.prepare();
}

} // namespace network
