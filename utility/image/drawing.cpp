/*
 * Fills boxes, draws lines and copies blocks, touching only pixels that exist. The public
 * functions hold their images locked for the length of the call, Clip turns arbitrary coordinates
 * into a box inside the image, and the loops or row copies then work on that box. Masks, whose
 * BytesPerPixel is 0, go through mvImagePutPixel bit by bit, because their pixels share bytes. The
 * drawing functions ignore a handle that is no image, whereas mvImageCopyEx reports it.
 */
#include "utility/image/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace movra;

namespace {

// The part of a box that lies in an image. Its edges may be beyond what 32 bits hold.
MvRect Clip(const LockedImage& image, int64_t x, int64_t y, int64_t width, int64_t height)
{
    const auto column = [&](int64_t at) {
        return int32_t(std::clamp<int64_t>(at, 0, image.Width()));
    };
    const auto row = [&](int64_t at) {
        return int32_t(std::clamp<int64_t>(at, 0, image.Height()));
    };
    // Each edge is clamped by itself, so a box outside comes out empty: with a width of 100, x =
    // 150 and width 20 give 100 to 100. A negative width also ends as an empty box.
    return {column(x), row(y), column(x + width), row(y + height)};
}

template <class Visit>
void ForEachPixel(const MvRect& box, Visit visit)
{
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        for (int32_t x = box.Left; x < box.Right; ++x)
            visit(x, y);
    }
}

void Fill(const LockedImage& image, const MvRect& box, PixelValue value)
{
    // The first pixel below is located without a loop condition, so an empty box has to stop here.
    if (mvEmptyRect(&box))
        return;
    if (image.BytesPerPixel() == 0) {
        ForEachPixel(box, [&](int32_t x, int32_t y) { mvImagePutPixel(image.Get(), x, y, value); });
        return;
    }
    // One pixel is doubled until it fills the first row, and the other rows are copies of that.
    mvImagePutPixel(image.Get(), box.Left, box.Top, value);
    uint8_t* first = image.Pixel(box.Left, box.Top);
    const size_t length = size_t(box.Right - box.Left) * image.BytesPerPixel();
    // Five pixels of 3 bytes make 15: the filled part grows from 3 to 6 to 12, and the last copy
    // is cut to 3. Source and destination never overlap, as memcpy demands.
    for (size_t done = image.BytesPerPixel(); done < length; done *= 2)
        std::memcpy(first + done, first, std::min(done, length - done));
    for (int32_t y = box.Top + 1; y < box.Bottom; ++y)
        std::memcpy(image.Pixel(box.Left, y), first, length);
}

// Visits each pixel under the pen's track once. The walk goes along the line's longer axis and only
// through the image, so a line costs no more for reaching far outside.
template <class Visit>
void ForEachLinePixel(const LockedImage& image, MvPoint from, MvPoint to, int64_t pen, Visit visit)
{
    // The differences are taken in 64 bits, since two 32-bit coordinates can lie further apart
    // than 32 bits hold.
    const bool isSteep = std::abs(int64_t{to.Y} - from.Y) > std::abs(int64_t{to.X} - from.X);
    // A steep line is walked with its axes exchanged; the choice of Clip call at the end exchanges
    // them back.
    if (isSteep) {
        std::swap(from.X, from.Y);
        std::swap(to.X, to.Y);
    }
    if (from.X > to.X)
        std::swap(from, to);
    const double slope = from.X == to.X ? 0 : (double(to.Y) - from.Y) / (double(to.X) - from.X);
    // Clamping to the ends makes the pen's overhang past the last point, and its start before the
    // first, repeat the end's position instead of extending the slope.
    const auto across = [&](int64_t along) {
        const int64_t steps = std::clamp<int64_t>(along, from.X, to.X) - from.X;
        return from.Y + std::llround(double(steps) * slope);
    };

    const int64_t end = std::min<int64_t>(to.X + pen, isSteep ? image.Height() : image.Width());
    for (int64_t along = std::max(from.X, 0); along < end; ++along) {
        // A position is covered by the pens that began up to pen - 1 steps earlier, and as the
        // line only rises or only falls, the first and last of them bound the stretch. From (0, 0)
        // with slope 0.5 and pen 3, position 4 has across(2) = 1 and across(4) = 2, so rows 1 to 4
        // are visited.
        const auto [low, high] = std::minmax({across(along - pen + 1), across(along)});
        ForEachPixel(isSteep ? Clip(image, low, along, high - low + pen, 1)
                             : Clip(image, along, low, 1, high - low + pen),
                     visit);
    }
}

} // namespace

