/*
 * Stretches a box of one image over a box of another in two passes. After the checks, the target
 * box is clipped, and TapsOf works out which source pixels count for each target column and row,
 * and how much. MixRows then blends the source rows of a target row into one float buffer, and
 * MixColumns blends that buffer into pixels, so values are rounded only once.
 */
#include "utility/image/resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

using namespace movra;

namespace {

// The neighbouring source pixels, along one axis, that make one target pixel.
struct Taps {
    int First = 0;
    std::vector<float> Weights;
};

Taps TapsOf(int index, int length, int sourceLength, MvResampleMode mode)
{
    const double scale = double(sourceLength) / length;
    const double centre = (index + 0.5) * scale;
    const double reach = mode == MV_RESAMPLE_AREA ? scale / 2 : std::max(scale, 1.0);

    Taps taps;
    taps.First = std::max(int(std::floor(centre - reach)), 0);
    const int end = std::min(int(std::ceil(centre + reach)), sourceLength);
    for (int at = taps.First; at < end; ++at) {
        const double overlap =
            std::min(at + 1.0, centre + reach) - std::max(at + 0.0, centre - reach);
        const double nearness = reach - std::abs(at + 0.5 - centre);
        taps.Weights.push_back(float(std::max(mode == MV_RESAMPLE_AREA ? overlap : nearness, 0.0)));
    }
    // Pixels beyond the box are left out, so the remaining weights are scaled to add up to 1;
    // otherwise the edges would darken.
    const float total = std::accumulate(taps.Weights.begin(), taps.Weights.end(), 0.0F);
    for (float& weight : taps.Weights)
        weight /= total;
    return taps;
}

// Mixes the source rows of one target row, channel by channel.
void MixRows(std::vector<float>& mixed, const LockedImage& source, MvPoint corner, const Taps& taps)
{
    // The buffer serves every target row, so the sums of the previous one must go.
    std::ranges::fill(mixed, 0.0F);
    int y = corner.Y + taps.First;
    for (const float weight : taps.Weights) {
        const uint8_t* row = source.Pixel(corner.X, y++);
        for (size_t i = 0; i < mixed.size(); ++i)
            mixed[i] += weight * row[i];
    }
}

// A source without alpha leaves the first sum at 255, which makes a 32-bit target opaque; a 24-bit
// target skips that sum.
void MixColumns(uint8_t* pixel, int pixelSize, const float* mixed, int sourceSize, const Taps& taps)
{
    // Alpha comes first, so the channels of both depths line up at their ends.
    std::array<float, 4> sums = {sourceSize == 4 ? 0.0F : 255.0F};
    const float* channel = mixed + ptrdiff_t{taps.First} * sourceSize;
    for (const float weight : taps.Weights) {
        for (int i = 4 - sourceSize; i < 4; ++i)
            sums[i] += weight * *channel++;
    }
    for (int i = 4 - pixelSize; i < 4; ++i)
        *pixel++ = static_cast<uint8_t>(std::clamp(std::round(sums[i]), 0.0F, 255.0F));
}

// The 64-bit sum keeps a start and length near the int32_t limit from wrapping round and passing.
bool LiesWithin(int64_t start, int64_t length, int limit)
{
    return start >= 0 && length >= 1 && start + length <= limit;
}

} // namespace

int mvImageChangeResolution(MemHandle image, int32_t x, int32_t y, int32_t width, int32_t height,
                            MemHandle source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                            int32_t sourceHeight, MvResampleMode mode, int* err)
{
    const LockedImage to(image);
    const LockedImage from(source);
    if (!to || !from || image == source || to.BytesPerPixel() == 0 || from.BytesPerPixel() == 0)
        return Fail(err, MVERR_INVALID_HANDLE);
    if (!LiesWithin(sourceX, sourceWidth, from.Width()) ||
        !LiesWithin(sourceY, sourceHeight, from.Height()))
        return Fail(err, MVERR_INVALID_PARAMETER);

    const MvRect bounds = to.Bounds();
    MvRect box = {0, 0, width, height};
    mvOffsetRect(&box, x, y);
    mvIntersectRect(&box, &box, &bounds);

    // Indexes count from x and y, not from the clipped box, so clipping does not shift the
    // picture: at x = -10, column 0 is index 10 of the full width.
    return Guarded(err, [&] {
        std::vector<Taps> columns;
        for (int column = box.Left; column < box.Right; ++column)
            columns.push_back(TapsOf(column - x, width, sourceWidth, mode));

        std::vector<float> mixed(size_t(sourceWidth) * from.BytesPerPixel());
        for (int row = box.Top; row < box.Bottom; ++row) {
            MixRows(mixed, from, {sourceX, sourceY}, TapsOf(row - y, height, sourceHeight, mode));
            for (int column = box.Left; column < box.Right; ++column)
                MixColumns(to.Pixel(column, row), to.BytesPerPixel(), mixed.data(),
                           from.BytesPerPixel(), columns[column - box.Left]);
        }
        return 1;
    });
}
