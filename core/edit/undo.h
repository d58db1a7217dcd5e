// One level of undo; a second undo brings the edit back.
//
// When there is no memory for a copy, even with every cached cel freed, the sheet loses its copies
// and can no longer be edited, and Message::NoMemoryForUndo is pending. The sheet itself is kept.
#pragma once

#include "core/edit/score_window.h"

namespace movra {

/// Makes one sheet equal to another in all but its rendering settings, or leaves it as it was.
bool cmCreateSameScoreData(ScoreData& destination, const ScoreData& source);

/// Begins the history, with the sheet counting as unmodified.
bool cmCreateUndoBuffers(ScoreWindow& window);

/// Forgets the history, after a change that cannot be undone; cmSetScoreModified should follow.
bool cmResetUndoBuffer(ScoreWindow& window);

/// Takes the snapshot that ends every edit, and marks the sheet as modified.
bool cmChangeUndoBuffer(ScoreWindow& window);

/// Exchanges the sheet and its view with those from before the last edit, and refreshes. The name,
/// the rendering settings, the sound column and what is current all stay as they are.
bool cmUndo(ScoreWindow& window);

void cmSetScoreModified(ScoreWindow& window);

/// Notes that the file now holds this state, and so no longer the one that an undo leads to.
void cmSetScoreSaved(ScoreWindow& window);

} // namespace movra
