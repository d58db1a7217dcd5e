// Reading and changing an X-sheet, one whole record or row at a time, so that no pointer into it
// is ever kept. The caller keeps indices inside the header's counts.
//
// A record carries its tracks, so store it before changing its rows some other way. Any of this
// can throw std::bad_alloc; make an edit inside ChangeScore.
#pragma once

#include "core/score/columns.h"

namespace movra {

ScoreHeader cmGetScoreHeader(const ScoreData& score);
void cmSetScoreHeader(ScoreData& score, ScoreHeader header);

CompositeInfo cmGetCompositeInfo(const ScoreData& score);
void cmSetCompositeInfo(ScoreData& score, const CompositeInfo& info);

ScoreSound cmGetScoreSound(const ScoreData& score);
void cmSetScoreSound(ScoreData& score, ScoreSound sound);

CameraRecord cmGetCameraRecord(const ScoreData& score);
void cmSetCameraRecord(ScoreData& score, CameraRecord camera);

CameraFrame cmGetCameraFrame(const ScoreData& score, int frame);
void cmSetCameraFrame(ScoreData& score, int frame, const CameraFrame& row);

LayerRecord cmGetLayerRecord(const ScoreData& score, int layer);
void cmSetLayerRecord(ScoreData& score, int layer, LayerRecord record);

LayerCell cmGetLayerCell(const ScoreData& score, int layer, int frame);
void cmSetLayerCell(ScoreData& score, int layer, int frame, const LayerCell& cell);

/// For a kind other than Lower and Upper, the cell is empty and cannot be changed.
SubLayerCell cmGetSubLayerCell(const ScoreData& score, int layer, TrackKind kind, int frame);
void cmSetSubLayerCell(ScoreData& score, int layer, TrackKind kind, int frame, SubLayerCell cell);

TapRecord cmGetTapRecord(const ScoreData& score, int tap);
void cmSetTapRecord(ScoreData& score, int tap, TapRecord record);

TapFrame cmGetTapFrame(const ScoreData& score, int tap, int frame);
void cmSetTapFrame(ScoreData& score, int tap, int frame, const TapFrame& row);

/// CelBank kNone is an empty one named "=", which cannot be changed.
CelBankRecord cmGetCelBankRecord(const ScoreData& score, int celBank);
void cmSetCelBankRecord(ScoreData& score, int celBank, CelBankRecord record);

CelRecord cmGetCelRecord(const ScoreData& score, int celBank, int cel);
void cmSetCelRecord(ScoreData& score, int celBank, int cel, CelRecord record);

/// The effects of the camera or layer that a column belongs to.
EffectList cmGetEffectList(const ScoreData& score, const ScoreColumn& owner);
void cmSetEffectList(ScoreData& score, const ScoreColumn& owner, EffectList effects);

EffectLayerRecord cmGetEffectLayerRecord(const ScoreData& score, const ScoreColumn& effect);
void cmSetEffectLayerRecord(ScoreData& score, const ScoreColumn& effect, EffectLayerRecord record);

/// An effect's plug-in and the variable parameter that its column shows.
EffectVariable ShownVariableOf(const ScoreData& score, const ScoreColumn& effect);

/// An effect's values, with its variable parameters counted from 1. They fail, changing nothing,
/// when its plug-in is not registered or has no such parameter.
std::optional<KeyedValue> cmGetEffectValue(const ScoreData& score, const ScoreColumn& effect,
                                           int frame, int variable);
bool cmSetEffectValue(ScoreData& score, const ScoreColumn& effect, int frame, int variable,
                      ValueOrKey entry);

std::optional<EffectFrameRow> cmGetEffectFrameRow(const ScoreData& score, const ScoreColumn& effect,
                                                  int frame);
bool cmSetEffectFrameRow(ScoreData& score, const ScoreColumn& effect, int frame,
                         const EffectFrameRow& row);

} // namespace movra
