/*
 * Decides whether two frames of one sheet would render alike by comparing the stored records, not
 * pixels. cmIsSameFrame checks the camera's own values, tap and effects, then passes each visible
 * layer to SameLayer, which does the same for cells, sub-tracks and effects. The helpers only read
 * the sheet, and one difference is enough to answer false.
 */
#include "render/export/same_frame.h"

#include "core/file/paths.h"

namespace movra {
namespace {

bool SamePlacement(const Placement& a, const Placement& b)
{
    // Compares through the member pointers in kPlacementFields, so a placement field missing from
    // that table would not count as a difference.
    return std::ranges::all_of(kPlacementFields,
                               [&](const auto& field) { return a.*field.Value == b.*field.Value; });
}

bool SameTap(const ScoreData& score, int tap, int a, int b)
{
    const auto& frames = score.Taps[static_cast<size_t>(tap)].Frames;
    return SamePlacement(frames[a], frames[b]);
}

// Key flags do not change the picture; only the values do.
bool SameEffects(const EffectList& effects, int a, int b)
{
    for (const EffectLayerRecord& effect : effects.Records) {
        if (!effect.IsEnabled)
            continue;
        // Rows holds VariableCount values for each frame in turn: with 3 variables, variable 1 of
        // frame 2 is row 2 * 3 + 1 = 7.
        for (int i = 0; i < effect.VariableCount; ++i) {
            if (effect.Rows[a * effect.VariableCount + i].Value !=
                effect.Rows[b * effect.VariableCount + i].Value)
                return false;
        }
    }
    return true;
}

bool SameSubTrack(const SubTrack& track, int a, int b)
{
    // Without a cel bank the cells are not read at all.
    return track.CelBank == kNone || track.Cells[a].Cel == track.Cells[b].Cel;
}

// A nested sheet shows its own frame of the same number, which may differ.
bool ShowsNestedScore(const ScoreData& score, const LayerRecord& layer, int frame)
{
    const auto isNested = [&](int celBank, uint32_t cel) {
        if (celBank == kNone || cel == 0)
            return false;
        const CelBankRecord& bank = score.CelBanks[static_cast<size_t>(celBank)];
        // Cel numbers start at 1, so cel 1 is Cels[0]; 0 or a number past the bank's size counts
        // as not nested.
        return static_cast<int>(cel) <= bank.Cels.Size() &&
               cmIsScoreFile(bank.Cels[static_cast<int>(cel) - 1].FileName);
    };
    return isNested(layer.CelBank, layer.Cells[frame].Cel) ||
           (layer.Lower.CelBank != kNone &&
            isNested(layer.Lower.CelBank, layer.Lower.Cells[frame].Cel)) ||
           (layer.Upper.CelBank != kNone &&
            isNested(layer.Upper.CelBank, layer.Upper.Cells[frame].Cel));
}

bool SameLayer(const ScoreData& score, const LayerRecord& layer, int a, int b)
{
    if (layer.CelBank != kNone) {
        const LayerCell& cellA = layer.Cells[a];
        const LayerCell& cellB = layer.Cells[b];
        // Motion blur on either frame rules out a match, even when both have the same amount.
        if (cellA.Cel != cellB.Cel || !SamePlacement(cellA, cellB) ||
            cellA.Transparency != cellB.Transparency || cellA.MotionBlur != 0 ||
            cellB.MotionBlur != 0)
            return false;
    }
    return SameTap(score, layer.Tap, a, b) && SameSubTrack(layer.Lower, a, b) &&
           SameSubTrack(layer.Upper, a, b) && SameEffects(layer.Effects, a, b) &&
           !ShowsNestedScore(score, layer, a) && !ShowsNestedScore(score, layer, b);
}

} // namespace

bool cmIsSameFrame(const ScoreData& score, int frameA, int frameB)
{
    const CameraFrame& cameraA = score.Camera.Frames[frameA];
    const CameraFrame& cameraB = score.Camera.Frames[frameB];
    if (!SamePlacement(cameraA, cameraB) || cameraA.MotionBlur != 0 || cameraB.MotionBlur != 0 ||
        !SameTap(score, score.Camera.Tap, frameA, frameB) ||
        !SameEffects(score.Camera.Effects, frameA, frameB))
        return false;
    return std::ranges::all_of(score.Layers, [&](const LayerRecord& layer) {
        // A hidden layer counts as equal whatever its cells hold.
        return !layer.IsVisible || SameLayer(score, layer, frameA, frameB);
    });
}

} // namespace movra
