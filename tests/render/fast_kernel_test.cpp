// The fast kernels against the plain ones, byte for byte, on seeded random scenes of flat art.
#include "render/compose/fast/span_kernels.h"
#include "render/compose/fast/split_reciprocal.h"
#include "render/compose/sampling.h"
#include "tests/render/fixture.h"

#include <numbers>
#include <random>

namespace movra {
namespace {

using Chance = std::mt19937;

int Between(Chance& chance, int low, int high)
{
    return std::uniform_int_distribution(low, high)(chance);
}

float Around(Chance& chance, float low, float high)
{
    return std::uniform_real_distribution(low, high)(chance);
}

template <class T>
T OneOf(Chance& chance, std::initializer_list<T> choices)
{
    return choices.begin()[Between(chance, 0, int(choices.size()) - 1)];
}

// A cel at the bottom right of a larger full image.
SharedLayerImage InFullImage(Chance& chance, OwnedHandle image)
{
    const LockedImage locked(image.Get());
    const int width = locked.Width();
    const int height = locked.Height();
    const MvRect full = {0, 0, width + Between(chance, 0, 20), height + Between(chance, 0, 20)};
    const MvRect crop = {full.Right - width, full.Bottom - height, full.Right, full.Bottom};
    return std::make_shared<LayerImage>(std::move(image), crop, full);
}

// Cel art: flat shapes of a few colours over nothing, with soft edges, a band of gradient and a
// few stray pixels; or grain, a new colour at nearly every pixel, as a dithered background has.
SharedLayerImage DrawCel(Chance& chance, bool isGrain)
{
    const int width = Between(chance, 1, 90);
    const int height = Between(chance, 1, 70);
    OwnedHandle image(mvImageCreate(width, height, 32, nullptr));
    const LockedImage locked(image.Get());
    std::vector<Argb> palette;
    for (int i = 0; i < 4; ++i)
        palette.push_back(Argb::Of(chance()));
    palette.push_back({255, 10, 200, 30});
    palette.push_back(Argb::Of(MV_PIXEL_EMPTY));
    for (int y = 0; y < height; ++y)
        std::ranges::fill(locked.ArgbRow(y), Argb::Of(MV_PIXEL_EMPTY));
    for (int shape = Between(chance, 0, 6); shape > 0; --shape) {
        const Argb colour = palette[size_t(Between(chance, 0, int(palette.size()) - 1))];
        const int left = Between(chance, 0, width - 1);
        const int top = Between(chance, 0, height - 1);
        const int right = Between(chance, left, width - 1);
        const int bottom = Between(chance, top, height - 1);
        const bool isGradient = Between(chance, 0, 4) == 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                Argb& pixel = locked.ArgbRow(y)[size_t(x)];
                pixel = colour;
                if (isGradient)
                    pixel.G = uint8_t(y * 7);
            }
        }
    }
    for (int stray = Between(chance, 0, 5); stray > 0; --stray)
        locked.ArgbRow(Between(chance, 0, height - 1))[size_t(Between(chance, 0, width - 1))] =
            Argb::Of(chance());
    for (int y = 0; isGrain && y < height; ++y) {
        for (Argb& pixel : locked.ArgbRow(y)) {
            pixel = Argb::Of(chance());
            pixel.A = OneOf(chance, {uint8_t(0), uint8_t(255), uint8_t(255), pixel.A});
        }
    }
    return InFullImage(chance, std::move(image));
}

// A dithered pixel: mostly opaque, or on soft art mostly translucent, now and then the same as
// the one before it or of any alpha.
Argb Dither(Chance& chance, Argb before, bool isSoft)
{
    switch (Between(chance, 0, 9)) {
    case 0:
        return before;
    case 1:
        return Argb::Of(chance());
    default:
        Argb pixel = Argb::Of(chance() | 0xFF000000U);
        if (isSoft)
            pixel.A = uint8_t(Between(chance, 1, 254));
        return pixel;
    }
}

// Dithered art: short runs of opaque colours, or of translucent ones as in a glow, and a few
// pixels of other alphas; or, as an opaque background, opaque throughout.
SharedLayerImage DrawDitheredCel(Chance& chance)
{
    OwnedHandle image(mvImageCreate(Between(chance, 1, 90), Between(chance, 1, 70), 32, nullptr));
    const LockedImage locked(image.Get());
    const int kind = Between(chance, 0, 2);
    for (int y = 0; y < locked.Height(); ++y) {
        Argb before = Argb::Of(MV_PIXEL_EMPTY);
        for (Argb& pixel : locked.ArgbRow(y)) {
            before = pixel = Dither(chance, before, kind == 0);
            pixel.A = kind == 2 ? 255 : pixel.A;
        }
    }
    return InFullImage(chance, std::move(image));
}

