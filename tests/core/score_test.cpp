/*
 * Checks the x-sheet in memory: what a new one contains, and how editing, resizing, CelBanks,
 * column numbers, names and selections behave. Most tests change the fixture's score, which equals
 * NewSheet(26, 3) with 26 frames and three layers, and several compare whole records or sheets to
 * show that nothing else moved. Frames, layers, pegbars and CelBanks count from 0, but the
 * variables of an effect count from 1.
 */
#include "core/score/structure.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

using Score = CoreTest;
using testing::ElementsAre;

TEST_F(Score, ANewOneHasAPegbarAndACelBankForEachLayer)
{
    std::vector<std::string> taps;
    for (const TapRecord& tap : score.Taps)
        taps.push_back(tap.Name);
    EXPECT_THAT(taps, ElementsAre("CAM", "-BG", "#01", "#02"));
    EXPECT_EQ(cmGetScoreHeader(score).CelBankCount, 3);
    // Index 0 is the camera's pegbar and 1 the background's, so numbers begin at index 2 with #01,
    // and index 100 gives #99.
    EXPECT_EQ(cmGetTapName(100), "#99");
    EXPECT_EQ(cmInitTapRecord(9).Color, 0xFFCC33U);

    const LayerRecord back = cmGetLayerRecord(score, 0);
    const LayerRecord front = cmGetLayerRecord(score, 2);
    // Pegbar 0 belongs to the camera, so a layer's pegbar is its own index plus 1, while its
    // CelBank has the same index.
    EXPECT_TRUE(back.Tap == 1 && back.CelBank == 0 &&
                back.Transparency == TransparencyMode::Opaque);
    EXPECT_TRUE(front.Tap == 3 && front.CelBank == 2 &&
                front.Transparency == TransparencyMode::WhiteTransparent);

    // Frame 25 is the last of 26. The camera's position and centre start at 360 and 270, while
    // another pegbar starts as a default TapFrame.
    const TapFrame camera = cmGetTapFrame(score, 0, 25);
    EXPECT_THAT((std::array{camera.PositionX, camera.PositionY, camera.PositionZ, camera.CenterX,
                            camera.CenterY, camera.ScaleZ}),
                ElementsAre(360, 270, 500, 360, 270, 100));
    EXPECT_EQ(cmGetTapFrame(score, 1, 25), TapFrame());
}

TEST_F(Score, AnEditReachesNeitherCopiesNorTracksThatBeganAlike)
{
    // Copies, and tracks that start with equal cells, may share storage. An edit must first give
    // the edited track its own, or the 7 would also appear in layer 0 and in the copy.
    const ScoreData copy = score;
    LayerCell cell;
    cell.Cel = 7;
    cmSetLayerCell(score, 1, 2, cell);
    cmSetSubLayerCell(score, 1, TrackKind::Upper, 2, {8});
    EXPECT_THAT((std::array{cmGetLayerCell(score, 1, 2).Cel, cmGetLayerCell(score, 0, 2).Cel,
                            cmGetSubLayerCell(score, 1, TrackKind::Upper, 2).Cel,
                            cmGetSubLayerCell(score, 1, TrackKind::Lower, 2).Cel}),
                ElementsAre(7, 0, 8, 0));
    EXPECT_EQ(copy, NewSheet(26, 3));
}

TEST_F(Score, WhatNamesNothingChangesNothing)
{
    const ScoreColumn glow = AddEffect(score, LayerColumn(0), kGlow);
    const ScoreData before = score;
    // kNone can be read as a CelBank and yields a record named "=", but the calls that write to it
    // have no effect.
    EXPECT_EQ(cmGetCelBankRecord(score, kNone).Name, "=");
    cmSetCelBankRecord(score, kNone, {});
    cmSetCelRecord(score, kNone, 0, {});
    cmClearCelBank(score, kNone);
    cmSetSubLayerCell(score, 0, TrackKind::Main, 0, {1});
    // Frame 25 exists; what fails is variable 3, as glow has two, and likewise a row of three
    // values.
    EXPECT_FALSE(cmSetEffectValue(score, glow, 25, 3, 1.0));
    EXPECT_FALSE(cmSetEffectFrameRow(score, glow, 25, EffectFrameRow(3)));
    // With the plug-ins gone, even frame 0 and variable 1, valid until now, can be neither set nor
    // read.
    mvDestroyEffectPlugIn();
    EXPECT_FALSE(cmSetEffectValue(score, glow, 0, 1, 1.0));
    EXPECT_FALSE(cmGetEffectFrameRow(score, glow, 0));
    EXPECT_FALSE(cmResizeEffectLayer(score.Layers[0].Effects.Records[0], 4));
    EXPECT_EQ(score, before);
}

TEST_F(Score, ResizingKeepsRowsAndAddsNewOnes)
{
    const ScoreColumn warp = AddEffect(score, ScoreColumn(), kWarp);
    cmSetEffectValue(score, warp, 1, 2, 30.0);
    cmSetEffectValue(score, warp, 2, 2, KeyFlag::Continuous);
    EffectLayerRecord effect = cmGetEffectLayerRecord(score, warp);
    effect.MaskCelBank = 2;
    // Shrinking to two frames drops the key set in frame 2, and growing again adds a fresh row of
    // warp's defaults, 0 and 7. The 30 in frame 1 stays, because rows are stored frame after frame
    // and variable 2 of frame 1 is the fourth entry.
    ASSERT_TRUE(cmResizeEffectLayer(effect, 2) && cmResizeEffectLayer(effect, 3));
    EXPECT_EQ(effect.Rows, SharedArray(EffectFrameRow{{0}, {7}, {0}, {30}, {0}, {7}}));
    EXPECT_EQ(effect.MaskCelBank, 2);

    SharedArray<TapFrame> frames(2, TapFrame());
    // The added frame is centred: 101 and 51 are halved and rounded down to 50 and 25. The frames
    // already there keep their 0.
    cmResizeTapFrames(frames, 3, true, 101, 51);
    EXPECT_THAT((std::array{frames[1].PositionX, frames[2].PositionX, frames[2].CenterY}),
                ElementsAre(0, 50, 25));
}

