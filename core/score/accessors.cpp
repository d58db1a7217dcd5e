/*
 * Copies parts of an X-sheet out to the caller and puts changed copies back, so a typical edit is
 * a get, a change to the copy and a set. Small templates find the place for readers and writers
 * alike: given a const sheet they yield const access, otherwise access that can be written
 * through. Most functions index straight into the sheet and check nothing. Exceptions are cel bank
 * kNone, a kind of track that has no cells here, and an effect whose plug-in or parameter cannot
 * be found; these are tested before anything is changed.
 */
#include "core/score/accessors.h"

#include "core/score/effects.h"

namespace movra {
namespace {

// `Score` is ScoreData, const or not.
template <class Score>
auto* FindSubTrack(Score& score, int layer, TrackKind kind)
{
    // The layer is looked up before the kind is tested, so its index must be valid even when the
    // answer is null.
    auto& record = score.Layers[layer];
    return kind == TrackKind::Lower   ? &record.Lower
           : kind == TrackKind::Upper ? &record.Upper
                                      : nullptr;
}

// Only IsCamera() and Layer are looked at, so the column of one of the effects serves as well as
// its owner's; EffectOf relies on this.
template <class Score>
auto& EffectsOf(Score& score, const ScoreColumn& owner)
{
    return owner.IsCamera() ? score.Camera.Effects : score.Layers[owner.Layer].Effects;
}

// The column must be that of an effect, as its Effect member is used as an index unchecked.
template <class Score>
auto& EffectOf(Score& score, const ScoreColumn& effect)
{
    return EffectsOf(score, effect).Records[effect.Effect];
}

bool HasVariable(const EffectLayerRecord& record, int variable)
{
    // Parameters count from 1, so 0 is refused and VariableCount itself is allowed. The range is
    // tested first, which spares the plug-in lookup for a number that cannot be right.
    return variable >= 1 && variable <= record.VariableCount && FindEffectPlugIn(record.PlugInId);
}

} // namespace

ScoreHeader cmGetScoreHeader(const ScoreData& score)
{
    return score.Header;
}

void cmSetScoreHeader(ScoreData& score, ScoreHeader header)
{
    // The record comes by value and is moved in, here and in the setters like it. A copy is made
    // before the call begins, so running out of memory while making it leaves the sheet untouched.
    score.Header = std::move(header);
}

CompositeInfo cmGetCompositeInfo(const ScoreData& score)
{
    return score.Composite;
}

void cmSetCompositeInfo(ScoreData& score, const CompositeInfo& info)
{
    score.Composite = info;
}

ScoreSound cmGetScoreSound(const ScoreData& score)
{
    return score.Sound;
}

void cmSetScoreSound(ScoreData& score, ScoreSound sound)
{
    score.Sound = std::move(sound);
}

CameraRecord cmGetCameraRecord(const ScoreData& score)
{
    return score.Camera;
}

void cmSetCameraRecord(ScoreData& score, CameraRecord camera)
{
    score.Camera = std::move(camera);
}

CameraFrame cmGetCameraFrame(const ScoreData& score, int frame)
{
    return score.Camera.Frames[frame];
}

void cmSetCameraFrame(ScoreData& score, int frame, const CameraFrame& row)
{
    score.Camera.Frames.Set(frame, row);
}

LayerRecord cmGetLayerRecord(const ScoreData& score, int layer)
{
    return score.Layers[layer];
}

void cmSetLayerRecord(ScoreData& score, int layer, LayerRecord record)
{
    score.Layers[layer] = std::move(record);
}

LayerCell cmGetLayerCell(const ScoreData& score, int layer, int frame)
{
    return score.Layers[layer].Cells[frame];
}

void cmSetLayerCell(ScoreData& score, int layer, int frame, const LayerCell& cell)
{
    score.Layers[layer].Cells.Set(frame, cell);
}

SubLayerCell cmGetSubLayerCell(const ScoreData& score, int layer, TrackKind kind, int frame)
{
    const SubTrack* track = FindSubTrack(score, layer, kind);
    return track ? track->Cells[frame] : SubLayerCell();
}

void cmSetSubLayerCell(ScoreData& score, int layer, TrackKind kind, int frame, SubLayerCell cell)
{
    if (SubTrack* track = FindSubTrack(score, layer, kind))
        track->Cells.Set(frame, cell);
}

TapRecord cmGetTapRecord(const ScoreData& score, int tap)
{
    return score.Taps[tap];
}

void cmSetTapRecord(ScoreData& score, int tap, TapRecord record)
{
    score.Taps[tap] = std::move(record);
}

TapFrame cmGetTapFrame(const ScoreData& score, int tap, int frame)
{
    return score.Taps[tap].Frames[frame];
}

void cmSetTapFrame(ScoreData& score, int tap, int frame, const TapFrame& row)
{
    score.Taps[tap].Frames.Set(frame, row);
}

CelBankRecord cmGetCelBankRecord(const ScoreData& score, int celBank)
{
    // kNone is no index into CelBanks, so it has to be caught before the lookup, as in the three
    // functions that follow.
    if (celBank != kNone)
        return score.CelBanks[celBank];
    CelBankRecord none;
    none.Name = "=";
    return none;
}

void cmSetCelBankRecord(ScoreData& score, int celBank, CelBankRecord record)
{
    if (celBank != kNone)
        score.CelBanks[celBank] = std::move(record);
}

CelRecord cmGetCelRecord(const ScoreData& score, int celBank, int cel)
{
    return celBank != kNone ? score.CelBanks[celBank].Cels[cel] : CelRecord();
}

void cmSetCelRecord(ScoreData& score, int celBank, int cel, CelRecord record)
{
    if (celBank != kNone)
        score.CelBanks[celBank].Cels.Set(cel, std::move(record));
}

EffectList cmGetEffectList(const ScoreData& score, const ScoreColumn& owner)
{
    return EffectsOf(score, owner);
}

void cmSetEffectList(ScoreData& score, const ScoreColumn& owner, EffectList effects)
{
    EffectsOf(score, owner) = std::move(effects);
}

EffectLayerRecord cmGetEffectLayerRecord(const ScoreData& score, const ScoreColumn& effect)
{
    return EffectOf(score, effect);
}

void cmSetEffectLayerRecord(ScoreData& score, const ScoreColumn& effect, EffectLayerRecord record)
{
    EffectOf(score, effect) = std::move(record);
}

EffectVariable ShownVariableOf(const ScoreData& score, const ScoreColumn& effect)
{
    return {EffectOf(score, effect).PlugInId, EffectOf(score, effect).ShownVariable};
}

std::optional<KeyedValue> cmGetEffectValue(const ScoreData& score, const ScoreColumn& effect,
                                           int frame, int variable)
{
    const EffectLayerRecord& record = EffectOf(score, effect);
    if (!HasVariable(record, variable))
        return std::nullopt;
    // Rows is one flat run with VariableCount entries for each frame. With 3 parameters, parameter
    // 1 of frame 2 is at 2 * 3 + 1 - 1 = 6. The frame is not checked.
    return record.Rows[frame * record.VariableCount + variable - 1];
}

bool cmSetEffectValue(ScoreData& score, const ScoreColumn& effect, int frame, int variable,
                      ValueOrKey entry)
{
    EffectLayerRecord& record = EffectOf(score, effect);
    if (!HasVariable(record, variable))
        return false;
    KeyedValue& stored = record.Rows.Edit()[frame * record.VariableCount + variable - 1];
    // An entry holds either a key flag or a number, and only that half of the stored pair changes.
    // Setting a value therefore does not make a key; to change both takes two calls.
    if (const auto* key = std::get_if<KeyFlag>(&entry))
        stored.Key = *key;
    else
        stored.Value = std::get<double>(entry);
    return true;
}

std::optional<EffectFrameRow> cmGetEffectFrameRow(const ScoreData& score, const ScoreColumn& effect,
                                                  int frame)
{
    const EffectLayerRecord& record = EffectOf(score, effect);
    if (!FindEffectPlugIn(record.PlugInId))
        return std::nullopt;
    // With 3 parameters, frame 2 takes entries 6 to 8. An effect with no parameters gives an empty
    // row, which is not the same as the nullopt of a missing plug-in.
    const auto row = record.Rows.View().subspan(frame * record.VariableCount, record.VariableCount);
    return EffectFrameRow(row.begin(), row.end());
}

bool cmSetEffectFrameRow(ScoreData& score, const ScoreColumn& effect, int frame,
                         const EffectFrameRow& row)
{
    EffectLayerRecord& record = EffectOf(score, effect);
    // The length must match exactly: a longer row would run over into the next frame's values, and
    // a shorter one would leave old values at its end.
    if (std::ssize(row) != record.VariableCount || !FindEffectPlugIn(record.PlugInId))
        return false;
    std::ranges::copy(row, record.Rows.Edit().begin() + frame * record.VariableCount);
    return true;
}

} // namespace movra
