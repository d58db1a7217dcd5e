// The Stage's control panel: its buttons, value edits and keyframe marks.
#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "core/values/value_text.h"
#include "resources/dialogs.h"
#include "stage/panel_controls.h"
#include "stage/stage_pictures.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "ui/drawing/glyphs.h"
#include "ui/drawing/panels.h"
#include "ui/windows/focus_stand_in.h"
#include "utility/feedback.h"

#include <QPainter>

namespace movra {

namespace {

using enum StageField;

StageWindowState& State()
{
    return Preferences().Windows.Stage;
}

struct FieldPlace {
    StageField Field;
    QPoint Mark; ///< The keyframe mark; the edit lies one pixel right of it.
};

constexpr FieldPlace kFieldPlaces[] = {
    {PositionX, {44, 44}}, {PositionY, {135, 44}}, {PositionZ, {226, 44}}, {ScaleX, {44, 62}},
    {ScaleY, {135, 62}},   {Rotation, {44, 80}},   {CenterX, {44, 98}},    {CenterY, {135, 98}},
};

// The ids of the Stage's own buttons.
constexpr int kColor = 4000;
constexpr int kFirstTool = 4010;
constexpr int kFirstShow = 4040;

struct ButtonSpec {
    int Id;
    QPoint At;
    std::function<QPixmap()> Picture;
    const char* Text;
    const char* LayerText = nullptr;
};

QPixmap Glyphed(Glyph glyph)
{
    return GetGlyphIcon(glyph);
}

std::vector<ButtonSpec> ButtonSpecs()
{
    const auto glyph = [](Glyph g) { return [g] { return Glyphed(g); }; };
    const auto own = [](StagePicture p) { return [p] { return GetStagePicture(p); }; };
    using enum StagePicture;
    return {
        {kPrevious,
         {4, 24},
         glyph(Glyph::PrevArrow),
         "Moves to the previous pegbar\nTo Previous Pegbar",
         "Moves to the previous layer\nTo Previous Layer"},
        {kNext,
         {66, 24},
         glyph(Glyph::NextArrow),
         "Moves to the next pegbar\nTo Next Pegbar",
         "Moves to the next layer\nTo Next Layer"},
        {kFirstTool, {114, 24}, glyph(Glyph::Move), "Moves the position\nPosition"},
        {kFirstTool + 1, {132, 24}, own(Scale), "Changes the scale\nScale"},
        {kFirstTool + 2, {150, 24}, own(Rotation), "Makes a rotation\nRotation"},
        {kFirstTool + 3, {168, 24}, own(Center), "Defines the center\nCenter"},
        {kFirstTool + 4, {186, 24}, own(Zoom), "Switches to the Zoom tool\nZoom"},
        {kContinuousKey,
         {211, 24},
         own(ContinuousKey),
         "Sets the current frame as a continuous-keyframe\nSet Continuous-Keyframe"},
        {kNoncontinuousKey,
         {229, 24},
         own(NoncontinuousKey),
         "Sets the current frame as a noncontinuous-keyframe\nSet Noncontinuous-Keyframe"},
        {kUnsetKey,
         {247, 24},
         own(UnsetKey),
         "Unsets the current frame as keyframe\nUnset Keyframe"},
        {kInbetween, {272, 24}, own(Inbetween), "Applies auto inbetween\nInBetween"},
        {kFirstShow, {297, 24}, own(Image), "Displays images\nImage (Ctrl+2)"},
        {kFirstShow + 1, {315, 24}, own(Outline), "Displays outlines\nOutline"},
        {kFirstShow + 2, {333, 24}, own(AllKeyframes), "Displays all keyframes\nAll Keyframes"},
        {kFirstShow + 3, {351, 24}, own(AllFrames), "Displays all frames\nAll Frames"},
        {kFirstShow + 4, {369, 24}, own(Path), "Displays the path\nPath"},
        {kFirstShow + 5, {387, 24}, own(PegbarView), "Displays the pegbar\nPegbar View"},
        {kPlay, {323, 75}, glyph(Glyph::Play), "Plays back\nPlay (Alt+Shift+>)"},
        {kStop, {323, 93}, glyph(Glyph::Stop), "Stops the preview\nStop (Esc)"},
        {kPreviousFrame,
         {323, 59},
         glyph(Glyph::PrevFrame),
         "Displays the previous frame\nTo Previous Frame"},
        {kNextFrame, {346, 59}, glyph(Glyph::NextFrame), "Displays the next frame\nTo Next Frame"},
        {kFirstFrame,
         {309, 58},
         glyph(Glyph::FirstFrame),
         "Jumps to the first frame\nTo First Frame (Alt+<)"},
        {kLastFrame,
         {369, 58},
         glyph(Glyph::LastFrame),
         "Jumps to the last frame\nTo Last Frame (Alt+>)"},
    };
}

// The key of a field's parameter at the current frame, for its mark.
std::optional<KeyFlag> KeyOf(const ScoreData& score, ParameterID id)
{
    if (id == ParameterID::None)
        return std::nullopt;
    const ScoreHeader& header = score.Header;
    const ScoreColumn column = CurrentColumn(score);
    const int object = IsOfLevel(id, Level::Tap) ? header.CurrentTap : column.Layer;
    return GetParameter(score, object, header.CurrentFrame, id).Key;
}

} // namespace

void StageWnd::CreateControls()
{
    for (const ButtonSpec& spec : ButtonSpecs()) {
        std::vector<QString> texts = {spec.Text};
        if (spec.LayerText)
            texts.emplace_back(spec.LayerText);
        const int id = spec.Id;
        FlatButtonData button = {.Name = "",
                                 .Kind = id >= kFirstTool && id < kFirstTool + 5
                                             ? FlatButtonKind::Toggle
                                             : FlatButtonKind::Push,
                                 .Texts = texts,
                                 .OnClick = [this, id] { OnButton(id); }};
        FlatButton* made = MakeFlatButton(*this, spec.At, {spec.Picture()}, std::move(button));
        made->setObjectName(QString("stageButton%1").arg(id));
        made->setProperty("buttonId", id);
        buttons_.push_back(made);
    }
    for (const auto& [id, rect, text] :
         {std::tuple(kSelector, QRect(22, 24, 43, 15), "Selects a pegbar\nPegbar Select"),
          std::tuple(kColor, QRect(89, 24, 17, 15),
                     "Specifies a pegbar frame color\nPegbar Color")}) {
        const int buttonId = id;
        FlatButtonData button = {.Name = "",
                                 .Geometry = rect,
                                 .Kind = FlatButtonKind::OwnerDrawn,
                                 .Texts = {text, "Selects a layer\nLayer Select"},
                                 .OnClick = [this, buttonId] { OnButton(buttonId); },
                                 .OnTooltipPopped = ResetStatusBarText,
                                 .OnDraw =
                                     [this, buttonId](QPainter& painter, const QRect& area) {
                                         DrawOwnerButton(buttonId, painter, area);
                                     }};
        FlatButton* made = mvwCreateFlatButton(*this, std::move(button));
        made->setObjectName(QString("stageButton%1").arg(id));
        made->setProperty("buttonId", id);
        buttons_.push_back(made);
    }
    const auto makeEdit = [this](StageField field, QRect geometry) {
        auto* edit = new PanelEdit(*this, geometry, field == Frame,
                                   {.OnEnter =
                                        [this](PanelEdit& typed) {
                                            cmInputStageValue(*this, typed,
                                                              typed.text().left(32).toStdString());
                                        },
                                    .OnTab =
                                        [this](bool isForward) {
                                            // What was typed there and not entered goes, wherever
                                            // Tab goes on to.
                                            cmRestoreStageField();
                                            focusNextPrevChild(isForward);
                                        },
                                    .OnFocus = [this, field] { cmFocusStageField(field); }});
        edit->setObjectName(QString("stageField%1").arg(static_cast<int>(field)));
        edits_[static_cast<size_t>(field)] = edit;
    };
    for (const FieldPlace& place : kFieldPlaces)
        makeEdit(place.Field, {place.Mark + QPoint(15, 0), QSize(60, 14)});
    makeEdit(Frame, {323, 44, 45, 15});
    MakeTabKeys();
    MakeSliderKeys();
    OrderTab();
    SyncButtons();
}

void StageWnd::MakeTabKeys()
{
    tabKeys_ = new FocusStandIn(
        *this, "stageTabs", {0, 0, 130, 22},
        {.Frame = [this] { return ToQRect(tabs_[IsPegbarTab() ? 0 : 1]).adjusted(3, 2, -3, -1); },
         .OnArrow =
             [this](int step) { ChooseTab(step < 0 ? StageTab::Pegbar : StageTab::Layer); }});
}

void StageWnd::OrderTab()
{
    // Tab goes from the tabs along the row of buttons, through the fields in their own order, to
    // the frame's buttons under the frame field, and on to the slider. A click leaves the
    // keyboard in the field, as ever.
    const std::vector<FlatButton*> row = TabButtonRow(buttons_, 24);
    std::vector<QWidget*> round = {tabKeys_};
    round.insert(round.end(), row.begin(), row.end());
    round.insert(round.end(), edits_.begin(), edits_.end());
    for (const int id : {kFirstFrame, kPreviousFrame, kNextFrame, kLastFrame, kPlay, kStop})
        round.push_back(Button(id));
    round.push_back(sliderKeys_);
    SetTabRound(std::move(round));
}

FlatButton* StageWnd::Button(int id) const
{
    return FindPanelButton(buttons_, id);
}

void StageWnd::SyncButtons()
{
    const StageWindowState& state = State();
    for (int tool = 0; tool < 5; ++tool)
        mvwSetFlatButtonState(*Button(kFirstTool + tool),
                              static_cast<int>(state.Tool) == tool + 1 ? kButtonDown : kButtonUp);
    for (int bit = 0; bit < 6; ++bit)
        mvwSetFlatButtonState(*Button(kFirstShow + bit),
                              (state.ShowMode >> bit & 1) != 0 ? kButtonDown : kButtonUp);
    mvwSetFlatButtonState(*Button(kInbetween),
                          Preferences().Inbetween.IsInbetween ? kButtonDown : kButtonUp);
    const bool isPlaying = playback_.IsRunning();
    mvwSetFlatButtonState(*Button(kPlay), isPlaying ? kButtonDisabled : kButtonEnabled);
    mvwSetFlatButtonState(*Button(kStop), isPlaying ? kButtonEnabled : kButtonDisabled);
    const int text = IsPegbarTab() ? 0 : 1;
    for (const int id : {kSelector, kPrevious, kNext})
        mvwChangeFlatButtonResIndex(*Button(id), {0, 0, text});
    Button(kColor)->setVisible(IsPegbarTab());
    edits_[static_cast<size_t>(PositionZ)]->setVisible(IsPegbarTab());
}

void StageWnd::OnPlaybackChanged()
{
    SyncButtons();
}

void StageWnd::DrawOwnerButton(int id, QPainter& painter, const QRect& area) const
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    if (id == kSelector)
        return DrawSelectorName(painter, score, area,
                                IsPegbarTab() ? Selector::Tap : Selector::Layer);
    const ColorRef color = cmGetTapRecord(score, score.Header.CurrentTap).Color;
    cmDrawRoundRect(painter, {area.left(), area.top(), area.right() + 1, area.bottom() + 1}, 0,
                    color);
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
    cmRestoreStageField();
    focused_ = field;
}