TEST_F(Score, CelBanksAreInsertedAndClearedWithoutDisturbingTheRest)
{
    // AddEffect finishes before the subscript is applied, so the growth of Records cannot leave a
    // stale element behind.
    for (const uint32_t id : {kWarp, kGlow})
        score.Camera.Effects.Records[AddEffect(score, ScoreColumn(), id).Effect].MaskCelBank = 1;
    score.Layers[0].Upper.CelBank = 2;
    // Indexes from 1 upwards move by one: layer 0's upper track goes from 2 to 3 and layer 1 from
    // 1 to 2, while 0 and kNone stay. Of the two effects only warp's mask follows; glow's remains
    // 1.
    cmInsertCelBank(score, 1, "New");
    EXPECT_THAT(
        (std::array{score.Layers[0].CelBank, score.Layers[0].Lower.CelBank,
                    score.Layers[0].Upper.CelBank, score.Layers[1].CelBank,
                    score.Camera.Effects.Records[0].MaskCelBank,
                    score.Camera.Effects.Records[1].MaskCelBank, score.Header.CelBankCount}),
        ElementsAre(0, kNone, 3, 2, 2, 1, 4));

    // Counted before the thumbnail takes a handle, so that the last check shows clearing the
    // CelBank released it. The name and the current cel, 11, outlive the cels.
    const size_t handles = mvGetHandleCount();
    cmAllocCelRecords(score, 1, 12);
    score.CelBanks[1].Cels.Edit()[11].Thumbnail = CelThumbnail(OwnedHandle(mvAlloc(1, nullptr)));
    score.CelBanks[1].CurrentCel = 11;
    cmClearCelBank(score, 1);
    EXPECT_EQ(cmGetCelBankRecord(score, 1), (CelBankRecord{"New", "", 0, 11, {}}));
    EXPECT_EQ(mvGetHandleCount(), handles);
}

TEST_F(Score, ColumnsAreNumberedAsTheyAreShown)
{
    const ScoreColumn first = AddEffect(score, ScoreColumn(), kGlow);
    const ScoreColumn second = AddEffect(score, ScoreColumn(), kFlat);
    const ScoreColumn ofLayer = AddEffect(score, LayerColumn(0), kGlow);
    const ScoreColumn folded = AddEffect(score, LayerColumn(1), kGlow);
    score.Layers[1].Effects.IsShown = false;
    score.Layers[0].Lower.IsShown = score.Layers[2].Upper.IsShown = true;

    // The camera and its effects come first, then the layers from back to front. A lower track
    // stands before its layer's own column, effects and an upper track after it. Folded effects
    // and hidden sub-tracks get no number.
    const ScoreColumn shown[] = {ScoreColumn(),
                                 first,
                                 second,
                                 LayerColumn(0, TrackKind::Lower),
                                 LayerColumn(0),
                                 ofLayer,
                                 LayerColumn(1),
                                 LayerColumn(2),
                                 LayerColumn(2, TrackKind::Upper)};
    ASSERT_EQ(cmCountColumns(score), 9);
    for (int number = 0; number < 9; ++number) {
        EXPECT_EQ(cmColumnToLayer(score, number), shown[number]) << number;
        EXPECT_EQ(cmLayerToColumn(score, shown[number]), number);
    }
    EXPECT_FALSE(cmColumnToLayer(score, 9));
    EXPECT_FALSE(cmLayerToColumn(score, folded));
    EXPECT_FALSE(cmLayerToColumn(score, LayerColumn(0, TrackKind::Upper)));
}

TEST_F(Score, NamesAreUniqueWithinTheirKind)
{
    // Names are compared with regard to case and only within one kind, so CAM is free for a
    // CelBank although the camera has it.
    EXPECT_FALSE(cmIsUniqueName(score, "CAM", NameKind::CameraOrLayer));
    EXPECT_TRUE(cmIsUniqueName(score, "cam", NameKind::CameraOrLayer));
    EXPECT_TRUE(cmIsUniqueName(score, "CAM", NameKind::CelBank));
    EXPECT_FALSE(cmIsUniqueName(score, "#02", NameKind::Tap));
}

TEST(Selection, MarksItsCellsAndItsAnchor)
{
    // The selection runs backwards, from layer 2 to 0 and from frame 5 to 3, so the bounds must be
    // ordered before the test. 0x80 marks a selected cell and 0x40 is added at the anchor, layer 2
    // in frame 5.
    const ScoreSelection selection = {2, 0, 5, 3, 1, ColumnOwner::Layer, TrackKind::Main};
    EXPECT_EQ(cmGetCellFlags(selection, LayerColumn(2), 5), 0xC0);
    EXPECT_EQ(cmGetCellFlags(selection, LayerColumn(0), 3), 0x80);
    for (const ScoreColumn& outside :
         {LayerColumn(3), LayerColumn(1, TrackKind::Lower), ScoreColumn()})
        EXPECT_EQ(cmGetCellFlags(selection, outside, 4), 0);
    EXPECT_EQ(cmGetCellFlags(selection, LayerColumn(1), 6), 0);
}

} // namespace
} // namespace movra
