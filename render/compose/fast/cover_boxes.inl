// Whether a box of a cel has one cover: the stretches of a span whose points all lie in such a box
// have one sample.
//
// Included by layer_runs.inl inside its namespace.

/// A box of full-image coordinates.
struct Extent {
    float Left;
    float Top;
    float Right;
    float Bottom;

    static Extent Of(PointF point) { return {point.X, point.Y, point.X, point.Y}; }

    void Include(const Extent& other)
    {
        Left = other.Left < Left ? other.Left : Left;
        Top = other.Top < Top ? other.Top : Top;
        Right = other.Right > Right ? other.Right : Right;
        Bottom = other.Bottom > Bottom ? other.Bottom : Bottom;
    }
};

// A point that overflowed bounds nothing, since comparisons ignore it.
bool IsFinitePoint(PointF point)
{
    return std::isfinite(point.X) && std::isfinite(point.Y);
}

// Wraps inclusive indexes along an axis that is tiled; false when they reach across a seam.
bool Wrap(int& low, int& high, bool isTiled, int period)
{
    if (!isTiled)
        return true;
    const auto tile = [period](int index) {
        return index >= 0 ? index / period : -((-(index + 1)) / period) - 1;
    };
    if (tile(low) != tile(high))
        return false;
    low = (low % period + period) % period;
    high = (high % period + period) % period;
    return true;
}

// The cover that every pixel of the full image in a box has, if they share one. Pixels outside the
// prepared part cover nothing.
std::optional<Argb> CoverOfExtent(const CompositeLayer& layer, const Extent& extent)
{
    constexpr float kIntegerEnd = 0x1p31F;
    for (const float coordinate : {extent.Left, extent.Top, extent.Right, extent.Bottom}) {
        if (!(std::abs(coordinate) < kIntegerEnd))
            return std::nullopt;
    }
    const LayerImage& image = *layer.Image;
    int left = int(extent.Left);
    int right = int(extent.Right);
    int top = int(extent.Top);
    int bottom = int(extent.Bottom);
    if (!Wrap(left, right, layer.TilesX, image.FullWidth) ||
        !Wrap(top, bottom, layer.TilesY, image.FullHeight))
        return std::nullopt;

    const MvRect& crop = image.CropRect;
    const int inLeft = std::max(left, crop.Left);
    const int inTop = std::max(top, crop.Top);
    const int inRight = std::min(right, crop.Right - 1);
    const int inBottom = std::min(bottom, crop.Bottom - 1);
    if (inLeft > inRight || inTop > inBottom)
        return kNoCover;
    const std::optional<Argb> cover = image.Runs.CoverOfBox(
        image.Lock, inLeft - crop.Left, inTop - crop.Top, inRight - crop.Left, inBottom - crop.Top);
    const bool isPartlyOutside =
        inLeft != left || inTop != top || inRight != right || inBottom != bottom;
    if (isPartlyOutside && cover != kNoCover)
        return std::nullopt;
    return cover;
}
