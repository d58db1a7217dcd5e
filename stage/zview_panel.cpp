// The Z-view's panel: its buttons, the depth and frame edits, and the key mark.
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/values/value_text.h"
#include "stage/panel_controls.h"
#include "stage/stage_pictures.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "ui/application.h"
#include "ui/drawing/glyphs.h"
#include "ui/drawing/panels.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <QPainter>

namespace movra {
namespace {

// Builds and runs the Z-view's panel. Button presses arrive at cmZViewControlContent by id, and
// typed values go to cmInputZViewValue. cmUpdateZViewValues brings the current pegbar's depth and
// the current frame from the topmost sheet into the two edits. focused_ tells which edit counts, 0
// for the depth and 1 for the frame, and decides what the key buttons act on and whose typed text
// is dropped. Folding hides every control but the folding button and resizes the window, keeping
// the number of rows.
constexpr int kReduce = 1020; ///< The Z-view's own button.

// One pixel inside the left cell of the depth's box, which cmDrawZViewPanel draws from (43, 22).
constexpr QPoint kKeyMark(44, 23);

ZViewWindowState& State()
{
    return Preferences().Windows.ZView;
}

using ButtonSpec = std::tuple<int, QPoint, QPixmap, const char*>;

// A function and not a constant table, because a QPixmap can only be made once the application
// object exists.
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
        // The handler outlives the list that this loop runs over, so it takes a copy of the id
        // with it.
        const int buttonId = id;
        FlatButton* button = MakeFlatButton(
            *this, at, {picture},
            {.Texts = {text}, .OnClick = [this, buttonId] { cmZViewControlContent(buttonId); }});
        button->setObjectName(QString("zViewButton%1").arg(id));
        // SyncButtons tells the folding button from the others by this property; a button without
        // it would count as id 0 and be hidden with the rest.
        button->setProperty("buttonId", id);
        buttons_.push_back(button);
    }
    // The name is read from the sheet at each painting, so a change of pegbar needs only an
    // update() of this button. Without a sheet no name is drawn.
    FlatButtonData selector = {.Geometry = {21, 3, 43, 15},
                               .Kind = FlatButtonKind::OwnerDrawn,
                               .Texts = {"Selects a pegbar\nPegbar Select"},
                               .OnClick = [this] { cmZViewControlContent(kSelector); },
                               .OnTooltipPopped = ResetStatusBarText,
                               .OnDraw =
                                   [](QPainter& painter, const QRect& area) {
                                       if (const ScoreWindow* window = cmGetScoreWindow())
                                           DrawSelectorName(painter,
                                                            cmGetScoreWndInfo(*window).Score, area,
                                                            Selector::Tap);
                                   }};
    buttons_.push_back(CreateFlatButton(*this, std::move(selector)));
    buttons_.back()->setProperty("buttonId", kSelector);
    buttons_.back()->setObjectName("zViewButton1010");

    FlatButton* reduce = MakeFlatButton(
        *this, {kZViewWidth, PanelHeight() - 14},
        {GetGlyphIcon(Glyph::Collapse), GetGlyphIcon(Glyph::Expand)},
        {.Texts = {"Shows the input panel\nEnlarge", "Hides the input panel\nReduce"},
         .OnClick = [this] { cmZViewControlContent(kReduce); }});
    reduce->setObjectName("zViewButton1020");
    reduce->setProperty("buttonId", kReduce);
    buttons_.push_back(reduce);

    // The numbers are those of focused_ and the indices of edits_: 0 is the depth, 1 the frame.
    for (const int field : {0, 1}) {
        edits_[size_t(field)] = new PanelEdit(
            *this, field == 0 ? QRect(59, 23, 60, 14) : QRect(337, 3, 45, 15), field == 1,
            {.OnEnter =
                 [this](PanelEdit& typed) {
                     // At most the first 32 characters typed are passed on.
                     cmInputZViewValue(*this, typed, typed.text().left(32).toStdString());
                 },
             .OnTab =
                 [this](bool isForward) {
                     // Tab does not enter what was typed: the field shows the sheet's value again
                     // before the focus moves on.
                     cmRefreshZViewField();
                     focusNextPrevChild(isForward);
                 },
             .OnFocus = [this, field] { cmFocusZViewField(field); }});
        edits_[size_t(field)]->setObjectName(field == 0 ? "zViewDepth" : "zViewFrame");
    }
    // The order counts: OrderTab puts depthKeys_ into the round, and SyncButtons reaches for every
    // button and both edits.
    MakeDepthKeys();
    OrderTab();
    SyncButtons();
}