AffineMatrix Placement(Chance& chance)
{
    const float x = Around(chance, -60, 40);
    const float y = Around(chance, -40, 30);
    switch (Between(chance, 0, 4)) {
    case 0:
        return {1, 0, std::round(x), 0, 1, std::round(y), 0, 0, 1};
    case 1:
        return {1, 0, x, 0, 1, y, 0, 0, 1};
    case 2:
        return {
            OneOf(chance, {0.3F, 1.0F, 1.7F}), 0, x, 0, OneOf(chance, {0.9F, 4.0F}), y, 0, 0, 1};
    default:
        break;
    }
    const float angle = Around(chance, -1, 1) * std::numbers::pi_v<float>;
    const float scale = OneOf(chance, {0.3F, 0.9F, 1.0F, 1.7F, 4.0F});
    return {scale * std::cos(angle),
            -scale * std::sin(angle),
            x,
            scale * std::sin(angle),
            scale * std::cos(angle),
            y,
            0,
            0,
            1};
}

CompositeLayer MakeLayer(Chance& chance, bool isGrain)
{
    CompositeLayer layer;
    layer.Image = DrawCel(chance, isGrain);
    layer.Inverse = Placement(chance);
    layer.Matrix = cmInvertMatrix(layer.Inverse);
    layer.Blend = BlendMode(Between(chance, 1, 11));
    if (Between(chance, 0, 2) == 0)
        layer.Blend = BlendMode::Normal;
    layer.TilesX = Between(chance, 0, 4) == 0;
    layer.TilesY = Between(chance, 0, 4) == 0;
    layer.Transparency = OneOf(chance, {100.0, 100.0, 99.9, 50.0, 12.5});
    layer.Samples = OneOf(chance, {1, 4, 5, 8});
    if (Between(chance, 0, 3) == 0) {
        layer.MotionBlur = OneOf(chance, {100.0, 60.0, 3.0});
        layer.BlurMatrix = cmMultiplyMatrix(Placement(chance), cmInvertMatrix(Placement(chance)));
    }
    if (Between(chance, 0, 30) == 0)
        layer.Inverse.fill(NAN);
    layer.Bounds = BoundsOf(layer);
    return layer;
}

struct Scene {
    std::vector<CompositeLayer> Layers;
    LayerStack Stack;
};

Scene MakeScene(Chance& chance, bool isGrain = false)
{
    Scene scene;
    for (int count = Between(chance, 1, 5); count > 0; --count)
        scene.Layers.push_back(MakeLayer(chance, isGrain));
    scene.Stack = {scene.Layers, Argb::Of(OneOf(chance, {0x00FFFFFFU, 0xFF336699U, 0x80FFFFFFU})),
                   Between(chance, 0, 1) == 1};
    return scene;
}

// Most layers moved by whole pixels, with one sample and no blur, and half of them dithered, as
// often as not shown as they are: the cels' rows are read as they are.
Scene MakePan(Chance& chance)
{
    Scene scene = MakeScene(chance);
    for (CompositeLayer& layer : scene.Layers) {
        if (Between(chance, 0, 3) == 0)
            continue;
        if (Between(chance, 0, 1) == 0) {
            layer.Image = DrawDitheredCel(chance);
            if (Between(chance, 0, 1) == 0) {
                layer.Blend = BlendMode::Normal;
                layer.Transparency = 100;
            }
        }
        layer.Samples = 1;
        layer.MotionBlur = 0;
        layer.Inverse = {
            1, 0, float(Between(chance, -60, 40)), 0, 1, float(Between(chance, -40, 30)), 0, 0, 1};
        layer.Matrix = cmInvertMatrix(layer.Inverse);
        layer.Bounds = BoundsOf(layer);
    }
    scene.Stack.Layers = scene.Layers;
    return scene;
}

