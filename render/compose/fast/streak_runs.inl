// The runs of a streaked layer: stretches of one cover bounded by the hull of their streaks, and
// elsewhere the streaks walked.
//
// Included by layer_runs.inl inside its namespace, after the sampler's class.

// Split for a streaked layer, except that where the stretches fail, the streaks of the
// next pixels are walked side by side; while the tries keep failing, more and more of them are
// walked before the next one, from span to span.
inline void LayerRuns::SplitStreaks(int begin, int end, std::vector<Run>& runs) const
{
    constexpr int kLongestWait = 16;
    int length = end - begin;
    int& wait = StreakWait(layer_);
    int walks = wait / 2;
    for (int at = begin; at < end;) {
        length = std::min(length, end - at);
        if (walks == 0) {
            if (const std::optional<Argb> cover = CoverOf(at, at + length)) {
                Add({at, at + length, SampleOfCover(*cover)}, runs);
                at += length;
                length *= 2;
                wait = 1;
                continue;
            }
            if (length > kStreakLanes) {
                length = std::max(kStreakLanes, length / 4);
                continue;
            }
            walks = wait;
            wait = std::min(2 * wait, kLongestWait);
        }
        const int batches = std::min(walks, kStreakBatches);
        const int count = std::min(batches * kStreakLanes, end - at);
        AddStreaks(at, count, runs);
        at += count;
        walks -= (count + kStreakLanes - 1) / kStreakLanes;
        length = kStreakLanes;
    }
}

// The streaks of pixels [at, at + count), at most kStreakBatches batches of them. The streaks of
// all the batches are made before the first is walked, so that making them is not waited for
// batch by batch.
inline void LayerRuns::AddStreaks(int at, int count, std::vector<Run>& runs) const
{
    std::array<StreakLanes, kStreakBatches> lanes;
    for (int b = 0; b * kStreakLanes < count; ++b) {
        const int first = at + b * kStreakLanes;
        walker_->MakeLanes(first_.X + first * step_, step_, y_,
                           std::min(kStreakLanes, count - b * kStreakLanes), lanes[size_t(b)]);
    }
    for (int b = 0; b * kStreakLanes < count; ++b) {
        const int first = at + b * kStreakLanes;
        const int lanesOn = std::min(kStreakLanes, count - b * kStreakLanes);
        StreakMeans means;
        walker_->Walk(lanes[size_t(b)], lanesOn, means);
        if (means.IsWalked == (1U << unsigned(lanesOn)) - 1) {
            AddMeans(first, lanesOn, means, runs);
            continue;
        }
        for (int i = 0; i < lanesOn; ++i) {
            const bool isWalked = (means.IsWalked >> i & 1) != 0;
            Add({first + i, first + i + 1, isWalked ? means[size_t(i)] : StreakAt(first + i)},
                runs);
        }
    }
}

// The runs of `count` pixels from `first` on, which take the means of their lanes: a lane whose
// mean is that of the lane before extends its run, as Add would.
inline void LayerRuns::AddMeans(int first, int count, const StreakMeans& means,
                                std::vector<Run>& runs)
{
    Add({first, first + 1, means[0]}, runs);
    const unsigned asBefore = means.AsBefore();
    size_t last = runs.size() - 1;
    runs.resize(last + size_t(count));
    for (int i = 1; i < count; ++i) {
        if ((asBefore >> unsigned(i) & 1) != 0)
            runs[last].End = first + i + 1;
        else
            runs[++last] = {first + i, first + i + 1, means[size_t(i)]};
    }
    runs.resize(last + 1);
}

inline LayerSample LayerRuns::StreakAt(int index) const
{
    const MotionStreak streak = cmMakeMotionStreak(layer_, {XOf(index), y_});
    PointF at = streak.Start;
    SampleSum sum;
    for (int i = 0; i < streak.StepCount && !IsPastTheImage(layer_, at, streak.Step); ++i) {
        // The points of a step's grid lie on a few pixels, which are each taken once.
        sum.Add(SampleGridOf(layer_, i < kSupersampledSteps ? layer_.Samples : 1, at, nullptr));
        at = {at.X - streak.Step.X, at.Y - streak.Step.Y};
    }
    return sum.Mean(streak.StepCount);
}

// Where the grid of a pixel's first step lies: its streak starts where the pixel maps to.
inline Extent LayerRuns::FirstGridExtent(int index) const
{
    const PointF at = cmTransformPoint({XOf(index), y_}, layer_.Inverse);
    return {at.X, at.Y, at.X + reach_, at.Y + reach_};
}

// Every point of one pixel's streak. Each step takes the same off a coordinate, and rounding
// keeps the order, so the points run from the start to the last one. That is found by one
// product, which differs from the last step's point by the rounding of each step and of its
// own two operations, at most half a unit in the last place of the largest coordinate each.
inline std::optional<Extent> LayerRuns::ExtentOfStreak(const MotionStreak& streak) const
{
    const PointF start = streak.Start;
    if (streak.StepCount <= 1) {
        if (streak.StepCount == 1 && !IsFinitePoint(start))
            return std::nullopt;
        return Extent{start.X, start.Y, start.X + reach_, start.Y + reach_};
    }
    const auto back = float(streak.StepCount - 1);
    const PointF last = {start.X - back * streak.Step.X, start.Y - back * streak.Step.Y};
    if (!IsFinitePoint(last) || !IsFinitePoint(start))
        return std::nullopt;
    Extent extent = Extent::Of(start);
    extent.Include(Extent::Of(last));
    const float size =
        std::max({std::abs(start.X), std::abs(start.Y), std::abs(last.X), std::abs(last.Y)}) +
        std::max(std::abs(streak.Step.X), std::abs(streak.Step.Y)) + 1;
    const float margin = float(streak.StepCount + 2) * 0x1p-23F * size;
    return Extent{extent.Left - margin, extent.Top - margin, extent.Right + reach_ + margin,
                  extent.Bottom + reach_ + margin};
}

// The streaks of the pixels between two lie in the hull of theirs, give or take the last step
// and the rounding of many steps.
inline std::optional<Extent> LayerRuns::StreakExtent(float firstX, float lastX) const
{
    const MotionStreak first = cmMakeMotionStreak(layer_, {firstX, y_});
    std::optional<Extent> extent = ExtentOfStreak(first);
    if (lastX == firstX || !extent)
        return extent;
    const MotionStreak last = cmMakeMotionStreak(layer_, {lastX, y_});
    const std::optional<Extent> lastExtent = ExtentOfStreak(last);
    // A streak that was cut short does not reach the hull's far side.
    if (!lastExtent || std::max(first.StepCount, last.StepCount) >= kMaxStreakSteps)
        return std::nullopt;
    extent->Include(*lastExtent);
    const float size = std::max(std::max(std::abs(extent->Left), std::abs(extent->Right)),
                                std::max(std::abs(extent->Top), std::abs(extent->Bottom)));
    const float steps = float(std::max(first.StepCount, last.StepCount)) * 2 + 8;
    const float margin = 1.01F + (size + 1) * (1e-5F + steps * 2.4e-7F);
    return Extent{extent->Left - margin, extent->Top - margin, extent->Right + margin,
                  extent->Bottom + margin};
}
