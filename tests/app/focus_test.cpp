#include "app/shell/frame_window.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "render/effects/effect_list.h"
#include "tests/xsheet/fixture.h"
#include "ui/windows/mdi_client.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace movra {
namespace {

using enum Command;

// The controls that Tab takes the focus to, from where it is until it comes back there.
std::vector<QWidget*> TabRound(QWidget& window)
{
    std::vector<QWidget*> round;
    QWidget* start = QApplication::focusWidget();
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(window.window()->windowHandle(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (focus == start)
            return round;
        round.push_back(focus);
    }
    ADD_FAILURE() << "Tab does not come back to where it began.";
    return round;
}

// What Tab must reach: each control that takes the focus by Tab, but for a radio button that is
// not checked, which the arrow keys reach within its group.
bool MustBeReached(const QWidget& control)
{
    if (!control.isVisibleTo(control.window()) || !control.isEnabled() ||
        !(control.focusPolicy() & Qt::TabFocus) || control.focusProxy())
        return false;
    const auto* radio = dynamic_cast<const QRadioButton*>(&control);
    return !radio || radio->isChecked() || !radio->autoExclusive();
}

// The names of the controls of a dialog or window that Tab does not reach, of those outside it
// that it reaches, and of edits that show a selection without the focus.
std::vector<std::string> FocusFaults(QWidget& dialog)
{
    std::vector<std::string> faults;
    const auto nameOf = [](const QWidget* control) {
        if (!control)
            return std::string("nothing");
        const auto* button = dynamic_cast<const QAbstractButton*>(control);
        return (control->metaObject()->className() + std::string(" ") +
                (button ? button->text() : control->objectName()).toStdString());
    };
    // Only the edit that has the focus shows a selection.
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->hasSelectedText() && !edit->hasFocus())
            faults.push_back("selected without the focus: " + nameOf(edit));
    }
    const std::vector<QWidget*> round = TabRound(dialog);
    QWidget* start = QApplication::focusWidget();
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (MustBeReached(*control) && control != start && std::ranges::count(round, control) == 0)
            faults.push_back("not reached: " + nameOf(control));
    }
    for (QWidget* control : round) {
        if (!control || (control != &dialog && !dialog.isAncestorOf(control)))
            faults.push_back("outside: " + nameOf(control));
    }
    return faults;
}

struct DialogFocus : SheetTest {
    // Opens the dialog of a command, takes Tab round it and closes it with Esc.
    void ExpectNoFaults(Command command)
    {
        Frame().Menus().cmUpdateMenu();
        const QList<QAction*> items = Frame().Menus().findChildren<QAction*>();
        const auto item = std::ranges::find_if(
            items, [command](QAction* action) { return action->data() == int(command); });
        ASSERT_TRUE(item != items.end() && (*item)->isEnabled()) << int(command);
        user.WillAnswer([command](QWidget& dialog) {
            EXPECT_THAT(FocusFaults(dialog), testing::IsEmpty())
                << dialog.windowTitle().toStdString() << " (" << static_cast<int>(command) << ")";
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        });
        Issue(command);
    }
};

TEST_F(DialogFocus, TabGoesRoundEveryControlOfEachDialogAndOnlyTheFocusShowsASelection)
{
    NewSheet({.Name = "focus.tsf", .FrameCount = 24, .LayerCount = 2});
    Sheet().cmSetScoreSelection(ScoreSelection::Of(ScoreColumn{}, 0, 3));
    for (const Command command :
         {ParameterSettings, FollowSetup, RandomInput, Calculation, JumpToFrame, InbetweenSetup,
          InsertFrames, DeleteFrames, InsertTap, RenameTap, GeneralSettings, SheetInformation,
          SheetMemo, InPoint, ChangePreferences, Export})
        ExpectNoFaults(command);
    Sheet().cmSetScoreSelection(ScoreSelection::Of(LayerColumn(0), 0, 3));
    for (const Command command : {ParameterSettings, CelNumberAutoInput, InsertLayer, RenameLayer,
                                  InsertCelBank, RenameCelBank})
        ExpectNoFaults(command);
    // Batch Export closes the open sheets first.
    for (const Command command : {BatchExport, About})
        ExpectNoFaults(command);
}