void ExpectThePlainBytes(SpanKernel fast, Chance& chance, int rounds, Scene (*make)(Chance&))
{
    for (int round = 0; round < rounds; ++round) {
        const Scene scene = make(chance);
        for (int span = 0; span < 12; ++span) {
            const MvPoint first = {Between(chance, -80, 60), Between(chance, -60, 60)};
            const int step = OneOf(chance, {1, 1, 2});
            std::vector<Argb> plain(size_t(Between(chance, 1, 300)));
            std::vector<Argb> got(plain.size());
            BlendFrameSpan(scene.Stack, first, step, plain);
            fast(scene.Stack, first, step, got);
            ASSERT_EQ(got, plain) << "round " << round << " at " << first.X << ", " << first.Y;
        }
    }
}

// A span of one layer over an opaque background, as both kernels draw it.
struct Spans {
    std::vector<Argb> Plain;
    std::vector<Argb> Fast;
};

Spans DrawOneLayer(SpanKernel fast, const CompositeLayer& layer, MvPoint first, int step,
                   int length)
{
    const std::vector layers = {layer};
    const LayerStack stack = {layers, Argb::Of(0xFF336699U), false};
    Spans spans = {std::vector<Argb>(size_t(length)), std::vector<Argb>(size_t(length))};
    BlendFrameSpan(stack, first, step, spans.Plain);
    fast(stack, first, step, spans.Fast);
    return spans;
}

struct FastKernel : testing::TestWithParam<InstructionSet> {};

TEST_P(FastKernel, GivesThePlainKernelsBytesOnEverySpan)
{
    Chance chance(12);
    ExpectThePlainBytes(FastFrameKernel(GetParam()), chance, 100,
                        [](Chance& same) { return MakeScene(same); });
}

TEST_P(FastKernel, GivesThePlainKernelsBytesOnWholePixelMoves)
{
    Chance chance(7);
    ExpectThePlainBytes(FastFrameKernel(GetParam()), chance, 200, MakePan);
}

// Where the cel changes at every pixel, every grid is summed point by point: counted on the block
// of pixels that it falls on, or taken a point at a time where it falls on a wider one.
TEST_P(FastKernel, GivesThePlainKernelsBytesOnGrain)
{
    const SpanKernel fast = FastFrameKernel(GetParam());
    Chance chance(21);
    for (int round = 0; round < 300; ++round) {
        const Scene scene = MakeScene(chance, true);
        for (int span = 0; span < 6; ++span) {
            const MvPoint first = {Between(chance, -80, 60), Between(chance, -60, 60)};
            std::vector<Argb> plain(size_t(Between(chance, 1, 200)));
            std::vector<Argb> got(plain.size());
            BlendFrameSpan(scene.Stack, first, 1, plain);
            fast(scene.Stack, first, 1, got);
            ASSERT_EQ(got, plain) << "round " << round << " at " << first.X << ", " << first.Y;
        }
    }
}

// Grids that neither turn nor shear are summed eight pixels at a time: their columns may fall on
// one pixel or several, run backwards, skip pixels, wrap around a tile's edge or leave the ints.
TEST_P(FastKernel, SumsAxisAlignedGridsAsThePlainKernelDoes)
{
    struct Case {
        const char* What;
        AffineMatrix Inverse;
    };
    const Case cases[] = {
        {"enlarged", {0.23F, 0, 3.3F, 0, 0.4F, -1.5F, 0, 0, 1}},
        {"mirrored", {-0.8F, 0, 40.2F, 0, -1.3F, 30.7F, 0, 0, 1}},
        {"shrunk", {2.6F, 0, -5.1F, 0, 0.7F, 2.2F, 0, 0, 1}},
        {"shrunk past the grid", {9.5F, 0, -200, 0, 1, 3.6F, 0, 0, 1}},
        {"sheared along the rows", {1, 0.4F, -7.5F, 0, 1, 5.25F, 0, 0, 1}},
        {"at the end of the ints", {1.7F, 0, 2147483500.0F, 0, 1, 0.5F, 0, 0, 1}},
    };
    const SpanKernel fast = FastFrameKernel(GetParam());
    Chance chance(31);
    for (const Case& one : cases) {
        for (int round = 0; round < 40; ++round) {
            CompositeLayer layer;
            layer.Image = DrawCel(chance, round % 2 == 0);
            layer.Inverse = one.Inverse;
            layer.Matrix = cmInvertMatrix(layer.Inverse);
            layer.Samples = OneOf(chance, {1, 2, 3, 5, 8});
            layer.TilesX = round % 4 >= 2;
            layer.TilesY = round % 8 >= 4;
            layer.Bounds = BoundsOf(layer);
            const MvPoint first = {Between(chance, -60, 40), Between(chance, -30, 60)};
            const int step = OneOf(chance, {1, 2});
            const Spans spans = DrawOneLayer(fast, layer, first, step, Between(chance, 1, 120));
            ASSERT_EQ(spans.Fast, spans.Plain) << one.What << ", round " << round;
        }
    }
}

