#include "app/layer_setup/layer_setting_window.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/score/accessors.h"
#include "ui/common_dialog.h"
#include "ui/preferences/store.h"
#include "ui/windows/focus_stand_in.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"
#include "xsheet/header/choosers.h"
#include "xsheet/score_wnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace movra {
namespace {

constexpr QRect kPictureRect(56, 26, 160, 120);
constexpr int kTabsAt = 102;
constexpr int kTabsClearance = 12; ///< Between the last tab and the window's right edge.
constexpr MvRect kFrameNumberBox = {175, 148, 216, 161};

QStringList TabLabels()
{
    return {"Preview", "Setup"};
}

LayerSettingWindowState& State()
{
    return Preferences().Windows.LayerSetting;
}

ScoreWindow* TopSheet()
{
    return cmGetScoreWindow();
}

// The pictures of the frame buttons, on nothing: a shape in black, or in white with a black edge.
QPixmap FrameButtonPicture(QSize size, const std::vector<QPolygon>& shapes, Qt::GlobalColor fill)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    for (const QPolygon& shape : shapes)
        painter.drawPolygon(shape);
    return picture;
}

QPolygon Box(int left, int top, int right, int bottom)
{
    return QPolygon(QRect(QPoint(left, top), QPoint(right - 2, bottom - 2)));
}

// The lists' entries are the modes in their order, from mode 1; a mode of no entry selects none.
int BlendModeToIndex(BlendMode mode)
{
    const int value = static_cast<int>(mode);
    return value >= 1 && value <= 11 ? value - 1 : -1;
}

int TransparencyToIndex(TransparencyMode mode)
{
    const int value = static_cast<int>(mode);
    return value >= 1 && value <= 4 ? value - 1 : -1;
}

BlendMode IndexToBlendMode(int index)
{
    return static_cast<BlendMode>(index + 1);
}

TransparencyMode IndexToTransparency(int index)
{
    return static_cast<TransparencyMode>(index + 1);
}

} // namespace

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
    MakePreviewControls();
    MakeSetupControls();
    // The keyboard's tabs, in the row of the selector beside them.
    new FocusStandIn(
        *this, "tabs", {TabsAt(), 3, width() - TabsAt(), 19},
        {.Frame = [this] { return ToQRect(tabs_[int(State().TabMode)]).adjusted(3, 2, -3, -1); },
         .OnArrow =
             [this](int step) {
                 ChooseTab(step < 0 ? LayerSettingTab::Preview : LayerSettingTab::Setup);
             }});
    OrderTabByPlace();
    SetControls();
}

LayerSettingWnd::~LayerSettingWnd()
{
    cmFreePreviewList();
}

void LayerSettingWnd::MakePreviewControls()
{
    using P = QPolygon;
    play_ =
        MakeFlatButton(*this, {9, 42},
                       {FrameButtonPicture({35, 15}, {P({{15, 2}, {20, 7}, {15, 12}})}, Qt::black)},
                       {.Name = "playButton",
                        .Texts = {"Plays back the images in the selected layer\nPlay"},
                        .OnClick = [this] { Play(); }});
    stop_ = MakeFlatButton(
        *this, {9, 58}, {FrameButtonPicture({35, 15}, {Box(14, 4, 20, 11)}, Qt::black)},
        {.Name = "stopButton", .Texts = {"Stops the preview\nStop"}, .OnClick = [] {
             cmStopPreview();
         }});
    SyncPlayButtons();
    auto* previous =
        MakeFlatButton(*this, {9, 26},
                       {FrameButtonPicture(
                           {17, 15}, {P({{2, 7}, {7, 2}, {7, 12}}), Box(9, 2, 13, 13)}, Qt::white)},
                       {.Name = "previousFrameButton",
                        .Texts = {"Displays the previous frame\nTo Previous Frame"},
                        .OnClick = [this] { StepFrame(cmPreviewPrevFrame); }});
    auto* next =
        MakeFlatButton(*this, {27, 26},
                       {FrameButtonPicture(
                           {17, 15}, {P({{8, 2}, {13, 7}, {8, 12}}), Box(3, 2, 7, 13)}, Qt::white)},
                       {.Name = "nextFrameButton",
                        .Texts = {"Displays the next frame\nTo Next Frame"},
                        .OnClick = [this] { StepFrame(cmPreviewNextFrame); }});
    auto* reload = MakeFlatButton(*this, {9, 74}, {MakeTextButtonPicture({35, 15}, "Reload")},
                                  {.Name = "reloadButton",
                                   .Texts = {"Refreshes the preview memory\nReload"},
                                   .OnClick = [this] { Rebuild(); }});
    previewControls_ = {play_, stop_, previous, next, reload};

    const auto radio = [this](const char* name, const char* text, int y) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(name);
        button->setGeometry(4, y, 51, 15);
        // "Lower" has to fit beside the picture.
        button->setStyleSheet("QRadioButton { spacing: 2px; }");
        connect(button, &QRadioButton::clicked, this, [this] { Rebuild(); });
        previewControls_.push_back(button);
        return button;
    };
    main_ = radio("mainRadio", "Main", 97);
    upper_ = radio("upperRadio", "Upper", 114);
    lower_ = radio("lowerRadio", "Lower", 131);
    main_->setChecked(true);
}

