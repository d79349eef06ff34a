// main() for tests that need a QApplication. The platform plugin comes from
// QT_QPA_PLATFORM (offscreen under CTest).
#include "platform/htmlcontrol/EngineEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
