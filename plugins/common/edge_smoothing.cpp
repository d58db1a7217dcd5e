#include "plugins/common/edge_smoothing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace movra {
namespace {

// How far apart colours must be to end a run, and to be those of unlike runs.
constexpr int kSplitThreshold = 42;
constexpr int kMatchThreshold = 64;

using SmoothPixel = Argb;

// In a work image this is a pixel that has no result. Any other with alpha 0 is an opaque result,
// and the rest are results at a transparent edge.
constexpr SmoothPixel kEmpty = Argb::Of(MV_PIXEL_EMPTY);

template <class Combine, class... Pixels>
SmoothPixel PerChannel(Combine combine, Pixels... pixels)
{
    const auto fit = [](int value) { return uint8_t(std::min(value, 255)); };
    return {fit(combine(pixels.A...)), fit(combine(pixels.R...)), fit(combine(pixels.G...)),
            fit(combine(pixels.B...))};
}

SmoothPixel cmAveragePixel(SmoothPixel a, SmoothPixel b)
{
    return PerChannel([](int p, int q) { return (p + q) / 2; }, a, b);
}

// Gives `b` a weight, and `a` the rest of the total. The alpha is never 0, which means opaque here.
SmoothPixel cmMixPixel(SmoothPixel a, SmoothPixel b, double weight, double total = 1)
{
    SmoothPixel mix =
        PerChannel([=](int p, int q) { return int(p * (total - weight) + q * weight); }, a, b);
    mix.A = std::max<uint8_t>(mix.A, 1);
    return mix;
}

SmoothPixel OverWhite(SmoothPixel pixel)
{
    if (pixel.A == 255)
        return pixel;
    const double f = pixel.A / 255.0;
    return PerChannel([f](int c) { return int(255 * (1 - f) + c * f); }, pixel);
}

bool cmIsSmoothEdgePixel(SmoothPixel a, SmoothPixel b, int threshold, bool interiorOnly)
{
    if (a == b || (interiorOnly && (a.A == 0 || b.A == 0 || a.IsWhite() || b.IsWhite())))
        return false;
    a = OverWhite(a);
    b = OverWhite(b);
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > threshold;
}

// At a transparent edge a result is the mixed coverage with the colour of the side that has one.
SmoothPixel Finish(SmoothPixel value, bool isTransparent, SmoothPixel preferred, SmoothPixel other)
{
    if (!isTransparent)
        return {0, value.R, value.G, value.B};
    const SmoothPixel painted = preferred.A != 0 ? preferred : other;
    return {value.A, painted.R, painted.G, painted.B};
}

// The pixel next to a step is built from quarters, so that a row's and a column's ramp can share
// it.
struct WorkPixel {
    SmoothPixel First = kEmpty;
    SmoothPixel Second = kEmpty; ///< The other quarter, while only a row's ramp has been here.
};

struct SmoothRun {
    int Start;
    int End;
    SmoothPixel Color;
};

struct LineRuns {
    std::vector<SmoothRun> Runs;
    std::vector<int> Index; ///< For each position, the run that holds the one before it.
};

// Where like runs of a neighbouring line begin and end beside a run.
struct Matches {
    const SmoothRun* AtStart = nullptr;
    const SmoothRun* AtEnd = nullptr;
};

// What lies beside a run in one neighbouring line.
struct Surroundings {
    bool IsFlat = false; ///< One other colour, that of the pixels at both its ends.
    bool ReachesBefore = false;
    bool ReachesAfter = false;
};

// One end of a run, as seen from there.
struct RunEnd {
    int First;
    int Inwards;
    SmoothPixel Anchor; ///< The pixel just outside.
};

enum class Pass { Rows, Columns };

class EdgePass {
public:
    EdgePass(const LockedImage& image, std::vector<WorkPixel>& work, Pass pass, bool interiorOnly)
        : pixels_(image.ArgbRow(0).data()), work_(work), pass_(pass), interiorOnly_(interiorOnly),
          lineCount_(image.Height()), length_(image.Width()), lineStride_(image.Width())
    {
        // Columns are walked from the bottom up.
        if (pass == Pass::Columns) {
            std::swap(lineCount_, length_);
            origin_ = lineStride_ * (length_ - 1);
            positionStride_ = -std::exchange(lineStride_, 1);
        }
    }

