#include "render/cels/thumbnail.h"

#include "core/messages/pending_error.h"
#include "utility/file/tags.h"
#include "utility/image/resample.h"

namespace movra {
namespace {

constexpr int kThumbnailBits = 24;

OwnedHandle FitIntoThumbnail(MemHandle source, int& err)
{
    const int sourceWidth = mvImageGetWidthDirect(source);
    const int sourceHeight = mvImageGetHeightDirect(source);
    double fittedWidth = kThumbnailWidth;
    double fittedHeight = kThumbnailHeight;
    mvCalcThumbSize(sourceWidth, sourceHeight, &fittedWidth, &fittedHeight);
    const auto width = int(fittedWidth);
    const auto height = int(fittedHeight);

    OwnedHandle thumbnail(mvImageCreate(kThumbnailWidth, kThumbnailHeight, kThumbnailBits, &err));
    if (!thumbnail ||
        !mvImageChangeResolution(thumbnail.Get(), (kThumbnailWidth - width) / 2,
                                 (kThumbnailHeight - height) / 2, width, height, source, 0, 0,
                                 sourceWidth, sourceHeight, MV_RESAMPLE_AREA, &err))
        return {};
    return thumbnail;
}

} // namespace

OwnedHandle cmMakeThumbnail(uint32_t plugInNumber, const std::string& path, uint32_t frame,
                            uint32_t layer, int& err)
{
    const OwnedHandle source =
        ReadImageFile(plugInNumber, {path, frame, layer, MV_NO_POSITION_Z}, kThumbnailBits, err);
    OwnedHandle thumbnail = source ? FitIntoThumbnail(source.Get(), err) : OwnedHandle();
    if (IsOutOfMemory(err))
        FailForWantOfMemory("cmMakeThumbnail failure :");
    return thumbnail;
}

OwnedHandle LoadThumbnailTag(const std::string& path, int& err)
{
    OwnedHandle tag(mvGetMovraTag(path.c_str(), MV_TAG_THUMBNAIL, &err));
    if (tag && (mvImageGetWidthDirect(tag.Get()) != kThumbnailWidth ||
                mvImageGetHeightDirect(tag.Get()) != kThumbnailHeight ||
                mvImageGetBitCountDirect(tag.Get()) != kThumbnailBits)) {
        err = MVERR_TAG_NOT_FOUND;
        return {};
    }
    return tag;
}

bool cmSaveThumbnailTag(const std::string& path, MemHandle thumbnail, int& err)
{
    if (!mvAddStartMovraFile(path.c_str(), &err))
        return false;
    const bool isSet = mvSetMovraTag(thumbnail, MV_TAG_THUMBNAIL, &err);
    return mvCloseMovraTag(isSet, &err) && isSet;
}

} // namespace movra
