// Eight pixels blended side by side, one in each lane, with the arithmetic of ComposeSamples: the
// same operations on the same values in the same order, so that each lane gets the plain bytes.
// Where the plain functions branch, a lane selects: both sides are computed, and the one that the
// branch would not take is dropped.
//
// Built once for each instruction set, inside its namespace, before the sampler and the kernel
// that use it: see frame_span.inl. Without AVX2 the lanes are arrays, taken one after the other.

namespace movra::MOVRA_SPAN_SET {
namespace {

constexpr int kBlendLanes = 8;

/// One layer's samples of eight pixels side by side.
using EightSamples = std::array<LayerSample, kBlendLanes>;

#ifdef MOVRA_SPAN_WIDE
// Eight floats, and the lanes for which a comparison holds.
struct Lanes {
    __m256 V;
};

struct LaneMask {
    __m256 V;
};

Lanes Same(float value)
{
    return {_mm256_set1_ps(value)};
}

Lanes operator+(Lanes a, Lanes b)
{
    return {_mm256_add_ps(a.V, b.V)};
}

Lanes operator-(Lanes a, Lanes b)
{
    return {_mm256_sub_ps(a.V, b.V)};
}

Lanes operator*(Lanes a, Lanes b)
{
    return {_mm256_mul_ps(a.V, b.V)};
}

Lanes operator/(Lanes a, Lanes b)
{
    return {_mm256_div_ps(a.V, b.V)};
}

LaneMask operator<(Lanes a, Lanes b)
{
    return {_mm256_cmp_ps(a.V, b.V, _CMP_LT_OQ)};
}

LaneMask operator<=(Lanes a, Lanes b)
{
    return {_mm256_cmp_ps(a.V, b.V, _CMP_LE_OQ)};
}

LaneMask operator==(Lanes a, Lanes b)
{
    return {_mm256_cmp_ps(a.V, b.V, _CMP_EQ_OQ)};
}

LaneMask operator|(LaneMask a, LaneMask b)
{
    return {_mm256_or_ps(a.V, b.V)};
}

bool IsEvery(LaneMask mask)
{
    return _mm256_movemask_ps(mask.V) == (1 << kBlendLanes) - 1;
}

// `isTrue ? a : b` in each lane.
Lanes Select(LaneMask isTrue, Lanes a, Lanes b)
{
    return {_mm256_blendv_ps(b.V, a.V, isTrue.V)};
}

// As std::min and std::max: the second only where it is below, or above, the first.
Lanes Min(Lanes a, Lanes b)
{
    return {_mm256_min_ps(b.V, a.V)};
}

Lanes Max(Lanes a, Lanes b)
{
    return {_mm256_max_ps(b.V, a.V)};
}

Lanes Abs(Lanes a)
{
    return {_mm256_andnot_ps(_mm256_set1_ps(-0.0F), a.V)};
}

#else
struct Lanes {
    std::array<float, kBlendLanes> V;
};

struct LaneMask {
    std::array<bool, kBlendLanes> V;
};

template <class Result, class Op>
Result EachLane(Op op)
{
    Result result;
    for (size_t i = 0; i < kBlendLanes; ++i)
        result.V[i] = op(i);
    return result;
}

Lanes Same(float value)
{
    return EachLane<Lanes>([&](size_t) { return value; });
}

Lanes operator+(Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return a.V[i] + b.V[i]; });
}

Lanes operator-(Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return a.V[i] - b.V[i]; });
}

Lanes operator*(Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return a.V[i] * b.V[i]; });
}

Lanes operator/(Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return a.V[i] / b.V[i]; });
}

LaneMask operator<(Lanes a, Lanes b)
{
    return EachLane<LaneMask>([&](size_t i) { return a.V[i] < b.V[i]; });
}

LaneMask operator<=(Lanes a, Lanes b)
{
    return EachLane<LaneMask>([&](size_t i) { return a.V[i] <= b.V[i]; });
}

LaneMask operator==(Lanes a, Lanes b)
{
    return EachLane<LaneMask>([&](size_t i) { return a.V[i] == b.V[i]; });
}

LaneMask operator|(LaneMask a, LaneMask b)
{
    return EachLane<LaneMask>([&](size_t i) { return a.V[i] || b.V[i]; });
}

bool IsEvery(LaneMask mask)
{
    return std::ranges::all_of(mask.V, [](bool isTrue) { return isTrue; });
}

Lanes Select(LaneMask isTrue, Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return isTrue.V[i] ? a.V[i] : b.V[i]; });
}

Lanes Min(Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return std::min(a.V[i], b.V[i]); });
}