void LayerSettingWnd::MakeSetupControls()
{
    const auto combo = [this](const char* name, int y, StringID first, StringID last) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setGeometry(70, y, 130, 20);
        FillComboFromStrings(*list, first, last, 0);
        setupControls_.push_back(list);
        return list;
    };
    mode_ = combo("modeCombo", 31, StringID::FirstBlendMode, StringID::LastBlendMode);
    mask_ = combo("maskCombo", 57, StringID::FirstTransparencyMode, StringID::LastTransparencyMode);
    connect(mode_, &QComboBox::activated, this, [this](int index) {
        ChangeSetting(
            [index](ScoreData& score, int layer) {
                LayerRecord record = cmGetLayerRecord(score, layer);
                record.Blend = IndexToBlendMode(index);
                // An alpha mask is made by the mask's alpha.
                if (record.Blend == BlendMode::AlphaMask)
                    record.Transparency = TransparencyMode::AlphaChannel;
                cmSetLayerRecord(score, layer, std::move(record));
            },
            true);
    });
    connect(mask_, &QComboBox::activated, this, [this](int index) {
        ChangeSetting(
            [index](ScoreData& score, int layer) {
                LayerRecord record = cmGetLayerRecord(score, layer);
                record.Transparency = IndexToTransparency(index);
                cmSetLayerRecord(score, layer, std::move(record));
            },
            true);
    });

    const auto check = [this](const char* name, const char* text, QRect geometry, auto field,
                              bool rendersStage) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        box->setGeometry(geometry);
        connect(box, &QCheckBox::clicked, this, [this, field, rendersStage](bool isOn) {
            ChangeSetting(
                [field, isOn](ScoreData& score, int layer) {
                    LayerRecord record = cmGetLayerRecord(score, layer);
                    record.*field = isOn;
                    cmSetLayerRecord(score, layer, std::move(record));
                },
                rendersStage);
        });
        setupControls_.push_back(box);
        return box;
    };
    smoothing_ =
        check("smoothingCheck", "Smoothing", {70, 86, 85, 12}, &LayerRecord::IsSmoothed, false);
    tilesX_ = check("tilingXCheck", "X", {70, 109, 28, 12}, &LayerRecord::TilesX, true);
    tilesY_ = check("tilingYCheck", "Y", {110, 109, 28, 12}, &LayerRecord::TilesY, true);
}

void LayerSettingWnd::Refresh(SheetChange change)
{
    if (change == SheetChange::Frame)
        return;
    SetControls();
    Rebuild();
    update();
}

void LayerSettingWnd::SetControls()
{
    const ScoreWindow* sheet = TopSheet();
    ShowTab(State().TabMode);
    if (!sheet)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*sheet).Score;
    setWindowTitle(ToQString(score.Header.Name));
    const int column = score.Header.CurrentColumn;
    const bool isLayer = column != 0;
    for (QWidget* control : {static_cast<QWidget*>(mode_), static_cast<QWidget*>(mask_),
                             static_cast<QWidget*>(tilesX_), static_cast<QWidget*>(tilesY_)})
        control->setEnabled(isLayer);
    if (isLayer) {
        const LayerRecord layer = cmGetLayerRecord(score, column - 1);
        mode_->setCurrentIndex(BlendModeToIndex(layer.Blend));
        mask_->setCurrentIndex(TransparencyToIndex(layer.Transparency));
        smoothing_->setChecked(layer.IsSmoothed);
        tilesX_->setChecked(layer.TilesX);
        tilesY_->setChecked(layer.TilesY);
    } else {
        smoothing_->setChecked(cmGetCameraRecord(score).SmoothsWholeFrame);
    }
    selector_->Update(column > 0, column < score.Header.LayerCount);
}

void LayerSettingWnd::ShowTab(LayerSettingTab tab)
{
    State().TabMode = tab;
    for (QWidget* control : previewControls_)
        control->setVisible(tab == LayerSettingTab::Preview);
    for (QWidget* control : setupControls_)
        control->setVisible(tab == LayerSettingTab::Setup);
}

std::optional<TrackKind> LayerSettingWnd::Track() const
{
    if (main_->isChecked())
        return TrackKind::Main;
    if (upper_->isChecked())
        return TrackKind::Upper;
    if (lower_->isChecked())
        return TrackKind::Lower;
    return std::nullopt;
}

void LayerSettingWnd::Rebuild()
{
    cmRebuildPreviewList(TopSheet(), Track());
    if (IsPreviewShown())
        cmDrawPreviewFrame(*this);
    else
        ShowPreview({}, {});
}

