// The header of effect columns with shipped effects: which parameter a column shows, and which
// effect Setup opens.
#include "tests/xsheet/fixture.h"

#include "app/commands/menu_state.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "plugin-manager/effect_plug_ins.h"
#include "render/effects/effect_list.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

struct EffectHeader : SheetTest {
    EffectHeader()
    {
        for (const char* file : {"mvBacklight2.mpf", "mvWave.mpf", "mvMirror.mpf", "mvNoise.mpf"})
            std::filesystem::copy_file(std::string(SHIPPED_PLUG_INS) + file, plugIns / file);
    }

    // The entries of the menu that a click on the parameter cell of visible column c opens, a
    // separator as "-" and the checked entry marked with "*"; the one named `pick` is chosen.
    std::vector<QString> ChooseParameter(int column, const QString& pick = {})
    {
        std::vector<QString> entries;
        QTimer answering;
        answering.callOnTimeout([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            answering.stop();
            for (QAction* action : menu->actions()) {
                entries.push_back(action->isSeparator()
                                      ? "-"
                                      : (action->isChecked() ? "*" : "") + action->text());
                if (!pick.isEmpty() && action->text() == pick)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, pick.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        answering.start(2);
        Click(Sheet(), ToQRect(Sheet().Layout().ParameterCellRects[column]).center());
        return entries;
    }

    static ScoreColumn Add(uint32_t plugInId)
    {
        ScoreWnd& sheet = Sheet();
        EXPECT_TRUE(cmAddEffect(sheet, plugInId) && cmChangeUndoBuffer(sheet));
        const ScoreColumn owner = CurrentColumn(Score());
        return EffectColumn(owner, cmGetEffectList(Score(), owner).Count() - 1);
    }

    static int Shown(const ScoreColumn& effect)
    {
        return cmGetEffectLayerRecord(Score(), effect).ShownVariable;
    }
};

TEST_F(EffectHeader, TheParameterCellOffersThePlugInsOwnNames)
{
    NewSheet();
    const ScoreColumn glow = Add(FourCC("BKL2"));
    const ScoreColumn distort = Add(FourCC("WAVE"));
    // Visible columns: the camera, then its effects.
    EXPECT_THAT(ChooseParameter(1, "Spillover"), ElementsAre("*Intensity", "Spillover"));
    EXPECT_EQ(Shown(glow), 2);
    EXPECT_THAT(ChooseParameter(2), ElementsAre("*Mask No.", "-", "Intensity"));
    EXPECT_THAT(ChooseParameter(2, "Intensity"), ElementsAre("*Mask No.", "-", "Intensity"));
    EXPECT_EQ(Shown(distort), 2) << "the separator is not counted";

    // Effects registered with Japanese texts name their parameters in Japanese.
    mvDestroyEffectPlugIn();
    int err = 0;
    ASSERT_TRUE(mvInitializeEffectPlugIn_J(nullptr, (plugIns / "").c_str(), 1000, &err));
    EXPECT_THAT(ChooseParameter(1), ElementsAre("光の強さ", "*広がり"));

    std::filesystem::remove(plugIns / "mvBacklight2.mpf");
    user.WillRead("Unable to find the plug-in file " +
                  QString::fromStdString(cmGetEffectLayerRecord(Score(), glow).Name) + "!");
    EXPECT_THAT(ChooseParameter(1), ElementsAre());
    EXPECT_EQ(Shown(glow), 2);
}

TEST_F(EffectHeader, SetupOpensTheEffectWhoseNameWasClicked)
{
    NewSheet();
    Add(FourCC("NOIS"));
    Add(FourCC("MIRR"));
    // The title of the effect's dialog that opens, by Setup or by what else is given.
    const auto setupCaption = [this](const std::function<void()>& open) {
        QString caption;
        user.WillAnswer([&](QWidget& dialog) {
            caption = dialog.windowTitle();
            movra::Press(dialog, "Esc");
        });
        if (open)
            open();
        else
            Issue(Command::SetupEffect);
        return caption;
    };
    EXPECT_EQ(setupCaption({}), "Noise") << "the first effect added is the current one";
    Click(Sheet(), CellPoint(2, 3));
    EXPECT_EQ(setupCaption({}), "Noise") << "a cell does not choose its effect";

    // The name of an effect makes it the current one, and Setup opens it.
    const QPoint mirrorName = ToQRect(Sheet().Layout().NameRects[2]).center() + QPoint(0, 19);
    // The press starts a drag of the column, which the release ends where it began.
    QWindow* frame = Sheet().window()->windowHandle();
    const QPoint at = Sheet().mapTo(Sheet().window(), mirrorName);
    QCursor::setPos(Sheet().mapToGlobal(mirrorName));
    QTimer::singleShot(20, [&] { QTest::mouseRelease(frame, Qt::LeftButton, {}, at); });
    QTest::mousePress(frame, Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(cmGetEffectList(Score(), ScoreColumn()).Current, 1);
    EXPECT_EQ(setupCaption({}), "Mirror");

    // Collapsed and shown again by its triangle, the camera has no current effect: there is
    // nothing to set up until a name is clicked.
    Issue(Command::CollapseSheet);
    Click(Sheet(), ToQRect(Sheet().Layout().EffectFoldRects[0]).center());
    ASSERT_TRUE(cmGetCameraRecord(Score()).Effects.IsShown);
    EXPECT_EQ(cmGetEffectList(Score(), ScoreColumn()).Current, kNone);
    const MenuState state = ReadMenuState(Frame());
    EXPECT_FALSE(IsEnabled(Command::SetupEffect, state));
    EXPECT_FALSE(IsEnabled(Command::DeleteEffect, state));
    Issue(Command::SetupEffect);

    // Shift with Space on a name opens its effect at once, as Shift with a click does; the keys
    // begin at the camera's name.
    Find(Sheet(), "nameKeys").setFocus();
    EXPECT_EQ(setupCaption([] { Press(Sheet(), "Right Right Shift+Space"); }), "Mirror");
}

} // namespace
} // namespace movra
