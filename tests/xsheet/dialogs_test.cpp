/*
 * Drives the X-sheet's dialogs as a user would. Each test queues a function with user.WillAnswer
 * and then calls Ask, which opens the dialog and lets that function type, click and check widgets
 * while it is up. Once Ask returns, the test reads the values that the dialog wrote into its info
 * structure or variable. The answer has to be queued before Ask, and a refused Return leaves the
 * dialog open, so one answer can try bad input first and good input after it.
 */
#include "core/edit/clipboard.h"
#include "tests/core/fixture.h"
#include "tests/support/user.h"
#include "xsheet/dialogs/inbetween_setup_dlg.h"
#include "xsheet/dialogs/parameter_setting_dlg.h"
#include "xsheet/dialogs/speed_graph.h"
#include "xsheet/dialogs/structure_dialogs.h"
#include "xsheet/dialogs/value_dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace movra {
namespace {

// Widgets are found by object name and type, so renaming one in a dialog breaks the tests that use
// it.
struct Dialogs : CoreTest {
    static QString TextOf(QWidget& dialog, const char* edit)
    {
        return Find<QLineEdit>(dialog, edit).text();
    }

    static bool IsChecked(QWidget& dialog, const char* name)
    {
        return Find<QAbstractButton>(dialog, name).isChecked();
    }

    User user;
};

TEST_F(Dialogs, FrameInsertKeepsItsCountInRange)
{
    FrameInsertInfo info;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "countEdit"), "1");
        EXPECT_TRUE(IsChecked(dialog, "beforeRadio"));
        // Zero is below the range: Return puts 1 back and does not close the dialog, so the same
        // answer goes on to 12.
        Type(Find(dialog, "countEdit"), "0");
        Press(dialog, "Return");
        EXPECT_EQ(TextOf(dialog, "countEdit"), "1") << "it stays open";
        Click(Find(dialog, "afterRadio"));
        Type(Find(dialog, "countEdit"), "12");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(FrameInsertDlg(info).Ask());
    EXPECT_EQ(info.Count, 12);
    EXPECT_FALSE(info.Before);
    // Esc makes Ask return false, and info still holds the 12 from the first dialog.
    user.WillAnswer([](QWidget& dialog) { Press(dialog, "9 Esc"); });
    EXPECT_FALSE(FrameInsertDlg(info).Ask());
    EXPECT_EQ(info.Count, 12);
}

TEST_F(Dialogs, NamesMustBeNewAndNotEmpty)
{
    // The box starts with the layer's present name, so Return without an edit already counts as a
    // duplicate.
    std::string name = score.Layers[1].Name;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Layer Rename");
        Press(dialog, "Return");
        EXPECT_EQ(host.Shown.back(), "An existing layer has the same name!") << "its own name";
        Type(Find(dialog, "nameEdit"), "");
        Press(dialog, "Return");
        // An empty name only beeps. That is why host.Shown has grown to just two messages after
        // "CAM" is refused as well.
        EXPECT_EQ(feedback.Beeps, 1);
        Type(Find(dialog, "nameEdit"), "CAM");
        Press(dialog, "Return");
        EXPECT_EQ(host.Shown.size(), 2u) << "the camera's";
        Type(Find(dialog, "nameEdit"), "-BG");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(NameInputDlg(score, NameFor::LayerRename, name).Ask());
    EXPECT_EQ(name, "-BG") << "a pegbar's name is no layer's";

    TapInsertInfo tap;
    user.WillAnswer([&](QWidget& dialog) {
        // The text that was accepted for a layer above is refused here, because a new pegbar is
        // compared with the pegbars.
        Type(Find(dialog, "nameEdit"), "-BG");
        Press(dialog, "Return");
        EXPECT_EQ(host.Shown.back(), "An existing pegbar has the same name!");
        Type(Find(dialog, "nameEdit"), "Truck");
        Click(Find(dialog, "beforeRadio"));
        Press(dialog, "Return");
    });
    ASSERT_TRUE(TapInsertDlg(score, tap).Ask());
    EXPECT_EQ(tap.Name, "Truck");
    EXPECT_TRUE(tap.Before);
    EXPECT_EQ(tap.Color, 0x0000FFu);
}

TEST_F(Dialogs, CelNumbersAndCalculationTakeWhatWasTyped)
{
    CelNumberInfo cels;
    user.WillAnswer([&](QWidget& dialog) {
        Type(Find(dialog, "toEdit"), "8");
        // The refused 0 resets only its own box: the 8 typed before it survives to the second
        // Return.
        Type(Find(dialog, "everyEdit"), "0");
        Press(dialog, "Return");
        EXPECT_EQ(TextOf(dialog, "everyEdit"), "1");
        Type(Find(dialog, "repeatEdit"), "3");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(CelNumberInputDlg(cels).Ask());
    EXPECT_EQ(cels.To, 8);
    EXPECT_EQ(cels.Every, 1);
    EXPECT_EQ(cels.Repeat, 3);

    CalculationInfo calculation;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "valueEdit"), "1.00");
        Type(Find(dialog, "valueEdit"), "-2.5");
        Click(Find(dialog, "subtractRadio"));
        Press(dialog, "Return");
    });
    ASSERT_TRUE(CalculationDlg(calculation).Ask());
    // -2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(calculation.Operand, -2.5);
    EXPECT_EQ(calculation.Op, Operation::Subtract);
}

