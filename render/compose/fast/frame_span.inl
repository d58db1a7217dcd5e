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
    if (scratch.Runs.size() < layers.size())
        scratch.Runs.resize(layers.size());
    scratch.Open.assign(1, {0, count});
    size_t sampled = 0;
    while (sampled < layers.size() && !scratch.Open.empty()) {
        std::vector<Run>& runs = scratch.Runs[sampled];
        runs.clear();
        const LayerRuns sampler(layers[sampled], first, step);
        for (const auto& [begin, end] : scratch.Open)
            sampler.Sample(begin, end, runs);
        CloseHidden(layers, sampled, runs, scratch.StillOpen);
        std::swap(scratch.Open, scratch.StillOpen);
        ++sampled;
    }
    return sampled;
}

// A layer that reads its pixels one by one over a stretch of the span.
struct ChangingLayer {
    size_t Layer;
    const Run* Pixels;

    Argb At(int pixel) const { return Pixels->Pixels[pixel - Pixels->Begin]; }
};

// Blends the pixels [pixel, end), over which every layer that reaches them keeps its run: those
// that read their pixels one by one change. Eight at a time, each layer's levels read from its
// own pixels where it changes; the few left over one by one, where a pixel at which each of them
// shows what it shows at the pixel before shares that one's stretch.
void BlendPixels(const LayerStack& stack, std::span<const ChangingLayer> changing, int pixel,
                 int end, std::span<LayerSample> samples, EightPixels& blend, std::span<Argb> out)
{
    if (end - pixel >= kBlendLanes) {
        std::array<const Argb*, kMaxLayers> own;
        std::fill_n(own.begin(), samples.size(), nullptr);
        for (const ChangingLayer& layer : changing)
            own[layer.Layer] = &layer.Pixels->Pixels[pixel - layer.Pixels->Begin];
        for (int from = pixel; pixel + kBlendLanes <= end; pixel += kBlendLanes) {
            const std::array eight = ComposeLevels(stack, samples.size(), [&](size_t i) {
                return own[i] ? LevelsOfPixels(own[i] + (pixel - from))
                              : LevelsOfSample(samples[i]);
            });
            std::ranges::copy(eight, out.begin() + pixel);
        }
    }
    while (pixel < end) {
        for (const ChangingLayer& layer : changing)
            samples[layer.Layer] = SampleOfPixel(layer.At(pixel));
        int same = pixel + 1;
        for (; same < end; ++same) {
            bool isAsBefore = true;
            for (const ChangingLayer& layer : changing)
                isAsBefore = isAsBefore && layer.At(same) == layer.At(same - 1);
            if (!isAsBefore)
                break;
        }
        blend.Add(pixel, same, samples);
        pixel = same;
    }
}

} // namespace

void FrameSpan(const LayerStack& stack, MvPoint first, int step, std::span<Argb> out)
{
    thread_local Scratch scratch;
    const auto layers = stack.Layers;
    const auto count = int(out.size());
    const size_t sampled = SampleLayers(stack, first, step, count, scratch);
    EightPixels blend(stack, out, scratch.Eight);

    // Each layer's run at the current pixel, for the layers that reach it.
    std::array<const Run*, kMaxLayers> at;
    std::array<HidingRule, kMaxLayers> rules;
    for (size_t i = 0; i < sampled; ++i) {
        at[i] = scratch.Runs[i].data();
        rules[i] = HidingRule(layers, i);
    }
    const auto runAt = [&](size_t layer, int pixel) -> const Run& {
        const Run*& run = at[layer];
        while (run->End <= pixel)
            ++run;
        return *run;
    };
    const auto reaching = [&](size_t deepest) {
        return std::span(scratch.Samples).first(deepest + 1);
    };
    scratch.Samples.resize(sampled);
    std::array<ChangingLayer, kMaxLayers> changing;
    for (int pixel = 0; pixel < count;) {
        // The layers in front of the one that hides the rest keep their runs up to `frontEnd`.
        int frontEnd = count;
        size_t deepest = 0;
        size_t changingCount = 0;
        bool isClear = true; // Whether the layers in front cover nothing.
        for (;; ++deepest) {
            const Run& run = runAt(deepest, pixel);
            scratch.Samples[deepest] = SampleAt(run, pixel);
            if (run.Pixels)
                changing[changingCount++] = {deepest, &run};
            if (rules[deepest].Hides(run.Sample))
                break;
            frontEnd = std::min(frontEnd, run.End);
            isClear = isClear && run.Sample.A == 0;
        }
        if (changingCount > 0) {
            const Run& deep = runAt(deepest, pixel);
            const int end = std::min(frontEnd, deep.End);
            if (isClear && deep.Pixels && deep.Sample.A == blending::kFull &&
                blending::ShowsOpaquePixels(layers[deepest])) {
                std::copy(deep.Pixels + (pixel - deep.Begin), deep.Pixels + (end - deep.Begin),
                          out.begin() + pixel);
            } else {
                BlendPixels(stack, std::span(changing).first(changingCount), pixel, end,
                            reaching(deepest), blend, out);
            }
            pixel = end;
            continue;
        }
        // Until then only that one's runs change, as long as each of them still hides the rest.
        for (int end = std::min(frontEnd, runAt(deepest, pixel).End);;) {
            blend.Add(pixel, end, reaching(deepest));
            pixel = end;
            if (pixel == frontEnd)
                break;
            const Run& next = runAt(deepest, pixel);
            if (next.Pixels || !rules[deepest].Hides(next.Sample))
                break;
            scratch.Samples[deepest] = next.Sample;
            end = std::min(frontEnd, next.End);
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
