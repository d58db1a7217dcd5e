// How mvAVI keeps its compression options, in its plug-in handle and in the user's settings.
#pragma once

#include "platform/movie_file.h"
#include "plugin-manager/api/plug_in.h"

namespace movra {

/// The options as AVI files know them. The format and parameter blocks are a codec's own; the
/// codecs offered here have none, so their sizes are 0 and their places, which held addresses,
/// stay 0 too.
struct MV_PACKED AviCompressOptions {
    uint32_t StreamType;
    uint32_t Handler; ///< The codec; 0 for uncompressed frames.
    uint32_t KeyFrameEvery;
    uint32_t Quality; ///< 0 to 10000.
    uint32_t BytesPerSecond;
    uint32_t Flags;
    uint32_t Format;
    uint32_t FormatSize;
    uint32_t Parameters;
    uint32_t ParametersSize;
    uint32_t InterleaveEvery;
};
static_assert(sizeof(AviCompressOptions) == 44);

/// The stored options; all zero where there are none, or where they are not whole.
AviCompressOptions AviLoadSettings();
void AviSaveSettings(const AviCompressOptions& options);

MovieSettings ToMovieSettings(const AviCompressOptions& options);
void FromMovieSettings(const MovieSettings& chosen, AviCompressOptions& options);

} // namespace movra
