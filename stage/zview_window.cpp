// The Z-view's rows with their depth sliders, and the window's size and scrolling.
#include "stage/zview_window.h"

#include "core/edit/undo.h"
#include "core/host.h"
#include "core/inbetween/engine.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/values/value_text.h"
#include "stage/stage_window.h"
#include "ui/application.h"
#include "ui/drawing/panels.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace movra {

namespace {

constexpr int kTrackRight = kZTrackLeft + kZTrackWidth;

// Gives a reference into the preferences, so what is assigned through it, such as the row count or
// the frame's position, is what the next opening of the window starts from.
ZViewWindowState& State()
{
    return Preferences().Windows.ZView;
}

// A palette whose Light is pure white gives Midlight instead, so the rows do not take plain white
// from Light.
ColorRef cmGetZViewRowColor(const QPalette& palette)
{
    const ColorRef light = ToColorRef(palette.color(QPalette::Light));
    return light == 0xFFFFFF ? ToColorRef(palette.color(QPalette::Midlight)) : light;
}

// Turns a depth from pixels into the sheet's unit and writes it with two decimals: a converted
// value of 0.5 reads 0.50.
QString DepthText(double z, const ScoreSettings& sheet)
{
    return QString::asprintf(
        "%4.2f", cmConvertUnit(z, sheet.Resolution, sheet.Unit, Conversion::PixelsToUnit));
}

} // namespace

// Two pegbars still give 3 rows, 12 give 12, and 40 give 27.
int ZViewRowLimit(int tapCount)
{
    return std::clamp(tapCount, 3, 27);
}

ZViewWnd::ZViewWnd(StepTimer& playback)
    : MDIChildWnd(MDIChildKind::ZView, Qt::Vertical), playback_(playback),
      panelRows_(State().VisibleLine), shownReduced_(State().IsReduce)
{
    setObjectName("zView");
    // The width is fixed, so a resize can change nothing but the number of rows.
    setFixedWidth(kZViewWidth + kScrollBarSize);
    cmCreateZViewPanel();
}

// With the panel open, five rows need 74 + 5 * 30 = 224 pixels of height; with it folded, 15 + 150
// = 165.
QSize ZViewWnd::ClientSize(int rows)
{
    return {kZViewWidth + kScrollBarSize,
            cmGetZViewPanelHeight(State().IsReduce) + kZViewRowHeight * rows};
}

int ZViewWnd::PanelHeight() const
{
    return cmGetZViewPanelHeight(State().IsReduce);
}

// Counts the whole rows that fit under the panel, but no more than there are pegbars: at a height
// of 224 with the panel open, (224 - 74) / 30 = 5, or 3 if the sheet has three. Without a sheet it
// is 0. The scroll position plays no part here, so loops over rows must also check against
// TapCount.
int ZViewWnd::cmGetZViewVisibleRows() const
{
    const ScoreWindow* window = cmGetScoreWindow();
    const int taps = window ? cmGetScoreWndInfo(*window).Score.Header.TapCount : 0;
    return std::min((height() - PanelHeight()) / kZViewRowHeight, taps);
}

void ZViewWnd::cmSetZViewScrollBar()
{
    const ScoreWindow* window = cmGetScoreWindow();
    const int taps = window ? cmGetScoreWndInfo(*window).Score.Header.TapCount : 0;
    // The position handed back replaces firstRow_, so rows and scroll bar agree after the pegbars
    // or the height have changed. The page is held to at least 1, since the count of visible rows
    // can be 0.
    firstRow_ = UpdateMDIChildScrollBars({0, firstRow_}, {0, taps},
                                         {0, std::max(cmGetZViewVisibleRows(), 1)})
                    .y();
    PlaceMDIChildScrollBars(0, PanelHeight());
}

void ZViewWnd::resizeEvent(QResizeEvent* /*event*/)
{
    // The remembered number follows the height alone, not the pegbars, and does not fall below 3.
    State().VisibleLine = std::max((height() - PanelHeight()) / kZViewRowHeight, 3);
    cmSetZViewScrollBar();
    // The window holds whole rows; it snaps once the frame has done with this size.
    QTimer::singleShot(0, this, [this] {
        // The remainder is taken when the timer fires, from the height the window has by then. At
        // 250 with the panel open, (250 - 74) % 30 = 26, so the frame loses 26 pixels. The resize
        // this causes finds a remainder of 0, which ends the chain. As the timer is bound to this
        // window, nothing runs once the window is destroyed.
        const int extra = (height() - PanelHeight()) % kZViewRowHeight;
        if (QWidget* frame = parentWidget(); frame && extra != 0)
            frame->resize(frame->width(), frame->height() - extra);
    });
}

