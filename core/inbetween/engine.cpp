/*
 * Fills the frames between keys by way of channels, which read and write one value per frame
 * wherever it is stored. A range of frames is split into runs of keys; the values of a run are
 * computed from its keys and then written back, singly by InbetweenSingle or as a path of two
 * values by InbetweenPath. The public functions do this inside ChangeScore, on the draft it hands
 * them. cmInbetweenSelection finds its range itself, from the keys around the edited frame.
 */
#include "core/inbetween/engine.h"

#include "core/edit/change.h"
#include "core/inbetween/path.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"

#include <cmath>
#include <functional>

namespace movra {
namespace {

// One value through the frames, wherever it is stored.
struct Channel {
    std::function<KeyedValue(int frame)> Get;
    std::function<void(int frame, double value)> Set;
    ValueRange Range;
    /// Whether a frame stands still because it repeats the cel of the one before.
    std::function<bool(int frame)> IsHeld = [](int) { return false; };
};

// The keyframes of a run.
using Run = std::vector<int>;

// ChannelOf takes the range of an id without testing it, so the entry points ask here first.
bool CanBeAnimated(ParameterID id)
{
    return id != ParameterID::Cel && RangeOf(id);
}

// The channel refers to the score and copies the rest, so it must not outlive the score. Inside
// ChangeScore it has to be made from the draft, or the writes would go past it.
Channel ChannelOf(ScoreData& score, const InbetweenInfo& info, int object, ParameterID id)
{
    Channel channel = {
        [=, &score](int frame) { return GetParameter(score, object, frame, id); },
        [=, &score](int frame, double value) { SetParameter(score, object, frame, id, value); },
        *RangeOf(id)};
    if (IsOfLevel(id, Level::Layer) && !info.DoesInbetweenSameCelNumber) {
        // Looks at the frame before, so it must not be asked about frame 0. The callers ask only
        // about frames after the first of a run.
        channel.IsHeld = [=, &score](int frame) {
            return cmGetLayerCell(score, object, frame).Cel ==
                   cmGetLayerCell(score, object, frame - 1).Cel;
        };
    }
    return channel;
}

// A pair has a key only where its halves agree. A single value is paired with itself.
KeyFlag KeyAt(const Channel& x, const Channel& y, int frame)
{
    const KeyFlag key = x.Get(frame).Key;
    return key == y.Get(frame).Key ? key : KeyFlag::None;
}

// The runs of two or more keys.
std::vector<Run> FindRuns(const Channel& x, const Channel& y, FrameRange frames)
{
    // Starts with one empty run, so that back() is valid from the first frame on.
    std::vector<Run> runs(1);
    for (int frame = frames.First; frame <= frames.Last; ++frame) {
        const KeyFlag key = KeyAt(x, y, frame);
        if (key != KeyFlag::None)
            runs.back().push_back(frame);
        // The frame belongs to both runs, as the end of one and the start of the next. Keys at 1,
        // 5 and 9, with 5 noncontinuous, give the runs {1, 5} and {5, 9}.
        if (key == KeyFlag::Noncontinuous)
            runs.push_back({frame});
    }
    // A lone key has nothing to fill, and the code that follows counts on at least one interval.
    std::erase_if(runs, [](const Run& run) { return run.size() < 2; });
    return runs;
}

// A value for each frame of a run.
std::vector<double> ValuesOf(const InbetweenInfo& info, const Channel& channel, const Run& run)
{
    std::vector<CurvePoint> keys;
    std::vector<int> steps;
    for (size_t i = 0; i < run.size(); ++i) {
        keys.push_back({double(run[i]), channel.Get(run[i]).Value});
        if (i > 0)
            steps.push_back(run[i] - run[i - 1]);
    }

    std::vector<double> values;
    // The spline needs all keys at once, since each interval is shaped by its neighbours too. The
    // other modes treat each interval alone.
    if (info.Mode == InbetweenMode::Spline) {
        for (const CurvePoint& point : cmSplineThroughKeys(keys, steps, SplineSampling::ByFrame))
            values.push_back(point.Y);
        return values;
    }
    values = {keys[0].Y};
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto interval = InbetweenValues(info, keys[i].Y, keys[i + 1].Y, steps[i]);
        // The first value of an interval repeats the last one of the interval before, so it is
        // left out. A run with keys at 0, 4 and 6 gets 1 + 4 + 2 = 7 values, one for each frame
        // from 0 to 6.
        values.insert(values.end(), interval.begin() + 1, interval.end());
    }
    return values;
}

void InbetweenSingle(const InbetweenInfo& info, const Channel& channel, FrameRange frames)
{
    for (const Run& run : FindRuns(channel, channel, frames)) {
        const std::vector<double> values = ValuesOf(info, channel, run);
        double value = 0;
        for (int frame = run.front(); frame <= run.back(); ++frame) {
            // A held frame repeats the value of the frame before, but the curve goes on beneath
            // it: the next free frame takes the value of its own place, not the one that was
            // passed over.
            if (frame == run.front() || !channel.IsHeld(frame))
                value = values[frame - run.front()];
            // A spline can overshoot its keys and so leave the range even when the keys are within
            // it.
            cmClampValue(value, channel.Range);
            channel.Set(frame, value);
        }
    }
}

// A point for the first frame of a run, and for each later one that is not held.
std::optional<std::vector<CurvePoint>> PointsOf(const InbetweenInfo& info, const Channel& x,
                                                const Channel& y, const Run& run, bool bySpeed)
{
    std::vector<CurvePoint> keys;
    for (const int frame : run)
        keys.push_back({x.Get(frame).Value, y.Get(frame).Value});
    std::vector<int> steps(run.size() - 1);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Held frames get no point, unlike in ValuesOf. Keys at frames 0 and 4 with frame 2 held
        // make 3 steps and so 4 points. Only x is asked, here and in InbetweenPath; the two must
        // count alike, or the points would run out or be left over.
        for (int frame = run[i] + 1; frame <= run[i + 1]; ++frame)
            steps[i] += !x.IsHeld(frame);
    }
    std::vector<CurvePoint> path = cmSplineThroughKeys(keys, steps, SplineSampling::ByStep);
    return bySpeed ? cmPathInbetween(info, path, steps) : std::move(path);
}

