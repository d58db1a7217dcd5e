#include "stage/zview_window.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/inbetween/engine.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/values/value_text.h"
#include "stage/panel_controls.h"
#include "stage/stage_pictures.h"
#include "stage/stage_window.h"
#include "ui/drawing/glyphs.h"
#include "ui/drawing/panels.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace movra {

namespace {

constexpr int kReduce = 1020; ///< The Z-view's own button.

constexpr QPoint kKeyMark(44, 23);
constexpr int kTrackRight = kZTrackLeft + kZTrackWidth;

ZViewWindowState& State()
{
    return Preferences().Windows.ZView;
}

ColorRef RowColor(const QPalette& palette)
{
    const ColorRef light = ToColorRef(palette.color(QPalette::Light));
    return light == 0xFFFFFF ? ToColorRef(palette.color(QPalette::Midlight)) : light;
}

QString DepthText(double z, const ScoreSettings& sheet)
{
    return QString::asprintf(
        "%4.2f", cmConvertUnit(z, sheet.Resolution, sheet.Unit, Conversion::PixelsToUnit));
}

} // namespace

int ZViewRowLimit(int tapCount)
{
    return std::clamp(tapCount, 3, 27);
}

ZViewWnd::ZViewWnd(StepTimer& playback)
    : MDIChildWnd(MDIChildKind::ZView, Qt::Vertical), playback_(playback)
{
    setObjectName("zView");
    setFixedWidth(kZViewWidth + kScrollBarSize);
    cmCreateZViewPanel();
}

QSize ZViewWnd::ClientSize(int rows)
{
    return {kZViewWidth + kScrollBarSize,
            cmGetZViewPanelHeight(State().IsReduce) + kZViewRowHeight * rows};
}

namespace {

using ButtonSpec = std::tuple<int, QPoint, QPixmap, const char*>;

std::vector<ButtonSpec> PanelButtons()
{
    const auto own = [](StagePicture p) { return GetStagePicture(p); };
    using enum StagePicture;
    return {
        {kPrevious,
         {3, 3},
         GetGlyphIcon(Glyph::PrevArrow),
         "Moves to the previous pegbar\nTo Previous Pegbar"},
        {kNext,
         {65, 3},
         GetGlyphIcon(Glyph::NextArrow),
         "Moves to the next pegbar\nTo Next Pegbar"},
        {kContinuousKey,
         {92, 3},
         own(ContinuousKey),
         "Sets the current frame as a continuous-keyframe\nSet Continuous-Keyframe"},
        {kNoncontinuousKey,
         {110, 3},
         own(NoncontinuousKey),
         "Sets the current frame as a noncontinuous-keyframe\nSet Noncontinuous-Keyframe"},
        {kUnsetKey,
         {128, 3},
         own(UnsetKey),
         "Unsets the current frame as keyframe\nUnset Keyframe"},
        {kInbetween, {153, 3}, own(Inbetween), "Applies auto inbetween\nInBetween"},
        {kFirstFrame,
         {323, 17},
         GetGlyphIcon(Glyph::FirstFrame),
         "Jumps to the first frame\nTo First Frame (Alt+<)"},
        {kPreviousFrame,
         {337, 18},
         GetGlyphIcon(Glyph::PrevFrame),
         "Displays the previous frame\nTo Previous Frame"},
        {kNextFrame,
         {360, 18},
         GetGlyphIcon(Glyph::NextFrame),
         "Displays the next frame\nTo Next Frame"},
        {kLastFrame,
         {383, 17},
         GetGlyphIcon(Glyph::LastFrame),
         "Jumps to the last frame\nTo Last Frame (Alt+>)"},
        {kPlay, {337, 34}, GetGlyphIcon(Glyph::Play), "Plays back\nPlay (Alt+Shift+>)"},
        {kStop, {337, 52}, GetGlyphIcon(Glyph::Stop), "Stops the preview\nStop (Esc)"},
    };
}

} // namespace

