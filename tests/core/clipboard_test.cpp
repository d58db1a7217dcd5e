/*
 * Tests copying, cutting, clearing and pasting of sheet columns on a small sheet whose cel numbers
 * tell where a cell came from. A test selects cells, calls cmCopyColumn, selects a target and
 * calls cmPasteColumn, then reads the score back. The clipboard is not part of the window, and
 * what a paste writes depends on the copy that went before it.
 */
#include "core/edit/clipboard.h"

#include "core/values/row_values.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

using testing::ElementsAre;
using enum ParameterID;

struct Clipboard : CoreTest {
    // Layer 0 uses tap 1, whose positions 10 to 13 go along with cels 1 to 4, so a test can tell
    // whether the pegbar moved with the cel.
    Clipboard()
    {
        Expose(LayerColumn(0), {1, 2, 3, 4});
        Expose(LayerColumn(1), {5, 6, 7, 8});
        for (int frame = 0; frame < 4; ++frame)
            SetParameter(score, 1, frame, TapPositionX, 10.0 + frame);
        cmCreateUndoBuffers(window);
    }

    void SelectLayers(int anchor, int end, int anchorFrame, int endFrame)
    {
        window.SetSelection(
            {anchor, end, anchorFrame, endFrame, kNone, ColumnOwner::Layer, TrackKind::Main});
    }

    void Copy(const ScoreColumn& column, int first, int last, CopyMode mode = CopyMode::Copy)
    {
        Select(column, first, last);
        ASSERT_TRUE(cmCopyColumn(window, mode));
    }

    // cmPasteColumn also returns true when the cells do not fit and it beeps, so this assertion
    // does not show that anything was written.
    void Paste(const ScoreColumn& column, int first, int last, PasteMode mode = PasteMode::Paste,
               const SelectivePasteMask& mask = {})
    {
        Select(column, first, last);
        ASSERT_TRUE(cmPasteColumn(window, mode, mask));
    }

    std::vector<double> TapPositions(int tap, int count) const
    {
        std::vector<double> positions;
        for (int frame = 0; frame < count; ++frame)
            positions.push_back(cmGetTapFrame(score, tap, frame).PositionX);
        return positions;
    }
};

TEST_F(Clipboard, APasteReachesAsFarAsBothTheCopyAndTheSelection)
{
    SelectLayers(1, 0, 3, 1);
    ASSERT_TRUE(cmCopyColumn(window, CopyMode::Copy));
    const ClipboardRange range = cmGetClipboardRange();
    EXPECT_THAT((std::array{range.Width, range.Height, range.FirstLayer, range.FirstFrame}),
                ElementsAre(2, 3, 0, 1));
    EXPECT_FALSE(sheet.IsModified);

    // Six rows are selected but three were copied, so the paste ends after frame 2. The one
    // selected layer takes the first copied one.
    Paste(LayerColumn(2), 5, 0);
    EXPECT_THAT(Cels(LayerColumn(2), 5), ElementsAre(2, 3, 4, 0, 0));
    EXPECT_THAT(TapPositions(3, 4), ElementsAre(11, 12, 13, 0));

    const ScoreData before = score;
    // Now the selection is three layers by one frame against a copy of two by three: layers 0 and
    // 1 get one row, and layer 2 is left alone.
    SelectLayers(2, 0, 0, 0);
    ASSERT_TRUE(cmPasteColumn(window, PasteMode::Paste));
    EXPECT_THAT(Cels(LayerColumn(1), 2), ElementsAre(6, 6));
    EXPECT_EQ(score.Layers[2], before.Layers[2]);
    EXPECT_EQ(window.Refreshes, 2);
    cmUndo(window);
    EXPECT_EQ(score, before);
}

