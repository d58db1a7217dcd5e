// The dialogs of the Sheet commands that write values, of Jump To Frame and of Selective Paste.
// Each runs over the frame on a record, which it changes only when it is confirmed.
#pragma once

#include "core/edit/column_cells.h"
#include "ui/common_dialog.h"
#include "xsheet/commands/value_commands.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace movra {

class CelNumberInputDlg : public CommonDlg {
public:
    explicit CelNumberInputDlg(CelNumberInfo& info);

private:
    bool OnOk() override;

    CelNumberInfo& info_;
    std::array<QLineEdit*, 6> edits_;
};

/// The distance is typed in the sheet's unit.
class FollowDlg : public CommonDlg {
public:
    FollowDlg(FollowInfo& info, const ScoreSettings& sheet);

private:
    bool OnOk() override;

    FollowInfo& info_;
    const ScoreSettings& sheet_;
    QLineEdit& distance_;
    QLineEdit& angle_;
    QLineEdit& in_;
    QLineEdit& out_;
};

class RandomInputDlg : public CommonDlg {
public:
    explicit RandomInputDlg(RandomInputInfo& info);

private:
    bool OnOk() override;

    RandomInputInfo& info_;
    std::array<QLineEdit*, 4> ranges_; ///< Plus start, plus end, minus start, minus end.
    std::array<QCheckBox*, 4> switches_;
};

class CalculationDlg : public CommonDlg {
public:
    explicit CalculationDlg(CalculationInfo& info);

private:
    bool OnOk() override;

    CalculationInfo& info_;
    QLineEdit& operand_;
    std::array<QRadioButton*, 4> operations_;
};

/// A frame typed as the sheet shows frames.
class JumpFrameDlg : public CommonDlg {
public:
    JumpFrameDlg(const ScoreWindow& window, int& frame);

private:
    bool OnOk() override;

    const ScoreWindow& window_;
    int& frame_;
    QLineEdit& edit_;
};

/// The switches of a selective paste, one for each parameter, as they fit what is on the
/// clipboard: none for an effect's cells, and no cel number or transparency for the camera's.
class SelectivePasteDlg : public CommonDlg {
public:
    static constexpr size_t kSwitchCount = SelectivePasteMask::kSwitchCount;

    explicit SelectivePasteDlg(SelectivePasteMask& mask);

private:
    bool OnOk() override;

    SelectivePasteMask& mask_;
    std::array<QCheckBox*, kSwitchCount> boxes_;
};

} // namespace movra
