// Where the windows stand: the default layout, and the stored one.
#include "ui/preferences/store.h"
#include "ui/preferences/values.h"
#include "ui/windows/mdi_client.h"
#include "utility/window/placement.h"

#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

namespace movra {
namespace {

const std::string kPlacementKey = "CoreMovra/WindowPlacement/";

// The client area of a new X-sheet's window, without its scroll bars: five columns and 24 frames.
constexpr QSize kNewSheetSize(97 + 5 * 73, 100 + 24 * 15);
constexpr QSize kBars(kScrollBarSize, kScrollBarSize);

struct Layout {
    WindowStateInfo State;
    WindowPlacement Frame;
    QRect CelBank; ///< Client areas, on the desktop.
    QRect LayerSetting;
};

// The window manager tells the size of its frames only once they are shown, so those of the
// document windows stand in for them. Where the Rendering window does not fit between a new
// sheet and the Stage, it goes below the Stage, the Z-view below the sheet, and the Layer Setup
// window above the CelBank window, so that none covers another.
Layout DefaultLayout(const PlacedWindows& windows, const WindowStateInfo& state)
{
    const QMargins frame = GetMDIClientWindow()->FrameMargins();
    const QRect work = windows.Frame.screen()->availableGeometry().marginsRemoved(frame);
    const int edge = GetMDIClientWindow()->frameWidth();
    const auto framed = [&](QSize client) {
        return QRect(QPoint(), client.grownBy(frame) + kBars);
    };

    Layout layout = {
        state, {work}, {{}, CelBankClientSize(state.CelBank)}, {{}, kLayerSettingClientSize}};
    QRect& stage = layout.State.Stage.NormalPosition;
    stage = framed({400, 442});
    stage.moveRight(work.width() - 2 * edge - 1);
    const QRect sheet = framed(kNewSheetSize);
    QRect& composite = layout.State.Composite.NormalPosition;
    composite = framed(QSize(380, 254) + kBars);
    const bool isNarrow = sheet.width() + composite.width() > stage.left();
    if (isNarrow) {
        composite.moveTopRight(stage.bottomRight() + QPoint(0, 1));
        layout.State.ZView.NormalPosition = sheet.bottomLeft() + QPoint(0, 1);
    } else {
        // Right of the sheet as far as it goes, so that a sheet of more columns leaves it clear.
        composite.moveRight(stage.left() - 1);
        layout.State.ZView.NormalPosition = stage.bottomLeft() + QPoint(0, 1);
    }

    const int statusBarHeight = windows.Frame.findChild<QStatusBar*>()->sizeHint().height();
    const QRect room = work.adjusted(edge, 0, -edge, -edge - statusBarHeight).marginsRemoved(frame);
    layout.CelBank.moveBottomLeft(room.bottomLeft());
    if (isNarrow)
        layout.LayerSetting.moveBottomRight(layout.CelBank.topRight() -
                                            QPoint(0, frame.top() + frame.bottom() + 1));
    else
        layout.LayerSetting.moveBottomRight(room.bottomRight());
    return layout;
}

template <class Values>
void WindowRect(Values&& io, DocumentWindowState& p)
{
    const QRect& rect = p.NormalPosition;
    MvRect edges = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    io.Number("NormalPositionLeft", edges.Left, kIsCoordinate);
    io.Number("NormalPositionTop", edges.Top, kIsCoordinate);
    io.Number("NormalPositionRight", edges.Right, kIsCoordinate);
    io.Number("NormalPositionBottom", edges.Bottom, kIsCoordinate);
    io.Number("Visible", p.Visible, kIsFlag);
    p.NormalPosition.setCoords(edges.Left, edges.Top, edges.Right - 1, edges.Bottom - 1);
}

template <class Values, class State>
void RowsOf(Values&& io, State& p, int least, int most)
{
    io.Number("Visible Line", p.VisibleLine, Between(least, most));
    io.Number("Visible", p.Visible, kIsFlag);
    io.Number("IsReduce", p.IsReduce, kIsFlag);
}

template <class Open>
void AllWindows(Open open, WindowStateInfo& state)
{
    WindowRect(open("CompositeWindow"), state.Composite);
    WindowRect(open("StageWindow"), state.Stage);
    auto zView = open("ZViewWindow");
    zView.Number("NormalPositionLeft", state.ZView.NormalPosition.rx(), kIsCoordinate);
    zView.Number("NormalPositionTop", state.ZView.NormalPosition.ry(), kIsCoordinate);
    RowsOf(zView, state.ZView, 3, 27);
    RowsOf(open("CelBankWindow"), state.CelBank, 1, 18);
    open("LayerSettingWindow").Number("Visible", state.LayerSetting.Visible, kIsFlag);
}

// A window that could not be reached where it was takes its place in the default layout.
std::optional<Layout> ReadLayout(const PlacedWindows& windows)
{
    const auto query = [](const char* window) {
        return mvwRegQueryWindowPlacement(SettingsKey(kPlacementKey + window));
    };
    const auto frame = query("FrameWindow");
    const auto celBank = query("CelBankWindow");
    const auto layerSetting = query("LayerSettingWindow");
    bool isComplete = frame && celBank && layerSetting;
    WindowStateInfo state = Preferences().Windows;
    AllWindows([&](const char* window) { return ValueReader(kPlacementKey + window, isComplete); },
               state);
    if (!isComplete)
        return std::nullopt;

    Layout layout = DefaultLayout(windows, state);
    const QRect inside(QPoint(), windows.Frame.screen()->availableSize());
    for (const auto& [stored, rect] :
         {std::pair(state.Composite.NormalPosition, &layout.State.Composite.NormalPosition),
          {state.Stage.NormalPosition, &layout.State.Stage.NormalPosition}}) {
        if (IsWithinReach(stored, inside))
            *rect = stored;
    }
    if (IsWithinReach({state.ZView.NormalPosition, layout.State.Stage.NormalPosition.size()},
                      inside))
        layout.State.ZView = state.ZView;

    layout.Frame = {frame->Normal.isNull() ? layout.Frame.Normal : frame->Normal,
                    frame->IsMaximized};
    if (!celBank->Normal.isNull())
        layout.CelBank.moveTopLeft(celBank->Normal.topLeft());
    if (!layerSetting->Normal.isNull())
        layout.LayerSetting.moveTopLeft(layerSetting->Normal.topLeft());
    return layout;
}

} // namespace

QSize CelBankClientSize(const CelBankWindowState& state)
{
    return {651 + kScrollBarSize, 35 + (state.IsReduce ? 0 : 59 * state.VisibleLine)};
}

void LoadWindowPlacements(const PlacedWindows& windows, PreferenceStart start)
{
    const auto stored = start == PreferenceStart::Reset ? std::nullopt : ReadLayout(windows);
    const Layout layout = stored ? *stored : DefaultLayout(windows, Preferences().Windows);
    Preferences().Windows = layout.State;

    windows.CelBank.setGeometry(layout.CelBank);
    if (layout.State.CelBank.IsReduce)
        windows.CelBank.setFixedSize(layout.CelBank.size());
    windows.LayerSetting.setGeometry(layout.LayerSetting);
    windows.Frame.setGeometry(layout.Frame.Normal);
    if (layout.Frame.IsMaximized)
        windows.Frame.showMaximized();
    else
        windows.Frame.show();
}

void SaveWindowPlacements(const PlacedWindows& windows)
{
    const auto open = [](const char* window) { return ValueWriter(kPlacementKey + window); };
    mvwRegSetWindowPlacement(open("FrameWindow").Key(), windows.Frame);
    mvwRegSetWindowPlacement(open("CelBankWindow").Key(), windows.CelBank);
    mvwRegSetWindowPlacement(open("LayerSettingWindow").Key(), windows.LayerSetting);
    AllWindows(open, Preferences().Windows);
}

} // namespace movra
