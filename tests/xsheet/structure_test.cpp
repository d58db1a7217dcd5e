/*
 * Checks commands that insert, delete or rename frames, layers, pegbars and CelBanks, and above
 * all that links between them still point to the same thing afterwards. Distinct values are
 * planted in the score, so that a shift can be read from where they turn up. Undo then compares
 * the score with the undo mirror. The last test compares rendered pictures instead of records.
 */
#include "core/messages/pending_error.h"
#include "tests/render/fixture.h"
#include "xsheet/commands/structure_commands.h"

namespace movra {
namespace {

// Each frame of layer 0 shows its own cel, frame 0 showing cel 1, so a missing or moved frame is
// visible at once. Pegbar 1 is marked with 33 at frame 3 and the glow with 44 at frame 4. The undo
// buffers are made after these marks, so that the mirror holds them.
struct Structure : CoreTest {
    Structure()
    {
        score.Layers[1].Name = "Walk";
        for (int frame = 0; frame < 26; ++frame)
            score.Layers[0].Cells.Edit()[frame].Cel = frame + 1;
        score.Taps[1].Frames.Edit()[3].PositionX = 33;
        glow = AddEffect(score, LayerColumn(0), kGlow);
        cmSetEffectValue(score, glow, 4, 1, 44.0);
        cmCreateUndoBuffers(window);
    }

    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void Undo()
    {
        ASSERT_TRUE(cmUndo(window));
        EXPECT_EQ(score, before);
    }