TEST_F(Clipboard, InsertingPushesTheRestDownAndOffTheEnd)
{
    SelectLayers(0, 1, 0, 1);
    cmCopyColumn(window, CopyMode::Copy);
    // An insert starts at the anchor, frame 1, and puts in the whole copied block of two layers by
    // two frames, though one layer is selected.
    Paste(LayerColumn(1), 1, 0, PasteMode::Insert);
    EXPECT_THAT(Cels(LayerColumn(1), 7), ElementsAre(5, 1, 2, 6, 7, 8, 0));
    EXPECT_THAT(Cels(LayerColumn(2), 4), ElementsAre(0, 5, 6, 0));

    Paste(LayerColumn(2), 25, 25, PasteMode::Insert);
    Paste(LayerColumn(2), 23, 23, PasteMode::Insert);
    EXPECT_THAT(Cels(LayerColumn(2), 4, 22), ElementsAre(0, 1, 2, 0));
}

TEST_F(Clipboard, APegbarThatLayersShareIsCutAndMovedOnce)
{
    score.Layers[1].Tap = 1;
    SelectLayers(0, 1, 0, 1);
    cmCopyColumn(window, CopyMode::Cut);
    EXPECT_THAT(TapPositions(1, 4), ElementsAre(0, 0, 12, 13));
    // Moved once, 12 goes from frame 2 to 4; moved for both layers in turn it would land at 6.
    Paste(LayerColumn(0), 2, 2, PasteMode::Insert);
    EXPECT_THAT(TapPositions(1, 8), ElementsAre(0, 0, 10, 11, 12, 13, 0, 0));
    EXPECT_THAT(Cels(LayerColumn(1), 8), ElementsAre(0, 0, 5, 6, 7, 8, 0, 0));
}

TEST_F(Clipboard, LowerAndUpperTracksCarryACellAndTakeOnlyItsCel)
{
    const ScoreColumn lower = LayerColumn(0, TrackKind::Lower);
    const ScoreColumn upper = LayerColumn(2, TrackKind::Upper);
    Expose(lower, {9});
    // The cut empties only the lower cel, yet the clipboard also takes the row of the layer's
    // pegbar, which the paste into a main track below brings out.
    Copy(lower, 0, 0, CopyMode::Cut);
    EXPECT_TRUE(Cels(lower, 1)[0] == 0 && Cels(LayerColumn(0), 1)[0] == 1 &&
                TapPositions(1, 1)[0] == 10);

    Paste(upper, 0, 0);
    EXPECT_TRUE(Cels(upper, 1)[0] == 9 && TapPositions(3, 1)[0] == 0);
    Paste(LayerColumn(2), 0, 0);
    EXPECT_TRUE(Cels(LayerColumn(2), 1)[0] == 9 && TapPositions(3, 1)[0] == 10);
}

TEST_F(Clipboard, ClearingGivesDefaultsAndLeavesTheClipboard)
{
    const ScoreData before = score;
    cmSetTapRangeValue(score, 0, 0, 0, 1, TapPositionZ, 9.0);
    SetParameter(score, 0, 1, CameraMotionBlur, 30.0);
    Copy(ScoreColumn(), 1, 1);
    // Had clearing gone through the clipboard, the paste below would write defaults instead of the
    // 30 and 9 from frame 1.
    Copy(ScoreColumn(), 0, 1, CopyMode::Clear);
    EXPECT_EQ(score, before);
    Paste(ScoreColumn(), 5, 5);
    EXPECT_TRUE(cmGetCameraFrame(score, 5).MotionBlur == 30 &&
                cmGetTapFrame(score, 0, 5).PositionZ == 9);
}