void ZViewWnd::OrderTab()
{
    // As on the Stage: along the row of buttons, to the depth and the frame, the frame's buttons,
    // the folding button and the rows' sliders.
    const std::vector<FlatButton*> row = TabButtonRow(buttons_, 3);
    std::vector<QWidget*> round(row.begin(), row.end());
    round.insert(round.end(), edits_.begin(), edits_.end());
    for (const int id :
         {kFirstFrame, kPreviousFrame, kNextFrame, kLastFrame, kPlay, kStop, kReduce})
        round.push_back(Button(id));
    round.push_back(depthKeys_);
    SetTabRound(std::move(round));
}

FlatButton* ZViewWnd::Button(int id) const
{
    return FindPanelButton(buttons_, id);
}

// Shows the fold, the in-between option and the playback as they are now. Button(kReduce),
// Button(kPlay) and the others are used unchecked, so all the buttons must have been made before.
void ZViewWnd::SyncButtons()
{
    const bool isShown = !State().IsReduce;
    for (FlatButton* button : buttons_)
        button->setVisible(isShown || button->property("buttonId").toInt() == kReduce);
    for (PanelEdit* edit : edits_)
        edit->setVisible(isShown);
    // Index 1 stands for the open panel, whose text offers to hide it, and 0 for the folded one.
    mvwChangeFlatButtonResIndex(*Button(kReduce),
                                {isShown ? 1 : 0, isShown ? 1 : 0, isShown ? 1 : 0});
    // The button keeps 14 above the panel's lower edge, which moves when the panel folds.
    Button(kReduce)->move(kZViewWidth, PanelHeight() - 14);
    mvwSetFlatButtonState(*Button(kInbetween),
                          Preferences().Inbetween.IsInbetween ? kButtonDown : kButtonUp);
    // Just one of Play and Stop is enabled at a time.
    const bool isPlaying = playback_.IsRunning();
    mvwSetFlatButtonState(*Button(kPlay), isPlaying ? kButtonDisabled : kButtonEnabled);
    mvwSetFlatButtonState(*Button(kStop), isPlaying ? kButtonEnabled : kButtonDisabled);
}

