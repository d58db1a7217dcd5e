// A cell with everything that it carries, as the clipboard moves it about.
#pragma once

#include "core/score/columns.h"

#include <array>
#include <bitset>
#include <variant>

namespace movra {

/// The parameters that a paste writes. The camera and the layers share their switches, and so do
/// the two numberings of a pegbar's parameters.
class SelectivePasteMask {
public:
    static constexpr size_t kSwitchCount = 18;
    /// The switches in the order that the Selective Paste dialog shows them.
    static const std::array<ParameterID, kSwitchCount> kSwitches;

    void Set(ParameterID id, bool isPasted = true);
    bool Has(ParameterID id) const;

private:
    std::bitset<kSwitchCount> switches_;
};

struct ColumnCell {
    TapFrame Tap; ///< Not used by an effect's cell.
    /// A Lower or Upper cell is the main one, with its own cel number.
    std::variant<CameraFrame, LayerCell, EffectFrameRow> Row;
};

/// What of a cell is written; at first, all of it.
struct CellFilter {
    /// If given: only what it names, and what is no parameter. Of an effect, what the column shows.
    const SelectivePasteMask* Mask = nullptr;
    bool WithKeys = true;
};

/// Copy what the filter lets through from one row into another.
void cmPackTapFrame(TapFrame& destination, const TapFrame& source, const CellFilter& filter);
void cmPackCameraFrame(CameraFrame& destination, const CameraFrame& source,
                       const CellFilter& filter);
void cmPackLayerCell(LayerCell& destination, const LayerCell& source, const CellFilter& filter);

// For these, an effect's plug-in must be registered.

ColumnCell ReadColumnCell(const ScoreData& score, const ScoreColumn& column, int frame);

/// What a cleared cell of a column holds.
ColumnCell BlankColumnCell(const ScoreData& score, const ScoreColumn& column);

/// Writes a cell that fits the column. A Lower or Upper track takes its cel number and no more.
void WriteColumnCell(ScoreData& score, const ScoreColumn& column, int frame, const ColumnCell& cell,
                     const CellFilter& filter);

} // namespace movra
