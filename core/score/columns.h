// The columns of the X-sheet: the camera and its effects, then for each layer its Lower, main and
// Upper tracks and its effects. What is folded away takes no column.
#pragma once

#include "core/score/records.h"

#include <optional>
#include <string_view>

namespace movra {

enum class ColumnOwner : uint16_t { Camera = 1, Layer = 2 };
enum class TrackKind : uint16_t { Lower = 1, Main, Upper, Effect };

/// Names a track or an effect, shown or not. The initial value is the camera's main track.
struct ScoreColumn {
    ColumnOwner Owner = ColumnOwner::Camera;
    int Layer = 0; ///< 0 for the camera.
    TrackKind Kind = TrackKind::Main;
    int Effect = kNone; ///< The index in the owner's list, for TrackKind::Effect only.

    bool IsCamera() const { return Owner == ColumnOwner::Camera; }
    bool IsSubTrack() const { return Kind == TrackKind::Lower || Kind == TrackKind::Upper; }
    bool IsEffect() const { return Kind == TrackKind::Effect; }
    bool operator==(const ScoreColumn&) const = default;
};

inline ScoreColumn LayerColumn(int layer, TrackKind kind = TrackKind::Main)
{
    return {ColumnOwner::Layer, layer, kind};
}

/// An effect of the camera or layer that another column belongs to.
inline ScoreColumn EffectColumn(const ScoreColumn& ofOwner, int effect)
{
    return {ofOwner.Owner, ofOwner.Layer, TrackKind::Effect, effect};
}

/// The main track of the camera or layer that the user works on.
ScoreColumn CurrentColumn(const ScoreData& score);

/// The current CelBank becomes the current layer's own, when it has one.
void cmSyncCurrentCelBank(ScoreData& score);

/// The pegbar that carries a column's owner.
int TapOf(const ScoreData& score, const ScoreColumn& column);

int cmCountColumns(const ScoreData& score);

/// What the column of a number shows; nothing past the last.
std::optional<ScoreColumn> cmColumnToLayer(const ScoreData& score, int number);

/// The number of the column that shows a track or effect; nothing if none does.
std::optional<int> cmLayerToColumn(const ScoreData& score, const ScoreColumn& column);

enum class NameKind { CameraOrLayer = 1, Tap, CelBank };

/// Whether nothing of a kind has exactly this name yet.
bool cmIsUniqueName(const ScoreData& score, std::string_view name, NameKind kind);

} // namespace movra
