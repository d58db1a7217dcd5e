// The live preview of the dialogs that edit an effect's values: a thumbnail of the picture that
// the effect is set up for, filtered with the values in the dialog.
#pragma once

#include "plugin-manager/api/effect_plug_in.h"

#include <QWidget>

#include <functional>
#include <span>

class QCheckBox;

namespace movra {

/// What a preview dialog edits: the values of the current frame (none when the host cannot hand
/// them) and the picture to preview (0 when there is none).
struct PreviewSetting {
    std::span<uint8_t> Values;
    MemHandle Picture = 0;
};

/// Reads the current frame's `valueCount` values from the host, finds the picture, runs `dialog`,
/// and writes the values back; answers what the dialog answered.
int RunPreviewDialog(const EffectPlugInParam& block, int valueCount, int* err,
                     const std::function<bool(const PreviewSetting&)>& dialog);

/// Filters a copy of the thumbnail in place; the answer and code are the filter's.
using PreviewFilter = std::function<int(MemHandle image, int* err)>;

class ThumbnailView;

/// The thumbnail and the Preview check box under it.
class PreviewPanel : public QWidget {
public:
    PreviewPanel(MemHandle picture, const QString& checkText);
    ~PreviewPanel() override;
    PreviewPanel(const PreviewPanel&) = delete;
    PreviewPanel& operator=(const PreviewPanel&) = delete;

    QCheckBox& Check() { return *check_; }
    bool IsOn() const;

    /// Shows the thumbnail filtered by `filter`, or white when the Preview box is off.
    void Redraw(const PreviewFilter& filter);

private:
    MemHandle thumbnail_ = 0;
    ThumbnailView* view_;
    QCheckBox* check_;
};

} // namespace movra