TEST_F(Dialogs, RandomAlternatesOnlyRelativeValues)
{
    RandomInputInfo info;
    user.WillAnswer([&](QWidget& dialog) {
        auto& alternation = Find<QAbstractButton>(dialog, "alternationCheck");
        EXPECT_FALSE(alternation.isEnabled());
        Click(Find(dialog, "relativeCheck"), {6, 6});
        EXPECT_TRUE(alternation.isEnabled());
        Click(alternation, {6, 6});
        // Out of range, so the first Return sets the box to 0.00 and keeps the dialog open for the
        // 4 and the 3.
        Type(Find(dialog, "plusEndEdit"), "20000");
        Press(dialog, "Return");
        EXPECT_EQ(TextOf(dialog, "plusEndEdit"), "0.00");
        Type(Find(dialog, "plusEndEdit"), "4");
        Type(Find(dialog, "minusStartEdit"), "3");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(RandomInputDlg(info).Ask());
    EXPECT_EQ(info.PlusEnd, 4);
    // The minus side is typed and returned as a positive number; the sign is not folded into the
    // value.
    EXPECT_EQ(info.MinusStart, 3);
    EXPECT_TRUE(info.Relative && info.Alternation);
}

TEST_F(Dialogs, JumpToFrameKeepsATextPastTheEnd)
{
    // The variable counts from 0 and the box from 1: 3 is shown as 4, and the accepted 26 comes
    // back as 25.
    int frame = 3;
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "frameEdit"), "4");
        Type(Find(dialog, "frameEdit"), "99");
        Press(dialog, "Return");
        EXPECT_EQ(TextOf(dialog, "frameEdit"), "26");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(JumpFrameDlg(window, frame).Ask());
    EXPECT_EQ(frame, 25);
}

TEST_F(Dialogs, SelectivePasteOffersWhatTheClipboardHolds)
{
    Select(ScoreColumn(), 0, 1);
    // The copy comes first because the clipboard's content decides which boxes can be ticked.
    ASSERT_TRUE(cmCopyColumn(window, CopyMode::Copy));
    SelectivePasteMask mask;
    mask.Set(ParameterID::Cel);
    mask.Set(ParameterID::TapScaleX);
    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_FALSE(Find(dialog, "paste15Check").isEnabled()) << "the camera has no cels";
        EXPECT_TRUE(IsChecked(dialog, "paste3Check"));
        // One click clears the ticked TapScaleX and the next sets CameraPositionX. The bit for Cel
        // has a disabled box, so it passes through unchanged.
        Click(Find(dialog, "paste3Check"));
        Click(Find(dialog, "paste8Check"));
        Press(dialog, "Return");
    });
    ASSERT_TRUE(SelectivePasteDlg(mask).Ask());
    EXPECT_TRUE(mask.Has(ParameterID::Cel)) << "kept as it was";
    EXPECT_FALSE(mask.Has(ParameterID::TapScaleX));
    EXPECT_TRUE(mask.Has(ParameterID::CameraPositionX));
}