    ScoreColumn glow;
    // A reference, not a copy, so it follows the mirror as commands take snapshots. The mirror has
    // to stay in place for the life of the fixture.
    const ScoreData& before = cmGetScoreWndInfo(window).Undo->Mirror.Score;
};

TEST_F(Structure, FrameInsertShiftsEveryTrackAndIsUndoneAtOnce)
{
    score.Header.CurrentFrame = 2;
    window.SetSelection(ScoreSelection::Of(LayerColumn(1), 5, 6));
    ASSERT_TRUE(cmInsertFrame(window, {.Count = 3, .Before = true}));

    EXPECT_EQ(score.Header.FrameCount, 29);
    // Three empty frames come before frame 2, which moves cel 3 to frame 5. The marks move by the
    // same three: 3 to 6 on the pegbar and 4 to 7 on the effect.
    EXPECT_EQ(Cels(LayerColumn(0), 7), (std::vector<uint32_t>{1, 2, 0, 0, 0, 3, 4}));
    EXPECT_EQ(cmGetTapFrame(score, 1, 6).PositionX, 33);
    EXPECT_EQ(cmGetTapFrame(score, 0, 3), cmGetTapFrame(score, 0, 0)) << "the camera's defaults";
    EXPECT_EQ(cmGetEffectValue(score, glow, 7, 1)->Value, 44);
    EXPECT_EQ(cmGetEffectValue(score, glow, 3, 1)->Value, 5) << "the plug-in's default";
    EXPECT_EQ(sheet.View.Selection, ScoreSelection());
    EXPECT_EQ(score.Header.CurrentFrame, 2);
    Undo();
}

TEST_F(Structure, FrameInsertStopsAtTheLimitOfFrames)
{
    // The first sheet is full, so nothing is inserted and cel 1 stays. The second has room for
    // only 50 of the 100 frames, and they push cel 1 away from frame 0. The third inserts after
    // the last frame, which makes 26 + 2 = 28.
    struct Case {
        int frames, current, count;
        bool before;
        int expectedFrames, expectedCel0;
    } cases[] = {
        {kMaxFrames, 0, 5, true, kMaxFrames, 1},
        {kMaxFrames - 50, 0, 100, true, kMaxFrames, 0},
        {26, 25, 2, false, 28, 1},
    };
    for (const Case& c : cases) {
        score = NewSheet(c.frames, 1);
        Expose(LayerColumn(0), {1});
        score.Header.CurrentFrame = c.current;
        ASSERT_TRUE(cmInsertFrame(window, {.Count = c.count, .Before = c.before}));
        EXPECT_EQ(score.Header.FrameCount, c.expectedFrames);
        EXPECT_EQ(Cels(LayerColumn(0), 1)[0], c.expectedCel0);
        // The Upper track and the pegbars must grow with the sheet, or their lengths would
        // disagree with the header.
        EXPECT_EQ(score.Layers[0].Upper.Cells.Size(), c.expectedFrames);
        EXPECT_EQ(score.Taps[0].Frames.Size(), c.expectedFrames);
    }
}

TEST_F(Structure, FrameDeleteMovesTheRestUpAndKeepsTheLength)
{
    score.Header.CurrentFrame = 1;
    ASSERT_TRUE(cmDeleteFrame(window, {.Count = 2}));
    EXPECT_EQ(score.Header.FrameCount, 26);
    // Frames 1 and 2 held cels 2 and 3. The rest moves up by two, so cel 26 ends at frame 23 and
    // the last two frames are empty.
    EXPECT_EQ(Cels(LayerColumn(0), 3), (std::vector<uint32_t>{1, 4, 5}));
    EXPECT_EQ(Cels(LayerColumn(0), 3, 23), (std::vector<uint32_t>{26, 0, 0}));
    EXPECT_EQ(cmGetTapFrame(score, 1, 1).PositionX, 33);
    EXPECT_EQ(cmGetEffectValue(score, glow, 2, 1)->Value, 44);
    EXPECT_EQ(cmGetEffectValue(score, glow, 25, 1)->Value, 5);
    Undo();

    // A count beyond the end deletes only up to the last frame; frame 0, before the current one,
    // is kept.
    ASSERT_TRUE(cmDeleteFrame(window, {.Count = 6000}));
    EXPECT_EQ(Cels(LayerColumn(0), 2), (std::vector<uint32_t>{1, 0}));
}

TEST_F(Structure, LayersComeAfterTheCurrentAndGoWithIt)
{
    ASSERT_TRUE(cmInsertLayer(window, "Rain"));
    EXPECT_EQ(score.Layers[0].Name, "Rain") << "the camera was current";
    score.Header.CurrentColumn = 2;
    ASSERT_TRUE(cmInsertLayer(window, "Snow"));
    // Points into the score's layers, so it must not be used after the Undo below removes this
    // layer.
    const LayerRecord& snow = score.Layers[2];
    EXPECT_EQ(snow.Name, "Snow");
    EXPECT_EQ(snow.Tap, score.Header.TapCount - 1);
    EXPECT_EQ(snow.CelBank, score.Header.CelBankCount - 1);
    EXPECT_TRUE(snow.Effects.Records.empty());
    EXPECT_EQ(snow.Cells.Size(), 26);
    EXPECT_EQ(score.Header.LayerCount, 5);
    Undo();

    // Column 2 is Layers[1], the layer before Walk. The column number stays the same and now means
    // Walk.
    ASSERT_TRUE(cmDeleteLayer(window));
    EXPECT_EQ(score.Layers[1].Name, "Walk") << "the one after it is current";
    EXPECT_EQ(score.Header.CurrentColumn, 2);
    // Deleting the last layer leaves its column number past the end, so the current column has to
    // step back with the count.
    score.Header.CurrentColumn = score.Header.LayerCount;
    ASSERT_TRUE(cmDeleteLayer(window));
    EXPECT_EQ(score.Header.CurrentColumn, score.Header.LayerCount) << "the new last one";
    Undo();
}

TEST_F(Structure, LayerLimitsChangeNothing)
{
    ASSERT_TRUE(cmDeleteLayer(window)) << "the camera is current";
    score = NewSheet(26, 1);
    score.Header.CurrentColumn = 1;
    ASSERT_TRUE(cmDeleteLayer(window));
    score = NewSheet(2, kMaxLayers);
    ASSERT_TRUE(cmInsertLayer(window, "One more"));
    EXPECT_EQ(score.Header.LayerCount, kMaxLayers);
    // A snapshot taken by the delete on the one-layer sheet would show 1 here, and one taken by
    // the insert kMaxLayers. The fixture's 3 shows that neither was made.
    EXPECT_EQ(sheet.Undo->Mirror.Score.Header.LayerCount, 3) << "no snapshot";
}

TEST_F(Structure, RenamesTheCameraOrALayer)
{
    // Layers are named by column, with 0 for the camera, so 2 is Layers[1]. Pegbars and CelBanks
    // below are named by their own index.
    ASSERT_TRUE(cmRenameLayer(window, 0, "Camera"));
    ASSERT_TRUE(cmRenameLayer(window, 2, "Run"));
    EXPECT_EQ(score.Camera.Name, "Camera");
    EXPECT_EQ(score.Layers[1].Name, "Run");
    ASSERT_TRUE(cmRenameTap(window, 2, "Crane"));
    ASSERT_TRUE(cmRenameCelBank(window, 1, "Clouds"));
    EXPECT_EQ(score.Taps[2].Name, "Crane");
    EXPECT_EQ(score.CelBanks[1].Name, "Clouds");
    Undo();
}

TEST_F(Structure, APegbarInsertedFirstMovesEveryLink)
{
    score.Header.CurrentTap = 0;
    ASSERT_TRUE(cmInsertTap(window, {"Truck", true, 0x00FF00}));
    EXPECT_EQ(score.Taps[0].Name, "Truck");
    EXPECT_EQ(score.Taps[0].Color, 0x00FF00u);
    EXPECT_EQ(score.Taps[0].Frames[7], cmInitTapFrame(true, 720, 540));
    // Everything from the insertion on moves up by one: the camera's link from 0 to 1, layer 2's
    // from 3 to 4, and the marked pegbar from 1 to 2.
    EXPECT_EQ(score.Camera.Tap, 1);
    EXPECT_EQ(score.Layers[2].Tap, 4);
    EXPECT_EQ(score.Header.CurrentTap, 1) << "the same pegbar";
    EXPECT_EQ(cmGetTapFrame(score, 2, 3).PositionX, 33);
    Undo();
}

TEST_F(Structure, APegbarIsDeletedOnlyWhenTheUserAgreesForEachColumn)
{
    // Links a second layer to the pegbar to be deleted, so that two questions are due.
    score.Layers[2].Tap = 1;
    score.Header.CurrentTap = 1;
    const ScoreData asked = score;
    host.Reply = Answer::No;
    ASSERT_TRUE(cmDeleteTap(window));
    EXPECT_EQ(score, asked);
    // The first No ends the command, and the second layer is not asked about.
    EXPECT_EQ(host.Shown.size(), 1u);

    host.Reply = Answer::Yes;
    host.Shown.clear();
    ASSERT_TRUE(cmDeleteTap(window));
    EXPECT_EQ(host.Shown, (std::vector<std::string>{
                              "Layer BG is linked to the current pegbar -BG. Are you sure you want "
                              "to delete the current pegbar?",
                              "Layer B is linked to the current pegbar -BG. Are you sure you want "
                              "to delete the current pegbar?"}));
    EXPECT_EQ(score.Header.TapCount, 3);
    // This layer has lost its pegbar and takes the last of the three left, index 2. Layer 1 keeps
    // its own pegbar, which has moved from 2 to 1.
    EXPECT_EQ(score.Layers[0].Tap, 2) << "the last pegbar";
    EXPECT_EQ(score.Layers[1].Tap, 1);
    EXPECT_EQ(score.Header.CurrentTap, 1);
    Undo();
}

TEST_F(Structure, CelBankLinksFollowTheirCelBank)
{
    const ScoreColumn warp = AddEffect(score, LayerColumn(1), kWarp);
    const ScoreColumn glowToo = AddEffect(score, LayerColumn(1), kGlow);
    score.Layers[1].Effects.Records[0].MaskCelBank = 1;
    score.Layers[1].Effects.Records[1].MaskCelBank = 1;
    score.Layers[2].Lower.CelBank = 1;
    // Made again after the links are set, so that the mirror has them too.
    cmCreateUndoBuffers(window);
    score.Header.CurrentCelBank = 0;
    ASSERT_TRUE(cmInsertCelBankCommand(window, {"Sky", true}));
    EXPECT_EQ(score.CelBanks[0].Name, "Sky");
    EXPECT_EQ(score.Layers[2].Lower.CelBank, 2);
    // kNone is no link and must not be shifted like an index.
    EXPECT_EQ(score.Layers[2].Upper.CelBank, kNone);
    EXPECT_EQ(cmGetEffectLayerRecord(score, warp).MaskCelBank, 2);
    EXPECT_EQ(cmGetEffectLayerRecord(score, glowToo).MaskCelBank, 1) << "it takes no mask";
    Undo();

    score.Header.CurrentCelBank = 1;
    ASSERT_TRUE(cmDeleteCelBank(window));
    EXPECT_EQ(host.Shown.size(), 4u) << "main, two effects and a Lower track";
    EXPECT_EQ(score.Layers[1].CelBank, 1) << "the last CelBank";
    // This link was 2 and has moved down with its CelBank. The others that are now 1 had lost
    // theirs and were given the last of the two left.
    EXPECT_EQ(score.Layers[2].CelBank, 1);
    EXPECT_EQ(score.Layers[2].Lower.CelBank, 1);
    EXPECT_EQ(cmGetEffectLayerRecord(score, warp).MaskCelBank, 1);
    Undo();
}

using StructureRender = RenderTest;

// The unaffected layers of a sheet render as they did.
TEST_F(StructureRender, PegbarsAndCelBanksInTheMiddleChangeNoPicture)
{
    Show(0, 4, {kRed, kClear, kClear, kClear});
    Show(2, 4, {kClear, kClear, kBlue, kClear});
    // Moves pegbar 3 off its default, so a layer that ends up following another pegbar renders in
    // a different place.
    Tap(3).PositionX = 1;
    cmCreateUndoBuffers(window);
    const Pixels expected = Render();
    // Two empty results would compare as equal and prove nothing.
    ASSERT_FALSE(expected.empty());

    // The edits build on one another, and the picture is compared after each, so a failure shows
    // which one changed it.
    const auto expectSame = [&](bool done) {
        ASSERT_TRUE(done);
        EXPECT_EQ(Render(), expected);
    };
    score.Header.CurrentTap = 1;
    expectSame(cmInsertTap(window, {"Middle", false, 0}));
    score.Header.CurrentTap = 2;
    expectSame(cmDeleteTap(window));
    score.Header.CurrentCelBank = 1;
    expectSame(cmInsertCelBankCommand(window, {"Middle", true}));
    expectSame(cmDeleteCelBank(window));
}

} // namespace
} // namespace movra
