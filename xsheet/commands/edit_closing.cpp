#include "xsheet/commands/edit_closing.h"

#include "core/edit/undo.h"

namespace movra {

bool FinishEdit(ScoreWindow& window, EditScope scope)
{
    bool shown = true;
    if (scope == EditScope::Structure)
        shown = window.RefreshAll();
    else
        window.RefreshValues();
    const bool snapshotTaken = cmChangeUndoBuffer(window);
    return shown && snapshotTaken;
}

} // namespace movra
