#include "platform/webengine/EngineRendering.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace platform {

EngineRendering::Compositing EngineRendering::choose()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return QQuickWindow::graphicsApi() == QSGRendererInterface::Software ? Compositing::Software
                                                                             : Compositing::Gpu;
    const Compositing compositing = forRenderer(glRenderer());
    if (compositing == Compositing::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return compositing;
}

EngineRendering::Compositing EngineRendering::forRenderer(const QString &glRenderer)
{
    // Software rasterizers name themselves so: Mesa's ("llvmpipe (LLVM
    // 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"), the engine's
    // own, and Windows' under WSL. A GPU driver built with LLVM says "LLVM"
    // too, which is why the names are whole.
    static const char *const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                            "swiftshader", "basic render driver"};
    if (glRenderer.trimmed().isEmpty())
        return Compositing::Software;
    for (const char *name : kSoftware)
        if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return Compositing::Software;
    return Compositing::Gpu;
}

QString EngineRendering::glRenderer()
{
    // The engine made this context when the application object started it;
    // without one (no GL on this display) the engine renders no GL either.
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(shared->functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    shared->doneCurrent();
    return renderer;
}

} // namespace platform