TEST_F(Clipboard, AMaskAndThePreferenceChooseWhatIsWritten)
{
    LayerCell cell = cmGetLayerCell(score, 0, 0);
    cell.ScaleZ = cell.ScaleX = cell.MotionBlur = cell.CenterX = 7;
    cell.ScaleXKey = cell.MotionBlurKey = KeyFlag::Continuous;
    cmSetLayerCell(score, 0, 0, cell);
    SetParameter(score, 1, 0, TapPositionZ, 3.0);
    Copy(LayerColumn(0), 0, 0);

    SelectivePasteMask mask;
    for (const ParameterID id : {CameraMotionBlur, LayerCenterX, LayerTapPositionZ})
        mask.Set(id);
    Paste(LayerColumn(2), 0, 0, PasteMode::Selective, mask);
    // ScaleZ arrives though the mask names no scale, MotionBlur brings its key, and the cel and
    // ScaleX stay at their defaults.
    LayerCell expected;
    expected.ScaleZ = expected.MotionBlur = expected.CenterX = 7;
    expected.MotionBlurKey = KeyFlag::Continuous;
    EXPECT_EQ(cmGetLayerCell(score, 2, 0), expected);
    EXPECT_EQ(cmGetTapFrame(score, 3, 0), (TapFrame{{0, 0, 3}}));

    host.Preferences.DoesPasteKeyFrame = false;
    Paste(LayerColumn(2), 0, 0);
    // With keys left out of the paste, the target keeps its own: ScaleXKey is still None, while
    // MotionBlurKey remains from the selective paste.
    cell.ScaleXKey = KeyFlag::None;
    EXPECT_EQ(cmGetLayerCell(score, 2, 0), cell);
}

TEST_F(Clipboard, EffectsGoToEffectsOfTheSamePlugIn)
{
    const ScoreColumn from = AddEffect(score, ScoreColumn(), kGlow);
    const ScoreColumn to = AddEffect(score, LayerColumn(1), kGlow);
    const EffectFrameRow row = {{40, KeyFlag::Continuous}, {-3, KeyFlag::Noncontinuous}};
    const EffectFrameRow initial = {{5}, {0}};
    cmSetEffectFrameRow(score, from, 0, row);
    Copy(from, 0, 0, CopyMode::Cut);
    EXPECT_EQ(cmGetEffectFrameRow(score, from, 0), initial);

    // Counted from 1, so this is Tint. A selective paste to an effect writes just that variable,
    // even with an empty mask, and the insert then pushes the result to frame 1.
    score.Layers[1].Effects.Records[0].ShownVariable = 2;
    Paste(to, 0, 0, PasteMode::Selective);
    Paste(to, 0, 0, PasteMode::Insert);
    EXPECT_EQ(cmGetEffectFrameRow(score, to, 0), row);
    EXPECT_EQ(cmGetEffectFrameRow(score, to, 1), (EffectFrameRow{initial[0], row[1]}));

    mvDestroyEffectPlugIn();
    EXPECT_FALSE(cmPasteColumn(window, PasteMode::Paste));
    EXPECT_EQ(TakePendingText(), "Unable to find the plug-in file glow.mpf!");
}

TEST_F(Clipboard, WhatDoesNotFitBeepsAndChangesNothing)
{
    const ScoreColumn glow = AddEffect(score, LayerColumn(0), kGlow);
    const ScoreColumn warp = AddEffect(score, LayerColumn(0), kWarp);
    const ScoreColumn flat = AddEffect(score, LayerColumn(0), kFlat);
    const ScoreData before = score;
    const std::pair<ScoreColumn, ScoreColumn> cases[] = {{ScoreColumn(), LayerColumn(0)},
                                                         {glow, warp},
                                                         {glow, LayerColumn(0)},
                                                         {LayerColumn(0), glow},
                                                         {LayerColumn(0), ScoreColumn()}};
    for (const auto& [from, to] : cases) {
        Copy(from, 0, 1);
        Paste(to, 2, 3);
    }
    Copy(flat, 0, 0);
    sheet.IsEditable = false;
    Paste(LayerColumn(2), 0, 0);
    Copy(LayerColumn(0), 0, 0, CopyMode::Cut);
    // Five pastes, the copy from an effect without variables, and the paste and cut on a locked
    // sheet. The height of 2 shows that the last copy and cut did not replace the clipboard.
    EXPECT_EQ(feedback.Beeps, 8);
    EXPECT_EQ(cmGetClipboardRange().Height, 2);
    EXPECT_TRUE(score == before && !sheet.IsModified);
}

} // namespace
} // namespace movra
