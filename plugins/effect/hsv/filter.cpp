#include "plugins/effect/hsv/filter.h"

#include "plugins/common/effect/pixels.h"
#include "plugins/common/effect/row_bands.h"

#include <algorithm>

namespace movra {
namespace {

// Saturation rises, and the value with it as far as it can go. Grey, black and white stay.
void RaiseSaturation(Hsv& hsv, double factor)
{
    const int s = hsv.Saturation;
    const int v = hsv.Value;
    if (s == 0 || s == 255 || v == 0 || v == 255)
        return;
    const double a = (255 - s) * factor;
    const double b = a * v / 255;
    int raisedValue = v + int(b);
    int raised = 0;
    if (raisedValue < 256) {
        raised = s + int(a);
    } else {
        raisedValue = 255;
        raised = s + int(a * (255 - v) / b);
    }
    hsv = {hsv.Hue, std::min(raised, 255), raisedValue};
}

// Saturation falls, and the value a little with it.
void LowerSaturation(Hsv& hsv, double factor)
{
    const int s = hsv.Saturation;
    const int v = hsv.Value;
    if (s == 0 || v == 0)
        return;
    const int lowered = std::max(s + int(s * factor), 0);
    hsv.Saturation = lowered;
    hsv.Value = std::max(v - int(double(s - lowered) * v / 510), 0);
}

void ChangeValue(Hsv& hsv, double factor)
{
    if (factor > 0) {
        hsv.Value += int((255 - hsv.Value) * factor);
        hsv.Saturation -= int(hsv.Saturation * factor);
    } else {
        hsv.Value += int(hsv.Value * factor);
    }
    hsv.Saturation = std::clamp(hsv.Saturation, 0, 255);
    hsv.Value = std::clamp(hsv.Value, 0, 255);
}

void FilterPixel(Argb& pixel, double hue, double saturation, double value)
{
    Hsv hsv = RgbToHsv(ToPixelValue(pixel));
    if (hue != 0)
        hsv.Hue = WrapHue(hsv.Hue + int(hue));
    if (saturation > 0)
        RaiseSaturation(hsv, saturation);
    else if (saturation < 0)
        LowerSaturation(hsv, saturation);
    if (value != 0)
        ChangeValue(hsv, value);
    const Argb color = Argb::Of(HsvToRgb(hsv));
    pixel = {pixel.A, color.R, color.G, color.B};
}

// Colours already changed, each in a slot that its value picks; each band has its own.
class ColorMemo {
public:
    ColorMemo() : slots_(kSlots) {}

    // The pixel's colour changed, by `change` on a miss; the alpha is the pixel's.
    template <class Change>
    Argb Find(const Argb& pixel, Change change)
    {
        const uint32_t key = uint32_t(pixel.R) | uint32_t(pixel.G) << 8 | uint32_t(pixel.B) << 16;
        Slot& slot = slots_[(key * 2654435761U) >> (32 - kSlotBits)];
        if (!slot.IsFull || slot.Key != key) {
            Argb color = pixel;
            change(color);
            slot = {true, key, color};
        }
        return {pixel.A, slot.Changed.R, slot.Changed.G, slot.Changed.B};
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr size_t kSlots = size_t(1) << kSlotBits;

    struct Slot {
        bool IsFull = false;
        uint32_t Key = 0;
        Argb Changed = {};
    };
    std::vector<Slot> slots_;
};

} // namespace

int HsvFilterImage(MemHandle image, double hue, double saturation, double value,
                   const FilterCalls& calls, int* err)
{
    *err = 0;
    if (hue == 0 && saturation == 0 && value == 0)
        return 1;
    saturation *= 0.01;
    value *= 0.01;
    const LockedImage locked(image);
    if (!CanFilter(locked, err))
        return 0;

    // Cel art is flat, so a pixel is most often the colour of the one before it; and where it is
    // dithered or smoothed, the colours of a few pixels around.
    const auto filterRow = [&](int y, ColorMemo& memo) {
        Argb before = {};
        Argb after = {};
        bool isKnown = false;
        for (Argb& pixel : locked.ArgbRow(y)) {
            if (pixel.A == 0)
                continue;
            if (!isKnown || pixel.R != before.R || pixel.G != before.G || pixel.B != before.B) {
                before = pixel;
                after = memo.Find(pixel,
                                  [&](Argb& color) { FilterPixel(color, hue, saturation, value); });
                isKnown = true;
            }
            pixel = {pixel.A, after.R, after.G, after.B};
        }
    };
    const std::vector<RowBand> bands = CutIntoBands(locked.Height(), calls.Threads, 16);
    std::vector<ColorMemo> memos(bands.size());
    FilterProgress progress(kHsvId, calls);
    return ForEachRowInBands(progress, bands, err, [&](size_t i, const RowsDone& done) {
        for (int y = bands[i].Begin; y < bands[i].End; ++y) {
            filterRow(y, memos[i]);
            if (!done())
                return;
        }
    });
}

} // namespace movra
