/*
 * Calls the edit commands directly on a score and checks the values, keys, selection and undo they
 * leave behind. Most tests set the selection or the current column, run one command and read the
 * score back. A command that declines an edit can still return true, so a refusal is recognised by
 * an unchanged score or a counted beep. Columns in the header count the camera as 0, so layer
 * index 0 is column 1.
 */
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/values/parameters.h"
#include "tests/core/fixture.h"
#include "xsheet/commands/header_commands.h"
#include "xsheet/commands/inbetween_command.h"
#include "xsheet/commands/parameter_setting.h"
#include "xsheet/commands/view_commands.h"

namespace movra {
namespace {

using enum ParameterID;

// Gives layer 0 a cel on each of the 26 frames and leaves layer 1 without any, so that tests can
// try a command on cells with and without cels. The undo buffers are made last, to start from the
// exposed sheet.
struct SheetEdit : CoreTest {
    SheetEdit()
    {
        Expose(LayerColumn(0), std::vector<uint32_t>(26, 1));
        cmCreateUndoBuffers(window);
    }

    // Whether the last edit is undone by one Undo.
    void ExpectOneUndo()
    {
        // A second Undo takes back the first, so the score must return to this copy. The helper
        // thus ends with the edit still in place, and a test can go on from the edited score.
        const ScoreData edited = score;
        ASSERT_TRUE(cmUndo(window));
        EXPECT_NE(score, edited);
        ASSERT_TRUE(cmUndo(window));
        EXPECT_EQ(score, edited);
    }
};

TEST_F(SheetEdit, ParameterSettingsWriteTheCheckedRows)
{
    Select(LayerColumn(0), 2, 4);
    ParamSettingInfo info = cmGetParamSettingInfo(window);
    EXPECT_TRUE(info.Apply[0]) << "a column that shows cels checks the pegbar's Position X";
    EXPECT_FALSE(info.SingleCell);
    // Set is overloaded: a number sets the row's value and a KeyFlag sets its key. The numbers are
    // written as doubles to choose the first.
    info.Set(0, 12.0);
    info.Set(0, KeyFlag::Continuous);
    info.Apply[10] = true;
    info.Set(10, 50.0);
    ASSERT_TRUE(cmParameterSetting(window, info));
    // Layer 0 is linked to pegbar 1, so row 0 is read back there, while row 10 is read from the
    // layer's own cell.
    EXPECT_EQ(cmGetTapFrame(score, 1, 3).PositionX, 12);
    EXPECT_EQ(cmGetTapFrame(score, 1, 3).PositionXKey, KeyFlag::None) << "several cells";
    EXPECT_EQ(cmGetLayerCell(score, 0, 4).ScaleX, 50);
    // Frame 5 is just past the selection of 2 to 4 and keeps its scale.
    EXPECT_EQ(cmGetLayerCell(score, 0, 5).ScaleX, 100);
    ExpectOneUndo();
}

TEST_F(SheetEdit, ParameterSettingsMoveRelativelyAndByScale)
{
    for (int frame = 0; frame < 3; ++frame) {
        LayerCell& cell = score.Layers[0].Cells.Edit()[frame];
        cell.PositionX = frame;
        cell.ScaleX = 50;
    }
    Select(LayerColumn(0), 0, 2);
    ParamSettingInfo info = cmGetParamSettingInfo(window);
    // The settings come with the pegbar's Position X checked; clearing them all leaves row 8 as
    // the only one written.
    info.Apply = {};
    info.Apply[8] = true;
    info.Set(8, 10.0);
    info.ObjectMode = PositionMode::ScaleRelative;
    ASSERT_TRUE(cmParameterSetting(window, info));
    // The offset is scaled by the cell's own 50 percent: 2 + 10 * 0.5 = 7.
    EXPECT_EQ(cmGetLayerCell(score, 0, 2).PositionX, 7);
    info.ObjectMode = PositionMode::Relative;
    ASSERT_TRUE(cmParameterSetting(window, info));
    // This adds to the previous edit without scaling: frame 1 went from 1 to 6, and 6 + 10 = 16.
    EXPECT_EQ(cmGetLayerCell(score, 0, 1).PositionX, 16);
    // A value far outside the range is limited to its maximum rather than refused.
    info.Set(8, 1e300);
    ASSERT_TRUE(cmParameterSetting(window, info));
    EXPECT_EQ(cmGetLayerCell(score, 0, 1).PositionX, kLengthRange.Maximum);
}

TEST_F(SheetEdit, ParameterSettingsOfOneCellWriteItsKeys)
{
    Select(ScoreColumn(), 3, 3);
    ParamSettingInfo info = cmGetParamSettingInfo(window);
    EXPECT_TRUE(info.IsCamera && info.SingleCell && info.HasRow(16) && !info.HasRow(15));
    EXPECT_EQ(info.IdOf(16), CameraMotionBlur);
    info.Apply[16] = true;
    info.Set(16, 40.0);
    info.Set(16, KeyFlag::Noncontinuous);
    ASSERT_TRUE(cmParameterSetting(window, info));
    EXPECT_EQ(cmGetCameraFrame(score, 3).MotionBlur, 40);
    EXPECT_EQ(cmGetCameraFrame(score, 3).MotionBlurKey, KeyFlag::Noncontinuous);

    Select(LayerColumn(1), 3, 3);
    // The settings describe the selection at the time of the call, so they are read again after it
    // changes.
    info = cmGetParamSettingInfo(window);
    EXPECT_FALSE(info.IsObjectEnabled()) << "no cel";
    EXPECT_FALSE(info.HasRow(8));
}

TEST_F(SheetEdit, InbetweenFillsBetweenKeysAndIsUndoneAtOnce)
{
    score.Layers[0].ShownParameter = LayerPositionX;
    // The keys hold 0 at frame 0 and 40 at frame 4, so uniform steps of 10 put 10 at frame 1.
    for (int frame : {0, 4}) {
        LayerCell& cell = score.Layers[0].Cells.Edit()[frame];
        cell.PositionX = frame * 10;
        cell.PositionXKey = cell.PositionYKey = KeyFlag::Continuous;
    }
    host.Preferences.Inbetween.Mode = InbetweenMode::Uniform;
    Select(LayerColumn(0), 0, 4);
    ASSERT_TRUE(cmInbetween(window, true));
    EXPECT_EQ(cmGetLayerCell(score, 0, 1).PositionX, 10);
    ExpectOneUndo();

    Select(LayerColumn(0, TrackKind::Upper), 0, 4);
    ASSERT_TRUE(cmInbetween(window, true));
    // The command still returns true here, so the beep is what tells a refusal. A count of 1 also
    // shows that the first in-between made none.
    EXPECT_EQ(feedback.Beeps, 1);
}

TEST_F(SheetEdit, InbetweenOfCelNumbersChangesNothing)
{
    // The zeros are empty cells between two cel numbers. They must stay empty, not be filled with
    // numbers between 1 and 5.
    Expose(LayerColumn(0), {1, 0, 0, 5});
    Select(LayerColumn(0), 0, 3);
    ASSERT_TRUE(cmInbetween(window, true));
    EXPECT_EQ(Cels(LayerColumn(0), 4), (std::vector<uint32_t>{1, 0, 0, 5}));
}

TEST_F(SheetEdit, KeyframesAreOneUndo)
{
    score.Layers[0].ShownParameter = LayerRotation;
    Select(LayerColumn(0), 1, 2);
    ASSERT_TRUE(cmSetKeyframe(window, KeyFlag::Continuous));
    EXPECT_EQ(cmGetLayerCell(score, 0, 2).RotationZKey, KeyFlag::Continuous);
    ExpectOneUndo();

    Select(LayerColumn(1), 1, 2);
    ASSERT_TRUE(cmSetKeyframe(window, KeyFlag::Continuous)) << "the cell has no cel";
    EXPECT_EQ(feedback.Beeps, 1);
}

TEST_F(SheetEdit, CollapseMovesTheSelectionToItsMainColumn)
{
    const ScoreColumn glow = AddEffect(score, LayerColumn(1), kGlow);
    Select(glow, 2, 5);
    ASSERT_TRUE(cmCollapseScore(window));
    EXPECT_FALSE(score.Layers[1].Effects.IsShown);
    // The effect column that was selected is now hidden, so the selection goes to its layer's main
    // column and keeps frames 2 to 5.
    EXPECT_EQ(sheet.View.Selection, ScoreSelection::Of(LayerColumn(1), 2, 5));
    ASSERT_TRUE(cmExpandScore(window));
    EXPECT_TRUE(score.Layers[1].Upper.IsShown && score.Layers[1].Effects.IsShown);
    EXPECT_FALSE(score.Layers[0].Effects.IsShown) << "it has none";
    EXPECT_TRUE(score.Sound.IsColumnShown);

    cmGoLastFrame(window);
    EXPECT_EQ(score.Header.CurrentFrame, 25);
    // A frame beyond the end is limited to the last one, 25.
    cmJumpToFrame(window, 1 << 30);
    EXPECT_EQ(score.Header.CurrentFrame, 25);
    cmGoFirstFrame(window);
    EXPECT_EQ(score.Header.CurrentFrame, 0);
}

TEST_F(SheetEdit, HotkeysChooseTheShownParameterOfTheCurrentColumn)
{
    struct Case {
        int column;
        bool inputPanel;
        Command key;
        ParameterID camera, layer0, layer1;
    } cases[] = {
        {0, false, Command::CelHotkey, TapPositionX, Cel, Cel},
        {0, false, Command::RotationHotkey, TapRotation, Cel, Cel},
        {1, false, Command::TransparencyHotkey, TapRotation, LayerTransparency, Cel},
        {2, true, Command::PositionYHotkey, TapPositionY, LayerTapPositionY, LayerTapPositionY},
        {1, true, Command::MotionBlurHotkey, CameraMotionBlur, LayerMotionBlur, LayerMotionBlur},
        {1, true, Command::CelHotkey, CameraMotionBlur, Cel, Cel},
    };
    // The score is not reset between cases, so each row also expects what earlier rows left. The
    // third still expects TapRotation for the camera from the second. With the input panel shown,
    // a key changes the camera and the layers together; without it, only the current column. The
    // last row leaves the camera as it was, since it has no cels to show.
    for (const Case& c : cases) {
        score.Header.CurrentColumn = c.column;
        sheet.IsInputPanelShown = c.inputPanel;
        cmParameterHotkey(window, c.key);
        EXPECT_EQ(score.Camera.ShownParameter, c.camera);
        EXPECT_EQ(score.Layers[0].ShownParameter, c.layer0);
        EXPECT_EQ(score.Layers[1].ShownParameter, c.layer1);
    }
    EXPECT_EQ(cmTwinParameter(LayerRotation), CameraRotation);
    EXPECT_EQ(cmTwinParameter(LayerTransparency), None);
}

TEST_F(SheetEdit, HeaderChoicesAreUndoneAndFoldsMoveTheSelection)
{
    ASSERT_TRUE(SetColumnTap(window, LayerColumn(2), 0));
    EXPECT_EQ(score.Layers[2].Tap, 0);
    ExpectOneUndo();
    ASSERT_TRUE(SetColumnCelBank(window, LayerColumn(2, TrackKind::Lower), 1));
    EXPECT_EQ(score.Layers[2].Lower.CelBank, 1);
    // Column 3 is layer 2, because the camera is column 0. Without this the CelBank chosen next
    // would not belong to the current layer.
    score.Header.CurrentColumn = 3;
    ASSERT_TRUE(SetColumnCelBank(window, LayerColumn(2), 1));
    EXPECT_EQ(score.Header.CurrentCelBank, 1) << "the current layer's CelBank is current";
    ASSERT_TRUE(ToggleEnabled(window, LayerColumn(2)));
    EXPECT_FALSE(score.Layers[2].IsVisible);
    ExpectOneUndo();

    score.Layers[2].Upper.IsShown = true;
    Select(LayerColumn(2, TrackKind::Upper), 4, 6);
    ToggleFold(window, LayerColumn(2), Fold::Upper);
    EXPECT_FALSE(score.Layers[2].Upper.IsShown);
    EXPECT_EQ(sheet.View.Selection, ScoreSelection::Of(LayerColumn(2), 4, 6));
}

TEST_F(SheetEdit, EffectsMoveAndCopyToOtherColumns)
{
    const ScoreColumn glow = AddEffect(score, LayerColumn(0), kGlow);
    const ScoreColumn warp = AddEffect(score, LayerColumn(0), kWarp);
    cmSetEffectValue(score, glow, 9, 2, 3.0);
    // Made again once both effects and the value exist, so that undoing a move returns to a sheet
    // that has them.
    cmCreateUndoBuffers(window);
    Select(glow, 1, 2);

    // Dropping on a layer's main column means the first place among its effects. The glow is
    // already there, so it has nowhere to go, while the warp would take the glow's place.
    EXPECT_FALSE(EffectDropPlace(glow, LayerColumn(0)));
    EXPECT_FALSE(EffectDropPlace(glow, glow));
    EXPECT_EQ(EffectDropPlace(glow, warp), warp);
    EXPECT_EQ(EffectDropPlace(warp, LayerColumn(0)), glow);

    ASSERT_TRUE(MoveEffect(window, glow, LayerColumn(2)));
    // The warp has moved up to fill the gap, so its old column no longer names it.
    EXPECT_EQ(score.Layers[0].Effects.Records[0].PlugInId, kWarp);
    const ScoreColumn moved = EffectColumn(LayerColumn(2), 0);
    EXPECT_EQ(cmGetEffectValue(score, moved, 9, 2)->Value, 3);
    EXPECT_EQ(sheet.View.Selection, ScoreSelection::Of(moved, 1, 2));
    ExpectOneUndo();

    ASSERT_TRUE(CopyEffect(window, moved, ScoreColumn()));
    // A default ScoreColumn is the camera. The value at frame 9 travels with the copy, and the
    // source keeps its effect.
    EXPECT_EQ(cmGetEffectValue(score, EffectColumn(ScoreColumn(), 0), 9, 2)->Value, 3);
    EXPECT_EQ(score.Layers[2].Effects.Count(), 1);
    ExpectOneUndo();

    // Declining also returns true; only the count of effects tells the two replies apart.
    host.Reply = Answer::No;
    ASSERT_TRUE(DeleteEffectColumn(window, moved));
    EXPECT_EQ(score.Layers[2].Effects.Count(), 1);
    host.Reply = Answer::Yes;
    ASSERT_TRUE(DeleteEffectColumn(window, moved));
    EXPECT_EQ(score.Layers[2].Effects.Count(), 0);
    EXPECT_EQ(host.Shown.back(), "Are you sure you want to delete the effects layer Effect?");
    ExpectOneUndo();
}

} // namespace
} // namespace movra
