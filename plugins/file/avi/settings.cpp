/*
 * Stores the compression options as raw bytes under one settings key, and converts them to and
 * from MovieSettings. The struct's layout is therefore the stored format, and changing it would
 * lose or misread what users have saved. The conversions rescale the quality between 0 to 10000
 * and 0 to 100.
 */
#include "plugins/file/avi/settings.h"

#include "platform/settings.h"
#include "utility/bytes.h"

#include <algorithm>
#include <cstring>

namespace movra {
namespace {

constexpr const char* kKey = "PlugIn/File/AVI";
constexpr uint32_t kMaxQuality = 10000;
constexpr uint32_t kValidFlags = 8; ///< The key-frame and quality fields count.

} // namespace

AviCompressOptions AviLoadSettings()
{
    const SettingsKey key(kKey);
    const auto bytes = key.ReadBytes("CompressParam");
    AviCompressOptions options = {};
    // Bytes of another size cannot be this struct, so the defaults of all zero are used.
    if (!bytes || bytes->size() != sizeof options)
        return {};
    std::memcpy(&options, bytes->data(), sizeof options);
    // Blocks of another codec's are of no use here, but their absence means damage.
    const auto format = options.FormatSize ? key.ReadBytes("Format") : std::vector<uint8_t>();
    const auto parameters =
        options.ParametersSize ? key.ReadBytes("Options") : std::vector<uint8_t>();
    if (!format || format->size() != options.FormatSize || !parameters ||
        parameters->size() != options.ParametersSize)
        return {};
    // A size kept here would need a matching block at the next load, and AviSaveSettings writes
    // none.
    options.Format = options.FormatSize = options.Parameters = options.ParametersSize = 0;
    return options;
}

void AviSaveSettings(const AviCompressOptions& options)
{
    SettingsKey(kKey).WriteBytes("CompressParam",
                                 {reinterpret_cast<const uint8_t*>(&options), sizeof options});
}

MovieSettings ToMovieSettings(const AviCompressOptions& options)
{
    // A stored 7550 is a quality of 75, as the division drops the rest. Larger values are capped
    // before they are multiplied, which also keeps the product from overflowing.
    return {.CodecType = options.Handler == 0 ? FourCC("DIB ") : options.Handler,
            .Depth = 24,
            .Quality = static_cast<int>(std::min(options.Quality, kMaxQuality) * 100 / kMaxQuality),
            .KeyFrameRate = static_cast<int>(std::min<uint32_t>(options.KeyFrameEvery, 9999))};
}

void FromMovieSettings(const MovieSettings& chosen, AviCompressOptions& options)
{
    // Every field is set, so nothing of the earlier options survives. A quality of 75 is stored as
    // 7500 and comes back as 75.
    options = {.StreamType = FourCC("vids"),
               .Handler = chosen.CodecType,
               .KeyFrameEvery = static_cast<uint32_t>(chosen.KeyFrameRate),
               .Quality = static_cast<uint32_t>(chosen.Quality) * kMaxQuality / 100,
               .BytesPerSecond = 0,
               .Flags = kValidFlags,
               .Format = 0,
               .FormatSize = 0,
               .Parameters = 0,
               .ParametersSize = 0,
               .InterleaveEvery = 0};
}

} // namespace movra