void LayerSettingWnd::StepLayer(int step)
{
    ScoreWnd* sheet = FindScoreWnd();
    if (!sheet)
        return;
    const ScoreHeader& header = sheet->Info().Score.Header;
    const int column = header.CurrentColumn + step;
    if (column >= 0 && column <= header.LayerCount)
        sheet->cmSetCurrentLayer(column);
}

void LayerSettingWnd::PickLayer()
{
    ScoreWnd* sheet = FindScoreWnd();
    if (!sheet)
        return;
    const auto chosen = cmPopupLayerMenu(*this, sheet->Info().Score, SelectorRow::kPickAt);
    if (chosen && FindScoreWnd() == sheet && *chosen != sheet->Info().Score.Header.CurrentColumn)
        sheet->cmSetCurrentLayer(*chosen);
}

void LayerSettingWnd::StepFrame(bool (*step)())
{
    cmStopPreview();
    if (step())
        cmDrawPreviewFrame(*this);
}

void LayerSettingWnd::Play()
{
    ScoreWindow* sheet = TopSheet();
    if (sheet && cmStartPreview(*sheet, *this, Track()))
        SyncPlayButtons();
}

// Play and Stop show whether the preview plays.
void LayerSettingWnd::SyncPlayButtons()
{
    const bool isPlaying = cmIsPreviewPlaying();
    mvwSetFlatButtonState(*play_, isPlaying ? kButtonDisabled : kButtonEnabled);
    mvwSetFlatButtonState(*stop_, isPlaying ? kButtonEnabled : kButtonDisabled);
}

void LayerSettingWnd::ChangeSetting(const std::function<void(ScoreData&, int layer)>& change,
                                    bool rendersStage)
{
    ScoreWindow* sheet = TopSheet();
    if (!sheet)
        return;
    ScoreWndInfo& info = cmGetScoreWndInfo(*sheet);
    const int column = info.Score.Header.CurrentColumn;
    if (!info.IsEditable) {
        mvMessageBeep();
        return SetControls();
    }
    const bool isChanged =
        ChangeScore(info.Score, "LayerSettingWnd::OnCommand failure :", [&](ScoreData& draft) {
            if (column > 0) {
                change(draft, column - 1);
            } else {
                CameraRecord camera = cmGetCameraRecord(draft);
                camera.SmoothsWholeFrame = smoothing_->isChecked();
                cmSetCameraRecord(draft, std::move(camera));
            }
            return true;
        });
    SetControls();
    if (!isChanged)
        return ShowPendingError();
    if (MDIChildWnd* stage = FindTopMDIChild(MDIChildKind::Stage); stage && rendersStage)
        stage->Refresh(SheetChange::Values);
    if (!cmChangeUndoBuffer(*sheet))
        ShowPendingError();
}

void LayerSettingWnd::ShowPreview(const QImage& picture, const QString& frameNumber)
{
    picture_ = picture;
    frameNumber_ = frameNumber;
    update(kPictureRect.adjusted(0, 0, 0, 35));
}

bool LayerSettingWnd::IsPreviewShown() const
{
    return isVisible() && State().TabMode == LayerSettingTab::Preview;
}

void LayerSettingWnd::OnPreviewStopped()
{
    SyncPlayButtons();
    update();
}

void LayerSettingWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.button());
    SelectorRow::DrawFrame(painter, colors);
    const LayerSettingTab tab = State().TabMode;
    tabs_ = DrawTabStrip(painter, colors, TabsAt(), width(), TabLabels(), int(tab));
    if (tab == LayerSettingTab::Setup) {
        const QFont font = GetControlFont();
        cmDrawTextClipped(painter, {8, 34, 68}, "Mode:", font);
        cmDrawTextClipped(painter, {8, 60, 68}, "Mask:", font);
        cmDrawTextClipped(painter, {8, 109, 68}, "Tiling:", font);
        return;
    }
    cmDrawRoundRect(painter, {55, 25, 217, 147}, 0, 0xFFFFFF);
    if (!picture_.isNull())
        painter.drawImage(kPictureRect, picture_);
    if (!frameNumber_.isEmpty())
        cmDrawTextClipped(
            painter,
            {kFrameNumberBox.Left, kFrameNumberBox.Top, kFrameNumberBox.Right, TextAlign::Right},
            frameNumber_, GetControlFont());
}

int LayerSettingWnd::TabsAt() const
{
    // Where the font's labels are wide, the tabs move left to keep clear of the right edge.
    return std::min(kTabsAt, width() - kTabsClearance - TabStripWidth(TabLabels()));
}

void LayerSettingWnd::ChooseTab(LayerSettingTab tab)
{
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
    cmFreePreviewList();
    picture_ = {};
    frameNumber_.clear();
    ToolWnd::hideEvent(event);
}

void LayerSettingWnd::showEvent(QShowEvent* event)
{
    ToolWnd::showEvent(event);
    Rebuild();
}

} // namespace movra