TEST_F(Dialogs, ParameterSettingsCycleMarksOfOneCellAndReset)
{
    Expose(LayerColumn(0), {1, 1, 1});
    Select(LayerColumn(0), 1, 1);
    ParamSettingInfo info = cmGetParamSettingInfo(window);
    user.WillAnswer([&](QWidget& dialog) {
        auto& marker = Find(dialog, "marker0");
        Click(marker);
        Click(marker);
        Click(Find(dialog, "row10Check"));
        // Too large a scale is cut to the limit, 10000.00, instead of going back to a default, and
        // the dialog stays open.
        Type(Find(dialog, "row10Edit"), "20000");
        Press(dialog, "Return");
        EXPECT_EQ(TextOf(dialog, "row10Edit"), "10000.00") << "the largest scale";
        EXPECT_EQ(feedback.Beeps, 1);
        Type(Find(dialog, "row10Edit"), "50");
        auto& mode = Find<QComboBox>(dialog, "objectModeCombo");
        mode.setCurrentIndex(2);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
        // emits it itself.
        mode.activated(2);
        EXPECT_FALSE(IsChecked(dialog, "row10Check"));
        EXPECT_FALSE(Find(dialog, "row10Check").isEnabled());
        Click(Find(dialog, "resetButton"));
        EXPECT_TRUE(Find(dialog, "row10Check").isEnabled());
        EXPECT_TRUE(IsChecked(dialog, "row0Check"));
        // After the reset a single click gives Continuous; the two clicks made before it no longer
        // count.
        Click(marker);
        Click(Find(dialog, "row12Check"));
        Type(Find(dialog, "row12Edit"), "45");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(ParamSettingDlg(info).Ask());
    EXPECT_EQ(info.Tap.PositionXKey, KeyFlag::Continuous);
    // Row 10 was ticked, then cleared by the object mode and not ticked again; row 12 was ticked
    // after the reset.
    EXPECT_TRUE(info.Apply[12] && !info.Apply[10]);
    EXPECT_EQ(info.Layer.RotationZ, 45);
}

TEST_F(Dialogs, ParameterSettingsOfSeveralCellsOrNoCelShowLess)
{
    Select(LayerColumn(1), 1, 4);
    ParamSettingInfo info = cmGetParamSettingInfo(window);
    user.WillAnswer([&](QWidget& dialog) {
        // With several cells selected this click changes nothing, and the key is still None at the
        // end.
        Click(Find(dialog, "marker0"));
        EXPECT_FALSE(Find(dialog, "row8Check").isEnabled()) << "the cell holds no cel";
        // The edit box is not merely disabled but absent, so findChild is asked directly and null
        // is the expected result.
        EXPECT_EQ(dialog.findChild<QWidget*>("row8Edit"), nullptr);
        Press(dialog, "Return");
    });
    ASSERT_TRUE(ParamSettingDlg(info).Ask());
    EXPECT_EQ(info.Tap.PositionXKey, KeyFlag::None);
}

struct InbetweenSetup : Dialogs {
    // Performs the drags on the graph, clicks the given button if there is one, applies, and
    // returns the resulting graph. A drag whose ends are equal is a plain click.
    SpeedGraph Draw(const std::vector<std::pair<QPoint, QPoint>>& drags, const char* button)
    {
        InbetweenInfo info;
        // Starts in another mode so that the check of mode5Radio proves that drawing switched it.
        info.Mode = InbetweenMode::Uniform;
        user.WillAnswer([&](QWidget& dialog) {
            auto& graph = Find(dialog, "graphView");
            for (const auto& [from, to] : drags) {
                // Graph coordinates lie one pixel in from the widget's corner, hence the added (1,
                // 1).
                QTest::mousePress(&graph, Qt::LeftButton, {}, from + QPoint(1, 1));
                QTest::mouseMove(&graph, to + QPoint(1, 1));
                QTest::mouseRelease(&graph, Qt::LeftButton, {}, to + QPoint(1, 1));
            }
            EXPECT_TRUE(drags.empty() || IsChecked(dialog, "mode5Radio"));
            if (button)
                Click(Find(dialog, button));
            Click(Find(dialog, "applyButton"));
        });
        EXPECT_EQ(InbetweenSetupDlg(info).Ask(), InbetweenSetupDlg::Ending::Apply);
        return info;
    }
};

TEST_F(InbetweenSetup, PointsAreAddedDraggedAndDroppedAway)
{
    // The two end points are there from the start. The first two drags add one each, and the
    // second is still held while it moves from 200 to 190; the click at (10, 10) finds four points
    // and adds none.
    const SpeedGraph four =
        Draw({{{60, 100}, {60, 100}}, {{200, 20}, {190, 10}}, {{10, 10}, {10, 10}}}, nullptr);
    EXPECT_EQ(four.GraphPointCount, 4) << "a fifth is not added";
    EXPECT_EQ(four.GraphPoints[2].X, 190);

    const SpeedGraph three =
        Draw({{{60, 100}, {60, 100}}, {{200, 20}, {200, 20}}, {{60, 100}, {1, 126}}}, nullptr);
    EXPECT_EQ(three.GraphPointCount, 3) << "point 2 dropped onto point 1";
    EXPECT_EQ(three.GraphPoints[1].X, 200);

    // Reversing mirrors both axes: 255 - 60 = 195 and 127 - 100 = 27.
    const SpeedGraph reversed = Draw({{{60, 100}, {60, 100}}}, "reverseButton");
    EXPECT_EQ(reversed.GraphPoints[1].X, 195);
    EXPECT_EQ(reversed.GraphPoints[1].Y, 27);
    EXPECT_EQ(Draw({{{60, 100}, {60, 100}}}, "resetButton").GraphPointCount, 2);
}

TEST_F(InbetweenSetup, AStraightGraphSpacesFramesEvenly)
{
    const std::array<int, 50> places = SpacingOf(SpeedGraph());
    EXPECT_EQ(places.front(), 0);
    // 50 places have 49 gaps of about 5.22 on average. Places are whole numbers, so the tolerance
    // of 1.5 admits gaps of 4, 5 or 6.
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_NEAR(places[i] - places[i - 1], 256 / 49.0, 1.5) << i;
}

} // namespace
} // namespace movra