bool InbetweenPath(const InbetweenInfo& info, const Channel& x, const Channel& y, FrameRange frames,
                   bool bySpeed)
{
    // The sum is not finite when either coordinate is infinite or not a number, so one test does
    // for both.
    const auto isFinite = [](CurvePoint point) { return std::isfinite(point.X + point.Y); };
    const auto stored = [&](double value) {
        return info.DoesInbetweenInteger ? mvDouble2Int(value) : value;
    };

    for (const Run& run : FindRuns(x, y, frames)) {
        const auto points = PointsOf(info, x, y, run, bySpeed);
        // Tested before this run is written, though earlier runs may be in the score by now.
        // Returning false makes the whole edit fail, not just this run.
        if (!points || !std::ranges::all_of(*points, isFinite)) {
            cmSetErrorID(Message::CannotInbetweenPath);
            return false;
        }
        auto point = points->begin();
        for (int frame = run.front(); frame <= run.back(); ++frame) {
            if (frame != run.front() && !x.IsHeld(frame))
                ++point;
            x.Set(frame, stored(point->X));
            y.Set(frame, stored(point->Y));
        }
    }
    return true;
}

// What changes together with a parameter: its pair, or just itself.
std::vector<ParameterID> HalvesOf(ParameterID id, bool asPair)
{
    // An id without a pair stands for itself even when a pair is asked for.
    const auto pair = asPair ? FindPair(id) : std::nullopt;
    return pair ? std::vector{pair->X, pair->Y} : std::vector{id};
}

bool Inbetween(ScoreData& score, const InbetweenInfo& info, int object, FrameRange frames,
               ParameterID id, InbetweenOptions options)
{
    // Only a position or a centre goes on as a path. Paired scales drop to the loop below, where
    // each is in-betweened on its own.
    if (const auto pair = FindPair(id); options.AsPair && pair && !pair->IsScale)
        return InbetweenPath(info, ChannelOf(score, info, object, pair->X),
                             ChannelOf(score, info, object, pair->Y), frames, options.BySpeed);
    for (const ParameterID half : HalvesOf(id, options.AsPair))
        InbetweenSingle(info, ChannelOf(score, info, object, half), frames);
    return true;
}

bool InbetweenOrFail(ScoreData& score, const InbetweenInfo& info, int object, FrameRange frames,
                     ParameterID id, InbetweenOptions options)
{
    // An id that cannot be animated is a success with nothing to do, and does not even begin a
    // change.
    return !CanBeAnimated(id) || ChangeScore(score, "cmInbetweenParameter", [&](ScoreData& draft) {
        return Inbetween(draft, info, object, frames, id, options);
    });
}

// The farthest key in one direction that belongs to the same run as a frame; the frame itself when
// there is none.
int EndOfRun(const Channel& x, const Channel& y, int from, int direction, int frameCount)
{
    // Continuous keys are passed and a noncontinuous one stops the search. With keys at 3, 8 and
    // 12, of which 8 is noncontinuous, the search forwards from 5 ends at 8. The key at `from`
    // itself is not looked at, so its kind does not matter.
    int end = from;
    for (int frame = from + direction; frame >= 0 && frame < frameCount; frame += direction) {
        const KeyFlag key = KeyAt(x, y, frame);
        if (key != KeyFlag::None)
            end = frame;
        if (key == KeyFlag::Noncontinuous)
            break;
    }
    return end;
}