// A sky: each row of one colour of its own, with now and then a shape across it, and columns of
// nothing at the sides.
SharedLayerImage DrawSky(Chance& chance)
{
    const int width = Between(chance, 8, 120);
    const int height = Between(chance, 2, 12);
    OwnedHandle image(mvImageCreate(width, height, 32, nullptr));
    const LockedImage locked(image.Get());
    const int margin = Between(chance, 0, 3);
    for (int y = 0; y < height; ++y) {
        const std::span<Argb> row = locked.ArgbRow(y);
        std::ranges::fill(row, Argb::Of(MV_PIXEL_EMPTY));
        const Argb colour = {OneOf(chance, {uint8_t(255), uint8_t(255), uint8_t(90)}),
                             uint8_t(200 - 9 * y), uint8_t(40 + 5 * y),
                             uint8_t(Between(chance, 0, 3))};
        std::fill(row.begin() + margin, row.end() - margin, colour);
        if (Between(chance, 0, 2) == 0) {
            const int left = Between(chance, 0, width - 1);
            std::fill(row.begin() + left, row.begin() + Between(chance, left, width - 1) + 1,
                      Argb::Of(chance()));
        }
    }
    return InFullImage(chance, std::move(image));
}

// Where each row of the cel keeps its own colour, every grid over it has the same sample, however
// many of its points fall on each of the rows: whole stretches take the sample of their first grid.
TEST_P(FastKernel, TakesRowsOfTheirOwnColourAsThePlainKernelDoes)
{
    const AffineMatrix cases[] = {
        {0.968F, 0, 7.66F, 0, 0.968F, 1.55F, 0, 0, 1}, {0.45F, 0, -2.3F, 0, 0.3F, 0.8F, 0, 0, 1},
        {1.6F, 0, 3.25F, 0, 1.4F, -0.4F, 0, 0, 1},     {1, 0, -4.5F, 0, 1, 0.37F, 0, 0, 1},
        {0.97F, 0, 1.5F, 0, -0.97F, 12.6F, 0, 0, 1},
    };
    const SpanKernel fast = FastFrameKernel(GetParam());
    Chance chance(41);
    for (const AffineMatrix& inverse : cases) {
        for (int round = 0; round < 60; ++round) {
            CompositeLayer layer;
            layer.Image = DrawSky(chance);
            layer.Inverse = inverse;
            layer.Matrix = cmInvertMatrix(layer.Inverse);
            layer.Samples = OneOf(chance, {2, 3, 5, 8});
            layer.TilesX = round % 3 == 2;
            layer.Bounds = BoundsOf(layer);
            const MvPoint first = {Between(chance, -30, 20), Between(chance, -4, 14)};
            const Spans spans =
                DrawOneLayer(fast, layer, first, OneOf(chance, {1, 1, 2}), Between(chance, 1, 200));
            ASSERT_EQ(spans.Fast, spans.Plain) << inverse[0] << ", round " << round;
        }
    }
}

// Translucent grain, with holes of nothing: a new colour and alpha at every pixel.
SharedLayerImage DrawSoftGrain(Chance& chance)
{
    OwnedHandle image(mvImageCreate(Between(chance, 1, 90), Between(chance, 1, 30), 32, nullptr));
    const LockedImage locked(image.Get());
    for (int y = 0; y < locked.Height(); ++y) {
        for (Argb& pixel : locked.ArgbRow(y)) {
            pixel = Argb::Of(chance());
            pixel.A = Between(chance, 0, 2) == 0 ? 0 : uint8_t(Between(chance, 1, 254));
        }
    }
    return InFullImage(chance, std::move(image));
}

