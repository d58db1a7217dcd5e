#include "core/file/format/repair.h"

#include "core/score/defaults.h"
#include "core/values/parameters.h"
#include "utility/image/image.h"

namespace movra {
namespace {

constexpr int kFarthestWindowPosition = INT16_MAX;
constexpr int kMostColumnsShown = 15;
constexpr int kMostFramesShown = 72;

template <class T>
void Hold(T& value, T least, T most, T initial)
{
    if (value < least || value > most)
        value = initial;
}

void HoldIndex(int& index, int count, int initial = 0)
{
    Hold(index, 0, count - 1, initial);
}

void Repair(CompositeInfo& info)
{
    const CompositeInfo initial = cmDefaultCompositeInfo();
    Hold(info.Resolution, RenderQuality::Lowest, RenderQuality::High, initial.Resolution);
    Hold(info.StageResolution, RenderQuality::Lowest, RenderQuality::Mid, initial.StageResolution);
    Hold(info.SmoothingMode, Smoothing::LayerSettings, Smoothing::Off, initial.SmoothingMode);
    for (int* threads : {&info.ScoreThreads, &info.StageThreads}) {
        if (*threads != 2 && *threads != 4)
            *threads = 1;
    }
}

void Repair(EffectList& effects)
{
    HoldIndex(effects.Current, effects.Count(), kNone);
    for (EffectLayerRecord& effect : effects.Records)
        Hold(effect.ShownVariable, 1, effect.VariableCount, 1);
}

void Repair(CameraRecord& camera)
{
    if (!IsOfLevel(camera.ShownParameter, Level::Tap) &&
        !IsOfLevel(camera.ShownParameter, Level::Camera))
        camera.ShownParameter = cmInitCameraRecord().ShownParameter;
    Repair(camera.Effects);
}

void Repair(LayerRecord& layer, const LayerRecord& initial)
{
    Hold(layer.Blend, BlendMode::Normal, BlendMode::AlphaMask, initial.Blend);
    Hold(layer.Transparency, TransparencyMode::WhiteTransparent, TransparencyMode::Opaque,
         initial.Transparency);
    if (!IsOfLevel(layer.ShownParameter, Level::Layer) &&
        !IsOfLevel(layer.ShownParameter, Level::LayerTap))
        layer.ShownParameter = initial.ShownParameter;
    Repair(layer.Effects);
}

void Repair(CelBankRecord& celBank)
{
    HoldIndex(celBank.TopRow, (celBank.Cels.Size() + kThumbnailsPerRow - 1) / kThumbnailsPerRow);
    HoldIndex(celBank.CurrentCel, celBank.Cels.Size());
    for (CelRecord& cel : celBank.Cels.Edit()) {
        Hold<int>(cel.Width, 0, MV_MAX_IMAGE_SIDE, 0);
        Hold<int>(cel.Height, 0, MV_MAX_IMAGE_SIDE, 0);
    }
}

} // namespace

void Repair(ScoreWindowValues& window)
{
    const ScoreWindowValues initial;
    Hold(window.PosX, -kFarthestWindowPosition, kFarthestWindowPosition, initial.PosX);
    Hold(window.PosY, -kFarthestWindowPosition, kFarthestWindowPosition, initial.PosY);
    Hold(window.HViewLine, 1, kMostColumnsShown, initial.HViewLine);
    Hold(window.VViewLine, 1, kMostFramesShown, initial.VViewLine);
}

void Repair(ScoreHeader& header)
{
    const ScoreHeader initial;
    Hold(header.Unit, LengthUnit::Pixels, LengthUnit::Inches, initial.Unit);
    Hold(header.FrameDisplay, FrameMode::SecondsAndFrames, FrameMode::PageAndFrame,
         initial.FrameDisplay);
    HoldIndex(header.InPoint.Hours, kTimeCodeEnds.Hours);
    HoldIndex(header.InPoint.Minutes, kTimeCodeEnds.Minutes);
    HoldIndex(header.InPoint.Seconds, kTimeCodeEnds.Seconds);
    HoldIndex(header.InPoint.Frames, kTimeCodeEnds.Frames);
    HoldIndex(header.CurrentFrame, header.FrameCount);
    HoldIndex(header.CurrentColumn, header.LayerCount + 1);
    HoldIndex(header.CurrentTap, header.TapCount);
    HoldIndex(header.CurrentCelBank, header.CelBankCount);
    for (int& marker : header.Markers)
        HoldIndex(marker, header.FrameCount, kNone);
    HoldIndex(header.SheetColor, kSheetColorCount);
}

void Repair(ScoreData& score)
{
    Repair(score.Header);
    Repair(score.Composite);
    Repair(score.Camera);
    for (int index = 0; index < score.Header.LayerCount; ++index)
        Repair(score.Layers[index], cmInitLayerRecord(index));
    for (CelBankRecord& celBank : score.CelBanks)
        Repair(celBank);
}

} // namespace movra
