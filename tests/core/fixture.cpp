/*
 * Supplies what the core tests share: a host that answers messages by itself, blank sheets, three
 * registered effect plug-ins, and ways to write and read cels. The CoreTest constructor registers
 * the plug-ins, which AddEffect needs in order to find one, and then clears the pending error, so
 * that registering leaves nothing behind for TakePendingText.
 */
#include "tests/core/fixture.h"

#include "core/score/effects.h"

namespace movra {

Answer TestHost::ShowMessage(MvWindow, std::string_view, std::string_view text, MessageBox box)
{
    Shown.emplace_back(text);
    LastBox = box;
    return Reply;
}

ScoreData NewSheet(int frameCount, int layerCount)
{
    ScoreSettings settings;
    settings.FrameCount = frameCount;
    settings.LayerCount = layerCount;
    settings.TapCount = settings.CelBankCount = 1;
    return cmNewScoreData(settings);
}

// The id must be that of a registered plug-in. The frames start with the default values, and the
// column returned is that of the effect just added, the last in its owner's list.
ScoreColumn AddEffect(ScoreData& score, const ScoreColumn& owner, uint32_t plugInId)
{
    EffectLayerRecord record =
        BlankEffectLayer(*FindEffectPlugIn(plugInId), score.Header.FrameCount);
    cmResetEffectValues(0, score.Header.FrameCount - 1, record);
    EffectList& list = owner.IsCamera() ? score.Camera.Effects : score.Layers[owner.Layer].Effects;
    list.Records.push_back(record);
    list.IsShown = true;
    return EffectColumn(owner, list.Count() - 1);
}

std::string TakePendingText()
{
    MessageBuffer buffer;
    // The text is copied to a string before the error is cleared and the buffer goes out of scope.
    const std::string text(cmLoadErrorMessage(cmGetErrorID(), buffer));
    cmClearErrorID();
    return text;
}

CoreTest::CoreTest()
{
    // answerForEffects is looked up at each call, so a test may set it after construction; without
    // it the effects answer 1.
    const auto rest = [this](const ProbeCall& call) {
        return answerForEffects ? answerForEffects(call) : 1;
    };
    plugIns.AddEffect("glow.mpf",
                      {.TypeId = kGlow,
                       .Variables = {{5, 100, 0, "Intensity"}, {0, 10, -10, "Tint"}},
                       .FixedDefaults = {1, 2, 3, 4}},
                      rest);
    plugIns.AddEffect("warp.mpf",
                      {.TypeId = kWarp,
                       .UsesMask = true,
                       .Variables = {{0, 0, 0, "Mask No."}, {7, 50, 0, "Intensity"}}},
                      rest);
    plugIns.AddEffect("flat.mpf", {.TypeId = kFlat}, rest);
    EXPECT_EQ(plugIns.RegisterEffects(), 0);
    cmClearErrorID();
    cmCreateUndoBuffers(window);
    host.Top = &window;
}

void CoreTest::Expose(const ScoreColumn& column, const std::vector<uint32_t>& cels)
{
    for (int frame = 0; frame < std::ssize(cels); ++frame) {
        // On a main track only the cel changes, and the rest of the cell keeps its values.
        if (column.IsSubTrack())
            cmSetSubLayerCell(score, column.Layer, column.Kind, frame, {cels[frame]});
        else
            score.Layers[column.Layer].Cells.Edit()[frame].Cel = cels[frame];
    }
}

std::vector<uint32_t> CoreTest::Cels(const ScoreColumn& column, int count, int first) const
{
    std::vector<uint32_t> cels;
    for (int frame = first; frame < first + count; ++frame)
        cels.push_back(column.IsSubTrack()
                           ? cmGetSubLayerCell(score, column.Layer, column.Kind, frame).Cel
                           : cmGetLayerCell(score, column.Layer, frame).Cel);
    return cels;
}

} // namespace movra
