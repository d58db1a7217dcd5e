// The Stage's value fields: the order that Tab takes, the parameter each shows, the focus, and
// the values shown.
#include "stage/stage_fields.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "core/values/value_text.h"
#include "resources/controls/flat_button.h"
#include "stage/panel_controls.h"

namespace movra {
namespace {

StageWindowState& State()
{
    return Preferences().Windows.Stage;
}

} // namespace

using enum StageField;

// Steps round a ring of nine fields. Going back adds 8 and not -1, which keeps the remainder from
// turning negative: from 0 it gives 8. On the Layer tab Position Z is stepped over, so the loop
// runs once more when it lands there.
StageField cmStageNextField(StageField field, bool isForward, bool isPegbarTab)
{
    constexpr int kCount = 9;
    int index = static_cast<int>(field);
    do
        index = (index + (isForward ? 1 : kCount - 1)) % kCount;
    while (!isPegbarTab && static_cast<StageField>(index) == StageField::PositionZ);
    return static_cast<StageField>(index);
}

// Looks the parameter up by field and by kind of object. The rows must keep the order of
// StageField. The Pegbar tab wins over isCamera, and None marks a field without a parameter:
// Position Z off the Pegbar tab, and the last row.
ParameterID cmGetStageFieldParameter(StageField field, bool isPegbarTab, bool isCamera)
{
    using enum ParameterID;
    constexpr ParameterID kIds[][3] = {{TapPositionX, CameraPositionX, LayerPositionX},
                                       {TapPositionY, CameraPositionY, LayerPositionY},
                                       {TapPositionZ, None, None},
                                       {TapScaleX, CameraScaleX, LayerScaleX},
                                       {TapScaleY, CameraScaleY, LayerScaleY},
                                       {TapRotation, CameraRotation, LayerRotation},
                                       {TapCenterX, CameraCenterX, LayerCenterX},
                                       {TapCenterY, CameraCenterY, LayerCenterY},
                                       {None, None, None}};
    return kIds[static_cast<int>(field)][isPegbarTab ? 0 : isCamera ? 1 : 2];
}

bool StageWnd::IsPegbarTab() const
{
    return State().TabMode == StageTab::Pegbar;
}

bool StageWnd::IsFrameEditFocused() const
{
    return focused_ == Frame;
}

ParameterID StageWnd::GetFocusedParameter() const
{
    const ScoreWindow* window = cmGetScoreWindow();
    // With no sheet open this is false, so the Layer tab then answers a layer's parameter.
    const bool isCamera = window && cmGetScoreWndInfo(*window).Score.Header.CurrentColumn == 0;
    return cmGetStageFieldParameter(focused_, IsPegbarTab(), isCamera);
}

void StageWnd::FocusNextValue()
{
    cmFocusStageField(cmStageNextField(focused_, true, IsPegbarTab()));
}

void StageWnd::SetFocusedField(StageField field)
{
    if (field == focused_)
        return;
    // Must run while focused_ still names the field being left: it drops what was typed there
    // without Enter and shows the score's value again.
    cmRestoreStageField();
    focused_ = field;
}

void StageWnd::cmRestoreStageField()
{
    // Clearing the flag first matters, since cmUpdateStageValues passes over an edit that has the
    // focus and is modified.
    edits_[static_cast<size_t>(focused_)]->setModified(false);
    cmUpdateStageValues();
}

void StageWnd::cmFocusStageField(StageField field)
{
    // The Layer tab has no Position Z, so the focus goes to Position X instead.
    if (field == PositionZ && !IsPegbarTab())
        field = PositionX;
    // focused_ changes before the widget's focus does, because setFocus can call the edit's
    // OnFocus at once.
    SetFocusedField(field);
    PanelEdit& edit = *edits_[static_cast<size_t>(field)];
    if (!edit.hasFocus())
        edit.setFocus();
    edit.SelectAll();
}

void StageWnd::ShowField(StageField field, double value)
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    const ScoreSettings& sheet = cmGetScoreWndInfo(*window).Score.Header;
    const bool isLength = field == PositionX || field == PositionY || field == PositionZ ||
                          field == CenterX || field == CenterY;
    PanelEdit& edit = *edits_[static_cast<size_t>(field)];
    // Positions and centres are written as lengths by the sheet's settings, scales and the
    // rotation as plain numbers.
    edit.Show(ValueToText(value, isLength ? ParameterClass::Length : ParameterClass::Plain, sheet));
    // Show replaces the text and so loses the selection; the focused field gets it back.
    if (field == focused_)
        edit.SelectAll();
}

void StageWnd::cmUpdateStageValues()
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const ScoreHeader& header = score.Header;
    const bool isPegbar = IsPegbarTab();
    const bool isCamera = header.CurrentColumn == 0;
    // The same bounds as in cmSelectTapOrLayer: with 3 layers, Next is off at column 3 and
    // Previous at column 0, the camera.
    Button(kPrevious)->setEnabled(isPegbar ? header.CurrentTap != 0 : header.CurrentColumn != 0);
    Button(kNext)->setEnabled(isPegbar ? header.CurrentTap < header.TapCount - 1
                                       : header.CurrentColumn < header.LayerCount);
    SyncButtons();
    for (const FieldPlace& place : kFieldPlaces) {
        const ParameterID id = cmGetStageFieldParameter(place.Field, isPegbar, isCamera);
        PanelEdit& edit = *edits_[static_cast<size_t>(place.Field)];
        // A repaint leaves alone what is being typed.
        if (id == ParameterID::None || (edit.hasFocus() && edit.isModified()))
            continue;
        const ScoreColumn column = CurrentColumn(score);
        // The parameter's level decides whose value is read: the current pegbar's, or that of the
        // current column.
        const int object = IsOfLevel(id, Level::Tap) ? header.CurrentTap : column.Layer;
        ShowField(place.Field, GetParameter(score, object, header.CurrentFrame, id).Value);
    }
    PanelEdit& frame = *edits_[static_cast<size_t>(Frame)];
    // The frame has no ParameterID, so the loop does not fill it. It gets the same protection
    // while it is being typed in.
    if (!(frame.hasFocus() && frame.isModified()))
        frame.Show(cmFrameToText(header.CurrentFrame, header));
    edits_[static_cast<size_t>(focused_)]->SelectAll();
    for (FlatButton* button : buttons_)
        button->update();
    update(cmGetStagePanelRect());
}

} // namespace movra