// Grain whose grids fall on rows that the span shares is kept a sample a pixel and blended eight
// pixels at a time: in front of a layer moved by whole pixels, whose opaque pixels are otherwise
// copied where nothing covers them, and of art that it hides only where it is opaque.
TEST_P(FastKernel, BlendsGrainOnSharedRowsAsThePlainKernelDoes)
{
    const AffineMatrix cases[] = {
        {1, 0, -3.4F, 0, 1, 0.6F, 0, 0, 1},
        {0.968F, 0, 2.3F, 0, 0.968F, -1.2F, 0, 0, 1},
        {1.8F, 0, -9.5F, 0, 0.6F, 3.3F, 0, 0, 1},
    };
    const SpanKernel fast = FastFrameKernel(GetParam());
    Chance chance(45);
    for (const AffineMatrix& inverse : cases) {
        for (int round = 0; round < 80; ++round) {
            CompositeLayer grain;
            const bool isSoft = round % 2 == 0;
            grain.Image = isSoft ? DrawSoftGrain(chance) : DrawCel(chance, true);
            grain.Inverse = inverse;
            grain.Matrix = cmInvertMatrix(grain.Inverse);
            grain.Samples = OneOf(chance, {1, 2, 5});
            grain.Bounds = BoundsOf(grain);
            CompositeLayer behind;
            behind.Image = isSoft ? DrawDitheredCel(chance) : DrawCel(chance, false);
            behind.Inverse = {1, 0, float(Between(chance, -20, 10)),
                              0, 1, float(Between(chance, -10, 10)),
                              0, 0, 1};
            behind.Matrix = cmInvertMatrix(behind.Inverse);
            behind.Bounds = BoundsOf(behind);
            const std::vector layers = {grain, behind};
            const LayerStack stack = {layers, Argb::Of(0xFF336699U), false};
            for (int span = 0; span < 4; ++span) {
                const MvPoint first = {Between(chance, -30, 20), Between(chance, -10, 50)};
                std::vector<Argb> plain(size_t(Between(chance, 1, 200)));
                std::vector<Argb> got(plain.size());
                BlendFrameSpan(stack, first, 1, plain);
                fast(stack, first, 1, got);
                ASSERT_EQ(got, plain) << inverse[0] << ", round " << round << " at " << first.Y;
            }
        }
    }
}

// Light that fades from a centre in rings a few pixels wide, cut into wedges with nothing
// between them: most grids over it fall on one ring, the others across two, or across a wedge's
// edge.
SharedLayerImage DrawRings(Chance& chance)
{
    const int side = Between(chance, 4, 80);
    OwnedHandle image(mvImageCreate(side, side, 32, nullptr));
    const LockedImage locked(image.Get());
    const float ring = Around(chance, 1.5F, 8);
    const int wedges = Between(chance, 1, 9);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = float(x) - float(side) / 2;
            const float dy = float(y) - float(side) / 2;
            const float turn = std::atan2(dy, dx) / (2 * std::numbers::pi_v<float>)+0.5F;
            const bool isLit = int(turn * float(2 * wedges)) % 2 == 0;
            const auto alpha = uint8_t(std::max(0.0F, 200 - std::hypot(dx, dy) / ring * 9));
            locked.ArgbRow(y)[size_t(x)] = isLit ? Argb{alpha, 255, 226, 170} : Argb{0, 0, 0, 0};
        }
    }
    return InFullImage(chance, std::move(image));
}

// A turned layer takes the cover of every grid whose block has one, and counts the rest on their
// blocks, packed eight at a time from several pixels apart.
TEST_P(FastKernel, TakesTurnedGridsOnRingsAsThePlainKernelDoes)
{
    const SpanKernel fast = FastFrameKernel(GetParam());
    Chance chance(51);
    for (int round = 0; round < 200; ++round) {
        CompositeLayer layer;
        layer.Image = DrawRings(chance);
        const float angle = Around(chance, -1, 1) * std::numbers::pi_v<float>;
        const float scale = OneOf(chance, {0.5F, 0.9F, 1.0F, 1.1F, 1.9F});
        layer.Inverse = {scale * std::cos(angle),
                         -scale * std::sin(angle),
                         Around(chance, -20, 60),
                         scale * std::sin(angle),
                         scale * std::cos(angle),
                         Around(chance, -20, 60),
                         0,
                         0,
                         1};
        layer.Matrix = cmInvertMatrix(layer.Inverse);
        layer.Blend = OneOf(chance, {BlendMode::Normal, BlendMode::Screen});
        layer.Samples = OneOf(chance, {1, 2, 4, 5, 8});
        layer.Bounds = BoundsOf(layer);
        const MvPoint first = {Between(chance, -60, 40), Between(chance, -60, 60)};
        const Spans spans =
            DrawOneLayer(fast, layer, first, OneOf(chance, {1, 1, 2}), Between(chance, 1, 250));
        ASSERT_EQ(spans.Fast, spans.Plain) << "round " << round;
    }
}

