#include "platform/EngineEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

namespace platform {

void prepareEngineEnvironment()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The program writes no files of its own beyond the notes: no compiled
    // shaders under ~/.cache from the engine, from Qt or from the GL driver.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    for (const char *variable : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"})
        qputenv(variable, "true");
    qputenv("__GL_SHADER_DISK_CACHE", "0");

    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char *flag : {"--disable-background-networking", "--disable-component-update",
                             "--disable-sync", "--no-first-run", "--disable-gpu-shader-disk-cache"}) {
        if (!flags.contains(flag))
            flags += QByteArray(" ") + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

} // namespace platform
