#include "platform/webengine/EngineFeatures.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform {

void EngineFeatures::switchOffUnneeded(QWebEngineProfile *profile)
{
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

void EngineFeatures::switchOffUnneededInDefaultProfile()
{
    switchOffUnneeded(QWebEngineProfile::defaultProfile());
}

} // namespace platform
