#include "support/EngineTests.h"

#include "platform/webengine/EngineProfiles.h"
#include "platform/webengine/EngineStart.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

platform::EngineProfiles *theProfiles = nullptr;

} // namespace

platform::EngineProfiles &engineProfiles()
{
    return *theProfiles;
}

int runEngineTests(int argc, char **argv)
{
    platform::EngineStart::prepare();
    QApplication app(argc, argv);
    platform::EngineStart::start();
    platform::EngineProfiles profiles;
    profiles.setGates(platform::RequestGates::admittingAll());
    theProfiles = &profiles;
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    theProfiles = nullptr;
    return status;
}