    bool cmSmoothEdgePass(const SmoothingProgress& progress)
    {
        cmBuildSmoothRuns(0);
        for (line_ = 0; line_ < lineCount_; ++line_) {
            if (HasLine(line_ + 1))
                cmBuildSmoothRuns(line_ + 1);
            if (line_ > 0 && !progress(line_))
                return false;
            for (const SmoothRun& run : RunsOf(line_).Runs)
                SmoothRunEnds(run);
        }
        return true;
    }

private:
    bool HasLine(int line) const { return line >= 0 && line < lineCount_; }
    ptrdiff_t Offset(int line, int p) const
    {
        return origin_ + line * lineStride_ + p * positionStride_;
    }
    SmoothPixel cmGetSmoothPixel(int line, int p) const { return pixels_[Offset(line, p)]; }
    WorkPixel& WorkAt(int p) { return work_[Offset(line_, p)]; }
    LineRuns& RunsOf(int line) { return slots_[line % slots_.size()]; }
    bool Differ(SmoothPixel a, SmoothPixel b, int threshold) const
    {
        return cmIsSmoothEdgePixel(a, b, threshold, interiorOnly_);
    }

    void cmBuildSmoothRuns(int line)
    {
        LineRuns& slot = RunsOf(line);
        slot.Runs.clear();
        slot.Index.resize(length_);
        int start = 0;
        for (int p = 1; p <= length_; ++p) {
            const SmoothPixel last = cmGetSmoothPixel(line, p - 1);
            if (p < length_) {
                slot.Index[p] = int(slot.Runs.size());
                if (!Differ(last, cmGetSmoothPixel(line, p), kSplitThreshold))
                    continue;
            }
            slot.Runs.push_back({start, p, cmAveragePixel(cmGetSmoothPixel(line, start), last)});
            start = p;
        }
    }

    void SmoothRunEnds(const SmoothRun& run)
    {
        const RunEnd start = {run.Start, 1, cmGetSmoothPixel(line_, std::max(run.Start - 1, 0))};
        const RunEnd end = {run.End - 1, -1,
                            cmGetSmoothPixel(line_, std::min(run.End, length_ - 1))};
        std::array<Surroundings, 2> sides;
        for (const int beside : {line_ - 1, line_ + 1}) {
            if (!HasLine(beside))
                continue;
            const Matches matches = FindMatches(run, beside);
            if (matches.AtStart)
                SmoothStep(start, matches.AtStart->Start - run.Start, beside);
            if (matches.AtEnd)
                SmoothStep(end, run.End - matches.AtEnd->End, beside);
            if (run.End - run.Start >= 2 && run.Start >= 1)
                sides[beside > line_] = Survey(run, start, end, beside, matches);
        }

        // A run that caps a shape has no step to go by, so its halves fade towards its ends.
        if (!sides[0].IsFlat && !sides[1].IsFlat)
            return;
        const Surroundings& shape = sides[sides[0].IsFlat];
        if (shape.ReachesBefore)
            BlendCap(start, (run.End - run.Start) / 2);
        if (shape.ReachesAfter && run.End < length_ - 1)
            BlendCap(end, (run.End - run.Start) / 2);
    }

    Matches FindMatches(const SmoothRun& run, int beside)
    {
        const LineRuns& line = RunsOf(beside);
        Matches found;
        for (const SmoothRun& other : std::span(line.Runs).subspan(line.Index[run.Start])) {
            if (other.Start > run.End || (found.AtStart && found.AtEnd))
                break;
            if (Differ(other.Color, run.Color, kMatchThreshold))
                continue;
            if (other.Start > run.Start)
                found.AtStart = &other;
            if (other.End >= run.Start && other.End < run.End)
                found.AtEnd = &other;
        }
        return found;
    }

    // Whether, for `count` pixels in from an end, the line beside stays unlike this one and carries
    // on from `tracker`, which is left at its last pixel.
    bool FollowEdge(const RunEnd& end, int count, int beside, SmoothPixel& tracker,
                    int acrossThreshold, int alongThreshold) const
    {
        for (int i = 0, p = end.First; i < count; ++i, p += end.Inwards) {
            const SmoothPixel other = cmGetSmoothPixel(beside, p);
            if (!Differ(cmGetSmoothPixel(line_, p), other, acrossThreshold) ||
                Differ(tracker, other, alongThreshold))
                return false;
            tracker = other;
        }
        return true;
    }

    // Blends the near half of a step that is `d` pixels long.
    void SmoothStep(const RunEnd& end, int d, int beside)
    {
        const int count = (d + 1) / 2;
        SmoothPixel tracker = end.Anchor;
        if ((pass_ == Pass::Columns && d == 1) ||
            !FollowEdge(end, count, beside, tracker, kSplitThreshold, kMatchThreshold))
            return;

        bool isTransparent = end.Anchor.A == 0;
        for (int i = 0, p = end.First; i < count; ++i, p += end.Inwards) {
            const SmoothPixel own = cmGetSmoothPixel(line_, p);
            isTransparent = isTransparent || own.A == 0;
            WorkPixel& work = WorkAt(p);
            if (i == 0 && d >= 2) {
                const WorkPixel corner = MixCorner(end.Anchor, own, d, work);
                work = {Finish(corner.First, isTransparent, own, end.Anchor),
                        Finish(corner.Second, isTransparent, own, end.Anchor)};
            } else if (d > 1 || beside < line_ || work.Second == kEmpty) {
                const bool endsHalfway = d % 2 == 1 && i == count - 1;
                const double weight = endsHalfway ? 1 - 1.0 / (8 * d) : 0.5 + (i + 0.5) / d;
                work.First =
                    Finish(cmMixPixel(end.Anchor, own, weight), isTransparent, own, end.Anchor);
            }
        }
    }