void ZViewWnd::cmCreateZViewPanel()
{
    for (const auto& [id, at, picture, text] : PanelButtons()) {
        const int buttonId = id;
        FlatButton* button =
            MakeFlatButton(*this, at, {picture},
                           {.Texts = {text}, .OnClick = [this, buttonId] { OnButton(buttonId); }});
        button->setObjectName(QString("zViewButton%1").arg(id));
        button->setProperty("buttonId", id);
        buttons_.push_back(button);
    }
    FlatButtonData selector = {.Geometry = {21, 3, 43, 15},
                               .Kind = FlatButtonKind::OwnerDrawn,
                               .Texts = {"Selects a pegbar\nPegbar Select"},
                               .OnClick = [this] { OnButton(kSelector); },
                               .OnTooltipPopped = ResetStatusBarText,
                               .OnDraw =
                                   [](QPainter& painter, const QRect& area) {
                                       if (const ScoreWindow* window = cmGetScoreWindow())
                                           DrawSelectorName(painter,
                                                            cmGetScoreWndInfo(*window).Score, area,
                                                            Selector::Tap);
                                   }};
    buttons_.push_back(mvwCreateFlatButton(*this, std::move(selector)));
    buttons_.back()->setProperty("buttonId", kSelector);
    buttons_.back()->setObjectName("zViewButton1010");

    FlatButton* reduce = MakeFlatButton(
        *this, {kZViewWidth, PanelHeight() - 14},
        {GetGlyphIcon(Glyph::Collapse), GetGlyphIcon(Glyph::Expand)},
        {.Texts = {"Shows the input panel\nEnlarge", "Hides the input panel\nReduce"},
         .OnClick = [this] { OnButton(kReduce); }});
    reduce->setObjectName("zViewButton1020");
    reduce->setProperty("buttonId", kReduce);
    buttons_.push_back(reduce);

    for (const int field : {0, 1}) {
        edits_[size_t(field)] = new PanelEdit(
            *this, field == 0 ? QRect(59, 23, 60, 14) : QRect(337, 3, 45, 15), field == 1,
            {.OnEnter =
                 [this](PanelEdit& typed) {
                     cmInputZViewValue(*this, typed, typed.text().left(32).toStdString());
                 },
             .OnTab = [this, field](bool /*isForward*/) { cmFocusZViewField(1 - field); },
             .OnFocus = [this, field] { cmFocusZViewField(field); }});
        edits_[size_t(field)]->setObjectName(field == 0 ? "zViewDepth" : "zViewFrame");
    }
    SyncButtons();
}

FlatButton* ZViewWnd::Button(int id) const
{
    return FindPanelButton(buttons_, id);
}

void ZViewWnd::SyncButtons()
{
    const bool isShown = !State().IsReduce;
    for (FlatButton* button : buttons_)
        button->setVisible(isShown || button->property("buttonId").toInt() == kReduce);
    for (PanelEdit* edit : edits_)
        edit->setVisible(isShown);
    mvwChangeFlatButtonResIndex(*Button(kReduce),
                                {isShown ? 1 : 0, isShown ? 1 : 0, isShown ? 1 : 0});
    Button(kReduce)->move(kZViewWidth, PanelHeight() - 14);
    mvwSetFlatButtonState(*Button(kInbetween),
                          Preferences().Inbetween.IsInbetween ? kButtonDown : kButtonUp);
    const bool isPlaying = playback_.IsRunning();
    mvwSetFlatButtonState(*Button(kPlay), isPlaying ? kButtonDisabled : kButtonEnabled);
    mvwSetFlatButtonState(*Button(kStop), isPlaying ? kButtonEnabled : kButtonDisabled);
}

int ZViewWnd::PanelHeight() const
{
    return cmGetZViewPanelHeight(State().IsReduce);
}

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
    firstRow_ = UpdateMDIChildScrollBars({0, firstRow_}, {0, taps},
                                         {0, std::max(cmGetZViewVisibleRows(), 1)})
                    .y();
    PlaceMDIChildScrollBars(0, PanelHeight());
}

