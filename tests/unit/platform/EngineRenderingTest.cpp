// Pages are composited in software only where the display's GL is itself
// software; a GPU keeps the engine's GPU compositing.
#include "platform/webengine/EngineRendering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Compositing = platform::EngineRendering::Compositing;

TEST(EngineRendering, SoftwareCompositingOnlyWithoutGlOrOnASoftwareRasterizer)
{
    struct Case {
        std::string renderer;
        Compositing expected;
    };
    const std::vector<Case> cases = {
        {"", Compositing::Software},   // no GL on this display
        {"  ", Compositing::Software},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Compositing::Software},
        {"softpipe", Compositing::Software},
        {"Software Rasterizer", Compositing::Software},
        {"Google SwiftShader", Compositing::Software},
        {"D3D12 (Microsoft Basic Render Driver)", Compositing::Software},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Compositing::Gpu},
        // A GPU driver that names the LLVM it was built with is still a GPU.
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", Compositing::Gpu},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", Compositing::Gpu},
        {"SVGA3D; build: RELEASE;  LLVM;", Compositing::Gpu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::EngineRendering::forRenderer(QString::fromStdString(c.renderer)), c.expected)
            << c.renderer;
}
