#include "platform/webengine/EngineProfiles.h"

#include "platform/webengine/EngineFeatures.h"
#include "platform/webengine/EngineLanguage.h"
#include "platform/webengine/ProfileRequestGate.h"
#include "platform/webengine/ResourceSchemeHandler.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform {

EngineProfiles::EngineProfiles(QObject *parent)
    : QObject(parent),
      // A profile made without a storage name is off the record.
      m_family(new QWebEngineProfile(this)),
      m_free(QWebEngineProfile::defaultProfile()),
      m_familyGate(new ProfileRequestGate(this)),
      m_freeGate(new ProfileRequestGate(this))
{
    setUp(m_family, m_familyGate);
    setUp(m_free, m_freeGate);
}

EngineProfiles::~EngineProfiles()
{
    // The default profile outlives this; its gate goes now.
    m_free->setUrlRequestInterceptor(nullptr);
}

void EngineProfiles::setGates(const RequestGates &gates)
{
    m_familyGate->setGate(gates.family);
    m_freeGate->setGate(gates.free);
}

void EngineProfiles::setUp(QWebEngineProfile *profile, ProfileRequestGate *gate)
{
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    ResourceSchemeHandler::installOn(profile);
    EngineLanguage::applyTo(profile);
    EngineFeatures::switchOffUnneeded(profile);
    profile->setUrlRequestInterceptor(gate);
}

} // namespace platform
