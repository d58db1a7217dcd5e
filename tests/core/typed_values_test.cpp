/*
 * Types text into score cells, the stage panel and the Z view, then checks the score, the
 * selection, the beeps and the text left in the panel. Panel plays the edit field and both panels
 * at once. Accepted typing into the score moves the selection on, so a test that types again
 * without selecting depends on where the previous call left off. Window, feedback, sheet and
 * preferences come from CoreTest and carry state from step to step.
 */
#include "core/entry/typed_values.h"

#include "core/values/row_values.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

using testing::ElementsAre;
using enum ParameterID;

struct Panel : ValueEdit, StagePanel, ZViewPanel {
    void SetText(const std::string& text) override { Text = text; }
    void SelectText() override {}
    bool IsPegbarTab() const override { return ShowsPegbar; }
    bool IsFrameEditFocused() const override { return IsOnFrame; }
    bool IsZEditFocused() const override { return !IsOnFrame; }
    ParameterID GetFocusedParameter() const override { return Focused; }
    void FocusNextValue() override { ++FocusMoves; }

    std::string Text;
    bool ShowsPegbar = true;
    bool IsOnFrame = false;
    ParameterID Focused = None;
    int FocusMoves = 0;
};

struct Typing : CoreTest {
    // Into the cells of the first layer, which is made to show a parameter.
    bool Type(ParameterID shown, int first, int last, std::string text)
    {
        score.Layers[0].ShownParameter = shown;
        Select(LayerColumn(0), first, last);
        return cmInputScoreValue(window, panel, text);
    }

    std::optional<double> ValueShown(const ScoreColumn& column, int frame)
    {
        // Reading moves the selection to this one cell, so text typed next without a new Select
        // lands there.
        Select(column, frame, frame);
        const auto shown = cmGetSelectedValue(window);
        return shown ? std::optional(shown->Value) : std::nullopt;
    }

    Panel panel;
};

TEST_F(Typing, ValuesRunDownTheColumn)
{
    ASSERT_TRUE(Type(Cel, 0, 3, "1.9"));
    // Four frames are typed at a time: "2" fills 4 to 7, "5" fills 16 to 19 and "6" fills 20 to
    // 23. A further step would pass the last frame, 25, so the selection stays and "7" overwrites
    // "6", which the undo brings back.
    for (const char* text : {"2", "3", "4", "5", "6", "7"})
        ASSERT_TRUE(cmInputScoreValue(window, panel, text));
    EXPECT_THAT(Cels(LayerColumn(0), 6, 19), ElementsAre(5, 7, 7, 7, 7, 0));
    EXPECT_EQ(sheet.View, (ScoreView{0, 16, ScoreSelection::Of(LayerColumn(0), 20, 23)}));
    EXPECT_EQ(ValueShown(LayerColumn(0), 0), 1);
    EXPECT_EQ(window.Refreshes, 7);

    cmUndo(window);
    EXPECT_EQ(Cels(LayerColumn(0), 1, 20)[0], 6U);
}

TEST_F(Typing, WhatIsRefusedBeepsAndChangesNothing)
{
    const ScoreData before = score;
    for (const char* text : {"", "-", "1.2.3", "nan", "1e999"})
        EXPECT_FALSE(Type(Cel, 0, 0, text)) << text;
    EXPECT_FALSE(Type(LayerRotation, 0, 0, "1"));
    EXPECT_EQ(panel.Text, "");
    // The whole part, 6000, would be allowed, so the range has to be checked before the fraction
    // is cut.
    EXPECT_FALSE(Type(Cel, 0, 0, "6000.5"));
    EXPECT_EQ(panel.Text, "6000");
    EXPECT_TRUE(cmApplyScoreValue(window, KeyFlag::Continuous, Cel, false));
    sheet.IsEditable = false;
    EXPECT_FALSE(Type(Cel, 0, 0, "1"));
    // The second call runs because the first returns false. Both beeps count towards the eleven,
    // as does the one from cmApplyScoreValue, which returns true.
    EXPECT_FALSE(cmInputStageValue(panel, panel, "1") || cmInputZViewValue(panel, panel, "1"));
    EXPECT_EQ(feedback.Beeps, 11);
    EXPECT_TRUE(score == before && !sheet.IsModified);
}

TEST_F(Typing, LengthsAreInTheSheetsUnitAndASecondEnterTakesTheLimit)
{
    score.Header.Unit = LengthUnit::Millimetres;
    ASSERT_TRUE(Type(LayerTapPositionY, 0, 0, "12.5"));
    EXPECT_DOUBLE_EQ(cmGetTapFrame(score, 1, 0).PositionY, 12.5 * 72 / 25.4);

    // The limit of 50000 pixels is 17638.888... millimetres, shown rounded up as 17638.89. Typed
    // back, that is about 50000.003 pixels, which must be taken as the limit and not refused
    // again.
    EXPECT_FALSE(Type(LayerTapPositionY, 0, 0, "99999"));
    EXPECT_EQ(panel.Text, "17638.89");
    EXPECT_TRUE(cmInputScoreValue(window, panel, panel.Text));
    EXPECT_EQ(ValueShown(LayerColumn(0), 0), 50000);
}

