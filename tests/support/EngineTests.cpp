#include "support/EngineTests.h"

#include "platform/webengine/EngineStart.h"

#include <QApplication>

#include <gtest/gtest.h>

int runEngineTests(int argc, char **argv)
{
    platform::EngineStart::prepare();
    QApplication app(argc, argv);
    platform::EngineStart::start();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
