#include "platform/htmlcontrol/EngineEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

namespace platform {

namespace {

void warnDropped(const char *where, const QByteArray &what)
{
    qWarning("kestrelview: ignoring %s for the HTML engine: %s", where, what.constData());
}

} // namespace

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

    for (const QByteArray &flag : qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").simplified().split(' '))
        if (!flag.isEmpty())
            warnDropped("QTWEBENGINE_CHROMIUM_FLAGS", flag);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineFlags());

    if (qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING")) {
        warnDropped("QTWEBENGINE_REMOTE_DEBUGGING", qgetenv("QTWEBENGINE_REMOTE_DEBUGGING"));
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    }
}

bool pagesRunInSandbox()
{
    return ::geteuid() != 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
}

QByteArray engineFlags()
{
    // The pages' accessible tree is not forced: the engine builds it as soon
    // as Qt's accessibility turns active (a screen reader running, or one
    // that starts later), and forcing it costs every start about 20 ms.
    // Scripts run without the engine's compiler to machine code (and so
    // without WebAssembly): the engine gets no security updates, and most of
    // the holes a page can use are in that compiler; the bank's pages are
    // small enough for the interpreter.
    //
    // Interfaces no bank page needs are not built into any realm: workers
    // shared between pages, WebTransport (QUIC to any host, past the
    // requests the program is asked about), notifications and the device
    // interfaces. A name the engine does not know is ignored by it, so the
    // list names what either engine release calls them. Peer-to-peer
    // connections send nothing over UDP: the engine would open their
    // sockets itself, unseen by any request gate.
    return QByteArrayLiteral("--disable-background-networking --disable-component-update --disable-sync "
                             "--no-first-run --disable-gpu-shader-disk-cache --disable-quic --lang=zh-CN "
                             "--js-flags=--jitless "
                             "--disable-blink-features=SharedWorker,WebTransport,Notifications,Serial,WebHID,"
                             "WebBluetooth,WebUSB,WebGPU,PaymentRequest,WebNFC,DirectSockets "
                             "--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
}

QStringList dropEngineSwitches(int &argc, char **argv)
{
    QStringList dropped;
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        if (argv[i][0] == '-') {
            dropped.append(QString::fromLocal8Bit(argv[i]));
            warnDropped("the command-line switch", argv[i]);
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    return dropped;
}

} // namespace platform
