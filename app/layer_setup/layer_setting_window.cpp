// The Layer Setup window's frame: its layer selector, its two tabs and what they share.
#include "app/layer_setup/layer_setting_window.h"

#include "ui/preferences/store.h"
#include "ui/windows/focus_stand_in.h"
#include "xsheet/header/choosers.h"
#include "xsheet/score_wnd.h"

#include <QMouseEvent>
#include <QPainter>

namespace movra {
namespace {

constexpr int kTabsAt = 102;
constexpr int kTabsClearance = 12; ///< Between the last tab and the window's right edge.

// The order must be that of LayerSettingTab, because a tab's place in this list is converted to
// and from that enum when the strip is drawn, clicked or framed for the keyboard.
QStringList TabLabels()
{
    return {"Preview", "Setup"};
}

} // namespace

LayerSettingWindowState& LayerSettingWnd::State()
{
    return Preferences().Windows.LayerSetting;
}

LayerSettingWnd::LayerSettingWnd(QWidget& frame)
    : ToolWnd(frame, "LayerSetting", kLayerSettingClientSize, State().Visible)
{
    setFixedSize(kLayerSettingClientSize);
    setFont(GetControlFont());
    selector_.emplace(
        *this, Selector::Layer,
        SelectorRowTexts{"Selects a layer\nLayer Select",
                         "Moves to the previous layer\nTo Previous Layer",
                         "Moves to the next layer\nTo Next Layer"},
        [this] { PickLayer(); }, [this](int step) { StepLayer(step); });
    // The selector and both sets of controls must exist before SetControls below, which shows,
    // enables and fills them through their pointers.
    MakePreviewControls();
    MakeSetupControls();
    // The keyboard's tabs, in the row of the selector beside them.
    new FocusStandIn(
        *this, "tabs", {TabsAt(), 3, width() - TabsAt(), 19},
        {.Frame = [this] { return ToQRect(tabs_[int(State().TabMode)]).adjusted(3, 2, -3, -1); },
         .OnArrow =
             [this](int step) {
                 // A step to the left picks Preview and any other picks Setup, so the arrows stop
                 // at either end instead of wrapping round.
                 ChooseTab(step < 0 ? LayerSettingTab::Preview : LayerSettingTab::Setup);
             }});
    OrderTabByPlace();
    SetControls();
}

LayerSettingWnd::~LayerSettingWnd()
{
    cmFreePreviewList();
}

void LayerSettingWnd::Refresh(SheetChange change)
{
    // Moving to another frame returns here, so stepping through the sheet does not make the
    // preview's list again each time.
    if (change == SheetChange::Frame)
        return;
    SetControls();
    Rebuild();
    SyncPlayButtons();
    update();
}

// Records the tab in the preferences and swaps the two sets of controls. It does not repaint the
// strip or the labels, so callers that need that call update() themselves.
void LayerSettingWnd::ShowTab(LayerSettingTab tab)
{
    State().TabMode = tab;
    for (QWidget* control : previewControls_)
        control->setVisible(tab == LayerSettingTab::Preview);
    for (QWidget* control : setupControls_)
        control->setVisible(tab == LayerSettingTab::Setup);
}

void LayerSettingWnd::StepLayer(int step)
{
    ScoreWnd* sheet = FindScoreWnd();
    if (!sheet)
        return;
    const ScoreHeader& header = sheet->Info().Score.Header;
    const int column = header.CurrentColumn + step;
    // Column 0 is the camera and layers are columns 1 to LayerCount, so LayerCount itself is
    // allowed. With 3 layers, a step on from column 3 gives 4 and is ignored.
    if (column >= 0 && column <= header.LayerCount)
        sheet->cmSetCurrentLayer(column);
}

void LayerSettingWnd::PickLayer()
{
    ScoreWnd* sheet = FindScoreWnd();
    if (!sheet)
        return;
    const auto chosen = cmPopupLayerMenu(*this, sheet->Info().Score, SelectorRow::kPickAt);
    // The topmost sheet may have changed while the menu was open, so the pointer is used again
    // only if it is still that sheet.
    if (chosen && FindScoreWnd() == sheet && *chosen != sheet->Info().Score.Header.CurrentColumn)
        sheet->cmSetCurrentLayer(*chosen);
}

void LayerSettingWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.button());
    SelectorRow::DrawFrame(painter, colors);
    const LayerSettingTab tab = State().TabMode;
    // The rectangles are kept because mousePressEvent finds the clicked tab by them.
    tabs_ = DrawTabStrip(painter, colors, TabsAt(), width(), TabLabels(), int(tab));
    if (tab == LayerSettingTab::Setup)
        DrawSetupLabels(painter);
    else
        DrawPreview(painter);
}

int LayerSettingWnd::TabsAt() const
{
    // Where the font's labels are wide, the tabs move left to keep clear of the right edge.
    return std::min(kTabsAt, width() - kTabsClearance - TabStripWidth(TabLabels()));
}

void LayerSettingWnd::ChooseTab(LayerSettingTab tab)
{
    // Choosing the tab already shown must not stop a preview that is playing.
    if (tab == State().TabMode)
        return;
    // The preview plays only where it can be seen.
    cmStopPreview();
    ShowTab(tab);
    if (State().TabMode == LayerSettingTab::Preview)
        cmDrawPreviewFrame(*this);
    update();
}

void LayerSettingWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    for (size_t tab = 0; tab < tabs_.size(); ++tab) {
        if (ToQRect(tabs_[tab]).contains(at))
            return ChooseTab(static_cast<LayerSettingTab>(tab));
    }
}

void LayerSettingWnd::hideEvent(QHideEvent* event)
{
    // The list and the picture are dropped while the window is hidden, and showEvent makes them
    // again.
    cmFreePreviewList();
    picture_ = {};
    frameNumber_.clear();
    ToolWnd::hideEvent(event);
}

void LayerSettingWnd::showEvent(QShowEvent* event)
{
    ToolWnd::showEvent(event);
    // Qt has already marked the window visible by now, so IsPreviewShown can be true and the frame
    // is drawn.
    Rebuild();
}

} // namespace movra