void mvImageErase(MemHandle image)
{
    // The largest sides reach every edge, and Clip cuts them back. The value's lowest bit is 1,
    // which is what sets a mask's bits.
    mvImageBoxFill(image, 0, 0, MV_MAX_IMAGE_SIDE, MV_MAX_IMAGE_SIDE, MV_PIXEL_EMPTY);
}

void mvImageBoxFill(MemHandle image, int32_t x, int32_t y, int32_t width, int32_t height,
                    PixelValue value)
{
    if (const LockedImage target{image})
        Fill(target, Clip(target, x, y, width, height), value);
}

void mvImageLine(MemHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t penWidth,
                 PixelValue value)
{
    if (const LockedImage target{image}) {
        ForEachLinePixel(target, {x0, y0}, {x1, y1}, std::max(penWidth, 1),
                         [&](int32_t x, int32_t y) { mvImagePutPixel(target.Get(), x, y, value); });
    }
}

void mvXorImageLine(MemHandle image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                    int32_t penWidth)
{
    const LockedImage target(image);
    if (!target)
        return;
    // Inverting relies on each pixel being visited once, since a second visit would restore it.
    // Alpha is kept, and in a mask the lowest bit flips.
    ForEachLinePixel(target, {x0, y0}, {x1, y1}, std::max(penWidth, 1), [&](int32_t x, int32_t y) {
        mvImagePutPixel(target.Get(), x, y, mvImageGetPixel(target.Get(), x, y) ^ ~MV_PIXEL_ALPHA);
    });
}

int mvImageCopyEx(MemHandle image, int32_t x, int32_t y, MemHandle source, int32_t sourceX,
                  int32_t sourceY, int32_t width, int32_t height, int* err)
{
    const LockedImage to(image);
    const LockedImage from(source);
    if (!to || !from || image == source)
        return Fail(err, MVERR_INVALID_HANDLE);

    const int64_t dx = int64_t{x} - sourceX;
    const int64_t dy = int64_t{y} - sourceY;
    // The block is cut to the source first, then shifted and cut to the target. With sourceX = -5,
    // x = 10 and width 20, dx is 15: source columns 0 to 15 land on 15 to 30.
    const MvRect had = Clip(from, sourceX, sourceY, width, height);
    const MvRect box =
        Clip(to, had.Left + dx, had.Top + dy, had.Right - had.Left, had.Bottom - had.Top);
    // Having nothing to copy counts as success.
    if (mvEmptyRect(&box))
        return 1;

    if (to.BitCount() == from.BitCount() && to.BytesPerPixel() != 0) {
        for (int32_t row = box.Top; row < box.Bottom; ++row)
            std::memcpy(to.Pixel(box.Left, row), from.Pixel(int(box.Left - dx), int(row - dy)),
                        size_t(box.Right - box.Left) * to.BytesPerPixel());
        return 1;
    }
    // Reached by masks and by differing depths. A pixel of 24 bits reads as opaque, so it arrives
    // in 32 bits with alpha 255.
    ForEachPixel(box, [&](int32_t column, int32_t row) {
        mvImagePutPixel(to.Get(), column, row,
                        mvImageGetPixel(from.Get(), int32_t(column - dx), int32_t(row - dy)));
    });
    return 1;
}
