// The steps that change the shape of a sheet.
#pragma once

#include "core/score/records.h"

#include <string_view>

namespace movra {

/// Cut a track to a length, or fill it up with new rows.
void cmResizeCameraFrames(SharedArray<CameraFrame>& track, int frameCount);
void cmResizeLayerCells(SharedArray<LayerCell>& track, int frameCount);
void cmResizeSubLayerCells(SharedArray<SubLayerCell>& track, int frameCount);
void cmResizeTapFrames(SharedArray<TapFrame>& track, int frameCount, bool isCameraTap,
                       int cameraWidth, int cameraHeight);

/// The same for an effect; fails, changing nothing, when its plug-in is not registered.
bool cmResizeEffectLayer(EffectLayerRecord& record, int frameCount);

/// Gives a CelBank blank cels for a loader to fill in. CelBank kNone is ignored.
void cmAllocCelRecords(ScoreData& score, int celBank, int count);

/// Takes away a CelBank's cels and its folder. CelBank kNone is ignored.
void cmClearCelBank(ScoreData& score, int celBank);

/// Inserts an empty CelBank; the links and the current CelBank keep to the ones that they named.
void cmInsertCelBank(ScoreData& score, int index, std::string_view name);

// The whole structure edits. Each keeps every link and the current items on what they named; a
// link to what is deleted moves to the last that is left, and so does a current item past the end.
// Counts stay within the header's limits; a caller that would pass them has been refused before.

/// Inserts frames of default values before a frame, which may be the frame count. It fails,
/// changing nothing, when an effect with variables has no registered plug-in.
bool InsertFrames(ScoreData& score, int position, int count);

/// Moves the frames after `first + count` up to `first`, and gives the freed frames at the end
/// default values: the frame count stays. It fails as InsertFrames does.
bool DeleteFrames(ScoreData& score, int first, int count);

/// A new layer with empty cells, on the last pegbar and the last CelBank.
void InsertLayer(ScoreData& score, int index, std::string_view name);
void DeleteLayer(ScoreData& score, int index);

void InsertTap(ScoreData& score, int index, std::string_view name, ColorRef color);
void DeleteTap(ScoreData& score, int index);

void DeleteCelBank(ScoreData& score, int index);

} // namespace movra
