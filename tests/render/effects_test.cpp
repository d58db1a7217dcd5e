#include "render/effects/effect_dialog.h"
#include "render/effects/effect_list.h"
#include "tests/render/fixture.h"

#include <cstring>

namespace movra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The value sits at the start of its record in a plain byte buffer, so it is copied out rather
// than read through a double pointer, which would need alignment. The index is not checked and
// must lie within the handle.
double ValueIn(MemHandle values, int index)
{
    double value = 0;
    std::memcpy(&value, &LockedHandle(values).Data()[index * MV_EFFECT_VALUE_SIZE], sizeof value);
    return value;
}

struct Effects : RenderTest {
    // Each filter doubles the red of the first pixel and adds its first value, and then answers.
    Effects()
    {
        Show(0, 4, Pixels(4, Rgba(1, 0, 0)));
        answerForEffects = [this](const ProbeCall& call) {
            auto& block = *static_cast<EffectPlugInParam*>(call.Block);
            // A test that opens the dialog must set this function first, as calling an empty
            // std::function throws.
            if (call.Selector == EFFECT_SETTING_DIALOG)
                return dialog(block);
            if (call.Selector != EFFECT_DO_FILTER)
                return 1;
            block.Progress(kGlow, MV_PROGRESS_BEGIN, 0, 1);
            uint8_t& red = LockedImage(block.Image).ArgbRow(0)[0].R;
            // With the default value 5 a red of 1 becomes 7. The change is made even when the call
            // then fails, so a second try on the same image would give 19 instead of 7. The cast
            // drops fractions.
            red = uint8_t(2 * red + ValueIn(block.Values, 0));
            lastMask = block.MaskImage ? PixelsOf(block.MaskImage) : Pixels();
            *call.Err = failuresLeft-- > 0 ? failure : 0;
            return 1;
        };
    }

    // Red is the lowest byte of a pixel. A failed rendering has no pixels, and at() then throws
    // instead of reading past the end.
    int Red() { return Render().at(0) & 0xFF; }

    std::function<int(EffectPlugInParam&)> dialog;
    Pixels lastMask;
    int failure = 0;
    int failuresLeft = 0;
    const ScoreColumn camera = {};
    const ScoreColumn layer = LayerColumn(0);
};

TEST_F(Effects, RunInOrderWithValuesHeldToTheirRanges)
{
    // -50 is held to 0 and 1e9 to 100, while the middle effect keeps its default 5. Red goes 1, 2,
    // 9, 118, a result that depends on the order, with the layer's effects before the camera's.
    cmSetEffectValue(score, AddEffect(score, layer, kGlow), 0, 1, -50.0);
    AddEffect(score, layer, kGlow);
    cmSetEffectValue(score, AddEffect(score, camera, kGlow), 0, 1, 1e9);
    EXPECT_EQ(Red(), ((1 * 2 + 0) * 2 + 5) * 2 + 100);
    // The cels are kept, but filtered afresh.
    EXPECT_EQ(Red(), ((1 * 2 + 0) * 2 + 5) * 2 + 100);
    score.Layers[0].Effects.Records[1].IsEnabled = false;
    EXPECT_EQ(Red(), (1 * 2 + 0) * 2 + 100);
    EXPECT_EQ(std::pair(feedback.BarCaption, feedback.OpenBars),
              std::pair(std::string("Effect..."), 0));
}

TEST_F(Effects, OneWithNoMaskIsSkippedAndTheNextStillRuns)
{
    const ScoreColumn warp = AddEffect(score, camera, kWarp);
    AddEffect(score, camera, kGlow);
    WriteCel("mask.drs", 1, {kWhite});
    score.Camera.Effects.Records[0].MaskCelBank = 2;
    AddCel(2, "mask.drs");
    // The mask holds one cel, and none of these numbers selects it: 0.9 is cut to 0, and 2 lies
    // past the end. Only the glow runs, giving 7.
    for (const double number : {0.9, 2.0, -1.0, 1e300}) {
        cmSetEffectValue(score, warp, 0, 1, number);
        EXPECT_EQ(Red(), 7) << number;
    }
    // Takes the glow away, whose later call would overwrite lastMask. 1.9 is cut to cel 1, and red
    // becomes 2 + 1.9, cut to 3.
    score.Camera.Effects.Records.pop_back();
    cmSetEffectValue(score, warp, 0, 1, 1.9);
    EXPECT_EQ(Red(), 3);
    EXPECT_THAT(lastMask, ElementsAre(kWhite));
}

TEST_F(Effects, AreTriedAgainOnlyForWantOfMemoryAndOnAFreshImage)
{
    Show(1, 1, {kClear});
    for (const ScoreColumn& owner : {layer, camera}) {
        // Put back at the end of the round, so that the layer's effect is gone when the camera's
        // turn comes.
        const ScoreData plain = score;
        AddEffect(score, owner, kGlow);
        const auto failWith = [&](int code, int times) {
            failure = code;
            failuresLeft = times;
            // This image is in the cache and not in use, so there is one to evict.
            cmPrepareLayerImage({{{{folder / "0.drs", 9}}}}, score, 0, 0, 1, err);
        };
        // One failure is followed by a good try, and 7 rather than 19 proves that it had a fresh
        // image. A thousand failures outlast the retries.
        failWith(MVERR_OUT_OF_MEMORY, 1);
        EXPECT_EQ(Red(), 7);
        failWith(MVERR_OUT_OF_MEMORY, 1000);
        EXPECT_EQ(FailureOf(), "Not enough memory to do rendering!");
        // A single failure of another kind already ends the rendering, so there was no second try.
        failWith(MVERR_ACCESS_DENIED, 1);
        EXPECT_THAT(FailureOf(), HasSubstr("Unable to find the plug-in or image files"));
        failWith(MVERR_ABORT, 1);
        EXPECT_TRUE(Render().empty());
        EXPECT_EQ(err, MVERR_ABORT);
        score = plain;
    }
}

