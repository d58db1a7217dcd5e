#include "core/score/structure.h"

#include "core/score/defaults.h"
#include "core/score/effects.h"

namespace movra {
namespace {

template <class Row>
void Resize(SharedArray<Row>& track, int count, const Row& newRow)
{
    if (count != track.Size())
        track.Edit().resize(count, newRow);
}

} // namespace

void cmResizeCameraFrames(SharedArray<CameraFrame>& track, int frameCount)
{
    Resize(track, frameCount, cmInitCameraFrame());
}

void cmResizeLayerCells(SharedArray<LayerCell>& track, int frameCount)
{
    Resize(track, frameCount, cmInitLayerCell());
}

void cmResizeSubLayerCells(SharedArray<SubLayerCell>& track, int frameCount)
{
    Resize(track, frameCount, cmInitSubLayerCell());
}

void cmResizeTapFrames(SharedArray<TapFrame>& track, int frameCount, bool isCameraTap,
                       int cameraWidth, int cameraHeight)
{
    Resize(track, frameCount, cmInitTapFrame(isCameraTap, cameraWidth, cameraHeight));
}

bool cmResizeEffectLayer(EffectLayerRecord& record, int frameCount)
{
    if (!FindEffectPlugIn(record.PlugInId))
        return false;
    if (record.VariableCount == 0)
        return true;
    const int oldCount = record.Rows.Size() / record.VariableCount;
    Resize(record.Rows, frameCount * record.VariableCount, KeyedValue());
    return cmResetEffectValues(oldCount, frameCount - 1, record);
}

void cmAllocCelRecords(ScoreData& score, int celBank, int count)
{
    if (celBank != kNone)
        score.CelBanks[celBank].Cels = {count, CelRecord()};
}

void cmClearCelBank(ScoreData& score, int celBank)
{
    if (celBank == kNone)
        return;
    CelBankRecord& record = score.CelBanks[celBank];
    record.Cels = {};
    record.Folder.clear();
    record.TopRow = 0;
}

void cmInsertCelBank(ScoreData& score, int index, std::string_view name)
{
    CelBankRecord inserted;
    inserted.Name = name;
    score.CelBanks.insert(score.CelBanks.begin() + index, std::move(inserted));
    ++score.Header.CelBankCount;

    const auto renumber = [index](int& link) {
        if (link >= index)
            ++link;
    };
    const auto renumberMasks = [&](EffectList& effects) {
        for (EffectLayerRecord& effect : effects.Records) {
            if (EffectUsesMask(effect.PlugInId))
                renumber(effect.MaskCelBank);
        }
    };
    renumber(score.Header.CurrentCelBank);
    renumberMasks(score.Camera.Effects);
    for (LayerRecord& layer : score.Layers) {
        renumber(layer.CelBank);
        renumber(layer.Lower.CelBank);
        renumber(layer.Upper.CelBank);
        renumberMasks(layer.Effects);
    }
}

} // namespace movra
