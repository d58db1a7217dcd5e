/*
 * Makes the small picture of a cel, and keeps it in a tag of a file. cmMakeCelPicture reads the
 * cel at 24 bits through a plug-in and scales it into a picture of the kind's fixed size.
 * LoadCelPictureTag accepts that size and depth alone, so a picture must be saved and loaded with
 * the same kind.
 */
#include "render/cels/thumbnail.h"

#include "core/messages/pending_error.h"
#include "utility/image/resample.h"

namespace movra {
namespace {

constexpr int kPictureBits = 24;

OwnedHandle FitIntoPicture(const CelPictureKind& kind, MemHandle source, int& err)
{
    const int sourceWidth = mvImageGetWidthDirect(source);
    const int sourceHeight = mvImageGetHeightDirect(source);
    double fittedWidth = kind.Width;
    double fittedHeight = kind.Height;
    mvCalcThumbSize(sourceWidth, sourceHeight, &fittedWidth, &fittedHeight);
    const auto width = int(fittedWidth);
    const auto height = int(fittedHeight);

    OwnedHandle picture(mvImageCreate(kind.Width, kind.Height, kPictureBits, &err));
    // Half of what is left over goes before the cel, to centre it: one fitted to 64 by 35 in a
    // picture of 64 by 48 starts at row 6 and leaves 7 rows below.
    if (!picture || !mvImageChangeResolution(picture.Get(), (kind.Width - width) / 2,
                                             (kind.Height - height) / 2, width, height, source, 0,
                                             0, sourceWidth, sourceHeight, MV_RESAMPLE_AREA, &err))
        return {};
    return picture;
}

} // namespace

OwnedHandle cmMakeCelPicture(const CelPictureKind& kind, uint32_t plugInNumber,
                             const std::string& path, uint32_t frame, uint32_t layer, int& err)
{
    const OwnedHandle source =
        ReadImageFile(plugInNumber, {path, frame, layer, MV_NO_POSITION_Z}, kPictureBits, err);
    OwnedHandle picture = source ? FitIntoPicture(kind, source.Get(), err) : OwnedHandle();
    if (IsOutOfMemory(err))
        FailForWantOfMemory("cmMakeCelPicture failure :");
    return picture;
}

OwnedHandle LoadCelPictureTag(const CelPictureKind& kind, const std::string& path, int& err)
{
    OwnedHandle tag(mvGetMovraTag(path.c_str(), kind.Tag, &err));
    if (tag && (mvImageGetWidthDirect(tag.Get()) != kind.Width ||
                mvImageGetHeightDirect(tag.Get()) != kind.Height ||
                mvImageGetBitCountDirect(tag.Get()) != kPictureBits)) {
        err = MVERR_TAG_NOT_FOUND;
        return {};
    }
    return tag;
}

bool cmSaveCelPictureTag(const CelPictureKind& kind, const std::string& path, MemHandle picture,
                         int& err)
{
    if (!mvAddStartMovraFile(path.c_str(), &err))
        return false;
    const bool isSet = mvSetMovraTag(picture, kind.Tag, &err);
    // Closing stands first in the condition, so that it happens even when the tag could not be
    // set; isSet tells it which was the case.
    return mvCloseMovraTag(isSet, &err) && isSet;
}

} // namespace movra