// A cel whose pixels differ from their neighbours, with levels at the ends of the range and in
// its middle, and alphas that show nothing, a little, half and all.
SharedLayerImage DrawExtremes(Chance& chance)
{
    const int width = Between(chance, 1, 40);
    const int height = Between(chance, 1, 6);
    OwnedHandle image(mvImageCreate(width, height, 32, nullptr));
    const LockedImage locked(image.Get());
    const auto level = [&] {
        return OneOf(chance, {uint8_t(0), uint8_t(1), uint8_t(127), uint8_t(128), uint8_t(254),
                              uint8_t(255)});
    };
    for (int y = 0; y < height; ++y) {
        for (Argb& pixel : locked.ArgbRow(y)) {
            const auto alpha = OneOf(chance, {uint8_t(0), uint8_t(1), uint8_t(128), uint8_t(254),
                                              uint8_t(255), uint8_t(255)});
            pixel = {alpha, level(), level(), level()};
        }
    }
    const MvRect whole = {0, 0, width, height};
    return std::make_shared<LayerImage>(std::move(image), whole, whole);
}

// Pixels that differ from their neighbours are blended several side by side; each must still
// get the bytes of its own blend, whichever mode and layers reach it.
TEST_P(FastKernel, BlendsEveryModeAtTheEndsOfTheRange)
{
    const SpanKernel fast = FastFrameKernel(GetParam());
    Chance chance(31);
    for (int mode = int(BlendMode::Normal); mode <= int(BlendMode::AlphaMask); ++mode) {
        for (int round = 0; round < 60; ++round) {
            std::vector<CompositeLayer> layers(size_t(Between(chance, 1, 4)));
            for (CompositeLayer& layer : layers) {
                layer.Image = DrawExtremes(chance);
                layer.Inverse = {1, 0, float(Between(chance, -3, 3)),
                                 0, 1, float(Between(chance, -1, 1)),
                                 0, 0, 1};
                layer.Matrix = cmInvertMatrix(layer.Inverse);
                layer.Blend = BlendMode(Between(chance, 1, 11));
                layer.Transparency = OneOf(chance, {100.0, 100.0, 99.9, 50.0, 33.3, 0.1});
                layer.Bounds = BoundsOf(layer);
            }
            layers[size_t(Between(chance, 0, int(layers.size()) - 1))].Blend = BlendMode(mode);
            const LayerStack stack = {
                layers, Argb::Of(OneOf(chance, {0x00000000U, 0x80FF0001U, 0xFFFFFFFFU})),
                Between(chance, 0, 1) == 1};
            const MvPoint first = {Between(chance, -4, 4), Between(chance, -1, 6)};
            std::vector<Argb> plain(size_t(Between(chance, 1, 60)));
            std::vector<Argb> got(plain.size());
            BlendFrameSpan(stack, first, 1, plain);
            fast(stack, first, 1, got);
            ASSERT_EQ(got, plain) << "mode " << mode << ", round " << round;
        }
    }
}

TEST_P(FastKernel, GivesThePlainStageKernelsBytes)
{
    const SpanKernel fast = FastStageKernel(GetParam());
    Chance chance(3);
    for (int round = 0; round < 600; ++round) {
        Scene scene = MakeScene(chance);
        // The Stage's layers have one sample and no blur; others take the plain way.
        if (round % 10 != 0) {
            for (CompositeLayer& layer : scene.Layers) {
                layer.Samples = 1;
                layer.MotionBlur = 0;
            }
        }
        const MvPoint first = {Between(chance, -80, 60), Between(chance, -60, 60)};
        const int step = OneOf(chance, {1, 2, 8});
        std::vector<Argb> plain(size_t(Between(chance, 1, 300)));
        std::vector<Argb> got(plain.size());
        BlendStageSpan(scene.Stack, first, step, plain);
        fast(scene.Stack, first, step, got);
        ASSERT_EQ(got, plain) << "round " << round;
    }
}

TEST_P(FastKernel, FillsTilesAsThePlainKernelsDo)
{
    Chance chance(5);
    for (int round = 0; round < 60; ++round) {
        const Scene scene = MakeScene(chance);
        std::vector<Pixels> frames;
        for (const SpanKernel kernel : {BlendFrameSpan, FastFrameKernel(GetParam())}) {
            const OwnedHandle image(mvImageCreate(61, 43, 32, nullptr));
            const LockedImage locked(image.Get());
            Chance same(round);
            for (const MvRect rect :
                 {MvRect{0, 0, 30, 20}, MvRect{30, 0, 61, 20}, MvRect{0, 20, 61, 43}}) {
                const int step = OneOf(same, {1, 2});
                const std::atomic<bool> stop = false;
                cmBlendTile({scene.Stack, rect, rect, step, kernel}, locked, stop);
            }
            frames.push_back(PixelsOf(image.Get()));
        }
        ASSERT_EQ(frames[1], frames[0]) << "round " << round;
    }
}

