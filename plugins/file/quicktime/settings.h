// How mvQT keeps its compression settings, in its plug-in handle and in the user's settings.
#pragma once

#include "platform/movie_file.h"
#include "plugin-manager/api/plug_in.h"

namespace movra {

/// The codecs' scale of quality, on which 0x400 is lossless.
inline constexpr uint32_t kLosslessQuality = 0x400;

struct MV_PACKED QTCompressParam {
    uint32_t Flags;
    uint32_t CodecType;
    uint32_t Codec;
    uint32_t SpatialQuality;
    uint32_t TemporalQuality;
    uint16_t Depth;
    uint32_t DialogValue;
    uint32_t KeyFrameRate;
    uint8_t Reserved[8];
};
static_assert(sizeof(QTCompressParam) == 38);

/// The stored settings, or the defaults where there are none.
QTCompressParam QTLoadSettings();
void QTSaveSettings(const QTCompressParam& settings);

MovieSettings ToMovieSettings(const QTCompressParam& settings);
void FromMovieSettings(const MovieSettings& chosen, QTCompressParam& settings);

} // namespace movra
