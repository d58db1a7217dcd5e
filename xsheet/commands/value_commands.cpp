/*
 * Changes values over the selected cells: a pegbar's path, random offsets, arithmetic, reversal
 * and pegbar centres. The commands hand a change to EditValues or EditSelectedColumns, which runs
 * it on a draft, so the helpers above them write straight into the ScoreData they are given. State
 * that carries from one column to the next, such as the last random offset or the pegbars already
 * reversed, is made inside that change and starts afresh whenever it runs. Random input and
 * arithmetic pass over cells that have no value and store through WriteValue.
 */
#include "xsheet/commands/value_commands.h"
#include "xsheet/commands/value_writing.h"

#include "core/entry/selection_values.h"
#include "core/inbetween/engine.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <set>

namespace movra {
namespace {

// One step of a follow: full speed in the middle, easing quadratically at both ends.
double FollowStep(const FollowInfo& info, FrameRange frames, int frame)
{
    // The first frame and the InFrames after it ease in. With Distance 10 and InFrames 4 the steps
    // are 0, 0.4, 1.6, 3.6 and 6.4, then 10. This test comes first, so where a short selection
    // makes the two eases overlap, the frames ease in.
    if (frame < frames.First + info.InFrames + 1) {
        const double in = info.InFrames + 1;
        const double t = frame - frames.First;
        return info.Distance / (in * in) * t * t;
    }
    // The same curve backwards, but t ends at 1 rather than 0: with Distance 10 and OutFrames 4
    // the last five steps are 10, 6.4, 3.6, 1.6 and 0.4, so the pegbar still moves in the last
    // frame.
    if (frame >= frames.Last - info.OutFrames) {
        const double out = info.OutFrames + 1;
        const double t = frames.Last - frame + 1;
        return info.Distance / (out * out) * t * t;
    }
    return info.Distance;
}

// Adds the steps up from the pegbar's position in the first frame. The range check works on a copy
// of each sum, so x and y themselves run on unclamped.
void FollowColumn(ScoreData& score, const ScoreColumn& column, FrameRange frames,
                  const FollowInfo& info)
{
    const double angle = info.Angle * kRadiansPerDegree;
    const int tap = TapOf(score, column);
    const TapFrame start = cmGetTapFrame(score, tap, frames.First);
    double x = start.PositionX;
    double y = start.PositionY;
    for (int frame = frames.First; frame <= frames.Last; ++frame) {
        const double step = FollowStep(info, frames, frame);
        // Steps are kept to thousandths, as stored scenes were made.
        x += std::trunc(std::cos(angle) * step * 1000) * 0.001;
        y += std::trunc(std::sin(angle) * step * 1000) * 0.001;
        // The whole row is read and stored again, which keeps the pegbar's other values in this
        // frame.
        TapFrame row = cmGetTapFrame(score, tap, frame);
        for (const auto& [id, value] :
             {std::pair(ParameterID::TapPositionX, x), std::pair(ParameterID::TapPositionY, y)}) {
            double clamped = value;
            cmCheckParameterRange(clamped, id);
            cmSetTapValue(id, row, clamped);
        }
        cmSetTapFrame(score, tap, frame, row);
    }
}

// The cel that a cell shows, for offsets that stay with their cel.
uint32_t CelAt(const ScoreData& score, const ScoreColumn& column, int frame)
{
    return static_cast<uint32_t>(
        std::trunc(ReadCellValue(score, column, frame, CelParameterOf(score, column)).value_or(0)));
}

// Draws the offsets of one run. The last offset is remembered from call to call, across columns
// too, because the next one is compared with it. The info is held by reference and must outlive
// the object. A seed repeats its sequence only with the same standard library, as the standard
// leaves the algorithm of uniform_int_distribution open.
class OffsetDraw {
public:
    OffsetDraw(const RandomInputInfo& info, unsigned seed) : info_(info), generator_(seed) {}

    // The difference of two even draws lies between -32767 and 32767, with values near 0 the
    // likeliest. Its sign picks the range: k = 8192 with plusRange 20 gives about 5, and k =
    // -16384 with minusRange 10 gives about -5.
    double Next(double plusRange, double minusRange)
    {
        double offset = 0;
        // The limit ends a search that cannot succeed: with both ranges at 0 every draw is 0, so
        // the second call accepts none and takes the 0 of its last attempt.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const int k = Draw() - Draw();
            offset = k >= 0 ? k * plusRange / kDrawMax : k * minusRange / kDrawMax;
            if (info_.IntegerOnly)
                offset = static_cast<double>(mvDouble2Short(offset));
            if (IsAccepted(offset))
                break;
        }
        last_ = offset;
        return offset;
    }

private:
    static constexpr int kDrawMax = 32767;
    static constexpr int kAttempts = 10000;