Lanes Max(Lanes a, Lanes b)
{
    return EachLane<Lanes>([&](size_t i) { return std::max(a.V[i], b.V[i]); });
}

Lanes Abs(Lanes a)
{
    return EachLane<Lanes>([&](size_t i) { return std::abs(a.V[i]); });
}

#endif

// The four channels of eight pixels, or of a layer's samples of them.
struct EightLevels {
    Lanes A;
    Lanes R;
    Lanes G;
    Lanes B;
};

#ifdef MOVRA_SPAN_WIDE
// Pixels i and i + 4 of eight side by side, their channels in the two halves of the lanes.
__m256 PixelPair(const LayerSample* samples, size_t i)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&samples[i].A)),
                                _mm_loadu_ps(&samples[i + 4].A), 1);
}

// Eight samples as they lie one after the other.
EightLevels LevelsOf(const LayerSample* samples)
{
    // Each half of the lanes turns four pixels' channels into four channels' pixels.
    const std::array rows = {PixelPair(samples, 0), PixelPair(samples, 1), PixelPair(samples, 2),
                             PixelPair(samples, 3)};
    const __m256 ar01 = _mm256_unpacklo_ps(rows[0], rows[1]);
    const __m256 gb01 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 ar23 = _mm256_unpacklo_ps(rows[2], rows[3]);
    const __m256 gb23 = _mm256_unpackhi_ps(rows[2], rows[3]);
    return {{_mm256_shuffle_ps(ar01, ar23, 0x44)},
            {_mm256_shuffle_ps(ar01, ar23, 0xEE)},
            {_mm256_shuffle_ps(gb01, gb23, 0x44)},
            {_mm256_shuffle_ps(gb01, gb23, 0xEE)}};
}

// Eight pixels as they lie in a row.
EightLevels LevelsOfPixels(const Argb* pixels)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const __m256i low = _mm256_set1_epi32(0xFF);
    const auto level = [&](int shift) {
        return Lanes{_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(bytes, shift), low))};
    };
    return {level(0), level(8), level(16), level(24)};
}

// ToSample, the four levels at once.
LayerSample SampleOfPixel(Argb pixel)
{
    const __m128i bytes = _mm_cvtsi32_si128(std::bit_cast<int>(pixel));
    return std::bit_cast<LayerSample>(_mm_cvtepi32_ps(_mm_cvtepu8_epi32(bytes)));
}

// ToLevel of each lane, shifted to its byte of the pixel.
__m256i LevelAt(Lanes value, int shift)
{
    const __m256 clamped =
        _mm256_max_ps(_mm256_setzero_ps(), _mm256_min_ps(_mm256_set1_ps(blending::kFull), value.V));
    const __m256i level = _mm256_and_si256(_mm256_cvttps_epi32(clamped), _mm256_set1_epi32(0xFF));
    return _mm256_slli_epi32(level, shift);
}

