// The Stage's control panel: its buttons and value edits, how they are made and shown, and what
// a click on them does.
#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "resources/dialogs.h"
#include "stage/panel_controls.h"
#include "stage/stage_fields.h"
#include "stage/stage_pictures.h"
#include "stage/stage_window.h"
#include "ui/drawing/glyphs.h"
#include "ui/windows/focus_stand_in.h"
#include "utility/feedback.h"

namespace movra {

namespace {

using enum StageField;

// Returns a reference into the preferences, so assigning to its members changes the stored setting
// itself.
StageWindowState& State()
{
    return Preferences().Windows.Stage;
}

// The ids of the Stage's own buttons.
constexpr int kColor = 4000;
// The five tool ids run on from here, 4010 to 4014, in the order of StageTool, whose values are
// taken to start at 1: id 4012 selects the tool with value 3.
constexpr int kFirstTool = 4010;
// The six show ids run on from here. The offset serves both as the bit number in ShowMode and as
// the distance from Command::ShowImage, so the three orders must stay in step.
constexpr int kFirstShow = 4040;

// Describes one button of the table. Picture is a function, so a pixmap is fetched only when the
// button is made. Where LayerText is set, it becomes the button's second text, which SyncButtons
// picks by index on the Layer tab.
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

// Buttons with a y of 24 form the top row, and OrderTab passes that same number to gather them for
// the Tab round. Moving the row means changing both places.
std::vector<ButtonSpec> ButtonSpecs()
{
    const auto glyph = [](Glyph g) { return [g] { return Glyphed(g); }; };
    // The picture names used below come from the using-declaration inside this function, which
    // hides the field names of the same spelling at file level: Rotation here is a picture, not a
    // StageField.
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

} // namespace

void StageWnd::CreateControls()
{
    CreateButtons();
    // Each edit starts 15 pixels right of its keyframe mark's corner: the mark of PositionX at
    // (44, 44) puts its edit at (59, 44).
    for (const FieldPlace& place : kFieldPlaces)
        CreateEdit(place.Field, {place.Mark + QPoint(15, 0), QSize(60, 14)});
    // The frame field has no keyframe mark, so it is not in the table and gets its place here.
    CreateEdit(Frame, {323, 44, 45, 15});
    MakeTabKeys();
    MakeSliderKeys();
    OrderTab();
    SyncButtons();
}

// Makes the table's buttons first and then the two that paint themselves. All go into buttons_,
// and each carries its id as a property and in its object name.
void StageWnd::CreateButtons()
{
    for (const ButtonSpec& spec : ButtonSpecs()) {
        std::vector<QString> texts = {spec.Text};
        if (spec.LayerText)
            texts.emplace_back(spec.LayerText);
        // A copy for the click handler, which outlives the table entry.
        const int id = spec.Id;
        // Only the tools are toggles. The show buttons are push buttons whose pressed look comes
        // from SyncButtons.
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
    // The selector and the colour button show changing content, so they are drawn through
    // DrawOwnerButton instead of having a fixed picture.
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
        FlatButton* made = CreateFlatButton(*this, std::move(button));
        made->setObjectName(QString("stageButton%1").arg(id));
        made->setProperty("buttonId", id);
        buttons_.push_back(made);
    }
}

// Each edit is stored at the index of its field's enum value, which is how SyncButtons finds
// PositionZ and why the Tab round follows the enum's order.
void StageWnd::CreateEdit(StageField field, QRect geometry)
{
    auto* edit =
        new PanelEdit(*this, geometry, field == Frame,
                      {.OnEnter =
                           [this](PanelEdit& typed) {
                               // At most the first 32 characters of what was typed are passed on.
                               cmInputStageValue(*this, typed, typed.text().left(32).toStdString());
                           },
                       .OnTab =
                           [this](bool isForward) {
                               // What was typed there and not entered goes, wherever Tab goes.
                               cmRestoreStageField();
                               focusNextPrevChild(isForward);
                           },
                       .OnFocus = [this, field] { cmFocusStageField(field); }});
    edit->setObjectName(QString("stageField%1").arg(static_cast<int>(field)));
    edits_[static_cast<size_t>(field)] = edit;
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

// Callers use the result without a null test, so the id must belong to a button that CreateButtons
// has made.
FlatButton* StageWnd::Button(int id) const
{
    return FindPanelButton(buttons_, id);
}

// Brings the buttons in line with the stored state, the playback and the tab. It has to be called
// after a change to any of these, as pressing a button does not by itself set the look of the
// others.
void StageWnd::SyncButtons()
{
    const StageWindowState& state = State();
    for (int tool = 0; tool < 5; ++tool)
        mvwSetFlatButtonState(*Button(kFirstTool + tool),
                              static_cast<int>(state.Tool) == tool + 1 ? kButtonDown : kButtonUp);
    // Each bit drives one button: a ShowMode of 5 has bits 0 and 2 set, so Image and All Keyframes
    // are down and the other four are up.
    for (int bit = 0; bit < 6; ++bit)
        mvwSetFlatButtonState(*Button(kFirstShow + bit),
                              (state.ShowMode >> bit & 1) != 0 ? kButtonDown : kButtonUp);
    mvwSetFlatButtonState(*Button(kInbetween),
                          Preferences().Inbetween.IsInbetween ? kButtonDown : kButtonUp);
    // Play and Stop are never enabled together: one is disabled whenever the other can be used.
    const bool isPlaying = playback_.IsRunning();
    mvwSetFlatButtonState(*Button(kPlay), isPlaying ? kButtonDisabled : kButtonEnabled);
    mvwSetFlatButtonState(*Button(kStop), isPlaying ? kButtonEnabled : kButtonDisabled);
    // The index into the texts given at creation, 0 for the pegbar wording and 1 for the layer
    // wording.
    const int text = IsPegbarTab() ? 0 : 1;
    for (const int id : {kSelector, kPrevious, kNext})
        mvwChangeFlatButtonResIndex(*Button(id), {0, 0, text});
    // The colour button and Position Z belong to the pegbar, so both vanish on the Layer tab.
    Button(kColor)->setVisible(IsPegbarTab());
    edits_[static_cast<size_t>(PositionZ)]->setVisible(IsPegbarTab());
}

void StageWnd::OnPlaybackChanged()
{
    SyncButtons();
}

// Handles a press on the parts of the panel that are painted rather than made as widgets. A point
// on a tab is used up there, even if that tab is already chosen, and starts no slider drag.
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

// Choosing the tab that is already shown does nothing, so focus and typed text are left alone.
void StageWnd::ChooseTab(StageTab tab)
{
    if (State().TabMode == tab)
        return;
    // Set before the focus is dealt with, because the test below is about the new tab.
    State().TabMode = tab;
    // The Layer tab has no Position Z. The keys that switch tabs keep the focus on them.
    if (tabKeys_->hasFocus())
        SetFocusedField(focused_ == PositionZ && !IsPegbarTab() ? PositionX : focused_);
    else
        cmFocusStageField(focused_);
    // Everything is redrawn, as the tabs differ in what counts as edited and in what is dimmed.
    cmUpdateStageWindow(true, kStageAll);
}

// Needs a score window; without one a click has no effect. The playback buttons are offered to
// cmPanelPlaybackButton first, and the rest is handled here only if that call did not take the id.
void StageWnd::OnButton(int id)
{
    ScoreWindow* window = cmGetScoreWindow();
    if (!window || cmPanelPlaybackButton(*window, id))
        return;
    switch (id) {
    case kSelector:
        // The point is the selector button's own top left corner in the panel.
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
    // Id 4043, for one, is 3 past the first and sends the command 3 past ShowImage.
    if (id >= kFirstShow && id < kFirstShow + 6)
        return cmSetStageShowMode(Command::ShowImage + (id - kFirstShow));
    if (id >= kFirstTool && id < kFirstTool + 5) {
        State().Tool = static_cast<StageTool>(id - kFirstTool + 1);
        SyncButtons();
        // The field that gets the focus with each tool, in the order of the tool ids. The list has
        // four entries for five tools: Zoom edits no field, and the test below keeps it from
        // reading past the end.
        constexpr StageField kFirstFields[] = {PositionX, ScaleX, Rotation, CenterX};
        if (State().Tool != StageTool::Zoom)
            cmFocusStageField(kFirstFields[id - kFirstTool]);
    }
}

// Sets or, with KeyFlag::None, unsets the key of the parameter whose field has the focus. With no
// such parameter it returns silently, while a sheet that cannot be edited answers with a beep.
// Shift is read at the moment of the click and passed along.
void StageWnd::SetKey(ScoreWindow& window, KeyFlag key)
{
    const ParameterID id = GetFocusedParameter();
    if (id == ParameterID::None)
        return;
    if (!cmGetScoreWndInfo(window).IsEditable)
        return mvMessageBeep();
    const bool isShiftHeld = mvGetKeyState(MV_KEY_SHIFT) != 0;
    cmApplyPanelKey(window, "cmApplyStageValue failure :", [&] {
        return cmApplyStageValue(window, *this, key, cmNormalizeParameterID(id), isShiftHeld);
    });
}

// Works on a copy of the tap's record, so its other values are written back unchanged.
void StageWnd::ChoosePegbarColor(ScoreWindow& window)
{
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    if (!sheet.IsEditable)
        return mvMessageBeep();
    const int tap = sheet.Score.Header.CurrentTap;
    TapRecord record = cmGetTapRecord(sheet.Score, tap);
    // The dialog leaves its choice in the global mv_g_cr, which is compared only after Ok. Picking
    // the colour already in use ends here, without a change or an undo step.
    if (mvwColorSelectDlgProc({this, this}, "Pegbar Color", record.Color, 0) != kDialogOk ||
        mv_g_cr == record.Color)
        return;
    record.Color = mv_g_cr;
    // The undo step is taken only if the change went through, since the second call is skipped
    // when the first fails. A failure of either shows the pending error, and the views are
    // refreshed in both cases.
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