void ZViewWnd::resizeEvent(QResizeEvent* /*event*/)
{
    State().VisibleLine = std::max((height() - PanelHeight()) / kZViewRowHeight, 3);
    cmSetZViewScrollBar();
    // The window holds whole rows; it snaps once the frame has done with this size.
    QTimer::singleShot(0, this, [this] {
        const int extra = (height() - PanelHeight()) % kZViewRowHeight;
        if (QWidget* frame = parentWidget(); frame && extra != 0)
            frame->resize(frame->width(), frame->height() - extra);
    });
}

bool ZViewWnd::eventFilter(QObject* watched, QEvent* event)
{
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
    if (parentWidget() && change == SheetChange::Everything)
        parentWidget()->installEventFilter(this);
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    if (change == SheetChange::Everything) {
        const int taps = cmGetScoreWndInfo(*window).Score.Header.TapCount;
        setMinimumHeight(PanelHeight() + 3 * kZViewRowHeight);
        setMaximumHeight(PanelHeight() + kZViewRowHeight * ZViewRowLimit(taps));
        HoldFrameToLimits();
        setWindowTitle(ToQString(cmGetScoreWndInfo(*window).Score.Header.Name));
        cmSetZViewScrollBar();
    }
    cmUpdateZViewValues();
    update();
}

void ZViewWnd::cmUpdateZViewValues()
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window || State().IsReduce)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const ScoreHeader& header = score.Header;
    Button(kPrevious)->setEnabled(header.CurrentTap != 0);
    Button(kNext)->setEnabled(header.CurrentTap < header.TapCount - 1);
    Button(kSelector)->update();
    const std::string texts[] = {
        ValueToText(cmGetTapFrame(score, header.CurrentTap, header.CurrentFrame).PositionZ,
                    ParameterClass::Length, header),
        cmFrameToText(header.CurrentFrame, header)};
    for (int field = 0; field < 2; ++field) {
        PanelEdit& edit = *edits_[size_t(field)];
        if (!(edit.hasFocus() && edit.isModified()))
            edit.Show(texts[field]);
    }
    edits_[size_t(focused_)]->SelectAll();
    SyncButtons();
}

bool ZViewWnd::IsFrameEditFocused() const
{
    return focused_ == 1;
}

bool ZViewWnd::IsZEditFocused() const
{
    return focused_ == 0;
}

void ZViewWnd::cmFocusZViewField(int field)
{
    if (std::exchange(focused_, field) != field) {
        edits_[size_t(1 - field)]->setModified(false);
        cmUpdateZViewValues();
    }
    if (!edits_[size_t(field)]->hasFocus())
        edits_[size_t(field)]->setFocus();
    edits_[size_t(field)]->SelectAll();
}

