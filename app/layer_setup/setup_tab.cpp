// The Layer Setup window's Setup tab: how the current layer is composited, or whether the camera
// smooths the whole frame. Each change is one edit of the sheet, kept for undo.
#include "app/layer_setup/layer_setting_window.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "ui/application.h"
#include "ui/common_dialog.h"
#include "ui/drawing/primitives.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>

namespace movra {
namespace {

// The lists' entries are the modes in their order, from mode 1; a mode of no entry selects none.
int BlendModeToIndex(BlendMode mode)
{
    const int value = static_cast<int>(mode);
    // Mode 1 gives entry 0 and mode 11 gives entry 10, while 0 or 12 gives -1, which QComboBox
    // shows as no selection. The upper bound has to follow the number of strings put in the list,
    // as does the 4 below.
    return value >= 1 && value <= 11 ? value - 1 : -1;
}

int TransparencyToIndex(TransparencyMode mode)
{
    const int value = static_cast<int>(mode);
    return value >= 1 && value <= 4 ? value - 1 : -1;
}

BlendMode IndexToBlendMode(int index)
{
    return static_cast<BlendMode>(index + 1);
}

TransparencyMode IndexToTransparency(int index)
{
    return static_cast<TransparencyMode>(index + 1);
}

} // namespace

// Makes the tab's controls and ties each to ChangeSetting with a small function that changes one
// layer's record. Each control also goes into setupControls_, by which ShowTab shows or hides it.
void LayerSettingWnd::MakeSetupControls()
{
    const auto combo = [this](const char* name, int y, StringID first, StringID last) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setGeometry(70, y, 130, 20);
        FillComboFromStrings(*list, first, last, 0);
        setupControls_.push_back(list);
        return list;
    };
    mode_ = combo("modeCombo", 31, StringID::FirstBlendMode, StringID::LastBlendMode);
    mask_ = combo("maskCombo", 57, StringID::FirstTransparencyMode, StringID::LastTransparencyMode);
    // The activated signal comes only from a user's choice, so SetControls can set the index
    // without causing another edit.
    connect(mode_, &QComboBox::activated, this, FailingAlone<int>([this](int index) {
                ChangeSetting(
                    [index](ScoreData& score, int layer) {
                        // The record is a copy, so the change reaches the score only through
                        // cmSetLayerRecord.
                        LayerRecord record = cmGetLayerRecord(score, layer);
                        record.Blend = IndexToBlendMode(index);
                        // An alpha mask is made by the mask's alpha.
                        if (record.Blend == BlendMode::AlphaMask)
                            record.Transparency = TransparencyMode::AlphaChannel;
                        cmSetLayerRecord(score, layer, std::move(record));
                    },
                    true);
            }));
    connect(mask_, &QComboBox::activated, this, FailingAlone<int>([this](int index) {
                ChangeSetting(
                    [index](ScoreData& score, int layer) {
                        LayerRecord record = cmGetLayerRecord(score, layer);
                        record.Transparency = IndexToTransparency(index);
                        cmSetLayerRecord(score, layer, std::move(record));
                    },
                    true);
            }));

    // One handler serves the three boxes: field is a pointer to the LayerRecord member that the
    // box switches, and rendersStage says whether the Stage is refreshed after the change.
    const auto check = [this](const char* name, const char* text, QRect geometry, auto field,
                              bool rendersStage) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        box->setGeometry(geometry);
        connect(box, &QCheckBox::clicked, this,
                FailingAlone<bool>([this, field, rendersStage](bool isOn) {
                    // On the camera's column ChangeSetting does not call this function but reads
                    // the smoothing box itself.
                    ChangeSetting(
                        [field, isOn](ScoreData& score, int layer) {
                            LayerRecord record = cmGetLayerRecord(score, layer);
                            record.*field = isOn;
                            cmSetLayerRecord(score, layer, std::move(record));
                        },
                        rendersStage);
                }));
        setupControls_.push_back(box);
        return box;
    };
    // This box alone passes false, so a change of smoothing leaves the Stage as it is.
    smoothing_ =
        check("smoothingCheck", "Smoothing", {70, 86, 85, 12}, &LayerRecord::IsSmoothed, false);
    tilesX_ = check("tilingXCheck", "X", {70, 109, 28, 12}, &LayerRecord::TilesX, true);
    tilesY_ = check("tilingYCheck", "Y", {110, 109, 28, 12}, &LayerRecord::TilesY, true);
}

