// The picture of the selected file in the open dialog.
#pragma once

#include "utility/export.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace movra {

/// A picture in the middle of a grey ground, reduced if it does not fit. `progress` is told the
/// finished share after each row.
MV_EXPORT QImage ScaleIntoPreview(const QImage& picture, QSize area,
                                  const std::function<void(double)>& progress = {});

class PreviewPanel : public QWidget {
public:
    /// The mask says which file plug-ins may read for it.
    explicit PreviewPanel(uint32_t capabilities);

    /// The file to show, now or as soon as the user asks for previews.
    void Select(const QString& path);

private:
    void ShowPreview();
    void ShowProgress(double share);

    uint32_t capabilities_;
    QString path_;
    QLabel* picture_;
    QCheckBox* wanted_;
    QLabel* size_;
    QLabel* depth_;
};

} // namespace movra
