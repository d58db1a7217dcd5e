/*
 * Shows a selected picture file, scaled down, with its size and depth. `Select` takes each new
 * path, and `ShowPreview` reads the file through a plug-in, turns it into a `QImage` and has
 * `ScaleIntoPreview` average it into the preview area. All of this runs in one call, so progress
 * is painted straight into the picture's label. While the box is unticked, no file is read.
 */
#include "resources/dialogs/preview.h"

#include "plugin-manager/file_plug_ins.h"
#include "resources/dialogs/common.h"
#include "resources/pictures.h"
#include "utility/feedback.h"
#include "utility/window/convert.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>

namespace movra {
namespace {

constexpr QSize kPreviewArea(200, 150);
constexpr QRgb kGround = 0xBFBFBF;

// How one side of the picture is divided among the pixels of the preview.
struct Axis {
    int Source;
    double Fitted;

    // A 2000 x 2 picture is fitted to a height of 0.2, and still gets one row.
    int Pixels() const { return std::max(int(Fitted), 1); }
    bool IsReduced() const { return Source > Fitted; }
    // For `i` below `Pixels()` this stays inside the picture. The product is taken in 64 bits so
    // that a large side cannot overflow it.
    int Start(int i) const { return int(int64_t{i} * Source / Pixels()); }
    // Lengths vary so that the boxes meet without gaps: 500 pixels fitted to 200 put the edges at
    // 0, 2.5, 5 and 7.5, and the lengths are 2, 3 and 2.
    int Length(int i) const { return int(At(i + 1)) - int(At(i)); }
    // The fraction of the start counts. With 500 fitted to 200, the last box starts at 497.5 and
    // is 3 long, which makes 500.5, so it is not held.
    bool Holds(int i) const { return At(i) + Length(i) <= Source; }
    // A fitted side below 1 counts as 1, to agree with `Pixels()`.
    double At(int i) const { return double(i) * Source / std::max(Fitted, 1.0); }
};

class ColorSum {
public:
    void Add(const QImage& picture, const QRect& box)
    {
        // A default `QRect` runs from 0 to -1, so an empty box adds nothing. Clipping keeps the
        // reads within the rows.
        const QRect inside = box.isEmpty() ? QRect() : box.intersected(picture.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            // The picture must have 32 bits per pixel, as its rows are read as `QRgb`.
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = inside.left(); x <= inside.right(); ++x, ++count_) {
                red_ += qRed(row[x]);
                green_ += qGreen(row[x]);
                blue_ += qBlue(row[x]);
            }
        }
    }

    QRgb Mean() const
    {
        // With nothing added the mean is black, not a division by zero. Fractions are dropped.
        const int64_t count = std::max<int64_t>(count_, 1);
        return qRgb(int(red_ / count), int(green_ / count), int(blue_ / count));
    }

private:
    int64_t red_ = 0, green_ = 0, blue_ = 0, count_ = 0;
};

// The mean of the box under a preview pixel or, where only one side of the box is whole, of its
// first pixel and that side.
QRgb Reduce(const QImage& picture, const Axis& across, const Axis& down, int x, int y)
{
    const QPoint start(across.Start(x), down.Start(y));
    const bool takesRows = down.IsReduced() && down.Holds(y);
    ColorSum sum;
    if (takesRows && down.Length(y) >= 1 && across.Holds(x)) {
        sum.Add(picture, {start, QSize(std::max(across.Length(x), 1), down.Length(y))});
        return sum.Mean();
    }
    // The first pixel is counted again with a side that is whole. At the right edge of a 500 x 375
    // picture, the top pixel averages three samples: the first pixel, and then the two of its
    // column. A picture that is not reduced gets just this one pixel, a plain copy.
    sum.Add(picture, {start, QSize(1, 1)});
    if (across.IsReduced() && across.Holds(x))
        sum.Add(picture, {start, QSize(across.Length(x), 1)});
    if (takesRows)
        sum.Add(picture, {start, QSize(1, down.Length(y))});
    return sum.Mean();
}

OwnedHandle ReadImage(const QString& path, uint32_t capabilities)
{
    const std::string file = FromQPath(path);
    uint32_t plugIn = 0;
    MemHandle image = 0;
    // An empty path or a folder is not offered to the plug-ins, and the handle stays 0.
    if (QFileInfo(path).isFile() &&
        mvGetFilePlugInNumber(file.c_str(), capabilities, &plugIn, nullptr))
        mvFilePlugInReadImage(plugIn, file.c_str(), &image, 1, 0, 0, nullptr);
    return OwnedHandle(image);
}

} // namespace