// A cel whose colour changes at every pixel, or at every patch of `patch` pixels, so that
// streaks are walked: with holes of `holeSide` pixels square, or opaque throughout, as a
// background is.
SharedLayerImage DrawNoise(Chance& chance, bool hasHoles, MvPoint size, int holeSide, MvPoint patch)
{
    OwnedHandle image(mvImageCreate(size.X, size.Y, 32, nullptr));
    const LockedImage locked(image.Get());
    const auto across = size_t((size.X + holeSide - 1) / holeSide);
    std::vector<bool> holes(across * size_t((size.Y + holeSide - 1) / holeSide));
    for (auto&& hole : holes)
        hole = hasHoles && Between(chance, 0, 5) == 0;
    for (int y = 0; y < locked.Height(); ++y) {
        for (int x = 0; x < locked.Width(); ++x) {
            Argb& pixel = locked.ArgbRow(y)[size_t(x)];
            if (holes[size_t(y / holeSide) * across + size_t(x / holeSide)])
                pixel = {0, 9, 9, 9};
            else if (x % patch.X != 0 || y % patch.Y != 0)
                pixel = locked.ArgbRow(y - y % patch.Y)[size_t(x - x % patch.X)];
            else
                pixel = Argb::Of(chance() | (hasHoles ? 0 : 0xFF000000U));
        }
    }
    return std::make_shared<LayerImage>(std::move(image), MvRect{2, 1, 2 + size.X, 1 + size.Y},
                                        MvRect{0, 0, 4 + size.X, 2 + size.Y});
}

TEST_P(FastKernel, WalksStreaksAsThePlainKernelDoes)
{
    struct Case {
        const char* What;
        AffineMatrix Inverse;
        AffineMatrix Blur;
        MvPoint CelSize = {37, 23};
        MvPoint Near = {}; ///< Where the spans start, give or take a few pixels.
        bool CanTile = true;
        int HoleSide = 1;
        int Rounds = 24;
        MvPoint Patch = {1, 1};
    };
    const AffineMatrix shift = {1.1F, 0, -3.5F, 0.1F, 0.9F, -2.2F, 0, 0, 1};
    // Every step of many batches of streaks on a large cel, untiled, lies inside it.
    const AffineMatrix drift = {1.05F, 0.1F, -6, -0.08F, 1.02F, 4, 0, 0, 1};
    const AffineMatrix nudge = {1.1F, 0, 1, 0, 0.9F, 0.5F, 0, 0, 1};
    const auto inside = [&](const char* what, int holeSide, MvPoint patch = {1, 1}) {
        return Case{what, shift, drift, {150, 90}, {50, 40}, false, holeSide, 60, patch};
    };
    const Case cases[] = {
        {"short", shift, {1, 0, 2.7F, 0, 1, 0.6F, 0, 0, 1}},
        {"long", shift, {1.3F, 0.2F, -4, -0.1F, 1.1F, 3, 0, 0, 1}},
        {"cut short at the step limit", shift, {1, 0, 9000, 0, 1, -100, 0, 0, 1}},
        {"beyond the whole numbers",
         {1, 0, 3e9F, 0, 1, -2e7F, 0, 0, 1},
         {1, 0, 12, 0, 1, 3, 0, 0, 1}},
        {"over the float range", shift, {1, 0, 3e38F, 0, 1, 0, 0, 0, 1}},
        inside("inside the cel throughout", 1),
        inside("inside the cel, with holes of a few pixels", 9),
        // Many batches of streaks fall on one colour throughout, or show nothing; the patches are
        // low, so that many grids reach the next one down.
        inside("inside the cel, on patches of one colour", 24, {24, 3}),
        {"on patches of one colour, tiled", shift, nudge, {61, 40}, {}, true, 20, 24, {20, 4}},
    };
    Chance chance(7);
    for (const Case& one : cases) {
        for (int round = 0; round < one.Rounds; ++round) {
            CompositeLayer layer;
            layer.Image = DrawNoise(chance, round % 3 != 0, one.CelSize, one.HoleSide, one.Patch);
            layer.Inverse = one.Inverse;
            layer.Matrix = cmInvertMatrix(layer.Inverse);
            layer.BlurMatrix = one.Blur;
            layer.MotionBlur = OneOf(chance, {100.0, 35.0});
            layer.Samples = Between(chance, 1, 8);
            layer.TilesX = one.CanTile && round % 2 == 1;
            layer.TilesY = one.CanTile && round % 4 >= 2;
            layer.Bounds = BoundsOf(layer);
            const MvPoint first = {one.Near.X + Between(chance, -20, 10),
                                   one.Near.Y + Between(chance, -10, 30)};
            const int step = OneOf(chance, {1, 2});
            const Spans spans = DrawOneLayer(FastFrameKernel(GetParam()), layer, first, step,
                                             Between(chance, 1, 45));
            ASSERT_EQ(spans.Fast, spans.Plain) << one.What << ", round " << round;
        }
    }
}

