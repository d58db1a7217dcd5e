// The runs of a layer that moves by whole pixels, read from the cel's runs, and its pixels taken
// one by one where the cel keeps changing.
//
// Included by layer_runs.inl inside its namespace, after the sampler's class.

#ifdef MOVRA_SPAN_WIDE
/// How far ahead of a row that is read pixel by pixel its bytes are asked for.
constexpr int kReadAhead = 1024;

// Of the eight pixels from `at` on, how many come before the first that is not opaque or that
// begins a run of kShortRun equal pixels.
int ChangingOfEight(const Argb* at)
{
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i isLong = _mm256_set1_epi32(-1);
    for (int next = 1; next < kShortRun; ++next) {
        const __m256i later = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + next));
        isLong = _mm256_and_si256(isLong, _mm256_cmpeq_epi32(pixels, later));
    }
    const __m256i opaque = _mm256_set1_epi32(0xFF);
    const __m256i isOpaque = _mm256_cmpeq_epi32(_mm256_and_si256(pixels, opaque), opaque);
    const __m256i ends = _mm256_or_si256(isLong, _mm256_xor_si256(isOpaque, _mm256_set1_epi32(-1)));
    const auto mask = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(ends)));
    return mask == 0 ? 8 : std::countr_zero(mask);
}

// Of the eight pixels from `at` on, how many come before the first that is not opaque, or not
// translucent.
int AlikeOfEight(const Argb* at, bool isTranslucent)
{
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i opaque = _mm256_set1_epi32(0xFF);
    const __m256i alpha = _mm256_and_si256(pixels, opaque);
    const __m256i isOpaque = _mm256_cmpeq_epi32(alpha, opaque);
    const __m256i isOther =
        isTranslucent ? _mm256_or_si256(isOpaque, _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()))
                      : _mm256_xor_si256(isOpaque, _mm256_set1_epi32(-1));
    const auto mask = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(isOther)));
    return mask == 0 ? 8 : std::countr_zero(mask);
}
#endif

// A move by whole pixels maps pixel x to column x + dx of one row, exactly, so the runs of the
// cel are the runs of the span.
inline void LayerRuns::ReadRuns(int begin, int end, std::vector<Run>& runs) const
{
    const LayerImage& image = *layer_.Image;
    const MvRect& crop = image.CropRect;
    const auto dx = int(layer_.Inverse[2]);
    int row = first_.Y + int(layer_.Inverse[5]);
    if (layer_.TilesY)
        row = (row % image.FullHeight + image.FullHeight) % image.FullHeight;
    if (row < crop.Top || row >= crop.Bottom)
        return Add({begin, end, {}}, runs);
    const std::span<const Argb> pixels = image.Lock.ArgbRow(row - crop.Top);
    // Past the row's ends, where the layers in front are mostly empty, no run is looked up.
    const std::pair<int, int> shown = image.Runs.ShownOf(row - crop.Top);
    const auto pixelsFor = [&](int columns) {
        return step_ == 1 ? columns : (columns + step_ - 1) / step_;
    };
    // The column follows the pixel, and on a tiled layer is wrapped as it passes a period.
    const int period = image.FullWidth;
    int column = first_.X + begin * step_ + dx;
    if (layer_.TilesX)
        column = (column % period + period) % period;
    for (int at = begin, columnOf = begin; at < end;) {
        column += (at - columnOf) * step_;
        columnOf = at;
        if (layer_.TilesX && column >= period)
            column = column < 2 * period ? column - period : column % period;
        int length = end - at;
        LayerSample sample;
        if (column < crop.Left)
            length = std::min(length, pixelsFor(crop.Left - column));
        else if (column >= crop.Right && layer_.TilesX)
            length = std::min(length, pixelsFor(image.FullWidth - column + crop.Left));
        else if (const int x = column - crop.Left; x < shown.first)
            length = std::min(length, pixelsFor(shown.first - x));
        else if (x >= shown.second && column < crop.Right)
            length = std::min(length, pixelsFor(crop.Right - column));
        else if (column < crop.Right) {
            if (const int changing = ChangingStretch(pixels, x, length); changing > 1) {
                Add({at, at + changing, ToSample(pixels[size_t(x)]), &pixels[size_t(x)]}, runs);
                at += changing;
                continue;
            }
            length = std::min(length, pixelsFor(image.Runs.RunAt(x, row - crop.Top)));
            sample = SampleOfCover(movra::CoverOf(pixels[size_t(x)]));
        }
        Add({at, at + length, sample}, runs);
        at += length;
    }
}

// How many pixels from column x on change so often that they are better read one by one than
// as runs, at most `most`: translucent ones (of alpha neither 0 nor full), and opaque ones that do
// not begin a long run. A stretch holds pixels of one kind, so that it hides the layers behind it
// everywhere or nowhere. A translucent pixel is blended wherever it lies, and an opaque one shows
// its own pixel wherever the layer hides what lies behind it. Where that is all that an opaque
// pixel does, every opaque pixel is read so, as every translucent one is: copying or blending a
// row of them costs no more than filling its runs, and finding them is one pass along the row
// rather than a look-up for each run; in a cel opaque throughout, none.
inline int LayerRuns::ChangingStretch(std::span<const Argb> pixels, int x, int most) const
{
    if (step_ != 1)
        return 0;
    const uint8_t alpha = pixels[size_t(x)].A;
    if (showsOpaquePixels_ && layer_.Image->Runs.IsOpaque())
        return std::min(most, int(pixels.size()) - x);
    if (alpha != 255 || showsOpaquePixels_)
        return AlikeStretch(pixels, x, most);
    const int size = int(pixels.size());
    const int last = std::min(size, x + most);
    int end = x;
#ifdef MOVRA_SPAN_WIDE
    // Eight at a time, while the pixels that they are compared with lie in the row. The
    // processor is asked for the row's pixels further on, which it does not foresee across
    // its pages.
    while (end + 8 <= last && end + 8 + kShortRun - 1 <= size) {
        _mm_prefetch(reinterpret_cast<const char*>(&pixels[size_t(end)]) + kReadAhead, _MM_HINT_T0);
        const int changing = ChangingOfEight(&pixels[size_t(end)]);
        end += changing;
        if (changing < 8)
            return end - x;
    }
#endif
    for (; end < last && pixels[size_t(end)].A == 255; ++end) {
        const uint32_t pixel = BitsOf(pixels[size_t(end)]);
        int same = end + 1;
        while (same < end + kShortRun && same < size && BitsOf(pixels[size_t(same)]) == pixel)
            ++same;
        if (same == end + kShortRun)
            break;
    }
    return end - x;
}

// How many pixels from column x on are opaque, or translucent, as the one at x is, at most
// `most`; none where it is of alpha 0.
inline int LayerRuns::AlikeStretch(std::span<const Argb> pixels, int x, int most)
{
    const int last = std::min(int(pixels.size()), x + most);
    const bool isTranslucent = pixels[size_t(x)].A != 255;
    const auto isAlike = [&](Argb pixel) {
        return isTranslucent ? pixel.A != 0 && pixel.A != 255 : pixel.A == 255;
    };
    int end = x;
#ifdef MOVRA_SPAN_WIDE
    for (; end + 8 <= last; end += 8) {
        _mm_prefetch(reinterpret_cast<const char*>(&pixels[size_t(end)]) + kReadAhead, _MM_HINT_T0);
        if (const int alike = AlikeOfEight(&pixels[size_t(end)], isTranslucent); alike < 8)
            return end + alike - x;
    }
#endif
    while (end < last && isAlike(pixels[size_t(end)]))
        ++end;
    return end - x;
}
