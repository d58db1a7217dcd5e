/*
 * Refreshes what an edit touched, then takes the snapshot; running out of memory is passed on only
 * after that.
 */
#include "xsheet/commands/edit_closing.h"

#include "core/edit/undo.h"

namespace movra {

bool FinishEdit(ScoreWindow& window, EditScope scope)
{
    bool shown = true;
    try {
        if (scope == EditScope::Structure)
            shown = window.RefreshAll();
        else
            window.RefreshValues();
    } catch (const std::bad_alloc&) {
        cmChangeUndoBuffer(window);
        throw;
    }
    // Called on its own line, since && would skip it after a failed refresh.
    const bool snapshotTaken = cmChangeUndoBuffer(window);
    return shown && snapshotTaken;
}

} // namespace movra