// The pixels of eight lanes, stored from `out` on.
void StorePixels(const EightLevels& levels, Argb* out)
{
    const __m256i pixels =
        _mm256_or_si256(_mm256_or_si256(LevelAt(levels.A, 0), LevelAt(levels.R, 8)),
                        _mm256_or_si256(LevelAt(levels.G, 16), LevelAt(levels.B, 24)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
}
#else
EightLevels LevelsOf(const LayerSample* samples)
{
    EightLevels levels;
    for (size_t i = 0; i < kBlendLanes; ++i) {
        levels.A.V[i] = samples[i].A;
        levels.R.V[i] = samples[i].R;
        levels.G.V[i] = samples[i].G;
        levels.B.V[i] = samples[i].B;
    }
    return levels;
}

EightLevels LevelsOfPixels(const Argb* pixels)
{
    EightLevels levels;
    for (size_t i = 0; i < kBlendLanes; ++i) {
        levels.A.V[i] = float(pixels[i].A);
        levels.R.V[i] = float(pixels[i].R);
        levels.G.V[i] = float(pixels[i].G);
        levels.B.V[i] = float(pixels[i].B);
    }
    return levels;
}

LayerSample SampleOfPixel(Argb pixel)
{
    return ToSample(pixel);
}

void StorePixels(const EightLevels& levels, Argb* out)
{
    for (size_t i = 0; i < kBlendLanes; ++i) {
        out[i] = {blending::ToLevel(levels.A.V[i]), blending::ToLevel(levels.R.V[i]),
                  blending::ToLevel(levels.G.V[i]), blending::ToLevel(levels.B.V[i])};
    }
}
#endif

// The weights of a layer's samples: each lane's coverage, and the layer's opacity in all of them.
struct EightWeights {
    Lanes Coverage;
    Lanes Opacity;

    Lanes ByCoverage(Lanes under, Lanes over) const
    {
        return (Same(1) - Coverage) * under + Coverage * over;
    }
    Lanes ByOpacity(Lanes under, Lanes over) const
    {
        return (Same(1) - Opacity) * under + Opacity * over;
    }
    Lanes Towards(Lanes under, Lanes target) const
    {
        return ByCoverage(under, ByOpacity(under, target));
    }
};

// blending::BlendChannel in each lane.
Lanes BlendChannels(BlendMode mode, Lanes under, Lanes own, const EightWeights& w)
{
    const Lanes full = Same(blending::kFull);
    switch (mode) {
    case BlendMode::Normal:
        return w.ByOpacity(under, w.ByCoverage(under, own));
    case BlendMode::Add:
        return w.ByCoverage(under, Min(full, under + w.Opacity * own));
    case BlendMode::Lighter:
        return Select(under < own, w.Towards(under, own), w.ByCoverage(under, under));
    case BlendMode::Darker:
        return Select(own < under, w.Towards(under, own), w.ByCoverage(under, under));
    case BlendMode::Subtract:
        return w.ByCoverage(under, Max(Same(0), under - w.Opacity * own));
    case BlendMode::Difference:
        return w.Towards(under, Abs(own - under));
    case BlendMode::Multiply:
        return w.Towards(under, under * own * Same(blending::kPerLevel));
    case BlendMode::Screen:
        return w.Towards(under, full - (full - under) * (full - own) / full);
    case BlendMode::Backlight:
        return w.ByOpacity(under, Min(full, under - w.Coverage * under + own));
    case BlendMode::GrayMask:
    case BlendMode::AlphaMask:
        break;
    }
    return under;
}

// One layer blended over eight pixels, a channel at a time, as blending::Blend does it; the lanes
// in `Keeps` stay as they are.
struct Over {
    BlendMode Mode;
    EightWeights Weights;
    bool DoubleEdge;
    LaneMask IsOverNothing;
    LaneMask Keeps;

    Lanes Blend(Lanes under, Lanes own) const
    {
        Lanes blended = BlendChannels(Mode, under, own, Weights);
        if (Mode == BlendMode::Normal) {
            blended =
                Select(IsOverNothing, DoubleEdge ? Weights.ByCoverage(under, own) : own, blended);
        }
        return Select(Keeps, under, blended);
    }
};

// blending::Mask in each lane.
Lanes MaskLanes(BlendMode mode, Lanes alphaInFront, const EightLevels& mask, const EightWeights& w)
{
    const Lanes level = mode == BlendMode::GrayMask
                            ? w.Opacity * (mask.R + mask.G + mask.B) * Same(0.33333334F)
                            : w.Opacity * (Same(blending::kFull) - mask.A);
    return alphaInFront * ((Same(1) - w.Opacity) * alphaInFront + level) / Same(blending::kFull);
}

EightLevels LevelsOf(const EightSamples& samples)
{
    return LevelsOf(samples.data());
}

// One sample in every lane.
EightLevels LevelsOfSample(const LayerSample& sample)
{
    return {Same(sample.A), Same(sample.R), Same(sample.G), Same(sample.B)};
}

/// blending::ComposeSamples for eight pixels, before they are made bytes: `levelsOf(i)` gives the
/// samples of the ith of `count` layers from the front, and a lane whose pixel a layer does not
/// reach has alpha 0 there.
template <class LevelsOfLayer>
EightLevels ComposeLevels(const LayerStack& stack, size_t count, LevelsOfLayer levelsOf)
{
    const Argb back = stack.Background;
    EightLevels pixel = {Same(float(back.A)), Same(float(back.R)), Same(float(back.G)),
                         Same(float(back.B))};
    // A mask changes the alpha of the samples in front of it, which are taken next.
    EightLevels sample = count == 0 ? pixel : levelsOf(count - 1);
    for (size_t i = count; i-- > 0;) {
        EightLevels front = i > 0 ? levelsOf(i - 1) : sample;
        const LaneMask isSkipped = sample.A <= Same(0);
        const BlendMode mode = stack.Layers[i].Blend;
        const EightWeights w = {sample.A * Same(blending::kPerLevel),
                                Same(blending::OpacityOf(stack.Layers[i]))};
        if (IsEvery(isSkipped) || (blending::IsMask(mode) && i == 0)) {
            // Nothing changes.
        } else if (blending::IsMask(mode)) {
            front.A = Select(isSkipped, front.A, MaskLanes(mode, front.A, sample, w));
        } else {
            const LaneMask isOverNothing = pixel.A == Same(0);
            const bool isNormal = mode == BlendMode::Normal;
            const Over over = {mode, w, stack.DoubleEdge, isOverNothing,
                               isNormal ? isSkipped : isSkipped | isOverNothing};
            const Lanes a = Min(Same(blending::kFull), pixel.A + w.Opacity * sample.A);
            pixel = {isNormal ? Select(isSkipped, pixel.A, a) : pixel.A,
                     over.Blend(pixel.R, sample.R), over.Blend(pixel.G, sample.G),
                     over.Blend(pixel.B, sample.B)};
        }
        sample = front;
    }
    return pixel;
}

/// How many layers, from the front, reach each of eight pixels.
using EightDepths = std::array<int, kBlendLanes>;

#ifdef MOVRA_SPAN_WIDE
// The levels of layer i, with alpha 0 in the lanes whose pixels it does not reach.
EightLevels ReachedLevels(const EightSamples& samples, const EightDepths& depths, size_t i)
{
    EightLevels levels = LevelsOf(samples);
    const __m256i depth = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depths.data()));
    const __m256i isReached = _mm256_cmpgt_epi32(depth, _mm256_set1_epi32(int(i)));
    levels.A.V = _mm256_and_ps(levels.A.V, _mm256_castsi256_ps(isReached));
    return levels;
}
#else
EightLevels ReachedLevels(const EightSamples& samples, const EightDepths& depths, size_t i)
{
    EightLevels levels = LevelsOf(samples);
    for (size_t lane = 0; lane < kBlendLanes; ++lane)
        levels.A.V[lane] = depths[lane] > int(i) ? levels.A.V[lane] : 0;
    return levels;
}
#endif