bool ZViewWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Each move of the frame is remembered for cmOpenZViewWindow, which places the next window
    // there. The event still goes on to the base class.
    if (watched == parentWidget() && event->type() == QEvent::Move)
        State().NormalPosition = parentWidget()->pos();
    return MDIChildWnd::eventFilter(watched, event);
}

void ZViewWnd::OnScroll(Qt::Orientation /*orientation*/, int position)
{
    firstRow_ = position;
    update();
}

void ZViewWnd::Refresh(SheetChange change)
{
    // The filter is installed here because the constructor has no frame yet; the window gets one
    // when it is added to the MDI client. Installing the same filter again does not make it run
    // twice.
    if (parentWidget() && change == SheetChange::Everything)
        parentWidget()->installEventFilter(this);
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    // When the fold state differs from the one the window was shaped for, ShowPanel takes over and
    // the rest of this call is skipped.
    if (shownReduced_ != State().IsReduce)
        return ShowPanel();
    if (change == SheetChange::Everything)
        cmResetZViewWindow();
    cmUpdateZViewValues();
    update();
}

// Needs an X-sheet on top, which Refresh has checked. The scroll bar comes last because its page
// is reckoned from the height, which the new limits can change.
void ZViewWnd::cmResetZViewWindow()
{
    cmGetZViewMinMaxInfo();
    cmSetZViewTitle(cmGetScoreWndInfo(*cmGetScoreWindow()).Score);
    cmSetZViewScrollBar();
}

// With the panel open the least height is 74 + 3 * 30 = 164. Twelve pegbars allow up to 74 + 360 =
// 434; with three or fewer both limits are equal and the height is fixed.
void ZViewWnd::cmGetZViewMinMaxInfo()
{
    // From three rows to one for each pegbar, within the window's own limits.
    const ScoreWindow* window = cmGetScoreWindow();
    const int taps = window ? cmGetScoreWndInfo(*window).Score.Header.TapCount : 0;
    setMinimumHeight(PanelHeight() + 3 * kZViewRowHeight);
    setMaximumHeight(PanelHeight() + kZViewRowHeight * ZViewRowLimit(taps));
    HoldFrameToLimits();
}

void ZViewWnd::cmSetZViewTitle(const ScoreData& score)
{
    setWindowTitle(ToQString(score.Header.Name));
}

void ZViewWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const ScoreWindow* window = cmGetScoreWindow();
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (!window)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    cmDrawZViewPanel(painter, score);
    cmDrawZViewRows(painter, score);
}

void ZViewWnd::cmDrawZViewRows(QPainter& painter, const ScoreData& score) const
{
    const int top = PanelHeight();
    const QRect rows(0, top, kZViewWidth, height() - top);
    const ColorRef background = cmGetZViewRowColor(palette());
    cmFillRect(painter, {rows.left(), rows.top(), rows.right(), rows.bottom()}, background);
    const ScoreHeader& header = score.Header;
    // During a drag the range stays as it was at the press. Reckoned anew from the values being
    // written, the scale could shift under the knob and the mouse.
    const ZViewRange range = slide_ ? slide_->Range : cmCalcZViewRange(score, header.CurrentFrame);
    const auto label = [&](double value) {
        return QString::number(
            int(cmConvertUnit(value, header.Resolution, header.Unit, Conversion::PixelsToUnit)));
    };
    // The end labels lose their fraction toward zero, so -2.7 reads -2. The three are centred at x
    // = 120, 248 and 376.
    const QString labels[] = {label(range.Minimum), "0", label(range.Maximum)};
    for (int i = 0; i < 3; ++i)
        cmDrawTextClipped(painter, {90 + 128 * i, top + 1, 150 + 128 * i, TextAlign::Center},
                          labels[i], GetHeaderFont());
    // The second condition ends the rows at the last pegbar: with six pegbars, a first row of 4
    // and five visible rows, just pegbars 4 and 5 are drawn.
    for (int r = 0; r < cmGetZViewVisibleRows() && FirstRow() + r < header.TapCount; ++r) {
        const int tap = FirstRow() + r;
        const int y = top + kZViewRowHeight * r;
        const bool isCurrent = tap == header.CurrentTap;
        const TapRecord record = cmGetTapRecord(score, tap);
        const double z = cmGetTapFrame(score, tap, header.CurrentFrame).PositionZ;
        cmDrawZViewSliderTrack(painter, y, isCurrent);
        // The dragged knob is drawn where the drag has it, not where its value would put it; the
        // depth text beside it comes from the sheet, which already holds the dragged value.
        const bool isDragged = slide_ && slide_->Tap == tap && slide_->Knob.KnobX;
        cmDrawZViewSliderKnob(painter, isDragged ? *slide_->Knob.KnobX : ZViewKnobX(z, range),
                              y + 12, record.Color);
        cmDrawTextClipped(painter, {5, y + 12, 55}, ToQString(record.Name),
                          isCurrent ? GetControlEmphasisFont() : GetControlFont());
        cmDrawTextClipped(painter, {56, y + 13, 116}, DepthText(z, header),
                          isCurrent ? GetHeaderEmphasisFont() : GetHeaderFont());
    }
}