QImage ScaleIntoPreview(const QImage& picture, QSize area,
                        const std::function<void(double)>& progress)
{
    QSizeF fitted = picture.size();
    // Smaller pictures are not enlarged: one of 100 x 50 keeps its size and is centred at (50, 50)
    // in an area of 200 x 150.
    if (picture.width() > area.width() || picture.height() > area.height())
        fitted.scale(area, Qt::KeepAspectRatio);
    const Axis across = {picture.width(), fitted.width()};
    const Axis down = {picture.height(), fitted.height()};
    const QPoint corner(int((area.width() - fitted.width()) / 2),
                        int((area.height() - fitted.height()) / 2));

    QImage preview(area, QImage::Format_RGB32);
    preview.fill(QColor(kGround));
    for (int y = 0; y < down.Pixels(); ++y) {
        for (int x = 0; x < across.Pixels(); ++x)
            preview.setPixel(corner + QPoint(x, y), Reduce(picture, across, down, x, y));
        if (progress)
            progress((y + 1.0) / down.Pixels());
    }
    return preview;
}

PreviewPanel::PreviewPanel(uint32_t capabilities)
    : capabilities_(capabilities), picture_(MakeNamed<QLabel>("previewPicture")),
      wanted_(MakeNamed<QCheckBox>("previewCheck", "&Preview")),
      size_(MakeNamed<QLabel>("previewSize")), depth_(MakeNamed<QLabel>("previewDepth"))
{
    for (QLabel* sunken : {picture_, size_, depth_})
        sunken->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The frame's width is read after its style is set, since the style decides it. It is added on
    // both sides, so the whole area is left for the picture.
    picture_->setFixedSize(kPreviewArea +
                           2 * QSize(picture_->frameWidth(), picture_->frameWidth()));

    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 0, 0, 0);
    form->addRow(picture_);
    form->addRow(wanted_);
    for (const IconId id : {IconId::ImageSize, IconId::ImageDepth}) {
        auto* icon = new QLabel;
        icon->setPixmap(mvwLoadIcon(id));
        form->addRow(icon, id == IconId::ImageSize ? size_ : depth_);
    }
    connect(wanted_, &QCheckBox::clicked, this, [this] { ShowPreview(); });
}

void PreviewPanel::Select(const QString& path)
{
    // The path is kept even while the box is unticked, so that ticking it later shows the current
    // file. The same path again does not read the file twice.
    if (std::exchange(path_, path) != path)
        ShowPreview();
}

void PreviewPanel::ShowPreview()
{
    // Cleared first, so that a file that cannot be shown does not leave the last one's details
    // standing.
    for (QLabel* label : {picture_, size_, depth_})
        label->clear();
    if (!wanted_->isChecked())
        return;
    mvTimeCursor();
    const OwnedHandle image = ReadImage(path_, capabilities_);
    const QImage picture = mvwImageToDib(image.Get());
    if (picture.isNull())
        return;
    size_->setText(QString("%1 x %2").arg(picture.width()).arg(picture.height()));
    depth_->setText(QString("%1bpp").arg(mvImageGetBitCountDirect(image.Get())));

    constexpr int kProgressIntervalMs = 40;
    QElapsedTimer shown;
    shown.start();
    // The band is redrawn only when more than 40 ms have passed, so a quick picture never shows
    // it. The finished preview then replaces it.
    picture_->setPixmap(
        QPixmap::fromImage(ScaleIntoPreview(picture, kPreviewArea, [&](double share) {
            if (shown.hasExpired(kProgressIntervalMs)) {
                ShowProgress(share);
                shown.start();
            }
        })));
}

void PreviewPanel::ShowProgress(double share)
{
    const QRgb face = palette().button().color().rgb();
    QPixmap band(kPreviewArea);
    band.fill(face);
    // Inverting the button colour also inverts its alpha, but `QColor` ignores that and the band
    // is opaque: a face of C0C0C0 gives 3F3F3F. The temporary painter ends with this statement,
    // before the pixmap is used.
    QPainter(&band).fillRect(QRectF(0, 0, share * band.width(), band.height()), QColor(~face));
    picture_->setPixmap(band);
    // Painted at once, because the scaling loop does not return to the event loop until it is
    // done.
    picture_->repaint();
}

} // namespace movra