bool InbetweenAround(ScoreData& score, const InbetweenInfo& info, int object, int editFrame,
                     ParameterID id, KeyFlag key)
{
    std::vector<Channel> halves;
    for (const ParameterID half : HalvesOf(id, true)) {
        halves.push_back(ChannelOf(score, info, object, half));
        // An existing key keeps its kind. The flag has to be set before the in-betweening below,
        // which finds its runs by the flags.
        if (halves.back().Get(editFrame).Key == KeyFlag::None)
            SetParameter(score, object, editFrame, half, key);
    }

    const int frameCount = score.Header.FrameCount;
    const FrameRange around = {EndOfRun(halves.front(), halves.back(), editFrame, -1, frameCount),
                               EndOfRun(halves.front(), halves.back(), editFrame, +1, frameCount)};
    // In a sheet of 10 frames with a key at 1 and the edit at 4, `around` is 1 to 4 and `held` is
    // 4 to 9. With keys on both sides `held` is the edited frame alone, and with none it is the
    // whole sheet.
    const FrameRange held = {around.First == editFrame ? 0 : editFrame,
                             around.Last == editFrame ? frameCount - 1 : editFrame};
    for (int frame = held.First; frame <= held.Last; ++frame) {
        for (const Channel& half : halves)
            half.Set(frame, half.Get(editFrame).Value);
    }
    return Inbetween(score, info, object, around, id, {true, info.DoesInbetweenSpeed});
}

} // namespace

bool cmInbetweenParameter(ScoreData& score, const InbetweenInfo& info, int object,
                          FrameRange frames, ParameterID id, InbetweenOptions options)
{
    // Without this, HalvesOf would add the other scale, and both would change.
    if (const auto pair = FindPair(id); pair && pair->IsScale)
        options.AsPair = false;
    return InbetweenOrFail(score, info, object, frames, id, options);
}

namespace {

// A pair of scales is in-betweened as two single values, the second only when the first succeeded;
// the two are one edit, so that a failure of the second leaves no half done.
bool InbetweenObject(ScoreData& score, const InbetweenInfo& info, int object, FrameRange frames,
                     ParameterID id, InbetweenOptions options)
{
    const auto pair = FindPair(id);
    if (!options.AsPair || !pair || !pair->IsScale)
        return cmInbetweenParameter(score, info, object, frames, id, options);
    // The calls inside work on the draft of this change, so the second scale sees the first one
    // done.
    return !CanBeAnimated(id) || ChangeScore(score, "cmInbetweenParameter", [&](ScoreData& draft) {
        return cmInbetweenParameter(draft, info, object, frames, pair->X, {}) &&
               cmInbetweenParameter(draft, info, object, frames, pair->Y, {});
    });
}

} // namespace

bool cmInbetweenCameraParameter(ScoreData& score, const InbetweenInfo& info, FrameRange frames,
                                ParameterID id, InbetweenOptions options)
{
    return InbetweenObject(score, info, ObjectOf(score, ScoreColumn(), id), frames, id, options);
}

bool cmInbetweenLayerParameter(ScoreData& score, const InbetweenInfo& info, int layer,
                               FrameRange frames, ParameterID id, InbetweenOptions options)
{
    return InbetweenObject(score, info, ObjectOf(score, LayerColumn(layer), id), frames, id,
                           options);
}

bool cmInbetweenEffect(ScoreData& score, const InbetweenInfo& info, const ScoreColumn& effect,
                       int variable, FrameRange frames)
{
    return ChangeScore(score, "cmInbetween cmInbetweenEffect failure :", [&](ScoreData& draft) {
        const auto range =
            RangeOf(EffectVariable{ShownVariableOf(draft, effect).PlugInId, variable});
        // An effect without a range for the variable, or without a value at the first frame, is
        // left as it is, which counts as success.
        if (!range || !cmGetEffectValue(draft, effect, frames.First, variable))
            return true;
        // IsHeld keeps its default, so the value moves on in each frame. The captures are
        // references, which is enough because the channel is gone when this change ends.
        const Channel channel = {
            [&](int frame) { return *cmGetEffectValue(draft, effect, frame, variable); },
            [&](int frame, double value) {
                cmSetEffectValue(draft, effect, frame, variable, value);
            },
            *range};
        InbetweenSingle(info, channel, frames);
        return true;
    });
}

bool cmInbetweenSelection(ScoreData& score, const InbetweenInfo& info, int object, int editFrame,
                          ParameterID id, KeyFlag key)
{
    // The new key and the values around it are one change, so a path that fails does not leave the
    // key behind.
    return !CanBeAnimated(id) || ChangeScore(score, "cmInbetweenSelection", [&](ScoreData& draft) {
        return InbetweenAround(draft, info, object, editFrame, id, key);
    });
}

} // namespace movra
