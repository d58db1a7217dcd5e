// The fast frame kernel. The layers are sampled front to back as runs, each only where the layers
// in front of it leave the pixels open; then every stretch over which all of them stay the same is
// blended once, with the plain arithmetic, eight stretches side by side.
//
// frame_span_*.cpp include this once for each instruction set, after every header, so that the
// code of this file alone is built for that set.

namespace movra::MOVRA_SPAN_SET {
namespace {

// Runs of each layer and the pixels still open, kept from span to span by each thread.
struct Scratch {
    std::vector<std::vector<Run>> Runs;
    std::vector<std::vector<LayerSample>> Means; ///< Of each layer's runs that change.
    std::vector<std::pair<int, int>> Open;
    std::vector<std::pair<int, int>> StillOpen;
    std::vector<LayerSample> Samples;
    std::vector<EightSamples> Eight;
};

// Which samples of a layer hide the layers behind it, as blending::HidesTheRest finds them: what
// depends on the layers alone is found once.
struct HidingRule {
    HidingRule() = default;
    HidingRule(std::span<const CompositeLayer> layers, size_t i)
        : Always(i + 1 == layers.size()),
          IfOpaque(blending::HidesTheRest(layers, i, {blending::kFull, 0, 0, 0}))
    {}

    bool Hides(const LayerSample& sample) const
    {
        return Always || (IfOpaque && sample.A == blending::kFull);
    }

    bool Always = false;
    bool IfOpaque = false;
};

// Pixels where the layer's sample hides the rest are closed to the layers behind.
void CloseHidden(std::span<const CompositeLayer> layers, size_t i, const std::vector<Run>& runs,
                 std::vector<std::pair<int, int>>& open)
{
    open.clear();
    const HidingRule rule(layers, i);
    for (const Run& run : runs) {
        if (rule.Hides(run.Sample))
            continue;
        if (!open.empty() && open.back().second == run.Begin)
            open.back().second = run.End;
        else
            open.emplace_back(run.Begin, run.End);
    }
}

// Samples the layers, as far as they are seen; returns how many were.
size_t SampleLayers(const LayerStack& stack, MvPoint first, int step, int count, Scratch& scratch)
{
    const auto layers = stack.Layers;
    if (scratch.Runs.size() < layers.size()) {
        scratch.Runs.resize(layers.size());
        scratch.Means.resize(layers.size());
    }
    scratch.Open.assign(1, {0, count});
    size_t sampled = 0;
    while (sampled < layers.size() && !scratch.Open.empty()) {
        std::vector<Run>& runs = scratch.Runs[sampled];
        runs.clear();
        std::vector<LayerSample>& means = scratch.Means[sampled];
        if (means.size() < size_t(count))
            means.resize(size_t(count));
        const LayerRuns sampler(layers[sampled], first, step, means.data());
        for (const auto& [begin, end] : scratch.Open)
            sampler.Sample(begin, end, runs);
        CloseHidden(layers, sampled, runs, scratch.StillOpen);
        std::swap(scratch.Open, scratch.StillOpen);
        ++sampled;
    }
    return sampled;
}

// A layer that reads its pixels, or its samples, one by one over a stretch of the span.
struct ChangingLayer {
    size_t Layer;
    const Run* Changing;

    LayerSample At(int pixel) const { return SampleAt(*Changing, pixel); }

    bool IsAsBefore(int pixel) const
    {
        const auto i = size_t(pixel - Changing->Begin);
        const Argb* pixels = Changing->Pixels;
        return pixels ? pixels[i] == pixels[i - 1]
                      : IsSame(Changing->Means[i], Changing->Means[i - 1]);
    }

    EightLevels EightAt(int pixel) const
    {
        const auto i = size_t(pixel - Changing->Begin);
        return Changing->Pixels ? LevelsOfPixels(Changing->Pixels + i)
                                : LevelsOf(Changing->Means + i);
    }
};

// Blends the pixels [pixel, end), over which every layer that reaches them keeps its run: those
// that read their pixels or samples one by one change. Eight at a time, each layer's levels read
// from its own pixels or samples where it changes; the few left over one by one, where a pixel at
// which each of them shows what it shows at the pixel before shares that one's stretch.
void BlendPixels(const LayerStack& stack, std::span<const ChangingLayer> changing, int pixel,
                 int end, std::span<LayerSample> samples, size_t reached, EightPixels& blend,
                 std::span<Argb> out)
{
    if (end - pixel >= kBlendLanes) {
        std::array<const ChangingLayer*, kMaxLayers> own;
        std::fill_n(own.begin(), reached, nullptr);
        for (const ChangingLayer& layer : changing)
            own[layer.Layer] = &layer;
        for (; pixel + kBlendLanes <= end; pixel += kBlendLanes) {
            const EightLevels eight = ComposeLevels(stack, reached, [&](size_t i) {
                return own[i] ? own[i]->EightAt(pixel) : LevelsOfSample(samples[i]);
            });
            StorePixels(eight, &out[size_t(pixel)]);
        }
    }
    while (pixel < end) {
        for (const ChangingLayer& layer : changing)
            samples[layer.Layer] = layer.At(pixel);
        int same = pixel + 1;
        for (; same < end; ++same) {
            bool isAsBefore = true;
            for (const ChangingLayer& layer : changing)
                isAsBefore = isAsBefore && layer.IsAsBefore(same);
            if (!isAsBefore)
                break;
        }
        blend.Add(pixel, same, samples, reached);
        pixel = same;
    }
}

// A layer as the walk along the span last found it: its run, which holds up to `Until`, whether
// its sample hides the layers behind or covers nothing, and whether it changes from pixel to pixel.
struct LayerAt {
    const Run* At = nullptr;
    int Until = 0;
    bool Hides = false;
    bool IsClear = false;
    bool Changes = false;
};

// The layers' runs at each pixel of the span. A layer is looked at again only where its run
// ends: a layer behind the one that hides the rest keeps its run until it is seen again, and
// that run still holds the pixel, since the layer is sampled wherever it is seen.
class SpanWalk {
public:
    SpanWalk(std::span<const CompositeLayer> layers, size_t sampled, Scratch& scratch)
        : samples_(scratch.Samples)
    {
        samples_.resize(sampled);
        for (size_t i = 0; i < sampled; ++i) {
            layers_[i].At = scratch.Runs[i].data();
            rules_[i] = HidingRule(layers, i);
        }
    }

