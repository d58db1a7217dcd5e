/*
 * Runs an effect's value dialog around the host's data: RunPreviewDialog reads the frame's values
 * into a block, finds a picture, lets the caller's dialog edit the block in place, and hands the
 * block back to the host. PreviewPanel shrinks the picture once into a thumbnail, and each Redraw
 * filters a fresh copy of it, so one filtering never builds on another. RunPreviewDialog owns both
 * the values and the picture, so what PreviewSetting points to is good only while the dialog runs.
 */
#include "plugins/common/effect/dialogs/preview_dialog.h"

#include "utility/image/resample.h"
#include "utility/window/convert.h"

#include <QCheckBox>
#include <QPainter>
#include <QVBoxLayout>

namespace movra {
namespace {

constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;
constexpr int kFrame = 2; ///< Between the control's edge and the largest thumbnail.

// The picture that the dialog previews: a copy of the host's, or a new image of a layer's cel.
OwnedHandle FindPicture(const EffectPlugInParam& block, uint32_t frame, int* err)
{
    MemHandle picture = 0;
    if (block.Context.Owner == MV_OWNER_CAMERA && block.PreviewImage != 0)
        mvImageCopy(&picture, block.PreviewImage, err);
    else if (block.Context.Owner == MV_OWNER_LAYER && block.Host.LayerImage)
        picture = block.Host.LayerImage(block.Context.Layer, frame, MV_OWNER_LAYER, err);
    // With neither source the handle is empty and *err is left as it was, which the caller takes
    // as "no preview", not as a failure.
    return OwnedHandle(picture);
}

OwnedHandle MakeThumbnail(MemHandle picture)
{
    const int width = mvImageGetWidthDirect(picture);
    const int height = mvImageGetHeightDirect(picture);
    if (width <= 0 || height <= 0)
        return {};
    double thumbWidth = kThumbWidth;
    double thumbHeight = kThumbHeight;
    // The two sizes go in as the limits of the box and come back as the size of the thumbnail.
    mvCalcThumbSize(width, height, &thumbWidth, &thumbHeight);
    int err = 0;
    // Always 32 bits, whatever the picture has, because CanFilter refuses any other depth.
    OwnedHandle thumbnail(mvImageCreate(int(thumbWidth), int(thumbHeight), 32, &err));
    if (!thumbnail ||
        !mvImageChangeResolution(thumbnail.Get(), 0, 0, int(thumbWidth), int(thumbHeight), picture,
                                 0, 0, width, height, MV_RESAMPLE_AREA, &err))
        return {};
    return thumbnail;
}

} // namespace

int RunPreviewDialog(const EffectPlugInParam& block, int valueCount, int* err,
                     const std::function<bool(const PreviewSetting&)>& dialog)
{
    const EffectContext& context = block.Context;
    const EffectHostCalls& host = block.Host;
    OwnedHandle values;
    OwnedHandle picture;
    uint32_t frame = 0;
    // Without both calls the dialog still runs, but with no values and no picture.
    if (host.CurrentFrame && host.ReadValues) {
        frame = host.CurrentFrame();
        values = OwnedHandle(mvAlloc(size_t(valueCount) * MV_EFFECT_VALUE_SIZE, err));
        if (!values)
            return 0;
        host.ReadValues(values.Get(), context.Layer, frame, context.EffectIndex, context.Owner);
        *err = 0;
        // *err is 0 before this call, so a code found after it means that the picture failed, and
        // an empty handle without one is no obstacle.
        picture = FindPicture(block, frame, err);
        if (!picture && *err != 0)
            return 0;
    }

    bool confirmed = false;
    {
        // The lock must end with this block, before WriteValues is given the handle.
        const LockedHandle buffer(values.Get());
        confirmed = dialog({buffer.Data(), picture.Get()});
    }
    // This also happens after Cancel. The host then gets back what it handed out, provided that
    // the dialog changes the values only on OK, as ToneDlg does.
    if (values && host.WriteValues)
        host.WriteValues(values.Get(), context.Layer, frame, context.EffectIndex, context.Owner);
    return confirmed ? 1 : 0;
}

// The picture as mvImageDraw would show it: the colours without their alpha, on white.
class ThumbnailView : public QWidget {
public:
    ThumbnailView()
    {
        setObjectName("previewView");
        setFixedSize(kThumbWidth + 2 * kFrame, kThumbHeight + 2 * kFrame);
    }

    void Show(QImage image, QPoint origin)
    {
        shown_ = std::move(image);
        origin_ = origin;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().mid().color());
        // A pen one pixel wide draws the right and bottom edges one pixel beyond the rectangle's
        // size, so the rectangle is made smaller to keep them inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!shown_.isNull())
            painter.drawImage(origin_, shown_);
    }

private:
    QImage shown_;
    QPoint origin_;
};

PreviewPanel::PreviewPanel(MemHandle picture, const QString& checkText)
    : view_(new ThumbnailView), check_(new QCheckBox(checkText))
{
    setObjectName("previewPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->addWidget(check_);
    layout->addStretch();
    check_->setObjectName("previewCheck");
    // The panel takes the thumbnail over and frees it in its destructor. Without one the check box
    // is disabled, so the user cannot turn the preview on.
    thumbnail_ = picture ? MakeThumbnail(picture).Release() : 0;
    check_->setEnabled(thumbnail_ != 0);
}

PreviewPanel::~PreviewPanel()
{
    mvFree(thumbnail_);
}

bool PreviewPanel::IsOn() const
{
    return check_->isChecked();
}

void PreviewPanel::Redraw(const PreviewFilter& filter)
{
    MemHandle copy = 0;
    int err = 0;
    // `filter` may be empty when the box is off, because this returns before calling it.
    if (!IsOn() || thumbnail_ == 0 || !mvImageCopy(&copy, thumbnail_, &err)) {
        view_->Show({}, {});
        return;
    }
    const OwnedHandle owned(copy);
    filter(copy, &err);
    // Centres the thumbnail: one of 160 by 90 goes to x = 0 / 2 + 2 = 2 and y = 30 / 2 + 2 = 17.
    const QPoint origin = {(kThumbWidth - mvImageGetWidthDirect(copy)) / 2 + kFrame,
                           (kThumbHeight - mvImageGetHeightDirect(copy)) / 2 + kFrame};
    view_->Show(mvwImageToDib(copy), origin);
}

} // namespace movra
