// The Stage: the camera, the pegbars and the layers of the topmost X-sheet, dragged about on a
// picture of the whole stage, with a control panel above the picture.
#pragma once

#include "core/entry/typed_values.h"
#include "stage/stage_image.h"
#include "ui/drawing/panels.h"
#include "ui/step_timer.h"
#include "ui/windows/mdi_child.h"

#include <QImage>
#include <QTimer>

#include <array>
#include <memory>

class QLineEdit;

namespace movra {

class FlatButton;
class StageDrag;
class PanelEdit;

inline constexpr int kStagePanelHeight = 142;
inline constexpr int kPositionBoxWidth = 120; ///< Of the box left of the horizontal scroll bar.
inline constexpr QPoint kSliderStrip(1, 118); ///< Where the frame slider's strip of 404 x 20 lies.
inline constexpr QRect kSliderHit(QPoint(37, 120), QPoint(367, 135));

/// What cmUpdateStageWindow redraws.
enum StageParts {
    kStageView = 1,
    kStagePanel = 2,
    kStageValues = 4,
    kStageSlider = 8,
    kStageTitle = 16,
    kStageAll = 0xFF,
};

/// The value edits, in the order in which Tab goes through them.
enum class StageField {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    Rotation,
    CenterX,
    CenterY,
    Frame
};

/// The next or the previous field; the Layer tab has no Position Z.
StageField cmStageNextField(StageField field, bool isForward, bool isPegbarTab);

/// The parameter that a field shows on a tab, for the current column; None for the frame.
ParameterID cmGetStageFieldParameter(StageField field, bool isPegbarTab, bool isCamera);

/// The display mode after one of the display commands, Basic View to Show Pegbar.
int cmNextShowMode(int showMode, Command command);

class StageWnd final : public MDIChildWnd, public StagePanel {
public:
    explicit StageWnd(StepTimer& playback);
    ~StageWnd() override;

    /// Redraws the parts that `flags` names, after rendering the stage image again if `render`.
    void cmUpdateStageWindow(bool render, int flags);

    void Refresh(SheetChange change) override;
    void OnCommand(Command command) override;

    bool IsPegbarTab() const override;
    bool IsFrameEditFocused() const override;
    ParameterID GetFocusedParameter() const override;
    void FocusNextValue() override;

    // For the tools.

    StageMapping Mapping() const;
    QRect ViewRect() const override;
    /// Above the view, the panel; left of the horizontal scroll bar, the box that tells where the
    /// cursor is on the stage.
    QRect cmGetStagePanelRect() const;
    QRect cmGetStagePositionRect() const;
    QPoint Scroll() const;
    /// Scrolls the view, as far as it can go; answers how far it went.
    QPoint ScrollBy(QPoint delta);
    /// What the drag in progress draws over the picture; null for nothing.
    void SetFeedback(std::function<void(QPainter& mask)> draw);
    void ShowField(StageField field, double value);
    /// One step of the zoom about a point of the client area, or about the view's middle.
    void cmLensToolProc(std::optional<QPoint> at, bool isZoomingOut);

    /// The preferences give the stage another size: makes the picture again, from the top left.
    /// When memory cannot be found, the old size comes back, and the failure is shown.
    void OnStageResized(QSize before);

    /// Play and Stop have changed places.
    void OnPlaybackChanged();

    /// Whether Esc has cut a picture short since this was last asked; the compositing hears it
    /// before the playback does.
    bool TakeCutShort() { return std::exchange(isCutShort_, false); }

    /// Shows the tool, the display mode, the in-between option and the playback as they are.
    void SyncButtons();

    /// The field that has, or last had, the keyboard's focus.
    StageField FocusedField() const { return focused_; }
    void cmFocusStageField(StageField field);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnScroll(Qt::Orientation orientation, int position) override;

    /// Makes the stage image of a zoom; the old one stays when it fails, and is handed to
    /// `previous` otherwise, if given.
    bool MakeStageImage(int zoom, OwnedHandle* previous = nullptr);
    void cmDrawStageImage();
    void cmSetStageTitle();
    void cmGetStageMinMaxInfo();
    void FitScrollBars();
    void cmDrawStagePosition(std::optional<QPoint> at);
    void cmDrawStageView(QPainter& painter, const QRect& area) const;
    void cmDrawStagePanel(QPainter& painter) const;
    void DrawFieldBoxes(QPainter& painter, const ScoreData* score, ColorRef shadow) const;
    /// The frame slider's strip under the panel, without its knob.
    static void cmDrawStageSliderTrack(QPainter& painter, const ScoreHeader& header, ColorRef face,
                                       ColorRef shadow, ColorRef light);
    /// The knob, centred at x; its tip points down.
    static void cmDrawStageSliderKnob(QPainter& painter, int x, int top);
    /// Where the knob's centre lies: at the current frame, or where a drag has taken it.
    int SliderKnobX(const ScoreHeader& header) const;
    void DrawOwnerButton(int id, QPainter& painter, const QRect& area) const;
    FlatButton* Button(int id) const;
    void OnButton(int id);
    void SetKey(ScoreWindow& window, KeyFlag key);
    void ChoosePegbarColor(ScoreWindow& window);
    void cmUpdateStageValues();
    /// A press of the left button: in the panel for its controls, in the view for the tool.
    void cmClickStageContent(QPoint at, Qt::KeyboardModifiers keys);
    void cmStageControlContent(QPoint at);
    void ChooseTab(StageTab tab);
    /// The field that has, or last had, the focus; what was typed in the one before goes.
    void SetFocusedField(StageField field);
    /// The focused field shows its value again; what was typed there and not entered goes.
    void cmRestoreStageField();
    void StartSliderDrag(QPoint at);
    void MoveSliderDrag(QPoint at);
    void cmStageFrameSliderValue(int frame);
    void EndSliderDrag();
    void FailSliderDrag() noexcept;
    void cmSetStageShowMode(Command command);
    /// After a picture that memory was short for: says so the first time, and tries again
    /// shortly. False for a failure of another kind.
    bool LosePicture();
    void RetryPicture();
    void CreateControls();
    void CreateButtons();
    void CreateEdit(StageField field, QRect geometry);
    void MakeTabKeys();
    void MakeSliderKeys();
    void OrderTab();

    StepTimer& playback_;
    OwnedHandle image_; ///< The stage image, of 24 bits.
    QImage picture_;    ///< The same, ready to be shown.
    std::unique_ptr<StageDrag> drag_;
    std::function<void(QPainter&)> feedback_;
    std::optional<int> sliderStartFrame_; ///< The current frame before the slider was dragged.
    std::optional<SliderDragInfo> slider_;
    bool isCutShort_ = false;
    bool isPictureLost_ =
        false;            ///< Memory was short for the cels; they are drawn once it is found.
    QTimer pictureRetry_; ///< Made beforehand: when memory has run out, a queued call may not be.
    QString position_;    ///< The cursor's place on the stage, as the box shows it.
    StageField focused_ = StageField::PositionX;
    std::array<PanelEdit*, 9> edits_ = {};
    std::vector<FlatButton*> buttons_;
    QWidget* tabKeys_ = nullptr;    ///< Where the keyboard works the tabs,
    QWidget* sliderKeys_ = nullptr; ///< and the frame slider.
    std::vector<MvRect> tabs_ = {{2, 2, 62, 20}, {64, 2, 124, 20}};
};

/// Opens the Stage where it was last, and shows the topmost sheet in it. A failure leaves the
/// pending error.
bool cmOpenStageWindow(StepTimer& playback);

/// The topmost Stage window; null when there is none.
StageWnd* cmGetStageWindow();

} // namespace movra