void StageWnd::cmRestoreStageField()
{
    edits_[static_cast<size_t>(focused_)]->setModified(false);
    cmUpdateStageValues();
}

void StageWnd::cmFocusStageField(StageField field)
{
    if (field == PositionZ && !IsPegbarTab())
        field = PositionX;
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
    edit.Show(ValueToText(value, isLength ? ParameterClass::Length : ParameterClass::Plain, sheet));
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
        const int object = IsOfLevel(id, Level::Tap) ? header.CurrentTap : column.Layer;
        ShowField(place.Field, GetParameter(score, object, header.CurrentFrame, id).Value);
    }
    PanelEdit& frame = *edits_[static_cast<size_t>(Frame)];
    if (!(frame.hasFocus() && frame.isModified()))
        frame.Show(cmFrameToText(header.CurrentFrame, header));
    edits_[static_cast<size_t>(focused_)]->SelectAll();
    for (FlatButton* button : buttons_)
        button->update();
    update(0, 0, width(), kStagePanelHeight);
}

void StageWnd::cmDrawStagePanel(QPainter& painter) const
{
    const int w = width();
    const ColorRef face = ToColorRef(palette().color(QPalette::Button));
    const ColorRef shadow = ToColorRef(palette().color(QPalette::Mid));
    const ColorRef light = ToColorRef(palette().color(QPalette::Light));
    const ColorRef dark = ToColorRef(palette().color(QPalette::Shadow));
    cmFillRect(painter, {0, 0, w - 1, kStagePanelHeight - 1}, face);

    painter.drawPixmap(2, 43, GetGlyphIcon(Glyph::Move));
    painter.drawPixmap(2, 61, GetStagePicture(StagePicture::Scale));
    painter.drawPixmap(2, 79, GetStagePicture(StagePicture::Rotation));
    painter.drawPixmap(2, 97, GetStagePicture(StagePicture::Center));
    const QFont font = GetControlFont();
    for (const int y : {46, 64, 100}) {
        cmDrawTextClipped(painter, {34, y - 2, 43}, "X", font);
        cmDrawTextClipped(painter, {125, y - 2, 134}, "Y", font);
    }
    const ScoreWindow* window = cmGetScoreWindow();
    const ScoreData* score = window ? &cmGetScoreWndInfo(*window).Score : nullptr;
    const bool isCamera = score && score->Header.CurrentColumn == 0;
    for (const FieldPlace& place : kFieldPlaces) {
        if (place.Field == PositionZ && !IsPegbarTab())
            continue;
        const QPoint m = place.Mark;
        painter.setPen(ToQColor(shadow));
        painter.setBrush(Qt::white);
        painter.drawRect(m.x() - 1, m.y() - 1, 76, 15);
        painter.drawLine(m.x() + 15, m.y() - 1, m.x() + 15, m.y() + 14);
        if (score) {
            const auto key =
                KeyOf(*score, cmGetStageFieldParameter(place.Field, IsPegbarTab(), isCamera));
            if (key)
                DrawKeyMark(painter, m, *key, score->Header.CurrentFrame, score->Header.FrameCount);
        }
    }
    if (IsPegbarTab())
        cmDrawTextClipped(painter, {216, 44, 225}, "Z", font);
    painter.setPen(ToQColor(shadow));
    painter.setBrush(Qt::white);
    painter.drawRect(322, 43, 46, 16);

    const std::vector<MvRect> tabs =
        DrawTabStrip(painter, palette(), 0, w, {"Pegbar", "Layer"}, IsPegbarTab() ? 0 : 1);
    const_cast<StageWnd*>(this)->tabs_ = tabs;
    cmDrawLine(painter, {0, 21}, {0, kStagePanelHeight - 1}, light);
    cmDrawLine(painter, {w - 2, 22}, {w - 2, kStagePanelHeight - 2}, shadow);
    cmDrawLine(painter, {w - 1, 21}, {w - 1, kStagePanelHeight - 1}, dark);
    cmDrawLine(painter, {1, kStagePanelHeight - 2}, {w - 2, kStagePanelHeight - 2}, shadow);
    cmDrawLine(painter, {0, kStagePanelHeight - 1}, {w - 1, kStagePanelHeight - 1}, dark);
    for (const int x : {109, 206, 267, 292}) {
        cmDrawLine(painter, {x, 25}, {x, 37}, shadow);
        cmDrawLine(painter, {x + 1, 25}, {x + 1, 37}, light);
    }
    if (score) {
        cmDrawStageSliderTrack(painter, score->Header, face, shadow, light);
        cmDrawStageSliderKnob(painter, SliderKnobX(score->Header), kSliderStrip.y() + 2);
    }
}

