/*
 * Hands a sheet command to the first table entry whose range of command numbers contains it, and
 * to cmSheetCommand when none does. The answer of cmSheetCommand is dropped, which is why an
 * unknown command passes without effect.
 */
#include "xsheet/commands/routing.h"

#include "core/edit/undo.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/commands/sheet_command.h"
#include "xsheet/file/score_files.h"
#include "xsheet/score_wnd.h"
#include "xsheet/settings/sheet_settings.h"

namespace movra {
namespace {

using enum Command;

void cmFileCommand(ScoreWnd& window, Command command)
{
    switch (command) {
    case Save:
        cmSaveScore(window);
        break;
    case SaveAs:
        cmSaveScoreAs(window);
        break;
    case Revert:
        cmRevertScore(window);
        break;
    default:
        break;
    }
}

void cmSelectCommand(ScoreWnd& window, Command command)
{
    if (command == SelectAll)
        window.cmSelectAll();
    else
        window.cmSelectCopiedRange();
}

void SoundCommand(ScoreWnd& window, Command command)
{
    cmSoundCommand(window, command);
}

void ScoreSettingCommand(ScoreWnd& window, Command command)
{
    cmScoreSettingCommand(window, command);
}

// Only the window that the user works in takes the marker keys.
void cmFrameMarker(ScoreWnd& window, Command command)
{
    if (&window != GetActiveMDIChild())
        return;
    // The set keys come first and the clear keys after them, ten of each. The remainder gives one
    // marker number for both as long as ClearFirstMarker lies a multiple of ten after
    // SetFirstMarker: the fourth key of either run gives 3.
    window.cmSetFrameMarker((command - SetFirstMarker) % 10, command < ClearFirstMarker);
    if (!cmChangeUndoBuffer(window))
        ShowPendingError();
}

// Both ends of a range belong to it. The ranges rest on the order of the Command enumerators, so a
// new one placed between First and Last goes to that handler as well.
constexpr struct {
    Command First;
    Command Last;
    void (*Handler)(ScoreWnd&, Command);
} kRoutes[] = {
    {Save, Revert, cmFileCommand},
    {SelectAll, SelectCopiedRange, cmSelectCommand},
    {ImportSound, ShowSoundInfo, SoundCommand},
    {GeneralSettings, InPoint, ScoreSettingCommand},
    {SetFirstMarker, ClearFirstMarker + 9, cmFrameMarker},
};

} // namespace

void RouteSheetCommand(ScoreWnd& window, Command command)
{
    for (const auto& route : kRoutes) {
        if (command >= route.First && command <= route.Last)
            return route.Handler(window, command);
    }
    cmSheetCommand(window, command);
}

} // namespace movra
