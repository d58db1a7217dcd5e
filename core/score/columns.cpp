/*
 * Numbers the columns that the X-sheet shows, and answers questions about the current column and
 * about names. Counting columns and converting in both directions all rest on one walk,
 * FindColumn, so they cannot disagree about the order. What is hidden gets no number, so showing
 * or hiding a track or a list of effects shifts the numbers after it.
 */
#include "core/score/columns.h"

namespace movra {
namespace {

// Visits the shown columns in order, until `visit` answers true; then answers true itself.
template <class Visit>
bool FindColumn(const ScoreData& score, Visit visit)
{
    const auto findInEffects = [&](const ScoreColumn& owner, const EffectList& effects) {
        // IsShown covers the whole list: hidden effects are passed over, though they stay in the
        // sheet.
        for (int effect = 0; effects.IsShown && effect < effects.Count(); ++effect) {
            if (visit(EffectColumn(owner, effect)))
                return true;
        }
        return false;
    };
    // A default ScoreColumn is the camera, which is visited first and has no switch to hide it, so
    // there is at least one column.
    if (visit(ScoreColumn()) || findInEffects(ScoreColumn(), score.Camera.Effects))
        return true;
    for (int index = 0; index < score.Header.LayerCount; ++index) {
        const LayerRecord& layer = score.Layers[index];
        // With one layer whose lower and upper tracks are shown, and no effects, the camera is 0,
        // the lower track 1, the layer 2 and the upper track 3.
        if ((layer.Lower.IsShown && visit(LayerColumn(index, TrackKind::Lower))) ||
            visit(LayerColumn(index)) ||
            (layer.Upper.IsShown && visit(LayerColumn(index, TrackKind::Upper))) ||
            findInEffects(LayerColumn(index), layer.Effects))
            return true;
    }
    return false;
}

template <class Record>
bool NoneIsNamed(const std::vector<Record>& records, std::string_view name)
{
    return std::ranges::find(records, name, &Record::Name) == records.end();
}

} // namespace

ScoreColumn CurrentColumn(const ScoreData& score)
{
    // The header counts only the camera and the layers: 0 is the camera and 3 is layer 2. This is
    // not the number that cmLayerToColumn gives, which also counts tracks and effects.
    const int current = score.Header.CurrentColumn;
    return current == 0 ? ScoreColumn() : LayerColumn(current - 1);
}

void cmSyncCurrentCelBank(ScoreData& score)
{
    const ScoreColumn current = CurrentColumn(score);
    // The camera, or a layer without a cel bank, leaves the earlier choice in place.
    if (!current.IsCamera() && score.Layers[current.Layer].CelBank != kNone)
        score.Header.CurrentCelBank = score.Layers[current.Layer].CelBank;
}

int TapOf(const ScoreData& score, const ScoreColumn& column)
{
    return column.IsCamera() ? score.Camera.Tap : score.Layers[column.Layer].Tap;
}

int cmCountColumns(const ScoreData& score)
{
    int count = 0;
    FindColumn(score, [&](const ScoreColumn&) {
        ++count;
        return false;
    });
    return count;
}

std::optional<ScoreColumn> cmColumnToLayer(const ScoreData& score, int number)
{
    ScoreColumn last;
    int count = 0;
    const bool exists = FindColumn(score, [&](const ScoreColumn& column) {
        last = column;
        // A negative number, or one past the last column, never matches, so the walk runs out and
        // the answer is nullopt.
        return count++ == number;
    });
    return exists ? std::optional(last) : std::nullopt;
}

std::optional<int> cmLayerToColumn(const ScoreData& score, const ScoreColumn& column)
{
    int number = -1;
    const bool isShown = FindColumn(score, [&](const ScoreColumn& shown) {
        ++number;
        return shown == column;
    });
    return isShown ? std::optional(number) : std::nullopt;
}

// A record's present name counts as taken too, so a caller that renames has to allow for an
// unchanged name.
bool cmIsUniqueName(const ScoreData& score, std::string_view name, NameKind kind)
{
    switch (kind) {
    case NameKind::CameraOrLayer:
        return score.Camera.Name != name && NoneIsNamed(score.Layers, name);
    case NameKind::Tap:
        return NoneIsNamed(score.Taps, name);
    case NameKind::CelBank:
        return NoneIsNamed(score.CelBanks, name);
    }
    return false;
}

} // namespace movra