TEST_F(Typing, PairsAreLinkedAndEmptyCellsLeftAlone)
{
    Expose(LayerColumn(0), {1, 0, 1});
    // Without Shift, 50 goes to both scales of the two exposed cells, and the empty middle cell
    // keeps 100. With Shift held, 70 changes X alone and Y stays 50.
    Type(LayerScaleY, 0, 2, "50");
    feedback.IsShiftHeld = true;
    Type(LayerScaleX, 2, 2, "70");
    Select(LayerColumn(0), 0, 0);
    cmApplyScoreValue(window, KeyFlag::Continuous, LayerPositionY, true);

    const auto cells = cmGetLayerRecord(score, 0).Cells;
    EXPECT_THAT((std::array{cells[0].ScaleX, cells[1].ScaleX, cells[2].ScaleX, cells[2].ScaleY}),
                ElementsAre(50, 100, 70, 50));
    EXPECT_EQ(cells[0].PositionXKey, KeyFlag::Continuous);
    EXPECT_EQ(sheet.View.Selection.AnchorFrame, 0);
    EXPECT_EQ(ValueShown(LayerColumn(0), 1), std::nullopt);

    // Cel number 0 empties the cell and takes its scales and keys with it.
    Type(Cel, 0, 0, "0");
    EXPECT_EQ(cmGetLayerCell(score, 0, 0), LayerCell());
}

TEST_F(Typing, ASubTrackTakesOnlyCelNumbers)
{
    const ScoreColumn upper = LayerColumn(0, TrackKind::Upper);
    EXPECT_EQ(ValueShown(upper, 0), std::nullopt);
    EXPECT_TRUE(cmInputScoreValue(window, panel, "4"));
    EXPECT_EQ(ValueShown(upper, 0), 4);
    EXPECT_EQ(Cels(LayerColumn(0), 1)[0], 0U);

    score.Layers[0].ShownParameter = LayerTapScaleX;
    EXPECT_EQ(ValueShown(upper, 0), std::nullopt);
    EXPECT_FALSE(cmInputScoreValue(window, panel, "4"));
}

TEST_F(Typing, AnEffectWithAMaskIsOffWhereItsMaskNumberIsZero)
{
    const ScoreColumn warp = AddEffect(score, ScoreColumn(), kWarp);
    const auto type = [&](int variable, int first, int last, const char* text) {
        score.Camera.Effects.Records[0].ShownVariable = variable;
        Select(warp, first, last);
        return cmInputScoreValue(window, panel, text);
    };
    EXPECT_FALSE(type(2, 0, 1, "20"));
    // Mask number 3 on frame 0 lets 20 into that row; frame 1 still has mask 0, shows no value and
    // keeps its 7. The 0.5 typed later is cut to 0, which also puts the 20 back to 7.
    EXPECT_TRUE(type(1, 0, 0, "3") && type(2, 0, 1, "20"));
    EXPECT_EQ(ValueShown(warp, 0), 20);
    EXPECT_EQ(ValueShown(warp, 1), std::nullopt);
    EXPECT_EQ(cmGetEffectValue(score, warp, 1, 2)->Value, 7);
    EXPECT_TRUE(type(1, 0, 0, "0.5"));
    EXPECT_EQ(cmGetEffectFrameRow(score, warp, 0), (EffectFrameRow{{0}, {7}}));

    Select(AddEffect(score, ScoreColumn(), kFlat), 0, 0);
    EXPECT_FALSE(cmIsParameterEditable(window));
}

TEST_F(Typing, TheStageEditsTheCurrentObjectAtTheCurrentFrame)
{
    score.Header.CurrentTap = 2;
    score.Header.CurrentFrame = 1;
    feedback.IsShiftHeld = true;
    panel.Focused = TapScaleX;
    ASSERT_TRUE(cmInputStageValue(panel, panel, "30"));
    EXPECT_EQ(cmGetTapFrame(score, 2, 1), (TapFrame{{0, 0, 0, 30}}));

    panel.ShowsPegbar = false;
    panel.Focused = LayerScaleX;
    score.Header.CurrentColumn = 2;
    EXPECT_FALSE(cmInputStageValue(panel, panel, "40"));
    Expose(LayerColumn(1), {1, 1});
    host.Preferences.Inbetween.IsInbetween = true;
    ASSERT_TRUE(cmInputStageValue(panel, panel, "40"));
    // Y follows X here although Shift is still held, unlike the tap's scale above. The value also
    // runs on to frame 25, past the frame edited.
    EXPECT_EQ(GetParameter(score, 1, 1, LayerScaleY), (KeyedValue{40, KeyFlag::Continuous}));
    EXPECT_EQ(cmGetLayerCell(score, 1, 25).ScaleY, 40);
    EXPECT_EQ(panel.FocusMoves, 2);

    ASSERT_TRUE(cmInputZViewValue(panel, panel, "-8"));
    EXPECT_EQ(GetParameter(score, 2, 1, TapPositionZ), KeyedValue{-8});
    cmUndo(window);
    EXPECT_EQ(cmGetTapFrame(score, 2, 1).PositionZ, 0);
}

TEST_F(Typing, AFrameEditGoesToAFrameOrShowsTheNearest)
{
    panel.IsOnFrame = true;
    score.Header.FrameDisplay = FrameMode::SecondsAndFrames;
    cmInputStageValue(panel, panel, "1+0");
    EXPECT_EQ(feedback.Beeps, 0);
    for (const auto& [typed, shown] : {std::pair("1+2", "1+1"), {"7", "0+0"}, {"-1+0", "0+0"}}) {
        // Two cases in a row expect 0+0, so text left from the one before would hide a missing
        // answer. With 24 frames to the second, 1+2 is frame 26, one past the last.
        panel.Text.clear();
        cmInputZViewValue(panel, panel, typed);
        EXPECT_EQ(panel.Text, shown);
    }
    EXPECT_TRUE(score.Header.CurrentFrame == 24 && feedback.Beeps == 3 && !sheet.IsModified);
}

} // namespace
} // namespace movra
