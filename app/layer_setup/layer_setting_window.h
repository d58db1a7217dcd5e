// The Layer Setup window: how the topmost sheet's current layer is composited, on one tab, and a
// preview that plays one of its tracks, on the other.
#pragma once

#include "app/preview/preview_player.h"
#include "ui/preferences/records.h"
#include "ui/windows/selector_row.h"
#include "ui/windows/tool_window.h"

class QCheckBox;
class QComboBox;
class QPainter;
class QRadioButton;

namespace movra {

class LayerSettingWnd : public ToolWnd, public PreviewScreen {
public:
    explicit LayerSettingWnd(QWidget& frame);
    ~LayerSettingWnd() override;

    /// Stops the preview, makes its lists again, and shows the current column's settings.
    void Refresh(SheetChange change) override;

private:
    static LayerSettingWindowState& State();

    void ShowPreview(const QImage& picture, const QString& frameNumber) override;
    bool IsPreviewShown() const override;
    void OnPreviewStopped() override;

    void MakePreviewControls();
    void MakeSetupControls();
    void SetControls();
    void ShowTab(LayerSettingTab tab);
    void ChooseTab(LayerSettingTab tab);
    /// Where the tabs begin.
    int TabsAt() const;
    std::optional<TrackKind> GetTrack() const;
    void SyncPlayButtons();
    void Rebuild();
    void StepLayer(int step);
    void PickLayer();
    void StepFrame(bool (*step)());
    void Play();

    /// Changes the current layer, or the camera, as the user asked, and takes the snapshot.
    void ChangeSetting(const std::function<void(ScoreData&, int layer)>& change, bool rendersStage);

    void DrawPreview(QPainter& painter) const;
    void DrawSetupLabels(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

    std::optional<SelectorRow> selector_;
    FlatButton* play_;
    FlatButton* stop_;
    std::vector<QWidget*> previewControls_;
    std::vector<QWidget*> setupControls_;
    QComboBox* mode_;
    QComboBox* mask_;
    QCheckBox* smoothing_;
    QCheckBox* tilesX_;
    QCheckBox* tilesY_;
    QRadioButton* main_;
    QRadioButton* upper_;
    QRadioButton* lower_;
    std::vector<MvRect> tabs_;
    QImage picture_;
    QString frameNumber_;
};

} // namespace movra