void StageWnd::cmStageControlContent(QPoint at)
{
    for (size_t tab = 0; tab < tabs_.size() && tab < 2; ++tab) {
        if (!QRect(ToQRect(tabs_[tab])).contains(at))
            continue;
        return ChooseTab(tab == 0 ? StageTab::Pegbar : StageTab::Layer);
    }
    if (kSliderHit.contains(at))
        StartSliderDrag(at);
}

void StageWnd::ChooseTab(StageTab tab)
{
    if (State().TabMode == tab)
        return;
    State().TabMode = tab;
    // The Layer tab has no Position Z. The keys that switch tabs keep the focus on them.
    if (tabKeys_->hasFocus())
        SetFocusedField(focused_ == PositionZ && !IsPegbarTab() ? PositionX : focused_);
    else
        cmFocusStageField(focused_);
    cmUpdateStageWindow(true, kStageAll);
}

void StageWnd::OnButton(int id)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window || cmPanelPlaybackButton(*window, id))
        return;
    switch (id) {
    case kSelector:
        return cmSelectTapOrLayer(*this, *window, {22, 24}, State().TabMode, Choice::FromMenu);
    case kPrevious:
        return cmSelectTapOrLayer(*this, *window, {}, State().TabMode, Choice::Previous);
    case kNext:
        return cmSelectTapOrLayer(*this, *window, {}, State().TabMode, Choice::Next);
    case kColor:
        return ChoosePegbarColor(*window);
    case kContinuousKey:
    case kNoncontinuousKey:
    case kUnsetKey:
        return SetKey(*window, id == kContinuousKey      ? KeyFlag::Continuous
                               : id == kNoncontinuousKey ? KeyFlag::Noncontinuous
                                                         : KeyFlag::None);
    default:
        break;
    }
    if (id >= kFirstShow && id < kFirstShow + 6)
        return cmSetStageShowMode(Command::ShowImage + (id - kFirstShow));
    if (id >= kFirstTool && id < kFirstTool + 5) {
        State().Tool = static_cast<StageTool>(id - kFirstTool + 1);
        SyncButtons();
        constexpr StageField kFirstFields[] = {PositionX, ScaleX, Rotation, CenterX};
        if (State().Tool != StageTool::Zoom)
            cmFocusStageField(kFirstFields[id - kFirstTool]);
    }
}

