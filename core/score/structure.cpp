/*
 * Changes the shape of a sheet: its frames, layers, pegbars and CelBanks. Frame edits go through
 * ChangeFrames, which applies one operation to every track so that all of them stay in step. List
 * edits put in or take out an item and adjust the header's count; for pegbars and CelBanks they
 * also renumber the links, which are plain indices. Positions and indices must already fit the
 * sheet when they are passed in.
 */
#include "core/score/structure.h"

#include "core/score/defaults.h"
#include "core/score/effects.h"

#include <optional>
#include <type_traits>

namespace movra {
namespace {

template <class Row>
void Resize(SharedArray<Row>& track, int count, const Row& newRow)
{
    // Edit copies a track that is shared with another sheet, so it is called only when the length
    // really changes.
    if (count != track.Size())
        track.Edit().resize(count, newRow);
}

// Opens a gap of new rows.
template <class Row>
void InsertRows(SharedArray<Row>& track, int position, int count, const Row& newRow)
{
    // A position equal to the track's size is allowed and appends.
    std::vector<Row>& rows = track.Edit();
    rows.insert(rows.begin() + position, size_t(count), newRow);
}

// The same for a track with a row of several values for each frame.

template <class Row>
void InsertRows(SharedArray<Row>& track, int position, const std::vector<Row>& frame, int count)
{
    // The gap is built whole first, so that the rows behind it move only once.
    std::vector<Row> gap;
    for (int i = 0; i < count; ++i)
        gap.insert(gap.end(), frame.begin(), frame.end());
    std::vector<Row>& rows = track.Edit();
    // The position is in frames and the track in values: with 3 variables, 2 frames put in at
    // frame 10 are 6 values from index 30.
    rows.insert(rows.begin() + position * std::ssize(frame), gap.begin(), gap.end());
}

// Takes rows out from `first` and fills up at the end, so that the length stays.
template <class Row>
void RemoveRows(SharedArray<Row>& track, int first, int count, const std::vector<Row>& frame)
{
    // At least 1, because the next line divides by it.
    const int width = std::max<int>(1, std::ssize(frame));
    const int frames = track.Size() / width;
    // A range that runs past the end is cut short. In 48 frames, taking 5 from frame 46 takes 2,
    // and so only 2 are added at the end.
    count = std::min(count, frames - first);
    std::vector<Row>& rows = track.Edit();
    rows.erase(rows.begin() + first * width, rows.begin() + (first + count) * width);
    for (int i = 0; i < count; ++i)
        rows.insert(rows.end(), frame.begin(), frame.end());
}

template <class Row>
void RemoveRows(SharedArray<Row>& track, int first, int count, const Row& newRow)
{
    // A single row is treated as a frame one value wide.
    RemoveRows(track, first, count, std::vector<Row>{newRow});
}

// The default rows of each effect with variables, or nothing when a plug-in is missing.
std::optional<std::vector<EffectFrameRow>> DefaultRowsOf(const EffectList& effects)
{
    std::vector<EffectFrameRow> rows;
    for (const EffectLayerRecord& effect : effects.Records) {
        // The empty row keeps the result in step with Records. The plug-in is not asked for, so a
        // missing one does no harm here.
        if (effect.VariableCount == 0) {
            rows.emplace_back();
            continue;
        }
        std::optional<EffectFrameRow> row = DefaultEffectRow(effect.PlugInId);
        if (!row)
            return std::nullopt;
        rows.push_back(std::move(*row));
    }
    return rows;
}

// Changes the frames of every track, if every effect's plug-in is there.
template <class Change>
bool ChangeFrames(ScoreData& score, Change change)
{
    // All default rows are gathered before the first change, so a missing plug-in makes the whole
    // edit fail with the sheet untouched. Index 0 holds the camera's rows and index i + 1 those of
    // layer i.
    std::vector<std::vector<EffectFrameRow>> defaults;
    for (int layer = -1; layer < std::ssize(score.Layers); ++layer) {
        auto rows = DefaultRowsOf(layer < 0 ? score.Camera.Effects : score.Layers[layer].Effects);
        if (!rows)
            return false;
        defaults.push_back(std::move(*rows));
    }
    const auto changeEffects = [&](EffectList& effects, const std::vector<EffectFrameRow>& rows) {
        for (size_t i = 0; i < effects.Records.size(); ++i) {
            // An empty row marks an effect without variables, which has no values to move.
            if (!rows[i].empty())
                change(effects.Records[i].Rows, rows[i]);
        }
    };
    // `change` gets a single row for these tracks but a vector of values for effects, and must
    // accept both.
    change(score.Camera.Frames, cmInitCameraFrame());
    changeEffects(score.Camera.Effects, defaults[0]);
    for (size_t i = 0; i < score.Layers.size(); ++i) {
        LayerRecord& layer = score.Layers[i];
        change(layer.Cells, cmInitLayerCell());
        change(layer.Lower.Cells, cmInitSubLayerCell());
        change(layer.Upper.Cells, cmInitSubLayerCell());
        changeEffects(layer.Effects, defaults[i + 1]);
    }
    for (size_t i = 0; i < score.Taps.size(); ++i)
        change(score.Taps[i].Frames,
               cmInitTapFrame(i == 0, score.Header.CameraWidth, score.Header.CameraHeight));
    return true;
}

// Keeps a link on its item once another is put in at `index`. With an insertion at 2, a link to 1
// stays and a link to 2 becomes 3. kNone is below every index and so stays.
void RenumberForInsertion(int& link, int index)
{
    if (link >= index)
        ++link;
}

// Whatever named the deleted item names the last that is left.
void RenumberForDeletion(int& link, int index, int countLeft)
{
    // With 5 items, deleting 2 leaves 4: a link to 2 becomes 3, one to 3 becomes 2, one to 4
    // becomes 3 and one to 1 stays. If nothing is left, the deleted item's links become kNone.
    if (link == index)
        link = countLeft - 1;
    else if (link > index)
        --link;
}

template <class Renumber>
void RenumberMasks(EffectList& effects, Renumber renumber)
{
    for (EffectLayerRecord& effect : effects.Records) {
        // MaskCelBank is treated as a link only when the registered plug-in takes a mask.
        if (EffectUsesMask(effect.PlugInId))
            renumber(effect.MaskCelBank);
    }
}

// Every CelBank link: the layers' tracks and the masks of effects.
template <class Renumber>
void RenumberCelBanks(ScoreData& score, Renumber renumber)
{
    RenumberMasks(score.Camera.Effects, renumber);
    for (LayerRecord& layer : score.Layers) {
        // Lower and Upper tracks start without a CelBank, so a link may be kNone.
        for (int* link : {&layer.CelBank, &layer.Lower.CelBank, &layer.Upper.CelBank}) {
            if (*link != kNone)
                renumber(*link);
        }
        RenumberMasks(layer.Effects, renumber);
    }
}

// The camera's link is renumbered along with those of the layers, since it too is an index into
// Taps.
template <class Renumber>
void RenumberTaps(ScoreData& score, Renumber renumber)
{
    renumber(score.Camera.Tap);
    for (LayerRecord& layer : score.Layers)
        renumber(layer.Tap);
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

// The camera's size matters only for the camera's own pegbar, whose new rows stand over the middle
// of the frame.
void cmResizeTapFrames(SharedArray<TapFrame>& track, int frameCount, bool isCameraTap,
                       int cameraWidth, int cameraHeight)
{
    Resize(track, frameCount, cmInitTapFrame(isCameraTap, cameraWidth, cameraHeight));
}

bool cmResizeEffectLayer(EffectLayerRecord& record, int frameCount)
{
    // Checked before anything is changed, even for an effect without variables.
    if (!FindEffectPlugIn(record.PlugInId))
        return false;
    // Without variables there are no rows, and the division below would be by zero.
    if (record.VariableCount == 0)
        return true;
    const int oldCount = record.Rows.Size() / record.VariableCount;
    Resize(record.Rows, frameCount * record.VariableCount, KeyedValue());
    // The added rows hold zeros until this gives them the defaults. Growing from 48 to 60 frames
    // fills 48 to 59; shrinking from 60 to 48 gives the empty range 60 to 47, which writes
    // nothing.
    return cmResetEffectValues(oldCount, frameCount - 1, record);
}

// Replaces the whole list with blank records; cels that were there are not kept.
void cmAllocCelRecords(ScoreData& score, int celBank, int count)
{
    if (celBank != kNone)
        score.CelBanks[celBank].Cels = {count, CelRecord()};
}

// The CelBank itself stays, with its name and its place in the list, so links to it remain good.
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
    // The current CelBank is an index as well, and follows its item like the other links.
    RenumberForInsertion(score.Header.CurrentCelBank, index);
    RenumberCelBanks(score, [index](int& link) { RenumberForInsertion(link, index); });
}

bool InsertFrames(ScoreData& score, int position, int count)
{
    const bool done = ChangeFrames(score, [&]<class Row>(SharedArray<Row>& track, const auto& row) {
        // Only effect tracks are made of KeyedValue, and they need the overload that takes a whole
        // frame of values.
        if constexpr (std::is_same_v<Row, KeyedValue>)
            InsertRows(track, position, row, count);
        else
            InsertRows(track, position, count, row);
    });
    // A failed change has touched no track, so the count must stay as well.
    if (done)
        score.Header.FrameCount += count;
    return done;
}

// The header's FrameCount stays, because RemoveRows adds as many new rows at the end as it takes
// out.
bool DeleteFrames(ScoreData& score, int first, int count)
{
    return ChangeFrames(
        score, [&](auto& track, const auto& row) { RemoveRows(track, first, count, row); });
}

void InsertLayer(ScoreData& score, int index, std::string_view name)
{
    const int frames = score.Header.FrameCount;
    // The index still decides the transparency: a layer put in at 0 starts opaque. The name and
    // both links are replaced below.
    LayerRecord layer = cmInitLayerRecord(index);
    layer.Name = name;
    // The new layer takes the last pegbar and the last CelBank there are at the time of the call,
    // so any meant for it must be added at the end beforehand.
    layer.Tap = score.Header.TapCount - 1;
    layer.CelBank = score.Header.CelBankCount - 1;
    layer.Cells = {frames, cmInitLayerCell()};
    layer.Lower.Cells = layer.Upper.Cells = {frames, cmInitSubLayerCell()};
    score.Layers.insert(score.Layers.begin() + index, std::move(layer));
    ++score.Header.LayerCount;
}

void DeleteLayer(ScoreData& score, int index)
{
    score.Layers.erase(score.Layers.begin() + index);
    ScoreHeader& header = score.Header;
    // Columns count the camera as 0, so the last layer's column equals the new layer count. With 4
    // layers and column 4 current, a deletion makes it 3.
    header.CurrentColumn = std::min(header.CurrentColumn, --header.LayerCount);
}

void InsertTap(ScoreData& score, int index, std::string_view name, ColorRef color)
{
    TapRecord tap = cmInitTapRecord(index);
    tap.Name = name;
    tap.Color = color;
    // Rows are made for the frame count in the header, to match the other tracks.
    tap.Frames = {score.Header.FrameCount,
                  cmInitTapFrame(index == 0, score.Header.CameraWidth, score.Header.CameraHeight)};
    score.Taps.insert(score.Taps.begin() + index, std::move(tap));
    ++score.Header.TapCount;
    RenumberForInsertion(score.Header.CurrentTap, index);
    RenumberTaps(score, [index](int& link) { RenumberForInsertion(link, index); });
}

void DeleteTap(ScoreData& score, int index)
{
    score.Taps.erase(score.Taps.begin() + index);
    // The count is lowered first, since both the current pegbar and the links to the deleted one
    // are set from what is left.
    const int left = --score.Header.TapCount;
    score.Header.CurrentTap = std::min(score.Header.CurrentTap, left - 1);
    RenumberTaps(score, [=](int& link) { RenumberForDeletion(link, index, left); });
}

void DeleteCelBank(ScoreData& score, int index)
{
    score.CelBanks.erase(score.CelBanks.begin() + index);
    const int left = --score.Header.CelBankCount;
    // Kept within the shorter list: with 4 CelBanks and 3 current, a deletion makes it 2.
    score.Header.CurrentCelBank = std::min(score.Header.CurrentCelBank, left - 1);
    RenumberCelBanks(score, [=](int& link) { RenumberForDeletion(link, index, left); });
}

} // namespace movra
