// The small pictures of the CelBank window, and keeping them inside the cels' files.
#pragma once

#include "render/cels/cel_file.h"
#include "utility/file/tags.h"

namespace movra {

inline constexpr int kThumbnailWidth = 64;
inline constexpr int kThumbnailHeight = 48;

/// The small pictures that are made of a cel, and the tags that keep them.
struct CelPictureKind {
    int Width;
    int Height;
    uint32_t Tag;
};

/// The tags that keep the CelBank window's picture of a cel, and the Layer Setup window's.
inline constexpr uint32_t ThumbnailTag = MV_TAG_THUMBNAIL;
inline constexpr uint32_t PreviewTag = MV_TAG_PREVIEW;

inline constexpr CelPictureKind kThumbnailPicture = {kThumbnailWidth, kThumbnailHeight,
                                                     ThumbnailTag};
/// What the Layer Setup window plays.
inline constexpr CelPictureKind kPreviewPicture = {160, 120, PreviewTag};

/// An image of 24 bits with a cel fitted into it, on white. Want of memory leaves the pending
/// error.
OwnedHandle cmMakeCelPicture(const CelPictureKind& kind, uint32_t plugInNumber,
                             const std::string& path, uint32_t frame, uint32_t layer, int& err);

/// The picture that a file holds. One that is malformed or of another size counts as none:
/// MVERR_TAG_NOT_FOUND.
OwnedHandle LoadCelPictureTag(const CelPictureKind& kind, const std::string& path, int& err);

/// Stores a picture in a DRS file, or leaves the file as it was.
bool cmSaveCelPictureTag(const CelPictureKind& kind, const std::string& path, MemHandle picture,
                         int& err);

inline OwnedHandle cmMakeThumbnail(uint32_t plugInNumber, const std::string& path, uint32_t frame,
                                   uint32_t layer, int& err)
{
    return cmMakeCelPicture(kThumbnailPicture, plugInNumber, path, frame, layer, err);
}

inline OwnedHandle LoadThumbnailTag(const std::string& path, int& err)
{
    return LoadCelPictureTag(kThumbnailPicture, path, err);
}

inline bool cmSaveThumbnailTag(const std::string& path, MemHandle thumbnail, int& err)
{
    return cmSaveCelPictureTag(kThumbnailPicture, path, thumbnail, err);
}

} // namespace movra
