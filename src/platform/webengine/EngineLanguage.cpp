#include "platform/webengine/EngineLanguage.h"

#include <QWebEngineProfile>

namespace platform {

void EngineLanguage::applyTo(QWebEngineProfile *profile)
{
    profile->setHttpAcceptLanguage(QString::fromLatin1(kAcceptLanguage));
}

} // namespace platform
