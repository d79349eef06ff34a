// Placeholder entry point; the application object takes over once it lands.
#include "platform/EngineEnvironment.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    QApplication qtApp(argc, argv);
    return 0;
}