    WorkPixel MixCorner(SmoothPixel anchor, SmoothPixel own, int d, const WorkPixel& earlier) const
    {
        const WorkPixel quarters = {cmMixPixel(anchor, own, 1.0 / (8 * d), 0.25),
                                    cmMixPixel(anchor, own, 3.0 / (8 * d), 0.25)};
        if (pass_ == Pass::Rows)
            return quarters;
        if (earlier.Second == kEmpty)
            return {cmMixPixel(anchor, own, 0.5 + 0.5 / d)};
        return {PerChannel(
            [](int shared, int a, int b, int whole) { return shared + a + b + whole / 4; },
            cmAveragePixel(earlier.First, quarters.First), quarters.Second, earlier.Second, own)};
    }

    Surroundings Survey(const SmoothRun& run, const RunEnd& start, const RunEnd& end, int beside,
                        const Matches& matches)
    {
        SmoothPixel tracker = start.Anchor;
        if (FollowEdge(start, run.End - run.Start, beside, tracker, kMatchThreshold,
                       kSplitThreshold) &&
            !Differ(tracker, end.Anchor, kSplitThreshold))
            return {.IsFlat = true};

        const LineRuns& line = RunsOf(beside);
        const SmoothRun* cover = &line.Runs[line.Index[run.Start]];
        if (cover->End <= run.Start)
            ++cover;
        if (cover->End >= run.End)
            return {.ReachesBefore = cover->Start<run.Start, .ReachesAfter = cover->End> run.End};
        return {.ReachesBefore = matches.AtEnd && matches.AtEnd->Start < run.Start,
                .ReachesAfter = matches.AtStart && matches.AtStart->End > run.End};
    }

    void BlendCap(const RunEnd& end, int count)
    {
        const double step = 0.5 / count;
        double weight = 0.5 + step / 4;
        bool isTransparent = end.Anchor.A == 0;
        for (int i = 0, p = end.First; i < count; ++i, p += end.Inwards, weight += step) {
            const SmoothPixel own = cmGetSmoothPixel(line_, p);
            isTransparent = isTransparent || own.A == 0;
            WorkAt(p) = {
                Finish(cmMixPixel(end.Anchor, own, weight), isTransparent, end.Anchor, own)};
        }
    }

    const SmoothPixel* pixels_;
    std::vector<WorkPixel>& work_;
    Pass pass_;
    bool interiorOnly_;
    int lineCount_;
    int length_;
    ptrdiff_t origin_ = 0;
    ptrdiff_t lineStride_;
    ptrdiff_t positionStride_ = 1;
    int line_ = 0;
    std::array<LineRuns, 3> slots_; ///< Of this line and its neighbours.
};

SmoothPixel Merge(SmoothPixel own, const WorkPixel& work)
{
    const SmoothPixel sum = PerChannel([](int whole, int a, int b) { return whole / 2 + a + b; },
                                       own, work.First, work.Second);
    if (work.First.A != 0 || work.Second.A != 0)
        return {work.Second.A != 0 ? sum.A : work.First.A, work.First.R, work.First.G,
                work.First.B};
    const SmoothPixel color = work.Second == kEmpty ? work.First : sum;
    return {255, color.R, color.G, color.B};
}

bool cmSmoothFinalPass(const LockedImage& image, const std::vector<WorkPixel>& work,
                       const SmoothingProgress& progress)
{
    const WorkPixel* result = work.data();
    for (int y = 0; y < image.Height(); ++y) {
        for (SmoothPixel& pixel : image.ArgbRow(y)) {
            if (result->First != kEmpty || result->Second != kEmpty)
                pixel = Merge(pixel, *result);
            ++result;
        }
        if (!progress(y))
            return false;
    }
    return true;
}

} // namespace

bool SmoothEdges(const LockedImage& image, bool interiorOnly, const SmoothingProgress& progress)
{
    std::vector<WorkPixel> work(size_t(image.Width()) * image.Height());
    return EdgePass(image, work, Pass::Rows, interiorOnly).cmSmoothEdgePass(progress) &&
           EdgePass(image, work, Pass::Columns, interiorOnly).cmSmoothEdgePass(progress) &&
           cmSmoothFinalPass(image, work, progress);
}

} // namespace movra