struct WindowFocus : SheetTest {
    WindowFocus()
    {
        NewSheet({.Name = "focus.tsf", .FrameCount = 24, .LayerCount = 2});
        for (const Command command :
             {StageWindow, ZViewWindow, RenderingWindow, CelBankWindow, LayerSettingWindow})
            Issue(command);
    }

    void Activate(MDIChildKind kind)
    {
        QApplication::setActiveWindow(&Frame());
        GetMDIClientWindow()->Activate(*FindTopMDIChild(kind));
        Settle();
    }

    ToolWnd& LayerSetup() { return Frame().LayerSettingWindow(); }

    // The faults of a window, from its first control when it has the focus itself or has lost it
    // to a control that hides.
    static std::vector<std::string> WindowFaults(QWidget& window)
    {
        SCOPED_TRACE(window.objectName().toStdString());
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == &window || !focus->isVisible())
            Press(window, "Tab");
        return FocusFaults(window);
    }

    void ShowLayerSetupTab(bool isPreview)
    {
        Click(LayerSetup(), {isPreview ? 118 : 180, 10});
        Settle();
    }
};

TEST_F(WindowFocus, TabGoesRoundTheControlsOfEachMainWindowAndStaysInIt)
{
    Sheet().cmSetCurrentLayer(1);
    for (const MDIChildKind kind :
         {MDIChildKind::Score, MDIChildKind::Stage, MDIChildKind::ZView, MDIChildKind::Composite}) {
        Activate(kind);
        QWidget& window = *FindTopMDIChild(kind);
        EXPECT_THAT(WindowFaults(window), testing::IsEmpty()) << window.objectName().toStdString();
    }
    for (ToolWnd* window : {&Frame().CelBankWindow(), &LayerSetup()}) {
        QApplication::setActiveWindow(window);
        Settle();
        EXPECT_THAT(WindowFaults(*window), testing::IsEmpty())
            << window->objectName().toStdString();
    }
    ShowLayerSetupTab(true);
    EXPECT_THAT(WindowFaults(LayerSetup()), testing::IsEmpty()) << "Layer Setup's preview";
    // The Layer tab hides Position Z and the pegbar's colour.
    Activate(MDIChildKind::Stage);
    Preferences().Windows.Stage.TabMode = StageTab::Layer;
    FindTopMDIChild(MDIChildKind::Stage)->Refresh(SheetChange::Everything);
    EXPECT_THAT(WindowFaults(*FindTopMDIChild(MDIChildKind::Stage)), testing::IsEmpty())
        << "the Layer tab";
}

TEST_F(WindowFocus, TheKeysWorkThePanelsTabsSliderAndButtonsWhereTabHasTakenThem)
{
    Activate(MDIChildKind::Stage);
    QWidget& stage = *FindTopMDIChild(MDIChildKind::Stage);
    const StageWindowState& state = Preferences().Windows.Stage;
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };
    // The fields keep their order, and lead on to the buttons beside them.
    Press(stage, "Shift+Tab");
    EXPECT_EQ(focused(), "stageButton4045");
    // What was typed and not entered goes, wherever Tab goes on to.
    Find(stage, "stageField8").setFocus();
    Press(stage, "7 Tab");
    EXPECT_EQ(focused(), "stageButton1034");
    EXPECT_EQ(Find<QLineEdit>(stage, "stageField8").text(), "1");

    Find(stage, "stageTabs").setFocus();
    Press(stage, "Right");
    EXPECT_EQ(state.TabMode, StageTab::Layer);
    Press(stage, "Left Left");
    EXPECT_EQ(state.TabMode, StageTab::Pegbar);
    EXPECT_EQ(focused(), "stageTabs");

    Find(stage, "stageSlider").setFocus();
    Press(stage, "Right Right Left");
    EXPECT_EQ(Score().Header.CurrentFrame, 1);
    Press(stage, "Left Left");
    EXPECT_EQ(Score().Header.CurrentFrame, 0);

    // Space presses a button rather than bring the sheet forward; the scale tool then takes the
    // keyboard to Scale X, as a click does.
    Find(stage, "stageButton4011").setFocus();
    Press(stage, "Space");
    EXPECT_EQ(state.Tool, StageTool::Scale);
    EXPECT_EQ(focused(), "stageField3");
    EXPECT_EQ(GetActiveMDIChild(), &stage);

    QApplication::setActiveWindow(&LayerSetup());
    Find(LayerSetup(), "tabs").setFocus();
    Press(LayerSetup(), "Left");
    EXPECT_EQ(Preferences().Windows.LayerSetting.TabMode, LayerSettingTab::Preview);
    EXPECT_TRUE(Find(LayerSetup(), "playButton").isVisibleTo(&LayerSetup()));
    Press(LayerSetup(), "Right");
    EXPECT_EQ(Preferences().Windows.LayerSetting.TabMode, LayerSettingTab::Setup);
}

