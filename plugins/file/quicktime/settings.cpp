/*
 * Keeps the compression settings as one block of raw bytes in the user's settings, and converts
 * them to and from the MovieSettings that the movie writer takes. Loading accepts a block only if
 * its size matches the structure, so the layout of QTCompressParam is also the stored format.
 */
#include "plugins/file/quicktime/settings.h"

#include "platform/settings.h"
#include "utility/bytes.h"

#include <algorithm>
#include <cstring>

namespace movra {
namespace {

constexpr const char* kKey = "PlugIn/File/QuickTime";
constexpr const char* kValue = "CompressParam";

constexpr QTCompressParam kDefaults = {.Flags = 0,
                                       .CodecType = FourCC("rle "),
                                       .Codec = 0,
                                       .SpatialQuality = kLosslessQuality,
                                       .TemporalQuality = kLosslessQuality,
                                       .Depth = 32,
                                       .DialogValue = 24,
                                       .KeyFrameRate = 0,
                                       .Reserved = {}};

} // namespace

QTCompressParam QTLoadSettings()
{
    const auto bytes = SettingsKey(kKey).ReadBytes(kValue);
    // The copy below reads a full 38 bytes, so a block of any other size is passed over for the
    // defaults.
    if (!bytes || bytes->size() != sizeof(QTCompressParam))
        return kDefaults;
    QTCompressParam settings;
    std::memcpy(&settings, bytes->data(), sizeof settings);
    return settings;
}

void QTSaveSettings(const QTCompressParam& settings)
{
    SettingsKey(kKey).WriteBytes(kValue,
                                 {reinterpret_cast<const uint8_t*>(&settings), sizeof settings});
}

MovieSettings ToMovieSettings(const QTCompressParam& settings)
{
    // Limiting the quality first keeps the result within 0 to 100: 0x200 gives 512 * 100 / 1024 =
    // 50, and anything above 0x400 gives 100.
    const uint32_t quality = std::min(settings.SpatialQuality, kLosslessQuality);
    return {.CodecType = settings.CodecType,
            .Depth = settings.Depth == 24 ? 24 : 32,
            .Quality = static_cast<int>(quality * 100 / kLosslessQuality),
            .KeyFrameRate = static_cast<int>(std::min<uint32_t>(settings.KeyFrameRate, 9999))};
}

// Changes only the fields that MovieSettings has a value for; Flags, Codec, DialogValue and
// Reserved keep what they held.
void FromMovieSettings(const MovieSettings& chosen, QTCompressParam& settings)
{
    settings.CodecType = chosen.CodecType;
    settings.Depth = static_cast<uint16_t>(chosen.Depth);
    settings.SpatialQuality = static_cast<uint32_t>(chosen.Quality) * kLosslessQuality / 100;
    // MovieSettings has a single quality, so both fields take it: 75 becomes 768 in each.
    settings.TemporalQuality = settings.SpatialQuality;
    settings.KeyFrameRate = static_cast<uint32_t>(chosen.KeyFrameRate);
}

} // namespace movra
