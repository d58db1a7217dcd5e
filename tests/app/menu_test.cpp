/*
 * Walks the whole menu after each change of state and compares the commands found enabled or
 * checked with a complete expected list, so an item too many fails as surely as one too few. A
 * test starts the program, then changes the state through commands, key presses or direct writes
 * to the sheet and the preferences. The windows record the commands and refreshes that reach them,
 * which shows where a key or a menu choice ended up. Steps within a test build on the state left
 * by earlier ones, so their order matters.
 */
#include "app/commands/accelerators.h"
#include "core/edit/undo.h"
#include "tests/app/fixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <set>

namespace movra {
namespace {

using enum Command;
using testing::ElementsAre;

struct Menus : AppTest {
    // The numbers of the commands that the menus offer.
    std::set<int> Enabled()
    {
        std::set<int> ids;
        // The callback answers false for every item, so the search finds no match and passes
        // through the entire menu.
        FindMenuItem([&](const MenuItem& item) {
            if (item.Id >= NewScore && Item(item.Id).isEnabled())
                ids.insert(static_cast<int>(item.Id));
            return false;
        });
        return ids;
    }

    // What a step enables, and as negative numbers what it disables.
    std::set<int> ChangeBy(const std::function<void()>& step)
    {
        const std::set<int> before = Enabled();
        step();
        // The later set is turned into the difference in place. A number found in both sets is
        // erased, one found only in the earlier set goes in negated, and what remains is newly
        // enabled: {1, 2} before and {2, 3} after give {-1, 3}.
        std::set<int> change = Enabled();
        for (const int id : before) {
            if (change.erase(id) == 0)
                change.insert(-id);
        }
        return change;
    }
};

TEST_F(Menus, FewItemsAreEnabledWithNoSheetOrOneThatCannotBeEdited)
{
    Start();
    for (const Command window : {StageWindow, RenderingWindow})
        Issue(window);
    // The sheet counts as modified too, so the list shows what a sheet with changes still offers
    // when it cannot be edited.
    Sheet().IsModified = true;
    Sheet().IsEditable = false;
    EXPECT_THAT(Enabled(), ElementsAre(30100, 30103, 30104, 30500, 32600, 32601, 32602, 32603,
                                       35100, 35101, 35200, 35201, 35202, 35500, 38000));
    GetMDIClientWindow()->Close(Top());
    EXPECT_THAT(Enabled(), ElementsAre(30000, 30001, 30002, 30201, 30500, 31200, 38000));
}

TEST_F(Menus, EachChangeOfStateEnablesItsOwnItems)
{
    Start();
    ScoreWndInfo& sheet = Sheet();
    ScoreHeader& header = sheet.Score.Header;
    ScoreSelection& selection = sheet.View.Selection;
    // Each step runs on the state that the steps above it left, and its set holds nothing but the
    // difference. Setting the kind to Upper, for example, takes away 32514, which the step before
    // had brought.
    const std::pair<std::function<void()>, std::set<int>> steps[] = {
        {[&] { cmChangeUndoBuffer(*cmGetScoreWindow()); }, {30103, 31000}},
        {[&] { sheet.Path = "a.tsf"; }, {30105}},
        {[&] { Issue(Copy); }, {31003, 31004, 31005, 31101}},
        {[&] { selection.EndFrame = 1; }, {-31005}},
        {[&] { selection.Owner = ColumnOwner::Layer; }, {32514}},
        {[&] { selection.Kind = TrackKind::Upper; }, {-32000, -32514}},
        {[&] { header.CurrentColumn = 1; }, {32211}},
        {[&] { Issue(FirstEffect); }, {34000, 34001}},
        {[&] { header.LayerCount = header.TapCount = header.CelBankCount = 1; },
         {-32211, -32221, -32231}},
        {[&] { sheet.Score.Sound.Path = "a.wav"; }, {32301, 32302, 32304}},
        {[&] { Issue(StageWindow), Issue(FirstScoreWindow); },
         {33000, 33001, 33002, 33004, 33005, 33006, 33010, 33011, 33012, 33013, 33014, 33100,
          33200}},
        {[&] { Preferences().Windows.Stage.Zoom = 1; }, {-33200, 33201}},
        {[&] { Frame().Playback().Start([] { return true; }); }, {-33100, 33101}},
        {[&] { Issue(RenderingWindow); },
         {30106,  35000,  35100,  35101,  35200,  35201,  35202,  35300,  -31001, -31002,
          -31003, -31004, -31006, -31100, -31101, -32100, -32101, -32400, -32401, -32402,
          -32510, -32511, -32512, -32513, -32700, -32701, -34000, -34001}},
        {[&] { sheet.RenderZoom = 20; }, {-35200}},
        {[&] { sheet.RenderZoom = -10; }, {35200, -35201}},
        {[&] { mvInitializeDDRPlugIn_E(nullptr, TEST_PLUG_INS, kTestHostId, nullptr); },
         {30300, 30301, 35301}},
        {[&] { mvDestroyFilePlugIn(); }, {-30106, -30200, -30201}}};
    // ChangeBy measures afresh for each step, so a wrong set is reported for its own step and the
    // rest still run.
    for (const auto& [step, change] : steps)
        EXPECT_EQ(ChangeBy(step), change);
}

TEST_F(Menus, MarksFollowTheWindowsAndOutlastTheLastSheet)
{
    Start();
    const auto marks = [&] {
        // A vector keeps the order of the menu, which the expected lists below follow.
        std::vector<Command> checked;
        FindMenuItem([&](const MenuItem& item) {
            if (item.Id >= NewScore && Item(item.Id).isChecked())
                checked.push_back(item.Id);
            return false;
        });
        return checked;
    };
    Issue(LayerSettingWindow);
    Issue(RenderingWindow);
    Issue(StageWindow);
    EXPECT_THAT(marks(),
                ElementsAre(BasicView, RGBView, StageWindow, RenderingWindow, CelBankWindow));

    // The stage is handed ShowKeyframes for this item. The mode is then written directly, and its
    // keyframe bit is what marks ShowScaleKeys.
    Issue(ShowScaleKeys);
    EXPECT_THAT(Top(MDIChildKind::Stage).Commands, ElementsAre(ShowKeyframes));
    Preferences().Windows.Stage.ShowMode = kShowKeyframes | kShowPegbar;
    // The rendering window is open but the stage was opened after it, so the first command does
    // not close it and the second one does.
    Issue(RenderingWindow);
    Issue(RenderingWindow);
    EXPECT_FALSE(Preferences().Windows.Composite.Visible);
    EXPECT_THAT(marks(), ElementsAre(ShowScaleKeys, ShowPegbar, StageWindow, CelBankWindow));
    // With the last sheet gone the cel bank window is hidden, yet its mark and its stored flag
    // stay.
    GetMDIClientWindow()->Close(Top());
    EXPECT_THAT(marks(), ElementsAre(ShowScaleKeys, ShowPegbar, StageWindow, CelBankWindow));
    EXPECT_FALSE(Frame().CelBankWindow().isVisible());
    EXPECT_TRUE(Preferences().Windows.Stage.Visible && Preferences().Windows.CelBank.Visible);
}

TEST_F(Menus, KeysReachEnabledCommandsFromAnyControlAndDisabledOnesNever)
{
    Start();
    // The field is a local with the sheet's window as its parent. It has to be destroyed before
    // that window, which would otherwise delete it.
    QLineEdit edit(&Top());
    edit.show();
    edit.setFocus();
    // The first Ctrl+S leaves no entry because the sheet is unmodified. The digit goes into the
    // field as text, while X is taken as a command even with the field in focus.
    Press(edit, "Ctrl+S 7 X Ctrl+A Ctrl+Num+8 Alt+Num+3 Alt+, Ctrl+R");
    Sheet().IsModified = true;
    Press(edit, "Ctrl+S Ctrl+Shift+S");
    EXPECT_THAT(Top().Commands, ElementsAre(PositionXHotkey, SelectAll, SetContinuousKey,
                                            SetFirstMarker + 3, FirstFrame, Save, SaveAs));
    EXPECT_EQ(edit.text(), "7");

    // With Shift held the event carries the shifted sign, such as ) or >, so these lookups also
    // pass the scan code of the key.
    const auto command = [](int key, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
        return FindAccelerator(QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0));
    };
    EXPECT_EQ(command(Qt::Key_ParenRight, Qt::AltModifier | Qt::ShiftModifier, 19),
              ClearFirstMarker);
    EXPECT_EQ(command(Qt::Key_Greater, Qt::AltModifier | Qt::ShiftModifier, 60), StagePlay);
    EXPECT_EQ(command(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 86), RenderZoomIn);
}

TEST_F(Menus, TheStatusBarExplainsTheItemThatIsHighlighted)
{
    Start();
    const QLabel& status = Find<QLabel>(Frame(), "statusText");
    const auto helpAfter = [&](const char* keys) {
        Press(Frame(), keys);
        return status.text();
    };
    EXPECT_EQ(helpAfter("Alt+F"), "Creates a new x-sheet");
    EXPECT_EQ(helpAfter("Right"), "Returns to the previous state");
    EXPECT_EQ(helpAfter("Esc Esc Alt+C"), "");
    EXPECT_EQ(helpAfter("Right Right"), "Adds an effect plug-in in the current layer");
    // Return runs the highlighted item, so its explanation gives way to the program's name and one
    // effect is added. Ctrl+Z then takes that effect away.
    EXPECT_EQ(helpAfter("Return"), "CoreMovra 5.1");
    EXPECT_EQ(Sheet().Score.Camera.Effects.Count(), 1);
    Press(Frame(), "Ctrl+Z");
    EXPECT_EQ(Sheet().Score.Camera.Effects.Count(), 0);
}

TEST_F(Menus, TheWindowListNamesTheOpenSheetsWithoutGaps)
{
    Start({"a.tsf", "notes.txt", "b&w.TSF", "c.tsf"});
    // Three of the four names become sheets: the text file is left out, and the extension counts
    // in capitals too. The later steps need all three, so the test stops here if they do not
    // arrive.
    ASSERT_TRUE(WaitUntil([] { return EnumScoreWindows().size() == 3; }));
    Issue(StageWindow);
    Issue(FirstScoreWindow);
    EXPECT_EQ(Sheet().Path, "a.tsf");
    EXPECT_EQ(Top(MDIChildKind::Stage).Refreshes, 1);

    Issue(Close);
    EXPECT_EQ(Top(MDIChildKind::Stage).Refreshes, 2);
    // The list closes up after a.tsf is gone. The ampersand is doubled because Qt takes a single
    // one as the mark of a shortcut letter.
    EXPECT_EQ(Item(FirstScoreWindow).text(), "b&&w.TSF");
    EXPECT_TRUE(Item(FirstScoreWindow + 1).isChecked());
    // Two sheets are left, so the third entry names none and c.tsf stays on top.
    Issue(FirstScoreWindow + 2);
    EXPECT_EQ(Sheet().Path, "c.tsf");
}

} // namespace
} // namespace movra
