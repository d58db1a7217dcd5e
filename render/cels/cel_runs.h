// Where a prepared cel repeats itself. Cel art is flat, so most of a row is a few long runs of one
// colour, and a renderer that knows them can take a whole run at once.
#pragma once

#include "utility/image/image.h"

#include <optional>
#include <utility>
#include <vector>

namespace movra {

/// Pixels of alpha 0 cover nothing and have no colour, so they all count as this one.
inline constexpr Argb kNoCover = {0, 0, 0, 0};

inline Argb CoverOf(Argb pixel)
{
    return pixel.A == 0 ? kNoCover : pixel;
}

/// For each pixel of a 32-bit image, how many pixels from it to the right have its cover (up to
/// 255). Made once, with the image, and read by any number of threads.
class CelRuns {
public:
    /// Its rows are counted on up to `threads` threads, a band each; they are the same on any
    /// number of them.
    explicit CelRuns(const LockedImage& image, int threads = 1);

    /// The cover that every pixel of the box has, the box being inclusive and inside the image;
    /// none when they differ.
    std::optional<Argb> CoverOfBox(const LockedImage& image, int left, int top, int right,
                                   int bottom) const;

    /// How many pixels from (x, y) to the right have its cover, up to 255.
    int RunAt(int x, int y) const { return runs_[size_t(y) * width_ + size_t(x)]; }

    /// Where the runs of row y lie, that they may be asked for ahead of their use.
    const uint8_t* RunsOfRow(int y) const { return runs_.data() + size_t(y) * width_; }

    /// Whether every pixel covers something, as those of an opaque background do.
    bool IsPainted() const { return isPainted_; }

    /// Whether every pixel is opaque, as those of a background drawn so are.
    bool IsOpaque() const { return isOpaque_; }

    /// The columns [first, end) of row y from its first pixel that covers anything to its last;
    /// empty where none does. What lies outside them is one run of no cover, found without a look.
    std::pair<int, int> ShownOf(int y) const { return shown_[size_t(y)]; }

private:
    size_t width_ = 0;
    std::vector<uint8_t> runs_;
    bool isPainted_ = false;
    bool isOpaque_ = false;
    std::vector<std::pair<int, int>> shown_;
};

} // namespace movra