TEST_F(Effects, AnotherVersionOfThePlugInIsRefused)
{
    AddEffect(score, layer, kGlow);
    // A change in the low 16 bits of the version is accepted, but one above them is refused.
    score.Layers[0].Effects.Records[0].PlugInVersion += 7;
    EXPECT_EQ(Red(), 7);
    score.Layers[0].Effects.Records[0].PlugInVersion += 1 << 16;
    EXPECT_THAT(FailureOf(),
                HasSubstr("(glow.mpf) registered in the x-sheet is a different version"));
}

TEST_F(Effects, ADialogChangesTheSheetOnlyWhenConfirmed)
{
    const ScoreColumn glow = AddEffect(score, layer, kGlow);
    score.Header.CurrentFrame = 3;
    int answer = 0;
    dialog = [&](EffectPlugInParam& block) {
        const EffectHostCalls calls = block.Host;
        const OwnedHandle cel(calls.LayerImage(0, calls.CurrentFrame(), MV_OWNER_LAYER, &err));
        // The dialog gets the cel before any effect: red is still 1, not 7.
        EXPECT_EQ(PixelsOf(cel.Get()), Pixels(4, Rgba(1, 0, 0)));
        EXPECT_EQ(calls.LayerImage(0, 26, MV_OWNER_LAYER, &err), 0U);

        const OwnedHandle values(mvAlloc(2 * MV_EFFECT_VALUE_SIZE, nullptr));
        calls.ReadValues(values.Get(), 0, 3, 0, MV_OWNER_LAYER);
        // The default 5 becomes 10, the value the expected sheet is given at frame 3 below.
        const double doubled = 2 * ValueIn(values.Get(), 0);
        std::memcpy(LockedHandle(values.Get()).Data().data(), &doubled, sizeof doubled);
        for (const uint32_t index : {0, 1})
            calls.WriteValues(values.Get(), 0, 3, index, MV_OWNER_LAYER);
        LockedHandle(block.FixedParams).Data()[0] = 99;
        return answer;
    };
    // Copied before the dialog runs, so whatever a cancelled dialog wrote would show as a
    // difference.
    ScoreData expected = score;
    EXPECT_FALSE(cmSettingEffect(score, glow, 0, err));
    EXPECT_EQ(std::pair(err, cmGetErrorID()), std::pair(0, Message::None));
    EXPECT_EQ(score, expected);

    answer = 1;
    EXPECT_TRUE(cmSettingEffect(score, glow, 0, err));
    cmSetEffectValue(expected, glow, 3, 1, 10.0);
    expected.Layers[0].Effects.Records[0].FixedParams[0] = 99;
    EXPECT_EQ(score, expected);
}

TEST_F(Effects, TheListKeepsItsCurrentEffectAndTheSelection)
{
    const auto state = [&] {
        const EffectList& list = score.Layers[0].Effects;
        return std::tuple(list.Count(), list.Current, list.IsShown, sheet.View.Selection.Effect);
    };
    score.Header.CurrentColumn = 1;
    ASSERT_TRUE(cmAddEffect(window, kGlow) && cmAddEffect(window, kFlat));
    const EffectLayerRecord glow = cmGetEffectLayerRecord(score, EffectColumn(layer, 0));
    EXPECT_THAT(glow.FixedParams, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(cmGetEffectValue(score, EffectColumn(layer, 0), 25, 1)->Value, 5);

    Select(EffectColumn(layer, 1), 4, 2);
    // Inserting before the selected effect moves the selection from 1 to 2, so it stays on the
    // same effect. The insertion into the camera's list leaves this layer's state alone.
    ASSERT_TRUE(cmInsertEffect(window, EffectColumn(layer, 1), glow));
    ASSERT_TRUE(cmInsertEffect(window, EffectColumn(camera, 0), glow));
    EXPECT_EQ(state(), std::tuple(3, 0, true, 2));
    score.Layers[0].Effects.Current = 2;
    // Current and the selection both step down from 2 to 1 with their effect. When that effect is
    // deleted too, the selection falls back to the layer's column over the same frames.
    ASSERT_TRUE(cmDeleteEffect(window, EffectColumn(layer, 0)));
    EXPECT_EQ(state(), std::tuple(2, 1, true, 1));
    ASSERT_TRUE(cmDeleteEffect(window, EffectColumn(layer, 1)));
    EXPECT_EQ(state(), std::tuple(1, 0, true, kNone));
    EXPECT_EQ(sheet.View.Selection, ScoreSelection::Of(layer, 4, 2));
    ASSERT_TRUE(cmDeleteEffect(window, EffectColumn(layer, 0)));
    EXPECT_EQ(state(), std::tuple(0, kNone, false, kNone));
}

} // namespace
} // namespace movra