void ZViewWnd::cmToggleZViewReduce()
{
    const int rows = std::max(cmGetZViewVisibleRows(), 3);
    State().IsReduce = !State().IsReduce;
    SyncButtons();
    const int delta = cmGetZViewPanelHeight(false) - cmGetZViewPanelHeight(true);
    setMinimumHeight(PanelHeight() + 3 * kZViewRowHeight);
    setMaximumHeight(PanelHeight() + kZViewRowHeight * 27);
    HoldFrameToLimits();
    if (QWidget* frame = parentWidget())
        frame->resize(frame->width(), frame->height() + (State().IsReduce ? -delta : delta));
    resize(width(), PanelHeight() + kZViewRowHeight * rows);
    cmUpdateZViewValues();
    Refresh(SheetChange::Everything);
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

void ZViewWnd::cmDrawZViewPanel(QPainter& painter, const ScoreData& score) const
{
    const int panel = PanelHeight();
    cmDrawLine(painter, {0, panel - 1}, {width() - 1, panel - 1},
               ToColorRef(palette().color(QPalette::Highlight)));
    if (State().IsReduce)
        return;
    painter.drawPixmap(2, 22, GetGlyphIcon(Glyph::Move));
    cmDrawTextClipped(painter, {kKeyMark.x() - 10, kKeyMark.y() + 1, kKeyMark.x()}, "Z",
                      GetControlFont());
    const QColor shadow = palette().color(QPalette::Mid);
    painter.setPen(shadow);
    painter.setBrush(Qt::white);
    painter.drawRect(43, 22, 76, 15);
    painter.drawLine(58, 22, 58, 37);
    painter.drawRect(336, 2, 46, 16);
    const ScoreHeader& header = score.Header;
    const KeyFlag key = cmGetTapFrame(score, header.CurrentTap, header.CurrentFrame).PositionZKey;
    DrawKeyMark(painter, kKeyMark, key, header.CurrentFrame, header.FrameCount);
    for (const int x : {148})
        cmDrawLine(painter, {x, 4}, {x, 16}, ToColorRef(shadow));
}

void ZViewWnd::cmDrawZViewRows(QPainter& painter, const ScoreData& score) const
{
    const int top = PanelHeight();
    const QRect rows(0, top, kZViewWidth, height() - top);
    const ColorRef background = RowColor(palette());
    cmFillRect(painter, {rows.left(), rows.top(), rows.right(), rows.bottom()}, background);
    const ScoreHeader& header = score.Header;
    const ZViewRange range = slide_ ? slide_->Range : cmCalcZViewRange(score, header.CurrentFrame);
    const auto label = [&](double value) {
        return QString::number(
            int(cmConvertUnit(value, header.Resolution, header.Unit, Conversion::PixelsToUnit)));
    };
    const QString labels[] = {label(range.Minimum), "0", label(range.Maximum)};
    for (int i = 0; i < 3; ++i)
        cmDrawTextClipped(painter, {90 + 128 * i, top + 1, 150 + 128 * i, TextAlign::Center},
                          labels[i], GetHeaderFont());
    for (int r = 0; r < cmGetZViewVisibleRows() && FirstRow() + r < header.TapCount; ++r) {
        const int tap = FirstRow() + r;
        const int y = top + kZViewRowHeight * r;
        const bool isCurrent = tap == header.CurrentTap;
        const TapRecord record = cmGetTapRecord(score, tap);
        const double z = cmGetTapFrame(score, tap, header.CurrentFrame).PositionZ;
        cmDrawLine(painter, {kZTrackLeft, y + 20}, {kTrackRight, y + 20}, 0);
        if (isCurrent)
            cmDrawLine(painter, {kZTrackLeft, y + 21}, {kTrackRight, y + 21}, 0);
        for (const int x : {kZTrackLeft, kZTrackLeft + kZTrackWidth / 2, kTrackRight})
            cmDrawLine(painter, {x, y + 17}, {x, y + 23}, 0);
        const bool isDragged = slide_ && slide_->Tap == tap && slide_->Knob.KnobX;
        const int k = isDragged ? *slide_->Knob.KnobX : ZViewKnobX(z, range);
        cmDrawPolygon(painter, QPolygon({{k - 4, y + 15}, {k + 4, y + 15}, {k, y + 19}}), 0,
                      record.Color);
        cmDrawTextClipped(painter, {5, y + 12, 55}, ToQString(record.Name),
                          isCurrent ? GetControlEmphasisFont() : GetControlFont());
        cmDrawTextClipped(painter, {56, y + 13, 116}, DepthText(z, header),
                          isCurrent ? GetHeaderEmphasisFont() : GetHeaderFont());
    }
}

void ZViewWnd::focusInEvent(QFocusEvent* /*event*/)
{
    // As the Stage does: the keyboard stays with the edit that had it.
    if (cmGetScoreWindow())
        cmFocusZViewField(focused_);
}

void ZViewWnd::mousePressEvent(QMouseEvent* event)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (event->button() != Qt::LeftButton || !window)
        return;
    const QPoint at = event->position().toPoint();
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    for (int r = 0; r < cmGetZViewVisibleRows() && FirstRow() + r < score.Header.TapCount; ++r) {
        const QRect hit(116, PanelHeight() + 12 + kZViewRowHeight * r, 265, 9);
        if (!hit.contains(at))
            continue;
        if (!cmGetScoreWndInfo(*window).IsEditable)
            return mvMessageBeep();
        const ZViewRange range = cmCalcZViewRange(score, score.Header.CurrentFrame);
        slide_ = Slide{FirstRow() + r, range, ZViewDepthSlider(range)};
        slide_->Knob.OnValue = [this](int /*x*/, int positionZ) { SetDepth(positionZ); };
        grabMouse();
        return cmMoveSlider(slide_->Knob, at.x());
    }
}

void ZViewWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (slide_)
        cmMoveSlider(slide_->Knob, event->position().toPoint().x());
}

void ZViewWnd::SetDepth(int positionZ)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const int frame = score.Header.CurrentFrame;
    TapFrame row = cmGetTapFrame(score, slide_->Tap, frame);
    row.PositionZ = positionZ;
    if (!ChangeScore(score, "cmZViewSliderValue", [&](ScoreData& draft) {
            cmSetTapFrame(draft, slide_->Tap, frame, row);
            return true;
        }))
        ShowPendingError();
    update();
}

void ZViewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !slide_)
        return;
    releaseMouse();
    const Slide slide = *std::exchange(slide_, std::nullopt);
    ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const InbetweenInfo info = Preferences().Inbetween;
    const KeyFlag key =
        mvGetKeyState(MV_KEY_ALT) != 0 ? KeyFlag::Noncontinuous : KeyFlag::Continuous;
    if (info.IsInbetween && !cmInbetweenSelection(score, info, slide.Tap, score.Header.CurrentFrame,
                                                  ParameterID::TapPositionZ, key))
        ShowPendingError();
    RefreshViews(SheetChange::Values);
    if (!cmChangeUndoBuffer(*window))
        ShowPendingError();
}

void ZViewWnd::SetKey(KeyFlag key)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!cmGetScoreWndInfo(*window).IsEditable)
        return mvMessageBeep();
    // The keys act on the depth being typed only. Without a change, a snapshot would take away
    // the undo of the edit before.
    if (!IsZEditFocused())
        return;
    if (!cmApplyZViewValue(*window, *this, key) || !cmChangeUndoBuffer(*window))
        ShowPendingError();
}

void ZViewWnd::OnButton(int id)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window || cmPanelPlaybackButton(*window, id))
        return;
    switch (id) {
    case kReduce:
        return cmToggleZViewReduce();
    case kSelector:
        return cmSelectTapOrLayer(*this, *window, {21, 3}, StageTab::Pegbar, Choice::FromMenu);
    case kPrevious:
        return cmSelectTapOrLayer(*this, *window, {}, StageTab::Pegbar, Choice::Previous);
    case kNext:
        return cmSelectTapOrLayer(*this, *window, {}, StageTab::Pegbar, Choice::Next);
    case kContinuousKey:
        return SetKey(KeyFlag::Continuous);
    case kNoncontinuousKey:
        return SetKey(KeyFlag::Noncontinuous);
    case kUnsetKey:
        return SetKey(KeyFlag::None);
    default:
        break;
    }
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
        cmSetErrorID(Message::NoMemoryForZView,
                     {.Diagnostic = "ZViewWnd_OnCreate failure :", .Code = MVERR_OUT_OF_MEMORY});
        return false;
    }
    const int taps = cmGetScoreWndInfo(*window).Score.Header.TapCount;
    State().VisibleLine = std::clamp(State().VisibleLine, 3, std::max(std::min(taps, 27), 3));
    ZViewWnd& shown = *zView;
    const QRect frame(
        State().NormalPosition,
        ZViewWnd::ClientSize(State().VisibleLine).grownBy(GetMDIClientWindow()->FrameMargins()));
    GetMDIClientWindow()->Add(std::move(zView), frame);
    shown.Refresh(SheetChange::Everything);
    return true;
}

ZViewWnd* cmGetZViewWindow()
{
    return static_cast<ZViewWnd*>(FindTopMDIChild(MDIChildKind::ZView));
}

} // namespace movra
