#include "PeerBrowser.h"

#include <QDir>

#include <unistd.h>

Contestant PeerBrowser::contestant(const QString &program, const QString &address)
{
    return {QStringLiteral("chromium"), program,
            [address](const QString &home) { return arguments(address, home); }};
}

QStringList PeerBrowser::arguments(const QString &address, const QString &home)
{
    QStringList arguments{
        QStringLiteral("--app=") + address,
        // A new profile every run, as the engine windows have a new home:
        // nothing is cached from the run before.
        QStringLiteral("--user-data-dir=") + QDir(home).filePath(QStringLiteral("chromium")),
        // The same quiet start the engine windows are given (race.sh's
        // QTWEBENGINE_CHROMIUM_FLAGS): no first-run pages, no background
        // fetches, no component updates or sync, no QUIC, no shader cache,
        // the same page language.
        QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-quic"),
        QStringLiteral("--disable-gpu-shader-disk-cache"),
        QStringLiteral("--lang=zh-CN"),
    };
    // Qt's offscreen platform draws into memory with no display and no GL;
    // Chromium's counterpart is its headless window platform. On a display
    // it picks X11 (or Wayland) itself. Its compositing is left to its own
    // choice, as the program's is: on a software rasterizer (Xvfb's
    // llvmpipe) or no GL it composites in software, which is where the
    // program goes too.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        arguments << QStringLiteral("--ozone-platform=headless");
    // Its sandbox cannot run as root, as the engine's cannot (race.sh turns
    // that one off as root too).
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}
