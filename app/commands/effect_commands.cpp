/*
 * Deletes or sets up the current effect of the current column of the topmost sheet. Both commands
 * find that effect through CurrentEffect, and call cmChangeUndoBuffer only once the edit has
 * succeeded. Both dereference the topmost sheet, so one must be open before either runs.
 */
#include "app/commands/effect_commands.h"

#include "app/shell/frame_window.h"
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "plugin-manager/effect_plug_ins.h"
#include "render/effects/effect_dialog.h"
#include "render/effects/effect_list.h"

namespace movra {
namespace {

ScoreColumn CurrentEffect(const ScoreData& score)
{
    // The list's Current counts within one owner column, so the effect is named by the two
    // together.
    const ScoreColumn owner = CurrentColumn(score);
    return EffectColumn(owner, cmGetEffectList(score, owner).Current);
}

// The plug-in's name, or the name of its file when it is not there.
std::string EffectName(const EffectLayerRecord& record)
{
    EffectPlugInInfo info = {};
    if (mvGetEffectPlugInInformation(record.PlugInId, &info, nullptr))
        return info.Name;
    return record.Name;
}

} // namespace

bool cmDeleteEffectColumn(FrameWnd& frame)
{
    ScoreWindow& window = *cmGetScoreWindow();
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const ScoreColumn effect = CurrentEffect(score);
    cmSetErrorID(Message::AskDeleteEffect,
                 {.Text1 = EffectName(cmGetEffectLayerRecord(score, effect)), .Force = true});
    // Any answer but Yes returns true, because false is kept for a deletion that failed.
    if (cmShowErrorMessage(ToWindowHandle(&frame)) != Answer::Yes)
        return true;
    return cmDeleteEffect(window, effect) && cmChangeUndoBuffer(window);
}

bool cmSetupEffectColumn()
{
    ScoreWindow& window = *cmGetScoreWindow();
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    int err = 0;
    // A false result with err still 0 is a cancel and returns true; any other err returns false.
    if (!cmSettingEffect(sheet.Score, CurrentEffect(sheet.Score), sheet.RenderImage.Get(), err))
        return err == 0;
    window.RefreshValues();
    return cmChangeUndoBuffer(window);
}

} // namespace movra
