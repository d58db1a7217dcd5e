// New sheets, records and rows. The records come without their tracks.
#pragma once

#include "core/score/records.h"

namespace movra {

/// A new sheet, with pegbars and CelBanks added if the settings have too few for one to each layer.
ScoreData cmNewScoreData(ScoreSettings settings);

ScoreHeader cmInitScoreHeader(const ScoreSettings& settings);
inline CompositeInfo cmDefaultCompositeInfo()
{
    return {};
}
inline CameraRecord cmInitCameraRecord()
{
    return {};
}

/// The layer at an index hangs on the pegbar after it and uses the CelBank of the same index.
LayerRecord cmInitLayerRecord(int index);
TapRecord cmInitTapRecord(int index);
CelBankRecord cmInitCelBankRecord(int index);

/// "CAM", "-BG", "#01", "#02" and so on.
std::string cmGetTapName(int index);

inline CameraFrame cmInitCameraFrame()
{
    return {};
}
inline LayerCell cmInitLayerCell()
{
    return {};
}
inline SubLayerCell cmInitSubLayerCell()
{
    return {};
}

/// The camera's pegbar stands over the middle of the frame, in front of the others.
TapFrame cmInitTapFrame(bool isCameraTap, int cameraWidth, int cameraHeight);

} // namespace movra
