/*
 * Calls the commands that fill, arrange, randomise, calculate or reverse the values of a selected
 * range, and compares the score frame by frame with what is expected. A test prepares the score,
 * sets the selection, calls the command with its settings and reads the cells back. Score,
 * selection and undo record last for the whole test, so a later command works on what an earlier
 * one left, and Undo() checks the latest command alone.
 */
#include "core/entry/selection_values.h"
#include "core/messages/pending_error.h"
#include "tests/core/fixture.h"
#include "xsheet/commands/value_commands.h"

namespace movra {
namespace {

struct Values : CoreTest {
    // Takes back the latest command, which must have changed the score, or the comparison with the
    // edited copy fails. A failed ASSERT leaves only this helper, and the test that called it goes
    // on.
    void Undo()
    {
        const ScoreData edited = score;
        ASSERT_TRUE(cmUndo(window));
        EXPECT_NE(score, edited);
        EXPECT_EQ(score, sheet.Undo->Mirror.Score);
    }

    // Appends to the bank, so a test that wants other cels empties the bank first. The size is odd
    // both ways, which lets the centre test see how halves are rounded.
    void SetCels(int celBank, std::vector<std::string> names)
    {
        for (const std::string& name : names) {
            CelRecord& cel = score.CelBanks[celBank].Cels.Edit().emplace_back();
            cel.FileName = name;
            cel.Width = 9;
            cel.Height = 5;
        }
    }

