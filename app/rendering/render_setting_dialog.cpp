/*
 * Shows a sheet's rendering settings in a form and writes them back when confirmed. The
 * constructor turns each value into a list entry or a check mark, and OnOk does the reverse, so
 * the two must change together. Until OnOk runs, the caller's settings are only read.
 */
#include "app/rendering/render_setting_dialog.h"

#include "ui/drawing/color_swatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>

namespace movra {
namespace {

// In the order of the strings from OneThread to FourThreads, as a list entry is used as an index
// here.
constexpr int kThreadCounts[] = {1, 2, 4};

// Any other count shows as the first.
int ThreadEntry(int count)
{
    // A count of 4 gives entry 2. A count of 3 is not found and gives entry 0, so confirming the
    // dialog then writes 1.
    const auto* found = std::ranges::find(kThreadCounts, count);
    return found == std::end(kThreadCounts) ? 0 : int(found - std::begin(kThreadCounts));
}

// The selection counts from 0. The list has no parent yet; the layout that it is added to gives it
// one.
QComboBox* MakeCombo(const char* name, StringID first, StringID last, int selection)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    FillComboFromStrings(*combo, first, last, selection);
    return combo;
}

QComboBox* MakeThreadCombo(const char* name, int count)
{
    return MakeCombo(name, StringID::OneThread, StringID::FourThreads, ThreadEntry(count));
}

QGroupBox* MakeGroup(const QString& title, QComboBox* resolution, QComboBox* threads)
{
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    // Added without a label, the resolution list takes the whole row; the group's title speaks for
    // it.
    form->addRow(resolution);
    form->addRow("Multiple Threads:", threads);
    return group;
}

} // namespace

// The quality and smoothing values count from 1 and list entries from 0, hence each - 1. The two
// resolution lists use different strings: value 1 reads as ResolutionLowest for the window and as
// ResolutionLow for the stage.
RenderSettingDlg::RenderSettingDlg(CompositeInfo& settings)
    : CommonDlg("Rendering Settings"), settings_(settings), color_(settings.BackColor),
      convert24To30_(MakeCheckBox("Change 3:2 &Pulldown 24->30", "convert24To30Box",
                                  settings.IsConvert24To30)),
      resolution_(MakeCombo("resolutionList", StringID::ResolutionLowest, StringID::ResolutionHigh,
                            int(settings.Resolution) - 1)),
      threads_(MakeThreadCombo("threadList", settings.ScoreThreads)),
      stageResolution_(MakeCombo("stageResolutionList", StringID::ResolutionLow,
                                 StringID::ResolutionGood, int(settings.StageResolution) - 1)),
      stageThreads_(MakeThreadCombo("stageThreadList", settings.StageThreads)),
      smoothing_(MakeCombo("smoothingList", StringID::SmoothingLayerSettings,
                           StringID::SmoothingOff, int(settings.SmoothingMode) - 1)),
      doubleEdge_(
          MakeCheckBox("Both &Edge Smoothing", "doubleEdgeBox", settings.IsDoubleEdgeSmoothing)),
      colorButton_(new ColorSwatch(color_, "colorButton", "BG Color"))
{
    Form().addRow(convert24To30_);
    Form().addRow(MakeGroup("&Rendering Window", resolution_, threads_));
    Form().addRow(MakeGroup("Sta&ge", stageResolution_, stageThreads_));
    Form().addRow("&Smoothing:", smoothing_);
    Form().addRow(doubleEdge_);

    Form().addRow("BG Color:", colorButton_);
}

bool RenderSettingDlg::OnOk()
{
    // A list with nothing selected has index -1, which would be written as 0, below the first
    // value. This is tested before the first write, so the settings change as a whole or not at
    // all.
    if (resolution_->currentIndex() < 0 || stageResolution_->currentIndex() < 0 ||
        smoothing_->currentIndex() < 0)
        return false;
    settings_.IsConvert24To30 = convert24To30_->isChecked();
    settings_.Resolution = RenderQuality(resolution_->currentIndex() + 1);
    // An index of -1 is raised to 0, which keeps the lookup inside the array and means one thread.
    settings_.ScoreThreads = kThreadCounts[std::max(threads_->currentIndex(), 0)];
    settings_.StageResolution = RenderQuality(stageResolution_->currentIndex() + 1);
    settings_.StageThreads = kThreadCounts[std::max(stageThreads_->currentIndex(), 0)];
    settings_.SmoothingMode = Smoothing(smoothing_->currentIndex() + 1);
    settings_.IsDoubleEdgeSmoothing = doubleEdge_->isChecked();
    settings_.BackColor = color_;
    return true;
}

} // namespace movra
