#include "healthcheck/BrowserVersionProbe.h"

BrowserVersionProbe::~BrowserVersionProbe() = default;

BrowserVersionProbe::Class BrowserVersionProbe::classify(const QString &version)
{
    if (version.startsWith(u'8') || version.startsWith(u'9'))
        return Class::Pass;
    if (version.startsWith(u'7'))
        return Class::Warning;
    return Class::Fail;
}