// The mean of every step of a streak, as the plain kernel would take it if it always walked on to
// the last one.
LayerSample WalkWholeStreak(const CompositeLayer& layer, PointF pixel)
{
    const MotionStreak streak = cmMakeMotionStreak(layer, pixel);
    PointF at = streak.Start;
    SampleSum sum;
    for (int i = 0; i < streak.StepCount; ++i) {
        sum.Add(cmSampleLayerAtPoint(layer, i < kSupersampledSteps ? layer.Samples : 1, at));
        at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
    }
    return sum.Mean(streak.StepCount);
}

// A streak ends where its steps have left the cel for good, which leaves out only empty samples.
TEST(Streaks, EndOnlyWhereNoStepIsLeftOnTheCel)
{
    // Streaks that cross the cel, run far past it, or stand where a float no longer moves.
    const AffineMatrix blurs[] = {
        {1, 0, 2.7F, 0, 1, 0.6F, 0, 0, 1},    {1, 0, -60, 0, 1, 25, 0, 0, 1},
        {1, 0, 9000, 0, 1, -100, 0, 0, 1},    {1.3F, 0.2F, -4, -0.1F, 1.1F, 3, 0, 0, 1},
        {1, 0, -1e30F, 0, 1, 3e29F, 0, 0, 1},
    };
    const AffineMatrix places[] = {
        {1.1F, 0, -3.5F, 0.1F, 0.9F, -2.2F, 0, 0, 1},
        {1, 0, 3e9F, 0, 1, -2e7F, 0, 0, 1},
        {1, 0, -1.6e29F, 0, 1, 2.9e26F, 0, 0, 1},
    };
    const auto levels = [](const LayerSample& s) { return std::array{s.A, s.R, s.G, s.B}; };
    Chance chance(11);
    for (const AffineMatrix& blur : blurs) {
        for (const AffineMatrix& place : places) {
            for (int round = 0; round < 8; ++round) {
                CompositeLayer layer;
                layer.Image = DrawNoise(chance, round % 3 != 0, {37, 23}, 1, {1, 1});
                layer.Inverse = place;
                layer.BlurMatrix = blur;
                layer.MotionBlur = OneOf(chance, {100.0, 35.0});
                layer.Samples = Between(chance, 1, 8);
                layer.TilesX = round % 2 == 1;
                layer.TilesY = round % 4 >= 2;
                for (int pixel = 0; pixel < 20; ++pixel) {
                    const PointF at = {float(Between(chance, -40, 40)),
                                       float(Between(chance, -30, 30))};
                    ASSERT_EQ(levels(cmSampleLayerMotionBlur(layer, at)),
                              levels(WalkWholeStreak(layer, at)))
                        << "round " << round << " at " << at.X << ", " << at.Y;
                }
            }
        }
    }
}

TEST(SplitReciprocal, DividesEverySumOfAGridAsADivisionRounds)
{
    for (int count = 1; count <= SplitReciprocal::kMostCount; ++count) {
        const SplitReciprocal split = SplitReciprocal::Of(count);
        for (int sum = 0; sum <= SplitReciprocal::kMostSum; ++sum)
            ASSERT_EQ(split.Quotient(float(sum)), float(sum) / float(count))
                << sum << " / " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FastKernel,
                         testing::ValuesIn(AvailableInstructionSets()), [](const auto& set) {
                             return set.param == InstructionSet::Avx2 ? "avx2" : "baseline";
                         });

} // namespace
} // namespace movra
