// The small pictures of the CelBank window, and keeping them inside the cels' files.
#pragma once

#include "render/cels/cel_file.h"

namespace movra {

inline constexpr int kThumbnailWidth = 64;
inline constexpr int kThumbnailHeight = 48;

/// An image of 24 bits with a cel fitted into it, on white. Want of memory leaves the pending
/// error.
OwnedHandle cmMakeThumbnail(uint32_t plugInNumber, const std::string& path, uint32_t frame,
                            uint32_t layer, int& err);

/// The thumbnail that a file holds. One that is malformed counts as none: MVERR_TAG_NOT_FOUND.
OwnedHandle LoadThumbnailTag(const std::string& path, int& err);

/// Stores a thumbnail in a DRS file, or leaves the file as it was.
bool cmSaveThumbnailTag(const std::string& path, MemHandle thumbnail, int& err);

} // namespace movra
