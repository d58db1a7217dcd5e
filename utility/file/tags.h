// Tags: small blocks that are kept inside a DRS file, behind its pixels. Other formats have none.
// Plain C.
#pragma once

#include "utility/memory.h"

#define MV_TAG_THUMBNAIL 0xFFFFFF00U     ///< A 64 x 48 image of 24 bits.
#define MV_TAG_PREVIEW 0xFFFFFF02U       ///< A 160 x 120 image of 24 bits.
#define MV_TAG_ALPHA_CHANNEL 0xFFFFFF03U ///< Says, by being there, that the alpha is meaningful.
#define MV_TAG_OUTLINE 0xFFFFFF05U       ///< What mvImageToVector gives.

/// A new block with a tag's bytes, or 0: with MVERR_TAG_NOT_FOUND when the file has no such tag or
/// its tags are damaged. The image functions refuse a block that is not a well-formed image.
MV_API MemHandle mvGetMovraTag(const char* path, uint32_t id, int* err);

/// Whether a file has a tag; if not, the code is that of mvGetMovraTag.
MV_API int mvCheckMovraTag(const char* path, uint32_t id, int* err);

/// The size of a file without its tags: where a reader of its pixels has to stop.
MV_API int mvGetMovraCelSize(const char* path, uint64_t* size, int* err);

/// Begins to collect tags for a DRS file, one file at a time in each thread. mvCloseMovraTag must
/// follow a success. Another kind of file gives MVERR_UNSUPPORTED.
MV_API int mvAddStartMovraFile(const char* path, int* err);

/// Takes a copy of a block as the tag of an id, in place of an earlier one.
MV_API int mvSetMovraTag(MemHandle data, uint32_t id, int* err);

/// Ends the collecting and, if `store` is nonzero, replaces the file by one with the same pixel
/// data and its old and new tags. A failure leaves the file as it was.
MV_API int mvCloseMovraTag(int store, int* err);
