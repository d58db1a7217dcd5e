// The Rendering Settings dialog, on a sheet's rendering settings.
#pragma once

#include "core/score/header.h"
#include "ui/common_dialog.h"

class QCheckBox;
class QComboBox;

namespace movra {

class ColorSwatch;

/// Confirmed, it writes the settings whole; field rendering is not shown and stays as it was.
class RenderSettingDlg : public CommonDlg {
public:
    explicit RenderSettingDlg(CompositeInfo& settings);

private:
    bool OnOk() override;

    CompositeInfo& settings_;
    ColorRef color_;
    QCheckBox* convert24To30_;
    QComboBox* resolution_;
    QComboBox* threads_;
    QComboBox* stageResolution_;
    QComboBox* stageThreads_;
    QComboBox* smoothing_;
    QCheckBox* doubleEdge_;
    ColorSwatch* colorButton_;
};

} // namespace movra
