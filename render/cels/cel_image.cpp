/*
 * Turns the cels of one layer into a single 32-bit image. cmLoadLayerImage reads them from the
 * bottom up, sets the alpha of each by the transparency mode, grows the result with Reframe to
 * hold the next cel, and has cmMergeCels draw that one on top. The first cel that fails gives up
 * the whole image.
 */
#include "render/cels/cel_image.h"

#include "utility/image/drawing.h"

#include <algorithm>

namespace movra {
namespace {

template <class Alpha>
void SetAlpha(const LockedImage& image, Alpha alphaOf)
{
    for (int y = 0; y < image.Height(); ++y) {
        for (Argb& pixel : image.ArgbRow(y))
            pixel.A = alphaOf(pixel);
    }
}

// The alphas add up to at most 255, and the colours mix by the upper alpha alone, with the
// fraction dropped: 200 with alpha 128 over 100 gives 150. A transparent lower pixel has no part
// in the mix, so its colour cannot tint what is drawn over it.
Argb MergePixel(Argb under, Argb over)
{
    if (over.A == 0)
        return under;
    if (under.A == 0 || over.A == 255)
        return over;
    const double a = over.A / 255.0;
    const auto mix = [a](int top, int bottom) { return uint8_t(top * a + bottom * (1 - a)); };
    return {uint8_t(std::min(255, over.A + under.A)), mix(over.R, under.R), mix(over.G, under.G),
            mix(over.B, under.B)};
}

MvRect BoundsOf(const OwnedHandle& image)
{
    return LockedImage(image.Get()).Bounds();
}

} // namespace

void cmApplyTransparencyMode(const LockedImage& image, TransparencyMode mode)
{
    switch (mode) {
    case TransparencyMode::WhiteTransparent:
        return SetAlpha(image, [](Argb pixel) { return pixel.IsWhite() ? 0 : 255; });
    case TransparencyMode::InvertedAlphaChannel:
        return SetAlpha(image, [](Argb pixel) { return 255 - pixel.A; });
    case TransparencyMode::Opaque:
        return SetAlpha(image, [](Argb) { return 255; });
    case TransparencyMode::AlphaChannel:
        return;
    }
}

void cmMergeCels(const LockedImage& destination, const LockedImage& source)
{
    const int width = std::min(destination.Width(), source.Width());
    for (int y = 0; y < std::min(destination.Height(), source.Height()); ++y) {
        const std::span<Argb> row = destination.ArgbRow(y).first(width);
        std::ranges::transform(row, source.ArgbRow(y), row.begin(), MergePixel);
    }
}

MvRect cmGetOpaqueRect(const LockedImage& image)
{
    return GetOpaqueBounds(image);
}

// The image is taken by value, so it is gone even when making the part fails. A box equal to its
// bounds hands back the same image without a copy.
OwnedHandle Reframe(OwnedHandle image, const MvRect& box, int& err)
{
    if (box == BoundsOf(image))
        return image;
    const int width = box.Right - box.Left;
    const int height = box.Bottom - box.Top;
    OwnedHandle part(mvImageCreate(width, height, 32, &err));
    if (!part ||
        !mvImageCopyEx(part.Get(), 0, 0, image.Get(), box.Left, box.Top, width, height, &err))
        return {};
    return part;
}

OwnedHandle cmLoadLayerImage(const CelSlots& slots, TransparencyMode mode, const ScoreData& score,
                             int frame, int& err)
{
    OwnedHandle merged;
    for (const CelSlot& slot : slots) {
        if (slot.IsEmpty())
            continue;
        OwnedHandle cel = cmReadCel(slot, score, frame, err);
        if (!cel)
            return {};
        cmApplyTransparencyMode(LockedImage(cel.Get()), mode);
        if (!merged) {
            merged = std::move(cel);
            continue;
        }
        // cmMergeCels draws no further than its destination reaches, so the merged image first
        // grows to hold both: 100 by 50 and 80 by 60 make 100 by 60.
        MvRect both = BoundsOf(merged);
        const MvRect bounds = BoundsOf(cel);
        mvUnionRect(&both, &both, &bounds);
        merged = Reframe(std::move(merged), both, err);
        if (!merged)
            return {};
        cmMergeCels(LockedImage(merged.Get()), LockedImage(cel.Get()));
    }
    return merged;
}

} // namespace movra