    std::vector<double> TapX(int tap, int count)
    {
        std::vector<double> values;
        for (int frame = 0; frame < count; ++frame)
            values.push_back(cmGetTapFrame(score, tap, frame).PositionX);
        return values;
    }
};

TEST_F(Values, CelNumbersAreLaidDownInRuns)
{
    // The first case holds a number for two frames and clears one between numbers, but none after
    // the last, so the twelfth frame keeps its 9. The second counts down from 5 to 2 twice and
    // leaves four frames alone. The third steps by two, stops at 5 because 7 would pass 6, and its
    // five repeats, 15 frames, are cut off at the twelve selected.
    struct Case {
        CelNumberInfo info;
        std::vector<uint32_t> expected;
    } cases[] = {
        {{.From = 1, .To = 4, .FrameSkip = 1, .Every = 2}, {1, 1, 0, 2, 2, 0, 3, 3, 0, 4, 4, 9}},
        {{.From = 5, .To = 2, .Repeat = 2}, {5, 4, 3, 2, 5, 4, 3, 2, 9, 9, 9, 9}},
        {{.From = 1, .NumberSkip = 1, .To = 6, .Repeat = 5}, {1, 3, 5, 1, 3, 5, 1, 3, 5, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        // Filling with 9 beforehand tells a frame that the command leaves alone from one that it
        // clears to 0.
        Expose(LayerColumn(1, TrackKind::Upper), std::vector<uint32_t>(12, 9));
        Select(LayerColumn(1, TrackKind::Upper), 0, 11);
        ASSERT_TRUE(cmFillCelNumbers(window, c.info));
        EXPECT_EQ(Cels(LayerColumn(1, TrackKind::Upper), 12), c.expected);
    }
    Undo();
}

TEST_F(Values, CelNumbersGoOnlyWhereCelsAre)
{
    Select(ScoreColumn(), 0, 3);
    ASSERT_TRUE(cmFillCelNumbers(window, {.From = 2}));
    const ScoreColumn flat = AddEffect(score, LayerColumn(0), kFlat);
    Select(flat, 0, 3);
    ASSERT_TRUE(cmCelAutoArrange(window));
    EXPECT_EQ(sheet.Undo->Mirror.Score, sheet.Undo->Previous.Score) << "no snapshot";

    const ScoreColumn warp = AddEffect(score, LayerColumn(0), kWarp);
    Select(warp, 0, 3);
    ASSERT_TRUE(cmFillCelNumbers(window, {.From = 2, .To = 3}));
    EXPECT_EQ(cmGetEffectValue(score, warp, 1, 1)->Value, 3);
}

TEST_F(Values, CelsAreArrangedByTheNumbersInTheirNames)
{
    SetCels(2, {"walk0003.drs", "walk7.drs", "extra.drs", "walk12.tga"});
    Select(LayerColumn(2), 0, 15);
    ASSERT_TRUE(cmCelAutoArrange(window));
    // The number in a name is the frame, counted from 1, where its cel starts: walk7 is cel 2 and
    // starts at index 6, walk12 is cel 4 and starts at index 11. Cel 1 also fills the frames
    // before its own third one, and cel 3, which has no number, is left out.
    EXPECT_EQ(Cels(LayerColumn(2), 16),
              (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4}));

    Select(LayerColumn(2), 0, 5);
    score.CelBanks[2].Cels = {};
    SetCels(2, {"a.tsf", "b.tsf", "c20.drs"});
    ASSERT_TRUE(cmCelAutoArrange(window));
    // Cels 1 and 2 take the first two frames, and c20 would start past the selection. The seventh
    // frame was not selected: its 2 is left from the arrangement above.
    EXPECT_EQ(Cels(LayerColumn(2), 7), (std::vector<uint32_t>{1, 2, 2, 2, 2, 2, 2}))
        << "sheets count from the first frame";
}

TEST_F(Values, FileNamesNumberTheirCels)
{
    // The last digits before the extension count, so a1.b2 gives 2, and a number too large for an
    // int ends at INT32_MAX. Through value_or, no number and the number 0 look alike here.
    for (const auto& [name, number] :
         std::vector<std::pair<std::string, int>>{{"cel0012.drs", 12},
                                                  {"cel.drs", 0},
                                                  {"12", 12},
                                                  {"a1.b2.drs", 2},
                                                  {"cel0.drs", 0},
                                                  {"cel99999999999.drs", INT32_MAX}})
        EXPECT_EQ(cmGetNumberFromFileName(name).value_or(0), number) << name;
}

TEST_F(Values, FollowEasesInAndOut)
{
    Select(LayerColumn(0), 19, 0);
    ASSERT_TRUE(cmFollowSetup(window, {.Distance = 10, .Angle = 0, .InFrames = 4, .OutFrames = 4}));
    std::vector<double> steps;
    double last = 0;
    for (double x : TapX(1, 20)) {
        steps.push_back(std::round((x - last) * 1000) / 1000);
        last = x;
    }
    // With four easing frames the step is 10 * (k / 5) squared: k = 1 gives 0.4 and k = 4 gives
    // 6.4. The last four frames run through the same steps backwards.
    EXPECT_EQ(steps, (std::vector<double>{0,  0.4, 1.6, 3.6, 6.4, 10, 10,  10,  10,  10,
                                          10, 10,  10,  10,  10,  10, 6.4, 3.6, 1.6, 0.4}));
    EXPECT_EQ(cmGetTapFrame(score, 1, 19).PositionY, 0);

    ASSERT_TRUE(cmFollowSetup(window, {.Distance = 2, .Angle = 90, .InFrames = 0, .OutFrames = 0}));
    EXPECT_NEAR(cmGetTapFrame(score, 1, 5).PositionY, 5 * 1.999, 1e-9) << "steps are truncated";
    Undo();
}

TEST_F(Values, RandomOffsetsAlternateAndStayInTheirRanges)
{
    Select(LayerColumn(0), 0, 0);
    const RandomInputInfo info = {.PlusStart = 5,
                                  .MinusStart = 5,
                                  .PlusEnd = 5,
                                  .MinusEnd = 5,
                                  .Relative = true,
                                  .Alternation = true};
    // The shown parameter decides where the offsets go, here to the X of pegbar 1, which TapX
    // reads.
    score.Layers[0].ShownParameter = ParameterID::LayerTapPositionX;
    ASSERT_TRUE(cmRandomSelection(window, info, 1));
    EXPECT_EQ(TapX(1, 1)[0], 0) << "one frame";

    Select(LayerColumn(0), 0, 25);
    ASSERT_TRUE(cmRandomSelection(window, info, 1));
    const std::vector<double> values = TapX(1, 26);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i] < 0, i % 2 == 1) << i;
        EXPECT_LE(std::abs(values[i]), 5) << i;
    }
    Undo();
}

TEST_F(Values, RandomOffsetsCanStayWithTheirCel)
{
    Expose(LayerColumn(0), {1, 1, 1, 2, 2, 1});
    score.Layers[0].ShownParameter = ParameterID::LayerPositionX;
    Select(LayerColumn(0), 0, 5);
    ASSERT_TRUE(cmRandomSelection(
        window,
        {.PlusStart = 100, .PlusEnd = 100, .IntegerOnly = true, .SameValueForSameCel = true}, 7));
    std::vector<double> x;
    for (int frame = 0; frame < 6; ++frame)
        x.push_back(cmGetLayerCell(score, 0, frame).PositionX);
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(x[1], x[2]);
    EXPECT_EQ(x[3], x[4]);
    EXPECT_EQ(x[0], std::round(x[0]));
    EXPECT_EQ(cmGetLayerCell(score, 0, 6).PositionX, 0) << "not selected";
}

