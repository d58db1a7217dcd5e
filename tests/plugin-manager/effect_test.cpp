/*
 * Checks the registry of effect plug-ins: the parameters kept from registration, the menu built
 * from names and categories, and calls into the effects. Effects are looked up by their type, and
 * the first file of a type wins. The fake effects come from a test folder and have to be
 * registered before a lookup or a menu can succeed. The last test nests one plug-in's call inside
 * another's.
 */
#include "tests/support/fakes.h"

#include <QMenu>

#include <gmock/gmock.h>

namespace movra {
namespace {

using testing::ElementsAre;

constexpr uint32_t kGlow = FourCC("GLOW");

struct Effects : testing::Test {
    PlugInFolder folder;
    int err = -1;
};

TEST_F(Effects, KeepTheirParametersAndTheFirstOfEachType)
{
    // Filling the whole name leaves no terminator, so the manager has to cut it to 63 letters and
    // end it itself.
    EffectVariableParam unterminated = {1, 2, 0, ""};
    std::ranges::fill(unterminated.Name, 'v');
    folder.AddEffect("a.mpf", {.TypeId = kGlow,
                               .Name = std::string(64, 'n'),
                               .Variables = {{5, 100, -100, "Intensity"}, unterminated},
                               .FixedDefaults = {1, 2, 3}});
    // Repeats the type of a.mpf, which is found first, so two effects remain.
    folder.AddEffect("b.mpf", {.TypeId = kGlow, .Name = "Duplicate"});
    folder.AddEffect("c.mpf", {.TypeId = 1});
    ASSERT_EQ(folder.RegisterEffects(), 0);
    EXPECT_EQ(mvGetEffectPlugInCount(), 2U);

    EffectPlugInInfo info;
    ASSERT_TRUE(mvGetEffectPlugInInformation(kGlow, &info, &err));
    EXPECT_EQ(info.Name, std::string(63, 'n'));
    EXPECT_EQ(info.Path, folder / "a.mpf");

    EffectVariableParam variable;
    // Variables are numbered from 1: with two of them, 0 and 3 are refused below.
    ASSERT_TRUE(mvGetEffectPlugInVariableParam(kGlow, 1, &variable, &err));
    EXPECT_TRUE(variable.Default == 5 && variable.Maximum == 100 && variable.Minimum == -100);
    ASSERT_TRUE(mvGetEffectPlugInVariableParam(kGlow, 2, &variable, &err));
    EXPECT_EQ(variable.Name, std::string(63, 'v'));

    const OwnedHandle fixed(mvAlloc(4, &err));
    ASSERT_TRUE(mvEffectPlugInInitFixedParam(kGlow, fixed.Get(), &err));
    // The three defaults 1, 2 and 3 fill the first bytes of the four, and the last byte reads as
    // 0.
    EXPECT_EQ(LoadBigEndian<uint32_t>(LockedHandle(fixed.Get()).Data().data()), 0x01020300U);

    EXPECT_FALSE(mvGetEffectPlugInVariableParam(kGlow, 0, &variable, &err));
    EXPECT_FALSE(mvGetEffectPlugInVariableParam(kGlow, 3, &variable, &err));
    EXPECT_FALSE(mvEffectPlugInInitFixedParam(1, fixed.Get(), &err));
    // Still the starting value: the successful calls and the refusals so far have left err alone.
    EXPECT_EQ(err, -1);
    // Two bytes cannot hold the three defaults.
    EXPECT_FALSE(mvEffectPlugInInitFixedParam(kGlow, OwnedHandle(mvAlloc(2, &err)).Get(), &err));
    EXPECT_FALSE(mvGetEffectPlugInInformation(2, &info, &err));
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
}

TEST_F(Effects, FillAMenuByCategoryAndName)
{
    const std::string longest(63, 'M');
    const FakeEffect effects[] = {
        {1, "rgb", "Tone"},   {2, "Alpha", "Other", true}, {3, "Sepia", "Tone"}, {4, "B&W", "Tone"},
        {5, "Focus", "Blur"}, {6, "y", longest},           {7, "x", longest}};
    for (const FakeEffect& effect : effects)
        folder.AddEffect(std::to_string(effect.TypeId) + ".mpf", effect);

    StartApplication();
    QMenu menu;
    menu.addAction("None");
    menu.addAction("Last");
    // Nothing is registered yet, so there is nothing to insert.
    EXPECT_FALSE(mvInsertMenuEffectPlugIn(ToMenuHandle(&menu), 25000));
    ASSERT_EQ(folder.RegisterEffects(), 0);
    ASSERT_TRUE(mvInsertMenuEffectPlugIn(ToMenuHandle(&menu), 25000));

    std::vector<std::string> shown;
    // Makes one line for each entry, with the category cut to five letters and then its items with
    // their IDs. An entry without a submenu, such as "Last", gives just its name and the colon.
    for (const QAction* category : menu.actions()) {
        QString line = category->text().left(5) + ":";
        for (const QAction* item :
             category->menu() ? category->menu()->actions() : QList<QAction*>())
            line += " " + item->text() + "=" + item->data().toString();
        shown.push_back(line.toStdString());
    }
    // The categories take the place of "None" and stand before "Last", with "Other" after the
    // sorted ones. IDs count up in menu order, not in order of type. Names sort without regard to
    // case, so rgb comes before Sepia. The ampersand is doubled because Qt takes a single one as
    // the mark of a shortcut key.
    EXPECT_THAT(shown, ElementsAre("Blur: Focus=25000", "MMMMM: x=25001 y=25002",
                                   "Tone: B&&W=25003 rgb=25004 Sepia=25005", "Other: Alpha=25006",
                                   "Last:"));
    uint32_t type = 0;
    // The IDs run from 25000 to 25006 for seven effects. 25004 is the fifth item, rgb, whose type
    // is 1, and 25007 is past the end.
    EXPECT_TRUE(mvMenuIDToEffectPlugInType(25004, 0, &type) && type == 1);
    EXPECT_FALSE(mvMenuIDToEffectPlugInType(25007, 0, &type));
}

TEST_F(Effects, OneCanFilterWhileAnothersDialogIsOpen)
{
    MvWindow dialog = nullptr;
    // Called from inside the dialog's probe below. The numbers 1 to 5 differ so that a value put
    // into the wrong field would show.
    folder.AddEffect("filter.mpf", {.TypeId = kGlow}, [](const ProbeCall& call) {
        const auto& block = *static_cast<EffectPlugInParam*>(call.Block);
        EXPECT_EQ(call.Selector, EFFECT_DO_FILTER);
        EXPECT_TRUE(block.Image == 1 && block.MaskImage == 2 && block.FixedParams == 3 &&
                    block.Values == 4 && block.ThreadCount == 5 && block.Abort == mvAbort &&
                    block.PrivateValue == ~kGlow);
        return Fail(call.Err, MVERR_ABORT);
    });
    folder.AddEffect("dialog.mpf", {.TypeId = 1}, [&](const ProbeCall& call) {
        const auto& block = *static_cast<EffectPlugInParam*>(call.Block);
        EXPECT_EQ(call.Selector, EFFECT_SETTING_DIALOG);
        EXPECT_TRUE(block.PreviewImage == 6 && block.Context.EffectIndex == 7 &&
                    block.Host.AlwaysTrue == mvAbort && block.Header.DialogWindow == &dialog &&
                    !block.Progress);
        int code = 0;
        // The inner call fails into a code of its own; the outer err still has to end as 0.
        EXPECT_FALSE(mvEffectPlugInDoFilter(kGlow, {0, 1, 2, 3, 4, 5, mvAbort, nullptr}, &code));
        EXPECT_EQ(code, MVERR_ABORT);
        // The dialog's module must have stayed loaded through the other plug-in's call. This
        // answer becomes the result of mvEffectPlugInSettingDialog.
        return int(IsLoaded(call.Path));
    });
    ASSERT_EQ(folder.RegisterEffects(), 0);

    EffectSettingDialogParam param = {};
    param.PreviewImage = 6;
    param.Context.EffectIndex = 7;
    param.Host.AlwaysTrue = mvAbort;
    param.DialogWindow = &dialog;
    EXPECT_EQ(mvEffectPlugInSettingDialog(1, param, &err), 1);
    EXPECT_EQ(err, 0);
}

} // namespace
} // namespace movra
