/*
 * Answers the browser version from a replaceable function, with surrounding whitespace trimmed, or
 * no value when no function was given; the default asks the linked web engine for its Chromium
 * version.
 */
#include "healthcheck/EngineBrowserVersionProbe.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

EngineBrowserVersionProbe::EngineBrowserVersionProbe(std::function<QString()> source)
    : m_source(std::move(source))
{
}

std::optional<QString> EngineBrowserVersionProbe::readVersion()
{
    if (!m_source)
        return std::nullopt;
    return m_source().trimmed();
}

QString EngineBrowserVersionProbe::engineVersion()
{
    return QString::fromLatin1(qWebEngineChromiumVersion());
}
