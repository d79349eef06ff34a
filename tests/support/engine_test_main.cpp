// main() for tests that drive the real HTML engine: the engine's environment
// and the program's page scheme are set up before the QApplication, as the
// program does.
#include "platform/EngineEnvironment.h"
#include "platform/webengine/EngineLanguage.h"
#include "platform/webengine/ResourceSchemeHandler.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    platform::ResourceSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    platform::EngineLanguage::applyToDefaultProfile();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
