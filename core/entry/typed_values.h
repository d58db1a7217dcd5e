// Values and frames that are typed into the X-sheet, the Stage and the Z-view.
#pragma once

#include "core/entry/selection_values.h"

#include <string_view>

namespace movra {

/// The edit box that a text was typed into.
class ValueEdit {
public:
    virtual ~ValueEdit() = default;

    /// Replaces the text, and selects it.
    virtual void SetText(const std::string& text) = 0;
    virtual void SelectText() = 0;
};

/// The Stage's control panel.
class StagePanel {
public:
    virtual ~StagePanel() = default;

    /// Whether it shows the current pegbar, rather than the current layer or camera.
    virtual bool IsPegbarTab() const = 0;
    virtual bool IsFrameEditFocused() const = 0;

    /// The parameter of the focused value edit, or None.
    virtual ParameterID GetFocusedParameter() const = 0;
    virtual void FocusNextValue() = 0;
};

/// The Z-view's control panel.
class ZViewPanel {
public:
    virtual ~ZViewPanel() = default;

    virtual bool IsFrameEditFocused() const = 0;
    virtual bool IsZEditFocused() const = 0;
};

// Enter in an edit box; the Stage and the Z-view mean the topmost sheet. A number is taken in the
// sheet's unit, written and snapshotted, and a failure is shown. A refusal beeps, and a number out
// of range leaves the nearest allowed one in the box. They answer false unless the text was a value
// that was taken.

bool cmInputScoreValue(ScoreWindow& window, ValueEdit& edit, std::string_view text);
bool cmInputStageValue(StagePanel& stage, ValueEdit& edit, std::string_view text);
bool cmInputZViewValue(const ZViewPanel& zView, ValueEdit& edit, std::string_view text);

// Write a value or a flag of a normalised parameter and refresh; the snapshot is the caller's.
// A failure changes nothing and leaves the pending error. A flag goes to both halves of a pair and
// a scale to both scales, except as `unlink` says.

/// Over the selection, which moves on after a value. `unlink` holds for scales only.
bool cmApplyScoreValue(ScoreWindow& window, ValueOrKey entry, const Parameter& parameter,
                       bool unlink);

/// At the current frame, and then in-betweens if that is switched on; should that fail, the value
/// stays and the failure is shown. `unlink` holds on the Pegbar tab only.
bool cmApplyStageValue(ScoreWindow& window, const StagePanel& stage, ValueOrKey entry,
                       ParameterID id, bool unlink);

/// The current pegbar's Position Z at the current frame, while that edit has the focus.
bool cmApplyZViewValue(ScoreWindow& window, const ZViewPanel& zView, ValueOrKey entry);

/// Whether the object on the Stage's panel can take values at the current frame.
bool cmIsParameterEditable(const ScoreWindow& window, const StagePanel& stage);

/// Whether a text names a frame of the sheet. If not, `frame` becomes the last frame for a text
/// past the end, and otherwise the first.
bool cmParseFrameText(const ScoreWindow& window, std::string_view text, int& frame);

} // namespace movra
