#pragma once

#include <QString>

namespace platform {

// How the engine's pages reach the screen. Where the display's OpenGL is
// itself a software rasterizer (Mesa's llvmpipe on a virtual or remote
// display, a machine without a GPU driver), compositing the pages through
// it only adds work: every start compiles the compositor's shaders again on
// the interface thread (the program keeps no shader caches), which delays
// the first page by a few hundred milliseconds. There the pages are
// composited in software, as the engine itself does on a GPU it does not
// trust. With a real GPU nothing changes.
class EngineRendering {
public:
    enum class Compositing { Gpu, Software };

    // Decides once the application object exists and before the engine's
    // first profile or view; a scene graph backend the user chose
    // (QT_QUICK_BACKEND) is kept.
    static Compositing choose();

    // The rule: software compositing without GL, or on a software rasterizer.
    static Compositing forRenderer(const QString &glRenderer);

    // GL_RENDERER of the context the engine shares, empty without GL.
    static QString glRenderer();
};

} // namespace platform