void LayerSettingWnd::SetControls()
{
    const ScoreWindow* sheet = cmGetScoreWindow();
    // The tab is shown before the test for a sheet, so the right controls are visible even when no
    // sheet is open.
    ShowTab(State().TabMode);
    if (!sheet)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*sheet).Score;
    setWindowTitle(ToQString(score.Header.Name));
    const int column = score.Header.CurrentColumn;
    // Column 0 is the camera, and column n is layer n - 1. Smoothing is left out of the controls
    // disabled below because the camera has a setting for it too.
    const bool isLayer = column != 0;
    for (QWidget* control : {static_cast<QWidget*>(mode_), static_cast<QWidget*>(mask_),
                             static_cast<QWidget*>(tilesX_), static_cast<QWidget*>(tilesY_)})
        control->setEnabled(isLayer);
    if (isLayer) {
        const LayerRecord layer = cmGetLayerRecord(score, column - 1);
        mode_->setCurrentIndex(BlendModeToIndex(layer.Blend));
        mask_->setCurrentIndex(TransparencyToIndex(layer.Transparency));
        // Checking a box from code sends toggled but not clicked, so filling the boxes makes no
        // edit.
        smoothing_->setChecked(layer.IsSmoothed);
        tilesX_->setChecked(layer.TilesX);
        tilesY_->setChecked(layer.TilesY);
    } else {
        smoothing_->setChecked(cmGetCameraRecord(score).SmoothsWholeFrame);
    }
    // With 3 layers, column 0 has no previous one and column 3 no next one, and in between both
    // buttons work.
    selector_->Update(column > 0, column < score.Header.LayerCount);
}

// Runs one edit on a draft of the current sheet's score, shows the result in the controls, keeps
// it for undo and then refreshes the Stage if asked. Without a sheet it does nothing.
void LayerSettingWnd::ChangeSetting(const std::function<void(ScoreData&, int layer)>& change,
                                    bool rendersStage)
{
    ScoreWindow* sheet = cmGetScoreWindow();
    if (!sheet)
        return;
    ScoreWndInfo& info = cmGetScoreWndInfo(*sheet);
    const int column = info.Score.Header.CurrentColumn;
    if (!info.IsEditable) {
        mvMessageBeep();
        // The control already shows what the user chose, so it is set back to what the sheet
        // holds.
        return SetControls();
    }
    const bool isChanged =
        ChangeScore(info.Score, "LayerSettingWnd::OnCommand failure :", [&](ScoreData& draft) {
            if (column > 0) {
                change(draft, column - 1);
            } else {
                CameraRecord camera = cmGetCameraRecord(draft);
                // The box still holds the user's choice here. SetControls must not run before
                // this, as it would overwrite the box from the score.
                camera.SmoothsWholeFrame = smoothing_->isChecked();
                cmSetCameraRecord(draft, std::move(camera));
            }
            return true;
        });
    // This serves both outcomes: after a failure the control returns to the old value, and after a
    // success it shows what else changed, such as the mask set along with an alpha mask.
    SetControls();
    if (!isChanged)
        return ShowPendingError();
    // The edit is kept for undo before the Stage is drawn again, which memory may fail.
    if (!cmChangeUndoBuffer(*sheet))
        ShowPendingError();
    if (MDIChildWnd* stage = FindTopMDIChild(MDIChildKind::Stage); stage && rendersStage)
        stage->Refresh(SheetChange::Values);
}

void LayerSettingWnd::DrawSetupLabels(QPainter& painter) const
{
    const QFont font = GetControlFont();
    // The labels end at 68, just short of the controls, which begin at 70.
    cmDrawTextClipped(painter, {8, 34, 68}, "Mode:", font);
    cmDrawTextClipped(painter, {8, 60, 68}, "Mask:", font);
    cmDrawTextClipped(painter, {8, 109, 68}, "Tiling:", font);
}

} // namespace movra