void StageWnd::SetKey(ScoreWindow& window, KeyFlag key)
{
    const ParameterID id = GetFocusedParameter();
    if (id == ParameterID::None)
        return;
    if (!cmGetScoreWndInfo(window).IsEditable)
        return mvMessageBeep();
    const bool isShiftHeld = mvGetKeyState(MV_KEY_SHIFT) != 0;
    if (!cmApplyStageValue(window, *this, key, cmNormalizeParameterID(id), isShiftHeld) ||
        !cmChangeUndoBuffer(window))
        ShowPendingError();
}

void StageWnd::ChoosePegbarColor(ScoreWindow& window)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    if (!sheet.IsEditable)
        return mvMessageBeep();
    const int tap = sheet.Score.Header.CurrentTap;
    TapRecord record = cmGetTapRecord(sheet.Score, tap);
    if (mvwColorSelectDlgProc({this, this}, "Pegbar Color", record.Color, 0) != kDialogOk ||
        mv_g_cr == record.Color)
        return;
    record.Color = mv_g_cr;
    if (!ChangeScore(sheet.Score, "cmSetTapRecord",
                     [&](ScoreData& draft) {
                         cmSetTapRecord(draft, tap, record);
                         return true;
                     }) ||
        !cmChangeUndoBuffer(window))
        ShowPendingError();
    RefreshViews(SheetChange::Values);
}

} // namespace movra