void ZViewWnd::cmUpdateZViewValues()
{
    const ScoreWindow* window = cmGetScoreWindow();
    // A folded panel is not kept up to date; ShowPanel calls this again after it opens.
    if (!window || State().IsReduce)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    const ScoreHeader& header = score.Header;
    // The arrows stop at the ends: with 5 pegbars, Previous is off at 0 and Next at 4.
    Button(kPrevious)->setEnabled(header.CurrentTap != 0);
    Button(kNext)->setEnabled(header.CurrentTap < header.TapCount - 1);
    Button(kSelector)->update();
    const std::string texts[] = {
        ValueToText(cmGetTapFrame(score, header.CurrentTap, header.CurrentFrame).PositionZ,
                    ParameterClass::Length, header),
        cmFrameToText(header.CurrentFrame, header)};
    for (int field = 0; field < 2; ++field) {
        PanelEdit& edit = *edits_[size_t(field)];
        // Text that is being typed and not yet entered survives a redraw, but only while its edit
        // has the keyboard's focus.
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

void ZViewWnd::cmRefreshZViewField()
{
    // With the mark still set, the update below would spare the typed text instead of replacing
    // it.
    edits_[size_t(focused_)]->setModified(false);
    cmUpdateZViewValues();
}

void ZViewWnd::cmFocusZViewField(int field)
{
    if (field != focused_) {
        // Must come before focused_ changes, since it is the field being left whose typed text
        // goes.
        cmRefreshZViewField();
        focused_ = field;
    }
    // The edit's OnFocus calls this method as well. The test keeps a call that comes from an edit
    // already in focus from setting the focus once more.
    if (!edits_[size_t(field)]->hasFocus())
        edits_[size_t(field)]->setFocus();
    edits_[size_t(field)]->SelectAll();
}

void ZViewWnd::cmToggleZViewReduce()
{
    // Counted before the fold changes, while the rows in sight are still those of the old shape.
    // At least 3 are asked for, however low the window was.
    panelRows_ = std::max(cmGetZViewVisibleRows(), 3);
    State().IsReduce = !State().IsReduce;
    try {
        ShowPanel();
    } catch (const std::bad_alloc&) {
        // The panel stays as it was, and the window takes its shape again once there is memory.
        State().IsReduce = !State().IsReduce;
        // ShowPanel sets this before its last steps, so an exception from one of those would leave
        // the abandoned state recorded as shown.
        shownReduced_.reset();
        Application::FailEvent("cmToggleZViewReduce failure :", Application::Lost::Views);
    }
}

void ZViewWnd::ShowPanel()
{
    // Empty while the window changes shape, and set only after the resize, so a failure in between
    // leaves no shape recorded.
    shownReduced_.reset();
    SyncButtons();
    // The limits come before the resize, so that the new height is measured against those of the
    // new shape.
    cmGetZViewMinMaxInfo();
    // The rows keep their number as the window grows or shrinks by the panel.
    const int client = PanelHeight() + kZViewRowHeight * panelRows_;
    // With 5 rows the client area is the panel's new height plus 5 row heights; only the panel's
    // share differs from before.
    SetWindowClientSize(*this, {width(), client});
    shownReduced_ = State().IsReduce;
    cmUpdateZViewValues();
    Refresh(SheetChange::Everything);
}

void ZViewWnd::cmDrawZViewPanel(QPainter& painter, const ScoreData& score) const
{
    const int panel = PanelHeight();
    // The lower edge is drawn for the folded panel too; all that follows belongs to the open one.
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
    // The box runs from 43 to 119 with a divider at 58: the key mark lies on the left, and the
    // depth edit, 60 wide from 59, fills the right.
    painter.drawRect(43, 22, 76, 15);
    painter.drawLine(58, 22, 58, 37);
    painter.drawRect(336, 2, 46, 16);
    const ScoreHeader& header = score.Header;
    // The key comes from the same pegbar and frame as the depth in the edit, so mark and value
    // belong together.
    const KeyFlag key = cmGetTapFrame(score, header.CurrentTap, header.CurrentFrame).PositionZKey;
    DrawKeyMark(painter, kKeyMark, key, header.CurrentFrame, header.FrameCount);
    for (const int x : {148})
        cmDrawLine(painter, {x, 4}, {x, 16}, ToColorRef(shadow));
}

void ZViewWnd::SetKey(KeyFlag key)
{
    // Not tested for null, because cmZViewControlContent calls this only when there is a sheet.
    ScoreWindow* window = cmGetScoreWindow();
    if (!cmGetScoreWndInfo(*window).IsEditable)
        return mvMessageBeep();
    // The keys act on the depth being typed only. Without a change, a snapshot would take away
    // the undo of the edit before.
    if (!IsZEditFocused())
        return;
    cmApplyPanelKey(*window, "cmApplyZViewValue failure :", [&] {
        return cmApplyZViewValue(*window, *this, key);
    });
}

void ZViewWnd::cmZViewControlContent(int id)
{
    ScoreWindow* window = cmGetScoreWindow();
    // The playback helper is asked first, and a button that it takes goes no further. Without a
    // sheet no button does anything, not even the folding one.
    if (!window || cmPanelPlaybackButton(*window, id))
        return;
    switch (id) {
    case kReduce:
        return cmToggleZViewReduce();
    case kSelector:
        // The point is the top left corner of the selector button, as cmCreateZViewPanel places
        // it.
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

} // namespace movra
