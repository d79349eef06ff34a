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

    // Off by default on Linux; with it, the engine follows Qt's accessibility.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");

    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QByteArray &flag : engineFlags().split(' ')) {
        // A language the user's environment set already is kept.
        const QByteArray name = flag.left(flag.indexOf('=') < 0 ? flag.size() : flag.indexOf('='));
        if (!flags.contains(name))
            flags += QByteArray(" ") + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

QByteArray engineFlags()
{
    // The pages' accessible tree is not forced: the engine builds it as soon
    // as Qt's accessibility turns active (a screen reader running, or one
    // that starts later), and forcing it costs every start about 20 ms.
    return QByteArrayLiteral("--disable-background-networking --disable-component-update --disable-sync "
                             "--no-first-run --disable-gpu-shader-disk-cache --lang=zh-CN");
}

} // namespace platform