    /// Layer i at the pixel, which lies at or after where it was last found. The sample of a run
    /// that reads its pixels one by one is that of the pixel where the run was found.
    const LayerAt& At(size_t i, int pixel)
    {
        LayerAt& layer = layers_[i];
        if (layer.Until > pixel)
            return layer;
        const Run* run = layer.At;
        while (run->End <= pixel)
            ++run;
        layer = {run, run->End, rules_[i].Hides(run->Sample), run->Sample.A == 0, run->Changes()};
        samples_[i] = SampleAt(*run, pixel);
        return layer;
    }

    /// Moves layer i, which hides the rest, on to its run at the pixel, and returns it if that
    /// still hides the rest with one sample; else it is looked at again by At.
    const Run* NextHiding(size_t i, int pixel)
    {
        LayerAt& layer = layers_[i];
        const Run* run = layer.At;
        while (run->End <= pixel)
            ++run;
        layer.At = run;
        if (run->Changes() || !rules_[i].Hides(run->Sample)) {
            layer.Until = 0;
            return nullptr;
        }
        layer = {run, run->End, true, run->Sample.A == 0, false};
        samples_[i] = run->Sample;
        return run;
    }

    /// The samples of the layers, from the front; those behind the one that hides the rest are
    /// left from where they were last seen.
    std::span<LayerSample> Samples() { return samples_; }

private:
    std::vector<LayerSample>& samples_;
    std::array<LayerAt, kMaxLayers> layers_;
    std::array<HidingRule, kMaxLayers> rules_;
};

// An opaque sample of a layer that shows it as it is, with nothing in front: the pixel's levels
// are the sample's, as blending::ShowsOpaquePixels says.
Argb OpaqueLevels(const LayerSample& sample)
{
    return {blending::ToLevel(sample.A), blending::ToLevel(sample.R), blending::ToLevel(sample.G),
            blending::ToLevel(sample.B)};
}

} // namespace

void FrameSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out)
{
    thread_local Scratch scratch;
    const auto layers = stack.Layers;
    const auto count = int(out.size());
    const size_t sampled = SampleLayers(stack, first, step, count, scratch);
    EightPixels blend(stack, out, scratch.Eight);
    SpanWalk walk(layers, sampled, scratch);
    const std::span<LayerSample> samples = walk.Samples();
    // Pixels [pixel, end) show the samples of the layers up to the deepest.
    const auto add = [&](int pixel, int end, size_t deepest, bool isClear) {
        if (isClear && samples[deepest].A == blending::kFull &&
            blending::ShowsOpaquePixels(layers[deepest]))
            std::fill(out.begin() + pixel, out.begin() + end, OpaqueLevels(samples[deepest]));
        else
            blend.Add(pixel, end, samples, deepest + 1);
    };
    std::array<ChangingLayer, kMaxLayers> changing;
    for (int pixel = 0; pixel < count;) {
        // The layers in front of the one that hides the rest keep their runs up to `frontEnd`.
        int frontEnd = count;
        size_t deepest = 0;
        size_t changingCount = 0;
        bool isClear = true; // Whether the layers in front cover nothing.
        for (;; ++deepest) {
            const LayerAt& layer = walk.At(deepest, pixel);
            if (layer.Changes)
                changing[changingCount++] = {deepest, layer.At};
            if (layer.Hides)
                break;
            frontEnd = std::min(frontEnd, layer.Until);
            isClear = isClear && layer.IsClear;
        }
        const Run* deep = walk.At(deepest, pixel).At;
        if (changingCount > 0) {
            const int end = std::min(frontEnd, deep->End);
            if (isClear && deep->Pixels && deep->Sample.A == blending::kFull &&
                blending::ShowsOpaquePixels(layers[deepest])) {
                std::copy(deep->Pixels + (pixel - deep->Begin), deep->Pixels + (end - deep->Begin),
                          out.begin() + pixel);
            } else {
                BlendPixels(stack, std::span(changing).first(changingCount), pixel, end, samples,
                            deepest + 1, blend, out);
            }
            pixel = end;
            continue;
        }
        // Until then only that one's runs change, as long as each of them still hides the rest.
        for (; deep; deep = pixel < frontEnd ? walk.NextHiding(deepest, pixel) : nullptr) {
            const int end = std::min(frontEnd, deep->End);
            add(pixel, end, deepest, isClear);
            pixel = end;
        }
    }
    blend.Finish();
}

// The Stage samples each layer once at a point, over an opaque background. That is the frame's
// sample of a layer with one sample and no blur, which is what the Stage's layers have.
void StageSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out)
{
    const bool isOnePoint = std::ranges::all_of(stack.Layers, [](const CompositeLayer& layer) {
        return layer.Samples == 1 && layer.MotionBlur == 0;
    });
    if (!isOnePoint)
        return BlendStageSpan(stack, first, step, out);
    LayerStack opaque = stack;
    opaque.Background.A = 255;
    FrameSpan(opaque, first, step, out);
}

} // namespace movra::MOVRA_SPAN_SET
