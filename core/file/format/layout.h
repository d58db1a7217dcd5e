// The layout of an X-sheet file. Numbers are big-endian.
//
//   u16 version, the four window values as u32, and then sections: a u32 length and its payload.
//   header, settings, sound, camera and its effects, each layer and its effects, CelBanks, pegbars
//
// Each section is described once, for a FieldReader or a FieldWriter (`io`) to walk through, with
// its checks. So the writer is the reader's inverse, and cannot write what the reader would refuse.
// Bytes that follow the fields of a section are ignored.
#pragma once

#include "core/file/format/fields.h"

namespace movra::layout {

inline constexpr int16_t kFirstVersion = 5000;
inline constexpr uint64_t kFirstSectionOffset = 18;

// Stored sizes: exact for rows, the least for a cel.
inline constexpr size_t kKeyedValueSize = 9;
inline constexpr size_t kTapFrameSize = 11 * kKeyedValueSize;
inline constexpr size_t kCameraFrameSize = kTapFrameSize + kKeyedValueSize;
inline constexpr size_t kLayerCellSize = 4 + kTapFrameSize + 2 * kKeyedValueSize;
inline constexpr size_t kSubCellPairSize = 8;
inline constexpr size_t kCelSize = 26;

/// Refuses counts, sizes and divisors that are zero or above a sheet's limits.
inline void RequireWithinLimits(const ScoreSettings& sheet)
{
    const std::pair<int, int> limited[] = {
        {sheet.FrameCount, kMaxFrames},      {sheet.LayerCount, kMaxLayers},
        {sheet.TapCount, kMaxTaps},          {sheet.CelBankCount, kMaxCelBanks},
        {sheet.CameraWidth, kMaxCameraSide}, {sheet.CameraHeight, kMaxCameraSide},
        {sheet.Resolution, kMaxResolution},  {sheet.FrameRate, kMaxFrameRate},
        {sheet.PageLength, kMaxPageLength},  {sheet.GuideInterval, kMaxGuideInterval}};
    for (const auto& [value, most] : limited)
        Require(value >= 1 && value <= most);
}

void TapLink(auto& io, auto& link, const ScoreSettings& sheet)
{
    io.Long(link);
    Require(link >= 0 && link < sheet.TapCount);
}

void CelBankLink(auto& io, auto& link, const ScoreSettings& sheet)
{
    io.Long(link);
    Require(link >= kNone && link < sheet.CelBankCount);
}

void Window(auto& io, auto& window)
{
    io.Long(window.PosX);
    io.Long(window.PosY);
    io.Long(window.HViewLine);
    io.Long(window.VViewLine);
}

void Settings(auto& io, auto& sheet)
{
    for (auto* count : {&sheet.FrameCount, &sheet.LayerCount, &sheet.TapCount, &sheet.CelBankCount,
                        &sheet.CameraWidth, &sheet.CameraHeight, &sheet.Resolution})
        io.Long(*count);
    io.Word(sheet.Unit);
    io.Long(sheet.FrameRate);
    io.Word(sheet.FrameDisplay);
    io.Long(sheet.PageLength);
    io.Long(sheet.GuideInterval);
    RequireWithinLimits(sheet);
}

void Header(auto& io, auto& header)
{
    Settings(io, header);
    auto& info = header.Info;
    for (auto* text :
         {&info.Title, &info.Episode, &info.Sequence, &info.Scene, &info.Seconds, &info.Frames,
          &info.Take, &info.MemoLines[0], &info.MemoLines[1], &info.MemoLines[2]})
        io.Text(*text, kMaxInfoLength);
    io.Memo(header.Memo);

    auto& in = header.InPoint;
    for (auto* number : {&in.Hours, &in.Minutes, &in.Seconds, &in.Frames, &header.CurrentFrame,
                         &header.CurrentColumn, &header.CurrentTap, &header.CurrentCelBank})
        io.Long(*number);

    size_t markerCount = header.Markers.size();
    io.Long(markerCount);
    int surplus = kNone;
    for (size_t i = 0; i < markerCount; ++i)
        io.Long(i < header.Markers.size() ? header.Markers[i] : surplus);
    io.Word(header.SheetColor);
}

void Composite(auto& io, auto& info)
{
    io.Long(info.IsConvert24To30);
    io.Long(info.IsFieldRendering);
    io.Word(info.Resolution);
    io.Word(info.StageResolution);
    io.Word(info.SmoothingMode);
    io.Long(info.IsDoubleEdgeSmoothing);
    io.Long(info.ScoreThreads);
    io.Long(info.StageThreads);
    io.Long(info.BackColor);
}

void Sound(auto& io, auto& sound)
{
    io.SoundPath(sound.Path);
    io.Ignored();
    io.Long(sound.IsColumnShown);
}

/// Position, scale, rotation and centre: the values of each, and then their flags.
void PlacementRow(auto& io, auto& row)
{
    constexpr size_t kAxes = 3;
    for (size_t first = 0; first < kPlacementFields.size(); first += kAxes) {
        const size_t end = std::min(first + kAxes, kPlacementFields.size());
        for (size_t i = first; i < end; ++i)
            io.Real(row.*kPlacementFields[i].Value);
        for (size_t i = first; i < end; ++i)
            io.Key(row.*kPlacementFields[i].Key);
    }
}

void Keyed(auto& io, auto& value, auto& key)
{
    io.Real(value);
    io.Key(key);
}

/// This and the next two answer how many effect sections follow the owner's.
uint32_t EffectListHead(auto& io, auto& effects)
{
    uint32_t count = effects.Count();
    io.Long(effects.IsShown);
    io.Long(count);
    io.Long(effects.Current);
    return count;
}

uint32_t CameraHead(auto& io, auto& camera, const ScoreSettings& sheet)
{
    io.Text(camera.Name, kMaxNameLength);
    TapLink(io, camera.Tap, sheet);
    io.Long(camera.SmoothsWholeFrame);
    io.Word(camera.ShownParameter);
    return EffectListHead(io, camera.Effects);
}

uint32_t LayerHead(auto& io, auto& layer, const ScoreSettings& sheet)
{
    io.Text(layer.Name, kMaxNameLength);
    TapLink(io, layer.Tap, sheet);
    CelBankLink(io, layer.CelBank, sheet);
    io.Long(layer.IsVisible);
    io.Long(layer.Reserved);
    for (auto* option : {&layer.IsSmoothed, &layer.TilesX, &layer.TilesY})
        io.Long(*option);
    io.Word(layer.Blend);
    io.Word(layer.Transparency);
    io.Word(layer.ShownParameter);
    for (auto* track : {&layer.Lower, &layer.Upper}) {
        io.Long(track->IsShown);
        CelBankLink(io, track->CelBank, sheet);
    }
    return EffectListHead(io, layer.Effects);
}

uint32_t Camera(auto& io, auto& camera, const ScoreSettings& sheet)
{
    const uint32_t effectCount = CameraHead(io, camera, sheet);
    for (auto& row : io.Elements(camera.Frames, sheet.FrameCount, kCameraFrameSize)) {
        PlacementRow(io, row);
        Keyed(io, row.MotionBlur, row.MotionBlurKey);
    }
    return effectCount;
}

uint32_t Layer(auto& io, auto& layer, const ScoreSettings& sheet)
{
    const uint32_t effectCount = LayerHead(io, layer, sheet);
    for (auto& cell : io.Elements(layer.Cells, sheet.FrameCount, kLayerCellSize)) {
        io.Long(cell.Cel);
        PlacementRow(io, cell);
        Keyed(io, cell.Transparency, cell.TransparencyKey);
        Keyed(io, cell.MotionBlur, cell.MotionBlurKey);
    }
    const auto lower = io.Elements(layer.Lower.Cells, sheet.FrameCount, kSubCellPairSize);
    const auto upper = io.Elements(layer.Upper.Cells, sheet.FrameCount, kSubCellPairSize);
    for (int frame = 0; frame < sheet.FrameCount; ++frame) {
        io.Long(lower[frame].Cel);
        io.Long(upper[frame].Cel);
    }
    return effectCount;
}

void Effect(auto& io, auto& effect, const ScoreSettings& sheet)
{
    uint32_t fixedSize = effect.FixedParams.size();
    io.Long(fixedSize);
    io.Word(effect.VariableCount);
    io.Long(effect.PlugInId);
    io.Long(effect.PlugInVersion);
    io.Text(effect.Name, kMaxNameLength);
    CelBankLink(io, effect.MaskCelBank, sheet);
    io.Long(effect.IsEnabled);
    io.Word(effect.ShownVariable);
    io.Block(effect.FixedParams, fixedSize);
    for (auto& value :
         io.Elements(effect.Rows, sheet.FrameCount * effect.VariableCount, kKeyedValueSize))
        Keyed(io, value.Value, value.Key);
}

void CelBank(auto& io, auto& celBank)
{
    uint32_t celCount = celBank.Cels.Size();
    io.Text(celBank.Name, kMaxNameLength);
    io.Folder(celBank);
    io.Ignored();
    io.Long(celCount);
    io.Long(celBank.TopRow);
    io.Long(celBank.CurrentCel);
    for (auto& cel : io.Elements(celBank.Cels, celCount, kCelSize)) {
        io.Text(cel.FileName, kMaxNameLength);
        io.Long(cel.Width);
        io.Long(cel.Height);
        io.Real(cel.Resolution);
        io.Long(cel.FrameInFile);
        io.Long(cel.LayerInFile);
    }
}

void Tap(auto& io, auto& tap, const ScoreSettings& sheet)
{
    io.Text(tap.Name, kMaxNameLength);
    io.Long(tap.Color);
    for (auto& row : io.Elements(tap.Frames, sheet.FrameCount, kTapFrameSize))
        PlacementRow(io, row);
}

} // namespace movra::layout
