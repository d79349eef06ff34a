#include "platform/webengine/EngineStart.h"

#include "platform/htmlcontrol/EngineEnvironment.h"
#include "platform/webengine/EngineRendering.h"
#include "platform/webengine/ResourceSchemeHandler.h"

namespace platform {

void EngineStart::prepare()
{
    prepareEngineEnvironment();
    ResourceSchemeHandler::registerScheme();
}

void EngineStart::start()
{
    EngineRendering::choose();
}

} // namespace platform