    int Draw() { return std::uniform_int_distribution(0, kDrawMax)(generator_); }

    bool IsAccepted(double offset) const
    {
        // The sign has to change only when the offsets are relative as well; 0 counts as positive.
        // As last_ starts at -1, the first offset accepted here is 0 or more.
        if (info_.Alternation && info_.Relative)
            return (offset < 0) != (last_ < 0);
        return offset != last_;
    }

    const RandomInputInfo& info_;
    std::mt19937 generator_;
    double last_ = -1;
};

// The ranges run linearly from the first frame to the last, so there must be at least two frames,
// or span is 0. With PlusStart 0 and PlusEnd 10 over 5 frames, plusStep is 2.5 and the third frame
// draws up to 5.
void RandomizeColumn(ScoreData& score, const ScoreColumn& column, FrameRange frames,
                     const Parameter& parameter, const RandomInputInfo& info, OffsetDraw& draw)
{
    const double span = frames.Last - frames.First;
    const double plusStep = (info.PlusEnd - info.PlusStart) / span;
    const double minusStep = (info.MinusEnd - info.MinusStart) / span;
    const bool byCel = info.SameValueForSameCel && TakesCelNumbers(score, column);
    // Above kMaxFrames, so that the first frame draws an offset as long as its cel number does not
    // exceed that limit.
    uint32_t lastCel = kMaxFrames + 1;
    double offset = 0;
    for (int frame = frames.First; frame <= frames.Last; ++frame) {
        const double t = frame - frames.First;
        const uint32_t cel = byCel ? CelAt(score, column, frame) : 0;
        // Only frames in a row share an offset: cels 1, 1, 2, 1 draw three times. The cel is read
        // before its frame is written, so the old numbers are compared even when the cel numbers
        // are what changes.
        if (!byCel || cel != lastCel) {
            offset = draw.Next(t * plusStep + info.PlusStart, t * minusStep + info.MinusStart);
            lastCel = cel;
        }
        const std::optional<double> current = ReadCellValue(score, column, frame, parameter);
        // A cell without a value stays empty, though its offset has been drawn and counts as the
        // last one.
        if (current)
            WriteValue(score, column, frame, parameter, info.Relative ? *current + offset : offset);
    }
}

template <class Row>
void SwapRows(SharedArray<Row>& track, int a, int b)
{
    std::vector<Row>& rows = track.Edit();
    std::swap(rows[a], rows[b]);
}

// Swaps the effect rows of two frames.
void SwapEffectRows(ScoreData& score, const ScoreColumn& effect, int a, int b)
{
    // Both rows are read before either is written; if one is missing, both frames stay as they
    // are.
    const std::optional<EffectFrameRow> rowA = cmGetEffectFrameRow(score, effect, a);
    const std::optional<EffectFrameRow> rowB = cmGetEffectFrameRow(score, effect, b);
    if (rowA && rowB) {
        cmSetEffectFrameRow(score, effect, a, *rowB);
        cmSetEffectFrameRow(score, effect, b, *rowA);
    }
}

// Swaps whole rows from the ends inwards, not just the shown parameter: over frames 10 to 14 it
// swaps 10 with 14 and 11 with 13, and 12 stays.
void ReverseColumn(ScoreData& score, const ScoreColumn& column, FrameRange frames,
                   std::set<int>& reversedTaps)
{
    // The insertion succeeds only for the first column met on this pegbar. Reversing a shared
    // pegbar again for a second column would put its frames back in their old order.
    const bool withTap =
        column.Kind == TrackKind::Main && reversedTaps.insert(TapOf(score, column)).second;
    for (int a = frames.First, b = frames.Last; a < b; ++a, --b) {
        if (column.IsEffect()) {
            SwapEffectRows(score, column, a, b);
            continue;
        }
        if (column.IsSubTrack()) {
            LayerRecord& layer = score.Layers[column.Layer];
            SwapRows((column.Kind == TrackKind::Lower ? layer.Lower : layer.Upper).Cells, a, b);
        } else if (column.IsCamera())
            SwapRows(score.Camera.Frames, a, b);
        else
            SwapRows(score.Layers[column.Layer].Cells, a, b);
        if (withTap)
            SwapRows(score.Taps[TapOf(score, column)].Frames, a, b);
    }
}

} // namespace

