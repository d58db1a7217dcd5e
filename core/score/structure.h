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

} // namespace movra