TEST_F(WindowFocus, TheKeysWorkTheSheetsHeaderAndTheZViewsSlidersAsTheMouseDoes)
{
    // The camera, layer 0 with a glow, and layer 1.
    Activate(MDIChildKind::Score);
    Sheet().cmSetCurrentLayer(1);
    ASSERT_TRUE(cmAddEffect(Sheet(), FourCC("GLOW")) && cmChangeUndoBuffer(Sheet()));
    const ScoreColumn glow = EffectColumn(LayerColumn(0), 0);
    // Tab goes on from the value box, and what was typed there and not entered goes.
    Sheet().ValueEdit().setFocus();
    Press(Sheet(), "7 Tab");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "inputPanelKeys");
    EXPECT_EQ(Sheet().ValueEdit().text(), "360.00");
    const auto depth = [](int tap) { return cmGetTapFrame(Score(), tap, 0).PositionZ; };
    struct Case {
        const char* What;
        MDIChildKind Window;
        const char* Keys;
        std::function<bool()> Done;
        bool IsUndone = false;        ///< By one Undo, as after a click or a drag.
        std::optional<int> Pick = {}; ///< In the menu that opens.
    };
    const Case cases[] = {
        {"inputPanelKeys", MDIChildKind::Score, "Space",
         [] { return Sheet().Info().IsInputPanelShown; }},
        {"soundFoldKeys", MDIChildKind::Score, "Return",
         [] { return Score().Sound.IsColumnShown; }},
        // In a row the keys begin at the first control in sight: layer 0's Lower triangle.
        {"switchKeys", MDIChildKind::Score, "Right Space",
         [] { return !Score().Layers[0].IsVisible; }, true},
        {"switchKeys", MDIChildKind::Score, "Right Right Right Space",
         [&] { return !cmGetEffectLayerRecord(Score(), glow).IsEnabled; }, true},
        // The names of the main columns and the glow's, from the glow's; Enter selects the whole
        // column, as a double click does.
        {"nameKeys", MDIChildKind::Score, "Left Left Space",
         [] { return Score().Header.CurrentColumn == 0; }},
        {"nameKeys", MDIChildKind::Score, "Right Right Right Return",
         [] {
             return Score().Header.CurrentColumn == 2 &&
                    Sheet().Info().View.Selection == ScoreSelection::Of(LayerColumn(1), 0, 23);
         }},
        {"nameKeys", MDIChildKind::Score, "Left Space",
         [] {
             return Score().Header.CurrentColumn == 1 && Score().Layers[0].Effects.Current == 0;
         }},
        {"nameKeys", MDIChildKind::Score, "Return",
         [&] { return Sheet().Info().View.Selection == ScoreSelection::Of(glow, 0, 23); }},
        {"switchKeys", MDIChildKind::Score, "Left Space",
         [] { return !Score().Layers[0].Effects.IsShown; }},
        {"switchKeys", MDIChildKind::Score, "Left Left Left Shift+Return",
         [] { return Score().Layers[0].Lower.IsShown && cmCountColumns(Score()) == 4; }},
        // The rows share the column: layer 0, now after its Lower track.
        {"celBankKeys", MDIChildKind::Score, "Space",
         [] { return Score().Layers[0].CelBank == kNone; }, true, kNone},
        {"pegbarKeys", MDIChildKind::Score, "Left Left Space",
         [] { return Score().Camera.Tap == 2; }, true, 2},
        {"parameterKeys", MDIChildKind::Score, "Right Space",
         [] { return Score().Layers[0].ShownParameter == ParameterID::LayerRotation; }, false,
         int(ParameterID::LayerRotation)},
        // The depth of the current pegbar, the camera's, at the end of its track; then another's.
        {"zViewDepthKeys", MDIChildKind::ZView, "Left", [&] { return depth(0) == 496; }, true},
        {"zViewDepthKeys", MDIChildKind::ZView, "Right Right", [&] { return depth(0) == 500; }},
        {"zViewDepthKeys", MDIChildKind::ZView, "Down PgUp",
         [&] { return depth(1) == 62 && Score().Header.CurrentTap == 0; }, true},
        {"zViewDepthKeys", MDIChildKind::ZView, "PgDown Left", [&] { return depth(1) == -67; },
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.What) + ": " + test.Keys);
        Activate(test.Window);
        QWidget& window = *FindTopMDIChild(test.Window);
        Find(window, test.What).setFocus();
        std::optional<MenuPick> pick;
        if (test.Pick)
            pick.emplace(*test.Pick);
        Press(window, test.Keys);
        EXPECT_TRUE(test.Done());
        // Offscreen, a menu that closes gives the focus back to nothing, as no window is active.
        if (!test.Pick) {
            EXPECT_EQ(QApplication::focusWidget(), &Find(window, test.What));
            EXPECT_FALSE(Sheet().ValueEdit().hasSelectedText() &&
                         test.Window == MDIChildKind::Score)
                << "only the focus shows a selection";
        }
        if (test.IsUndone) {
            Issue(Command::Undo);
            EXPECT_FALSE(test.Done());
        }
    }

    // A step to a column out of sight scrolls the sheet.
    Activate(MDIChildKind::Score);
    Sheet().cmFitScoreWindow(2, 24, true);
    Settle();
    Find(Sheet(), "pegbarKeys").setFocus();
    Press(Sheet(), "Right Right Right");
    EXPECT_GT(Sheet().Info().View.FirstColumn, 0);
}

