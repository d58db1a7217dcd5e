/*
 * Edits three whole numbers beside a live preview of the filter that uses them. Each change of an
 * edit, even one that a bar caused, redraws the preview when all three numbers are in range. OnOk
 * checks the rows and only then stores the numbers in the caller's span. RunToneDialog builds the
 * dialog inside RunPreviewDialog, which owns the values and the picture and so outlives it.
 */
#include "plugins/common/effect/dialogs/tone_dialog.h"

#include "plugins/common/effect/dialogs/effect_dialog.h"
#include "plugins/common/effect/dialogs/preview_dialog.h"
#include "utility/window/dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>

#include <optional>

namespace movra {
namespace {

// Room for a sign and three digits, such as -100.
constexpr int kEditLength = 4;

class ToneDlg : public EffectDlg {
public:
    ToneDlg(const EffectDescription& description, const PlugInHeader& header,
            const PreviewSetting& setting, const ToneDialogLayout& layout, ToneFilter filter)
        : EffectDlg(description, header, layout.Group), setting_(setting),
          filter_(std::move(filter))
    {
        auto* grid = new QGridLayout(&Group());
        for (size_t i = 0; i < rows_.size(); ++i) {
            // Rows count from 0 and variables from 1, so row 0 shows variable 1. A value that the
            // host did not hand over reads as 0.
            const ToneValue& value = layout.Values[i];
            auto& row =
                rows_[i].emplace(*grid, int(i), Text(value.Label), value.Name, kEditLength,
                                 value.Range, int(GetVariableValue(setting.Values, int(i) + 1)));
            row.Edit().installEventFilter(&digitsOnly_);
            row.OnChange([this] { DrawPreviewInRange(); });
        }
        // The rows' callbacks use preview_, which is set only here, so no edit may change its text
        // before this line.
        preview_ = new PreviewPanel(setting.Picture, Text({"プレビュー(&P)", "&Preview"}));
        auto* side = new QVBoxLayout(&Side());
        side->setContentsMargins(0, 0, 0, 0);
        side->addWidget(preview_);
        Side().show();
        connect(&preview_->Check(), &QCheckBox::clicked, [this] { DrawPreviewInRange(); });
    }

private:
    // All three numbers or nothing: one edit that fails makes the whole answer empty.
    std::optional<std::array<int, 3>> Typed(bool inRange) const
    {
        std::array<int, 3> values = {};
        for (size_t i = 0; i < rows_.size(); ++i) {
            const auto value = inRange ? rows_[i]->TypedInRange() : rows_[i]->Typed();
            if (!value)
                return std::nullopt;
            values[i] = *value;
        }
        return values;
    }

    void DrawPreviewInRange()
    {
        // Turning the box off blanks the view. When it is on and a number is missing or out of
        // range, as while an edit is being retyped, the last picture stays.
        if (!preview_->IsOn())
            preview_->Redraw({});
        else if (const auto values = Typed(true))
            DrawPreview(*values);
    }

    void DrawPreview(const std::array<int, 3>& values)
    {
        preview_->Redraw([&](MemHandle image, int* err) { return filter_(image, values, err); });
    }

    bool OnOk() override
    {
        bool isValid = true;
        // The check stands before `&& isValid`, so every row is checked even after an earlier one
        // has failed. Its last argument is the number that the bar stands for: with a minimum of
        // -100, position 150 is 50.
        for (auto& row : rows_)
            isValid = mvwIntValueCheck(row->Edit(), row->Range().Minimum, row->Range().Maximum,
                                       row->Bar().value() + row->Range().Minimum)
                          .has_value() &&
                      isValid;
        // Read after the checks, so that what is stored is what the edits hold now.
        const auto values = Typed(false);
        if (isValid && values) {
            for (size_t i = 0; i < values->size(); ++i)
                SetVariableValue(setting_.Values, int(i) + 1, (*values)[i]);
            return true;
        }
        if (values && preview_->IsOn())
            DrawPreview(*values);
        for (auto& row : rows_)
            row->FollowEdit();
        return false;
    }

    PreviewSetting setting_;
    ToneFilter filter_;
    NumericKeyFilter digitsOnly_;
    // Optional, so that the constructor can build each row in place. A ValueRow must not move,
    // because its signal handlers hold its address.
    std::array<std::optional<ValueRow>, 3> rows_;
    PreviewPanel* preview_;
};

} // namespace

int RunToneDialog(const EffectDescription& description, const EffectPlugInParam& block,
                  const ToneDialogLayout& layout, const ToneFilter& filter, int* err)
{
    // Answers as Cancel does, before anything is read from the host.
    if (!PlugInDlg::CanBeShown())
        return 0;
    // The block is sized for all the variables of the description, although the dialog touches
    // only the first three.
    return RunPreviewDialog(block, int(description.Variables.size()), err,
                            [&](const PreviewSetting& setting) {
                                ToneDlg dialog(description, block.Header, setting, layout, filter);
                                return dialog.Run();
                            });
}

} // namespace movra