void ZViewWnd::cmDrawZViewSliderTrack(QPainter& painter, int y, bool isCurrent)
{
    cmDrawLine(painter, {kZTrackLeft, y + 20}, {kTrackRight, y + 20}, 0);
    if (isCurrent)
        cmDrawLine(painter, {kZTrackLeft, y + 21}, {kTrackRight, y + 21}, 0);
    for (const int x : {kZTrackLeft, kZTrackLeft + kZTrackWidth / 2, kTrackRight})
        cmDrawLine(painter, {x, y + 17}, {x, y + 23}, 0);
}

// A triangle pointing down. The caller passes the row's top plus 12, so the tip lies at 19, just
// above the track line at 20.
void ZViewWnd::cmDrawZViewSliderKnob(QPainter& painter, int x, int y, ColorRef color)
{
    cmDrawPolygon(painter, QPolygon({{x - 4, y + 3}, {x + 4, y + 3}, {x, y + 7}}), 0, color);
}

void ZViewWnd::focusInEvent(QFocusEvent* /*event*/)
{
    // As the Stage does: the keyboard stays with the edit that had it.
    if (cmGetScoreWindow())
        cmFocusZViewField(focused_);
}

void ZViewWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        cmZViewViewContent(event->position().toPoint());
}

// A press on a row's slider begins to drag its knob, and sets the value under it at once.
void ZViewWnd::cmZViewViewContent(QPoint at)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    for (int r = 0; r < cmGetZViewVisibleRows() && FirstRow() + r < score.Header.TapCount; ++r) {
        // The zone takes x from 116 to 380 and nine pixels of height, from 12 below the row's top.
        // For the third row with the panel open that is y from 74 + 12 + 60 = 146 to 154. A press
        // outside these zones does nothing.
        const QRect hit(116, PanelHeight() + 12 + kZViewRowHeight * r, 265, 9);
        if (!hit.contains(at))
            continue;
        try {
            if (!StartSlide(FirstRow() + r))
                return;
            // The mouse is grabbed once a slide exists, so a sheet that cannot be edited leaves no
            // grab behind. The ways out of the slide, mouseReleaseEvent and FailSlide, both
            // release it.
            grabMouse();
            return cmMoveSlider(slide_->Knob, at.x());
        } catch (const std::bad_alloc&) {
            return FailSlide();
        }
    }
}

bool ZViewWnd::StartSlide(int tap)
{
    const ScoreWndInfo& sheet = cmGetScoreWndInfo(*cmGetScoreWindow());
    if (!sheet.IsEditable) {
        mvMessageBeep();
        return false;
    }
    const ZViewRange range = cmCalcZViewRange(sheet.Score, sheet.Score.Header.CurrentFrame);
    // The whole sheet is copied here, which can run out of memory. The slide is built before it is
    // assigned, so slide_ is still empty if that copy throws, and FailSlide then has nothing to
    // restore.
    slide_ = Slide{tap, range, ZViewDepthSlider(range), sheet.Score, sheet.IsModified};
    // The keys carry on with the pegbar that was last dragged.
    keyTap_ = tap;
    // The callback captures the window and not the slide, so it stays valid when EndSlide moves
    // the slide out and back.
    slide_->Knob.OnValue = [this](int /*x*/, int positionZ) { cmZViewSliderValue(positionZ); };
    return true;
}

void ZViewWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!slide_)
        return;
    try {
        cmMoveSlider(slide_->Knob, event->position().toPoint().x());
    } catch (const std::bad_alloc&) {
        FailSlide();
    }
}

void ZViewWnd::cmZViewSliderValue(int positionZ)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const int frame = score.Header.CurrentFrame;
    // The full row is read and written back with one field changed, so the pegbar's other values
    // at this frame are kept.
    TapFrame row = cmGetTapFrame(score, slide_->Tap, frame);
    row.PositionZ = positionZ;
    // The whole drag fails when a value cannot be written.
    if (!RetryWithMoreMemory([&] {
            // The value goes into a copy that replaces the sheet once the write has succeeded. A
            // failed attempt thus leaves the sheet untouched, and a retry starts from the same
            // state.
            ScoreData draft = score;
            cmSetTapFrame(draft, slide_->Tap, frame, row);
            score = std::move(draft);
        }))
        throw std::bad_alloc();
    // From here on EndSlide has an edit to complete and FailSlide has one to take back.
    slide_->HasWritten = true;
    update();
}

void ZViewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !slide_)
        return;
    releaseMouse();
    try {
        EndSlide();
    } catch (const std::bad_alloc&) {
        FailSlide();
    }
}

void ZViewWnd::EndSlide()
{
    ScoreWindow* window = cmGetScoreWindow();
    // With nothing written there is no in-betweening and no undo copy; the slide just ends.
    if (!window || !slide_->HasWritten) {
        slide_.reset();
        return update();
    }
    ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const InbetweenInfo info = Preferences().Inbetween;
    // The Alt key is read at the end of the drag, so its state at the press does not matter.
    const KeyFlag key =
        mvGetKeyState(MV_KEY_ALT) != 0 ? KeyFlag::Noncontinuous : KeyFlag::Continuous;
    // A failure here is shown but does not stop the edit: the dragged value stays and the undo
    // copy is still made.
    if (info.IsInbetween &&
        !cmInbetweenSelection(score, info, slide_->Tap, score.Header.CurrentFrame,
                              ParameterID::TapPositionZ, key))
        ShowPendingError();
    // The knob is drawn where the value has it from now on; a failure puts the drag back.
    std::optional<Slide> slide = std::exchange(slide_, std::nullopt);
    try {
        RefreshViews(SheetChange::Values);
    } catch (const std::bad_alloc&) {
        // FailSlide, called by mouseReleaseEvent for this exception, needs the slide's copy of the
        // sheet to restore it.
        slide_ = std::move(slide);
        throw;
    }
    // Once there is a snapshot, or none can be had, the edit stands.
    if (!cmChangeUndoBuffer(*window))
        IfMemoryAllows(ShowPendingError);
}

// Want of memory ends the drag with the sheet as it was at the press.
void ZViewWnd::FailSlide() noexcept
{
    releaseMouse();
    if (ScoreWindow* window = cmGetScoreWindow(); window && slide_ && slide_->HasWritten) {
        ScoreWndInfo& sheet = cmGetScoreWndInfo(*window);
        // The copy carries the current frame of the press. Keeping today's frame means that a
        // failed drag undoes values but not a move to another frame: pressed at 10 and now at 12,
        // the sheet stays at 12.
        const int frame = sheet.Score.Header.CurrentFrame;
        // The copy is moved back, not copied again, as memory has just run out.
        sheet.Score = std::move(slide_->Before);
        sheet.Score.Header.CurrentFrame = frame;
        sheet.IsModified = slide_->WasModified;
    }
    slide_.reset();
    update();
    Application::FailEvent("cmZViewViewContent cmMoveSlider failure :", Application::Lost::Views);
}

bool cmOpenZViewWindow(StepTimer& playback)
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return false;
    std::unique_ptr<ZViewWnd> zView;
    try {
        zView = std::make_unique<ZViewWnd>(playback);
    } catch (const std::bad_alloc&) {
        // The error is left pending and not shown here; the caller learns of it from the false
        // result.
        cmSetErrorID(Message::NoMemoryForZView,
                     {.Diagnostic = "ZViewWnd_OnCreate failure :", .Code = MVERR_OUT_OF_MEMORY});
        return false;
    }
    const int taps = cmGetScoreWndInfo(*window).Score.Header.TapCount;
    // The upper bound is raised to 3 because std::clamp needs a lower bound no greater than the
    // upper one. A sheet with two pegbars therefore opens with three rows, and a remembered 20
    // becomes 8 on a sheet with eight.
    State().VisibleLine = std::clamp(State().VisibleLine, 3, std::max(std::min(taps, 27), 3));
    // The reference is taken before ownership passes to the MDI client, since zView is empty after
    // the move.
    ZViewWnd& shown = *zView;
    const QRect frame(
        State().NormalPosition,
        ZViewWnd::ClientSize(State().VisibleLine).grownBy(GetMDIClientWindow()->FrameMargins()));
    GetMDIClientWindow()->Add(std::move(zView), frame);
    // This has to follow Add: the event filter needs the frame that the window has by then.
    shown.Refresh(SheetChange::Everything);
    return true;
}

ZViewWnd* cmGetZViewWindow()
{
    // The cast rests on the kind that the ZViewWnd constructor passes to its base; another class
    // using this kind would break it.
    return static_cast<ZViewWnd*>(FindTopMDIChild(MDIChildKind::ZView));
}

} // namespace movra