TEST_F(WindowFocus, AClickOnTheStageOrTheZViewLeavesTheKeyboardInItsValueField)
{
    Activate(MDIChildKind::Stage);
    QWidget& stage = *FindTopMDIChild(MDIChildKind::Stage);
    Press(stage, "Tab Tab");
    QWidget* field = QApplication::focusWidget();
    ASSERT_EQ(field->objectName(), "stageField2");
    for (const QPoint at : {QPoint(200, 300), QPoint(200, 130)}) {
        Click(stage, at);
        EXPECT_EQ(QApplication::focusWidget(), field) << at.y();
    }
    Press(stage, "Tab");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "stageField3");

    Activate(MDIChildKind::ZView);
    QWidget& zView = *FindTopMDIChild(MDIChildKind::ZView);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "zViewDepth");
    Press(zView, "Tab");
    Click(zView, {200, zView.height() - 20});
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "zViewFrame");
}

TEST_F(WindowFocus, AToolWindowsControlsKeepTheKeysThatWorkThem)
{
    // The keys that the document window takes whatever has the focus, but for these.
    Sheet().cmSetCurrentLayer(1);
    Activate(MDIChildKind::Stage);
    const ScoreSelection selection = Sheet().Info().View.Selection;
    QApplication::setActiveWindow(&LayerSetup());
    Find(LayerSetup(), "smoothingCheck").setFocus();
    Press(LayerSetup(), "Space");
    EXPECT_TRUE(cmGetLayerRecord(Score(), 0).IsSmoothed);
    EXPECT_EQ(GetActiveMDIChild(), FindTopMDIChild(MDIChildKind::Stage));

    ShowLayerSetupTab(true);
    Find(LayerSetup(), "mainRadio").setFocus();
    Press(LayerSetup(), "Down");
    EXPECT_TRUE(Find<QRadioButton>(LayerSetup(), "upperRadio").isChecked());
    Press(LayerSetup(), "Down");
    EXPECT_TRUE(Find<QRadioButton>(LayerSetup(), "lowerRadio").isChecked());
    Press(LayerSetup(), "Up");
    EXPECT_TRUE(Find<QRadioButton>(LayerSetup(), "upperRadio").hasFocus());
    EXPECT_EQ(Sheet().Info().View.Selection, selection);

    // The picture buttons too, such as the CelBank's.
    ToolWnd& celBank = Frame().CelBankWindow();
    QApplication::setActiveWindow(&celBank);
    Find(celBank, "nextButton").setFocus();
    Press(celBank, "Space");
    EXPECT_EQ(Score().Header.CurrentCelBank, 1);
    Press(celBank, "Shift+Tab Shift+Tab Space");
    EXPECT_EQ(Score().Header.CurrentCelBank, 0);
    EXPECT_EQ(GetActiveMDIChild(), FindTopMDIChild(MDIChildKind::Stage));
}

} // namespace
} // namespace movra
