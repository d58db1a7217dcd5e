// What the renderer's tests share: real cel files, and a small sheet to expose them on.
#pragma once

#include "render/compose/compositor.h"
#include "tests/core/fixture.h"
#include "tests/support/images.h"

namespace movra {

constexpr PixelValue Rgba(int red, int green, int blue, int alpha = 255)
{
    return red | green << 8 | blue << 16 | uint32_t(alpha) << 24;
}

inline constexpr PixelValue kRed = Rgba(255, 0, 0);
inline constexpr PixelValue kGreen = Rgba(0, 255, 0);
inline constexpr PixelValue kBlue = Rgba(0, 0, 255);
inline constexpr PixelValue kWhite = Rgba(255, 255, 255);
inline constexpr PixelValue kClear = MV_PIXEL_EMPTY;

struct TestRenderHost : RenderHost {
    bool IsMemoryShort() override { return IsShort; }

    bool IsShort = false;
};

/// The sheet's camera sees four pixels in a row, and the DRS plug-in is registered.
struct RenderTest : CoreTest {
    RenderTest();
    ~RenderTest() override;

    /// Writes a DRS file into the test's folder, and returns its path.
    std::string WriteCel(std::string_view name, int width, const Pixels& pixels);

    /// Adds a file of that folder to a CelBank, and returns its cel number.
    uint32_t AddCel(int celBank, std::string_view name);

    /// Has a layer show a new cel, by its alpha channel, on every frame.
    void Show(int layer, int width, const Pixels& pixels);
    void ShowFile(int layer, std::string_view name);

    LayerCell& Cell(int layer, int frame = 0) { return score.Layers[layer].Cells.Edit()[frame]; }
    TapFrame& Tap(int tap, int frame = 0) { return score.Taps[tap].Frames.Edit()[frame]; }

    /// A frame's pixels; none when it fails, which leaves the code in `err`.
    Pixels Render(int frame = 0, CompositeView* view = nullptr);

    /// The message that rendering a frame fails with.
    std::string FailureOf(int frame = 0);

    TestRenderHost renderHost;
    int err = 0;
    size_t handlesBefore;
};

} // namespace movra