/// The pixels, from the samples of each layer from the front side by side, and `depths` how many
/// of them reach each lane's pixel: the other levels of a layer where it has alpha 0 are not
/// looked at.
std::array<Argb, kBlendLanes> ComposeEight(const LayerStack& stack,
                                           std::span<const EightSamples> samples,
                                           const EightDepths& depths)
{
    std::array<Argb, kBlendLanes> out;
    StorePixels(ComposeLevels(stack, samples.size(),
                              [&](size_t i) { return ReachedLevels(samples[i], depths, i); }),
                out.data());
    return out;
}

/// Takes the stretches of a span that are blended each on its own, and blends them eight at a
/// time.
class EightPixels {
public:
    EightPixels(const LayerStack& stack, std::span<Argb> out, std::vector<EightSamples>& samples)
        : stack_(stack), out_(out), samples_(samples)
    {
        if (samples_.size() < stack.Layers.size())
            samples_.resize(stack.Layers.size());
    }

    /// Pixels [begin, end) of the span show the samples of the first `reached` layers, from the
    /// front. Those of all the layers that the span samples are given, so that as many are taken
    /// each time; the others are not looked at.
    void Add(int begin, int end, std::span<const LayerSample> samples, size_t reached)
    {
        const auto lane = size_t(count_);
        for (size_t i = 0; i < samples.size(); ++i)
            samples_[i][lane] = samples[i];
        depths_[lane] = int(reached);
        reached_ = std::max(reached_, reached);
        stretches_[lane] = {begin, end};
        if (++count_ == kBlendLanes)
            Blend();
    }

    /// Blends those that are left.
    void Finish()
    {
        if (count_ > 0)
            Blend();
    }

private:
    // The lanes after the last reach no layer, and their pixels are dropped.
    void Blend()
    {
        const std::array pixels =
            ComposeEight(stack_, std::span(samples_).first(reached_), depths_);
        for (size_t lane = 0; lane < size_t(count_); ++lane) {
            const auto [begin, end] = stretches_[lane];
            // Most stretches that are blended are single pixels.
            out_[size_t(begin)] = pixels[lane];
            if (end - begin > 1)
                std::fill(out_.begin() + begin + 1, out_.begin() + end, pixels[lane]);
        }
        count_ = 0;
        reached_ = 0;
        depths_ = {};
    }

    const LayerStack& stack_;
    std::span<Argb> out_;
    std::vector<EightSamples>& samples_;
    std::array<std::pair<int, int>, kBlendLanes> stretches_ = {};
    EightDepths depths_ = {};
    int count_ = 0;
    size_t reached_ = 0; ///< The layers that the pixels so far reach.
};

} // namespace
} // namespace movra::MOVRA_SPAN_SET
