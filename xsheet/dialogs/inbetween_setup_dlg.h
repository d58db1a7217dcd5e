// InBetween Setup: how values are spaced between two keyframes, with a speed graph to draw.
#pragma once

#include "core/inbetween/settings.h"
#include "ui/common_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace movra {

class SpeedGraphView;
class SpacingStrip;

class InbetweenSetupDlg : public CommonDlg {
public:
    enum class Ending { Cancel, Ok, Apply };

    explicit InbetweenSetupDlg(InbetweenInfo& info);

    /// Runs it over the frame. The record changes only with OK or Apply.
    Ending Ask();

private:
    /// The user has drawn on the graph, which makes it the mode.
    void OnGraphEdited();
    QWidget* MakeModeGroup();
    QWidget* MakeGraphGroup();
    bool OnOk() override;
    void OnGraphChanged();
    void Load();
    void Save();
    void Reverse();
    void Reset();

    InbetweenInfo& info_;
    SpeedGraph graph_;
    QButtonGroup* modes_;
    std::array<QLineEdit*, 4> strengths_;
    std::array<QScrollBar*, 4> bars_;
    std::array<QCheckBox*, 3> switches_;
    QPushButton* save_;
    QPushButton* reverse_;
    QPushButton* reset_;
    SpeedGraphView* view_;
    SpacingStrip* strip_;
    Ending ending_ = Ending::Cancel;
};

} // namespace movra
