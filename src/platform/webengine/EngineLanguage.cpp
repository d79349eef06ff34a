#include "platform/webengine/EngineLanguage.h"

#include <QWebEngineProfile>

namespace platform {

void EngineLanguage::applyTo(QWebEngineProfile *profile)
{
    profile->setHttpAcceptLanguage(QString::fromLatin1(kAcceptLanguage));
}

void EngineLanguage::applyToDefaultProfile()
{
    applyTo(QWebEngineProfile::defaultProfile());
}

} // namespace platform
