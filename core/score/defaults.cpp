/*
 * Builds a whole sheet from its settings, and the single records that go into it. cmNewScoreData
 * first settles the counts, then makes the header, layers, CelBanks and pegbars to match them. The
 * rows of each kind of track are built once and shared, so more layers cost hardly any more memory
 * until their tracks are edited.
 */
#include "core/score/defaults.h"

#include "utility/text.h"

namespace movra {
namespace {

constexpr double kCameraPositionZ = 500;
constexpr ColorRef kCameraTapColor = 0x0000FF;
constexpr std::array<ColorRef, 8> kTapColors = {0xFFCC33, 0x00FF00, 0xFF0000, 0x99FF99,
                                                0x00FFFF, 0xFF00FF, 0x3399FF, 0xCC99FF};

} // namespace

ScoreData cmNewScoreData(ScoreSettings settings)
{
    // Raised before the header is made, so that its counts agree with the lists: 10 layers with 5
    // pegbars and 4 CelBanks give 11 and 10. The extra pegbar is the camera's.
    settings.TapCount = std::max(settings.TapCount, settings.LayerCount + 1);
    settings.CelBankCount = std::max(settings.CelBankCount, settings.LayerCount);
    const int frames = settings.FrameCount;

    ScoreData score;
    score.Header = cmInitScoreHeader(settings);
    score.Camera.Frames = {frames, cmInitCameraFrame()};

    const SharedArray<LayerCell> cells(frames, cmInitLayerCell());
    const SharedArray<SubLayerCell> subCells(frames, cmInitSubLayerCell());
    for (int index = 0; index < settings.LayerCount; ++index) {
        LayerRecord& layer = score.Layers.emplace_back(cmInitLayerRecord(index));
        layer.Cells = cells;
        layer.Lower.Cells = subCells;
        layer.Upper.Cells = subCells;
    }
    for (int index = 0; index < settings.CelBankCount; ++index)
        score.CelBanks.push_back(cmInitCelBankRecord(index));

    const SharedArray<TapFrame> tapFrames(frames, TapFrame());
    for (int index = 0; index < settings.TapCount; ++index)
        score.Taps.emplace_back(cmInitTapRecord(index)).Frames = tapFrames;
    // Replaces the shared rows for pegbar 0 alone; the others keep the plain initial placement.
    score.Taps[0].Frames = {frames,
                            cmInitTapFrame(true, settings.CameraWidth, settings.CameraHeight)};
    return score;
}

ScoreHeader cmInitScoreHeader(const ScoreSettings& settings)
{
    ScoreHeader header;
    // Assigns the settings part only, so the markers, current items and texts keep their initial
    // values.
    static_cast<ScoreSettings&>(header) = settings;
    return header;
}

LayerRecord cmInitLayerRecord(int index)
{
    LayerRecord layer;
    layer.Name = mvGetCelLayerName(index);
    layer.Tap = index + 1;
    layer.CelBank = index;
    if (index == 0)
        layer.Transparency = TransparencyMode::Opaque;
    return layer;
}

TapRecord cmInitTapRecord(int index)
{
    TapRecord tap;
    tap.Name = cmGetTapName(index);
    // The eight colours repeat after the camera's own, so pegbar 9 has the colour of pegbar 1.
    tap.Color = index == 0 ? kCameraTapColor : kTapColors[(index - 1) % kTapColors.size()];
    return tap;
}

CelBankRecord cmInitCelBankRecord(int index)
{
    CelBankRecord celBank;
    celBank.Name = mvGetCelLayerName(index);
    return celBank;
}

std::string cmGetTapName(int index)
{
    if (index < 2)
        return index == 0 ? "CAM" : "-BG";
    // The number is one less than the index: 2 gives "#01", 10 gives "#09" and 11 gives "#10".
    return (index - 1 < 10 ? "#0" : "#") + std::to_string(index - 1);
}

TapFrame cmInitTapFrame(bool isCameraTap, int cameraWidth, int cameraHeight)
{
    TapFrame row;
    if (isCameraTap) {
        // Whole pixels: a width of 721 gives 360.
        const int middleX = cameraWidth / 2;
        const int middleY = cameraHeight / 2;
        row.PositionX = row.CenterX = middleX;
        row.PositionY = row.CenterY = middleY;
        row.PositionZ = kCameraPositionZ;
    }
    return row;
}

} // namespace movra
