/*
 * Checks the grid's arithmetic, its colours and the text and marks of its cells without opening a
 * window. Layouts, limits and colours come from plain function calls, and the cell tests build a
 * small score in memory and ask ShowCell what one frame would display.
 */
#include "xsheet/draw/cell_text.h"
#include "xsheet/draw/colors.h"
#include "xsheet/grid/layout.h"

#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "ui/windows/mdi_child.h"

#include <gmock/gmock.h>

namespace movra {
namespace {

TEST(ScoreGrid, TheSoundColumnMovesOnlyTheHeaderAndItsColumns)
{
    // The first column starts at 97 without the sound column and at 133 with it, and each column
    // is 73 wide. Column 2 of the shown layout therefore starts at 133 + 2 * 73 = 279.
    const ScoreLayout hidden = cmBuildScoreLayout(false);
    const ScoreLayout shown = cmBuildScoreLayout(true);
    EXPECT_EQ(hidden.NameRects[0], (MvRect{97, 1, 170, 14}));
    EXPECT_EQ(shown.NameRects[2], (MvRect{133 + 146, 1, 133 + 219, 14}));
    EXPECT_EQ(hidden.EnableRects[1], (MvRect{97 + 73 + 32, 15, 97 + 73 + 42, 25}));
    EXPECT_EQ(hidden.LowerFoldRects[0], (MvRect{118, 23, 126, 31}));
    EXPECT_EQ(hidden.UpperFoldRects[0], (MvRect{142, 23, 150, 31}));
    EXPECT_EQ(hidden.EffectFoldRects[0], (MvRect{152, 23, 160, 31}));
    EXPECT_EQ(hidden.ParameterCellRects[0], (MvRect{100, 70, 168, 84}));
    EXPECT_EQ(hidden.InputPanelButtonRect, (MvRect{15, 70, 83, 84}));
    EXPECT_EQ(hidden.SoundFoldRect, (MvRect{87, 23, 95, 31}));
    for (const ScoreLayout* layout : {&hidden, &shown}) {
        // These lie left of the columns and must be equal in both layouts. Rows are 15 high, so
        // cell 71 starts at 71 * 15 = 1065.
        EXPECT_EQ(layout->CellValueRects[71], (MvRect{15, 1065, 67, 1080}));
        EXPECT_EQ(layout->FrameNumberRects[1], (MvRect{23, 15, 67, 30}));
        EXPECT_EQ(layout->SoundRightRects[0], (MvRect{109, 100, 129, 115}));
    }
}

TEST(ScoreGrid, CountsTheWholeCellsThatFitAndTheSizesThatASheetAllows)
{
    const auto client = [](int width, int height) {
        // Adds the scroll bars to the size, so that the tests can give the area left for the
        // sheet.
        return ScoreClient{{width + kScrollBarSize, height + kScrollBarSize}, 97};
    };
    // One pixel short of a third column (72 of 73) and of a fifth row (14 of 15): a partly visible
    // cell is not counted.
    EXPECT_EQ(client(97 + 2 * 73 + 72, 100 + 15 * 4 + 14).VisibleColumns(), 2);
    EXPECT_EQ(client(97 + 2 * 73 + 72, 100 + 15 * 4 + 14).VisibleRows(), 4);
    // Smaller than the margins of 97 and 100, where the count must stop at 0 and not turn
    // negative.
    EXPECT_EQ(client(60, 50).VisibleColumns(), 0);
    EXPECT_EQ(client(60, 50).VisibleRows(), 0);

    // Two columns and four frames need 97 + 146 by 100 + 60. So small a sheet has one possible
    // size; a huge one is capped at the page.
    const ScoreSizeLimits few = cmGetScoreMinMaxInfo(97, 2, 4);
    EXPECT_EQ(few.Least, QSize(97 + 146 + kScrollBarSize, 160 + kScrollBarSize));
    EXPECT_EQ(few.Most, QSize(97 + 146 + kScrollBarSize, 160 + kScrollBarSize));
    const ScoreSizeLimits many = cmGetScoreMinMaxInfo(97, 300, 6000);
    EXPECT_EQ(many.Most, QSize(kPageWidth + kScrollBarSize, kPageHeight + kScrollBarSize));
}

TEST(ScoreColors, SchemesBrightenTheirBaseUpToWhite)
{
    const ScoreColors grey = cmSetScoreColors(1);
    EXPECT_EQ(grey.Base, 0xBBBBBBU);
    EXPECT_EQ(grey.Light, 0xDDDDDDU);
    EXPECT_EQ(grey.Lighter, 0xEEEEEEU);
    const ScoreColors orange = cmSetScoreColors(2);
    EXPECT_EQ(orange.Light, 0x88EEFFU);
    // Each channel stops at FF by itself: 88 and EE rise by 11, while the lowest is already full
    // and carries nothing over.
    EXPECT_EQ(orange.Lighter, 0x99FFFFU);
    EXPECT_EQ(cmSetScoreColors(7, orange).Base, orange.Base) << "No such scheme.";
}

TEST(CellText, RepeatsShowAsADashButNotAfterAnEmptyFrame)
{
    ScoreData score = cmNewScoreData({.Name = "a.tsf", .FrameCount = 6, .LayerCount = 1});
    // Frames 2 and 5 stay empty. Frame 3 holds the same cel as frame 1 but spells it out, because
    // the frame just before it is empty.
    for (const auto& [frame, cel] : {std::pair{0, 3}, {1, 3}, {3, 3}, {4, 4}}) {
        LayerCell cell;
        cell.Cel = uint32_t(cel);
        cmSetLayerCell(score, 0, frame, cell);
    }
    std::vector<std::string> texts;
    std::vector<bool> empty;
    for (int frame = 0; frame < 6; ++frame) {
        const CellShow show = ShowCell(score, LayerColumn(0), frame);
        texts.push_back(show.Text);
        empty.push_back(show.IsEmpty);
        EXPECT_EQ(show.Mark, MarkKind::None);
    }
    EXPECT_THAT(texts, testing::ElementsAre("3", "-", "", "3", "4", ""));
    EXPECT_THAT(empty, testing::ElementsAre(false, false, true, false, false, true));
}

TEST(CellText, KeysAtTheEndsOfTheSheetAreHalfMarks)
{
    EXPECT_EQ(cmAdjustKeyframeMark(KeyFlag::Continuous, 0, 48), MarkKind::FirstKey);
    EXPECT_EQ(cmAdjustKeyframeMark(KeyFlag::Noncontinuous, 47, 48), MarkKind::LastKey);
    EXPECT_EQ(cmAdjustKeyframeMark(KeyFlag::Continuous, 10, 48), MarkKind::Continuous);
    // Being at an end matters only for a key; frame 0 without one is an ordinary inbetween.
    EXPECT_EQ(cmAdjustKeyframeMark(KeyFlag::None, 0, 48), MarkKind::Inbetween);

    ScoreData score = cmNewScoreData({.Name = "a.tsf",
                                      .FrameCount = 4,
                                      .LayerCount = 1,
                                      .Resolution = 254,
                                      .Unit = LengthUnit::Millimetres});
    CameraFrame moved = cmGetCameraFrame(score, 1);
    moved.PositionX = 100;
    moved.PositionXKey = KeyFlag::Continuous;
    cmSetCameraFrame(score, 1, moved);
    CameraRecord camera = cmGetCameraRecord(score);
    // ShowCell prints the parameter that the column shows, so the camera is switched to the one
    // just set.
    camera.ShownParameter = ParameterID::CameraPositionX;
    cmSetCameraRecord(score, camera);
    const CellShow show = ShowCell(score, ScoreColumn(), 1);
    EXPECT_EQ(show.Text, "10.00") << "100 pixels at 254 dpi are 10 mm.";
    EXPECT_EQ(show.Mark, MarkKind::Continuous);
    EXPECT_EQ(ShowCell(score, ScoreColumn(), 3).Text, "-");
}

} // namespace
} // namespace movra