TEST_F(Values, CalculationLeavesValuesInRangeAndSkipsDivisionByZero)
{
    Expose(LayerColumn(0), {1, 1, 1});
    score.Layers[0].ShownParameter = ParameterID::LayerTransparency;
    // Four frames are selected but only three show a cel, so frame 3 tells whether an empty cell
    // is passed over.
    Select(LayerColumn(0), 0, 3);
    ASSERT_TRUE(cmCalculation(window, {.Operand = 0, .Op = Operation::Divide}));
    EXPECT_EQ(cmGetLayerCell(score, 0, 0).Transparency, 100);
    ASSERT_TRUE(cmCalculation(window, {.Operand = 0.5, .Op = Operation::Multiply}));
    EXPECT_EQ(cmGetLayerCell(score, 0, 2).Transparency, 50);
    EXPECT_EQ(cmGetLayerCell(score, 0, 3).Transparency, 100) << "a cell without a cel";
    ASSERT_TRUE(cmCalculation(window, {.Operand = 80, .Op = Operation::Add}));
    EXPECT_EQ(cmGetLayerCell(score, 0, 1).Transparency, 100) << "its maximum";
    Undo();
    EXPECT_EQ(cmCalculateValue(3, 2, Operation::Subtract), 1);
    EXPECT_EQ(cmCalculateValue(3, 2, Operation(9)), 3);
}

TEST_F(Values, ReverseSwapsTheFramesWithTheirPegbar)
{
    Expose(LayerColumn(0), {1, 2, 3, 4, 5});
    Expose(LayerColumn(1), {1, 2, 3, 4, 5});
    // Both layers now hang on pegbar 1. Were its frames swapped once for each layer, the second
    // swap would put 0, 1, 2, 3 back.
    score.Layers[1].Tap = 1;
    for (int frame = 0; frame < 5; ++frame)
        score.Taps[1].Frames.Edit()[frame].PositionX = frame;
    Select(LayerColumn(0), 3, 0);
    window.SetSelection({.AnchorLayer = 0,
                         .EndLayer = 1,
                         .AnchorFrame = 0,
                         .EndFrame = 3,
                         .Owner = ColumnOwner::Layer});
    ASSERT_TRUE(cmReverse(window));
    EXPECT_EQ(Cels(LayerColumn(0), 5), (std::vector<uint32_t>{4, 3, 2, 1, 5}));
    EXPECT_EQ(Cels(LayerColumn(1), 5), (std::vector<uint32_t>{4, 3, 2, 1, 5}));
    EXPECT_EQ(TapX(1, 5), (std::vector<double>{3, 2, 1, 0, 4})) << "a shared pegbar once";

    const ScoreColumn glow = AddEffect(score, LayerColumn(2), kGlow);
    cmSetEffectValue(score, glow, 0, 2, 7.0);
    Select(glow, 0, 2);
    ASSERT_TRUE(cmReverse(window));
    EXPECT_EQ(cmGetEffectValue(score, glow, 2, 2)->Value, 7);
    EXPECT_EQ(cmGetEffectValue(score, glow, 1, 2)->Value, 0) << "the middle stays";
}

TEST_F(Values, CenterMatchNeedsCels)
{
    Select(LayerColumn(0), 2, 3);
    EXPECT_FALSE(cmCenterMatch(window));
    EXPECT_EQ(TakePendingText(), "No imported celbank images within the selection!");

    SetCels(0, {"a.drs"});
    ASSERT_TRUE(cmCenterMatch(window));
    // Half of 9 by 5, rounded down, is 4 and 2. Frame 4 lies outside the selection and keeps its
    // 0.
    EXPECT_EQ(cmGetTapFrame(score, 1, 3).CenterX, 4);
    EXPECT_EQ(cmGetTapFrame(score, 1, 2).CenterY, 2);
    EXPECT_EQ(cmGetTapFrame(score, 1, 4).CenterY, 0);
    Undo();
}

} // namespace
} // namespace movra
