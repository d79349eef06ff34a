#include "support/EngineTests.h"

#include "platform/htmlcontrol/EngineEnvironment.h"
#include "platform/webengine/EngineLanguage.h"
#include "platform/webengine/EngineRendering.h"
#include "platform/webengine/ResourceSchemeHandler.h"

#include <QApplication>

#include <gtest/gtest.h>

int runEngineTests(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    platform::ResourceSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    platform::EngineRendering::choose();
    platform::EngineLanguage::applyToDefaultProfile();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