bool cmFollowSetup(ScoreWindow& window, const FollowInfo& info)
{
    if (SelectionOf(window).Kind != TrackKind::Main)
        return true;
    return EditSelectedColumns(
        window, "cmFollowSelection failure :",
        [&info](ScoreData& draft, const ScoreColumn& column, FrameRange frames) {
            FollowColumn(draft, column, frames, info);
        });
}

bool cmRandomInput(ScoreWindow& window, const RandomInputInfo& info)
{
    return cmRandomSelection(window, info, static_cast<unsigned>(std::time(nullptr)));
}

bool cmRandomSelection(ScoreWindow& window, const RandomInputInfo& info, unsigned seed)
{
    const ScoreSelection& selection = SelectionOf(window);
    // One frame gives the ranges nothing to change over, and RandomizeColumn would divide by 0.
    if (selection.FrameCount() == 1)
        return true;
    const Parameter parameter = ShownParameterOf(window);
    return EditValues(window, "cmRandomSelection failure :", [&](ScoreData& draft) {
        // An edit made again for memory draws from the seed again.
        OffsetDraw draw(info, seed);
        for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer)
            RandomizeColumn(draft, selection.Column(layer),
                            {selection.FirstFrame(), selection.LastFrame()}, parameter, info, draw);
    });
}

double cmCalculateValue(double value, double operand, Operation operation)
{
    switch (operation) {
    case Operation::Multiply:
        return value * operand;
    case Operation::Divide:
        // Dividing by 0 keeps the value.
        return operand == 0 ? value : value / operand;
    case Operation::Add:
        return value + operand;
    case Operation::Subtract:
        return value - operand;
    }
    // Reached only with a number outside the enumeration, which changes nothing.
    return value;
}

bool cmCalculation(ScoreWindow& window, const CalculationInfo& info)
{
    const ScoreSelection& selection = SelectionOf(window);
    const Parameter parameter = ShownParameterOf(window);
    return EditValues(window, "cmCalculateSelection failure :", [&](ScoreData& draft) {
        for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer) {
            const ScoreColumn column = selection.Column(layer);
            for (int frame = selection.FirstFrame(); frame <= selection.LastFrame(); ++frame) {
                // WriteValue limits the result to the parameter's range, so multiplying and then
                // dividing by the same operand need not bring the old values back.
                if (const auto value = ReadCellValue(draft, column, frame, parameter))
                    WriteValue(draft, column, frame, parameter,
                               cmCalculateValue(*value, info.Operand, info.Op));
            }
        }
    });
}

bool cmReverse(ScoreWindow& window)
{
    const ScoreSelection& selection = SelectionOf(window);
    if (selection.FrameCount() == 1)
        return true;
    return EditValues(window, "cmReverse failure :", [&](ScoreData& draft) {
        // Made inside the change: if the edit is made again, a set kept from the first time would
        // pass over every pegbar.
        std::set<int> reversedTaps;
        for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer)
            ReverseColumn(draft, selection.Column(layer),
                          {selection.FirstFrame(), selection.LastFrame()}, reversedTaps);
    });
}

bool cmCenterMatch(ScoreWindow& window)
{
    const ScoreSelection& selection = SelectionOf(window);
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    // Gathered before the edit, so that a selection without cels fails before a draft is touched.
    // Layers that share a pegbar are written in turn, and the last one decides its centre.
    std::vector<std::pair<int, CelRecord>> matches;
    for (int layer = selection.FirstLayer(); layer <= selection.LastLayer(); ++layer) {
        const int celBank = score.Layers[layer].CelBank;
        if (celBank != kNone && score.CelBanks[celBank].Cels.Size() != 0)
            matches.emplace_back(score.Layers[layer].Tap, score.CelBanks[celBank].Cels[0]);
    }
    if (matches.empty()) {
        cmSetErrorID(Message::NoImagesInSelection, {.Force = true});
        return false;
    }
    return EditValues(window, "cmCenterMatch failure :", [&](ScoreData& draft) {
        for (const auto& [tap, cel] : matches) {
            // A cel's middle is a whole pixel, as the Stage draws it.
            const int middleX = cel.Width / 2;
            // Odd sizes lose their half: a cel of 721 by 487 gives 360 and 243.
            const int middleY = cel.Height / 2;
            for (int frame = selection.FirstFrame(); frame <= selection.LastFrame(); ++frame) {
                TapFrame row = cmGetTapFrame(draft, tap, frame);
                cmSetTapValue(ParameterID::TapCenterX, row, double(middleX));
                cmSetTapValue(ParameterID::TapCenterY, row, double(middleY));
                cmSetTapFrame(draft, tap, frame, row);
            }
        }
    });
}

} // namespace movra
