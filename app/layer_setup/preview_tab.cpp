// The Layer Setup window's Preview tab: the frame buttons, the choice of track, and the picture of
// the frame that plays.
#include "app/layer_setup/layer_setting_window.h"

#include "ui/application.h"
#include "ui/drawing/primitives.h"

#include <QPainter>
#include <QRadioButton>

namespace movra {
namespace {

constexpr QRect kPictureRect(56, 26, 160, 120);
constexpr MvRect kFrameNumberBox = {175, 148, 216, 161};

// The pictures of the frame buttons, on nothing: a shape in black, or in white with a black edge.
QPixmap MakeButtonImage(QSize size, const std::vector<QPolygon>& shapes, Qt::GlobalColor fill)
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

// The right and bottom given are just outside the shape. QRect takes in both its corners and
// QPolygon puts its far points one beyond them, hence the 2: Box(14, 4, 20, 11) has corners at 14,
// 4 and 19, 10.
QPolygon Box(int left, int top, int right, int bottom)
{
    return QPolygon(QRect(QPoint(left, top), QPoint(right - 2, bottom - 2)));
}

// Want of memory leaves the preview as it is until it is made again, once there is memory.
template <class Work>
void UpdatePreview(Work work) noexcept
{
    // Only a lack of memory is caught. As the function is noexcept, any other exception that
    // leaves the work ends the program.
    try {
        work();
    } catch (const std::bad_alloc&) {
        Application::FailEvent("cmDrawPreviewFrame failure :", Application::Lost::Views);
    }
}

} // namespace

void LayerSettingWnd::MakePreviewControls()
{
    using P = QPolygon;
    play_ = MakeFlatButton(
        *this, {9, 42}, {MakeButtonImage({35, 15}, {P({{15, 2}, {20, 7}, {15, 12}})}, Qt::black)},
        {.Name = "playButton",
         .Texts = {"Plays back the images in the selected layer\nPlay"},
         .OnClick = [this] { Play(); }});
    stop_ =
        MakeFlatButton(*this, {9, 58}, {MakeButtonImage({35, 15}, {Box(14, 4, 20, 11)}, Qt::black)},
                       {.Name = "stopButton", .Texts = {"Stops the preview\nStop"}, .OnClick = [] {
                            cmStopPreview();
                        }});
    // Both buttons must have been made by now, since their state is set through play_ and stop_.
    SyncPlayButtons();
    auto* previous = MakeFlatButton(
        *this, {9, 26},
        {MakeButtonImage({17, 15}, {P({{2, 7}, {7, 2}, {7, 12}}), Box(9, 2, 13, 13)}, Qt::white)},
        {.Name = "previousFrameButton",
         .Texts = {"Displays the previous frame\nTo Previous Frame"},
         .OnClick = [this] { StepFrame(cmPreviewPrevFrame); }});
    auto* next = MakeFlatButton(
        *this, {27, 26},
        {MakeButtonImage({17, 15}, {P({{8, 2}, {13, 7}, {8, 12}}), Box(3, 2, 7, 13)}, Qt::white)},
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
        // The clicked signal comes once for a user's choice, whereas toggled would also come from
        // the button being switched off and make the list twice.
        connect(button, &QRadioButton::clicked, this, FailingAlone([this] { Rebuild(); }));
        previewControls_.push_back(button);
        return button;
    };
    main_ = radio("mainRadio", "Main", 97);
    upper_ = radio("upperRadio", "Upper", 114);
    lower_ = radio("lowerRadio", "Lower", 131);
    // Setting the check from code sends no clicked signal, so this does not start a Rebuild while
    // the window is still being made.
    main_->setChecked(true);
}

std::optional<TrackKind> LayerSettingWnd::GetTrack() const
{
    if (main_->isChecked())
        return TrackKind::Main;
    if (upper_->isChecked())
        return TrackKind::Upper;
    if (lower_->isChecked())
        return TrackKind::Lower;
    return std::nullopt;
}

// Makes the list for the current sheet and the chosen track, then draws its frame if the tab can
// be seen. Otherwise the old picture and number are cleared, so that they do not linger from the
// former list.
void LayerSettingWnd::Rebuild()
{
    UpdatePreview([this] {
        cmRebuildPreviewList(cmGetScoreWindow(), GetTrack());
        if (IsPreviewShown())
            cmDrawPreviewFrame(*this);
        else
            ShowPreview({}, {});
    });
}

// The step is cmPreviewPrevFrame or cmPreviewNextFrame. Playback is stopped first so that it does
// not move the frame as well, and the picture is drawn again only if the step returns true.
void LayerSettingWnd::StepFrame(bool (*step)())
{
    UpdatePreview([this, step] {
        cmStopPreview();
        if (step())
            cmDrawPreviewFrame(*this);
    });
}

void LayerSettingWnd::Play()
{
    ScoreWindow* sheet = cmGetScoreWindow();
    // The window passes itself as the screen to draw on. The buttons change only if playback did
    // start.
    if (sheet && cmStartPreview(*sheet, *this, GetTrack()))
        SyncPlayButtons();
}

// Play and Stop show whether the preview plays.
void LayerSettingWnd::SyncPlayButtons()
{
    // The state is asked for each time rather than remembered here, so the two buttons cannot
    // disagree with the player or with each other.
    const bool isPlaying = cmIsPreviewPlaying();
    mvwSetFlatButtonState(*play_, isPlaying ? kButtonDisabled : kButtonEnabled);
    mvwSetFlatButtonState(*stop_, isPlaying ? kButtonEnabled : kButtonDisabled);
}

void LayerSettingWnd::ShowPreview(const QImage& picture, const QString& frameNumber)
{
    picture_ = picture;
    frameNumber_ = frameNumber;
    // The area reaches 35 pixels below the picture, from 146 down to 181, to take in the frame
    // number's box at 148 to 161.
    update(kPictureRect.adjusted(0, 0, 0, 35));
}

bool LayerSettingWnd::IsPreviewShown() const
{
    return isVisible() && State().TabMode == LayerSettingTab::Preview;
}

void LayerSettingWnd::OnPreviewStopped()
{
    // StepFrame, ChooseTab and the Stop button call cmStopPreview without touching the buttons,
    // which are set back here.
    SyncPlayButtons();
    update();
}

void LayerSettingWnd::DrawPreview(QPainter& painter) const
{
    // The white ground reaches one pixel beyond the picture, which fills 56 to 216 across and 26
    // to 146 down. It stays bare when there is no picture.
    cmDrawRoundRect(painter, {55, 25, 217, 147}, 0, 0xFFFFFF);
    if (!picture_.isNull())
        painter.drawImage(kPictureRect, picture_);
    if (!frameNumber_.isEmpty())
        cmDrawTextClipped(
            painter,
            {kFrameNumberBox.Left, kFrameNumberBox.Top, kFrameNumberBox.Right, TextAlign::Right},
            frameNumber_, GetControlFont());
}

} // namespace movra
