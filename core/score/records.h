// The X-sheet. It is a value: a copy is whole and independent, and costs little because the
// tracks are shared until they are changed. Everything is counted from 0 but cel numbers.
#pragma once

#include "core/score/header.h"
#include "core/score/parameter_id.h"
#include "core/score/rows.h"
#include "core/score/shared_array.h"
#include "utility/bytes.h"
#include "utility/memory.h"

namespace movra {

/// One effect column, of the camera or of a layer.
struct EffectLayerRecord {
    uint32_t PlugInId = 0;
    uint32_t PlugInVersion = 0; ///< The major number in bits 24-31, the minor in bits 16-23.
    std::string Name;           ///< That of the plug-in's file.
    int MaskCelBank = kNone;
    bool IsEnabled = true;
    int ShownVariable = 1; ///< Counted from 1.
    Bytes FixedParams;     ///< The plug-in's own bytes.
    int VariableCount = 0;
    SharedArray<KeyedValue> Rows; ///< VariableCount values for each frame in turn.

    bool operator==(const EffectLayerRecord&) const = default;
};

struct EffectList {
    bool IsShown = false;
    int Current = kNone;
    std::vector<EffectLayerRecord> Records; ///< In the order in which they are applied.

    int Count() const { return static_cast<int>(Records.size()); }
    bool operator==(const EffectList&) const = default;
};

struct CameraRecord {
    std::string Name = "CAM";
    int Tap = 0;
    bool SmoothsWholeFrame = false;
    ParameterID ShownParameter = ParameterID::TapPositionX;
    SharedArray<CameraFrame> Frames;
    EffectList Effects;

    bool operator==(const CameraRecord&) const = default;
};

enum class BlendMode : uint16_t {
    Normal = 1,
    Add,
    Lighter,
    Darker,
    Subtract,
    Difference,
    Multiply,
    Screen,
    Backlight,
    GrayMask,
    AlphaMask,
};

enum class TransparencyMode : uint16_t {
    WhiteTransparent = 1,
    AlphaChannel,
    InvertedAlphaChannel,
    Opaque
};

/// A track whose cel lies under (Lower) or over (Upper) the main one.
struct SubTrack {
    bool IsShown = false;
    int CelBank = kNone;
    SharedArray<SubLayerCell> Cells;

    bool operator==(const SubTrack&) const = default;
};

struct LayerRecord {
    std::string Name;
    int Tap = 0;
    int CelBank = kNone;
    bool IsVisible = true;
    uint32_t Reserved = 1; ///< Means nothing here, but files have it.
    bool IsSmoothed = false;
    bool TilesX = false;
    bool TilesY = false;
    BlendMode Blend = BlendMode::Normal;
    TransparencyMode Transparency = TransparencyMode::WhiteTransparent;
    ParameterID ShownParameter = ParameterID::Cel;
    SharedArray<LayerCell> Cells;
    SubTrack Lower;
    SubTrack Upper;
    EffectList Effects;

    bool operator==(const LayerRecord&) const = default;
};

struct TapRecord {
    std::string Name;
    ColorRef Color = 0; ///< Of its frame on the Stage.
    SharedArray<TapFrame> Frames;

    bool operator==(const TapRecord&) const = default;
};

/// A cel's small picture, which nobody changes once it is made. It comes from the cel's file, so
/// it has no part in whether two sheets are equal.
class CelThumbnail {
public:
    CelThumbnail() = default;
    explicit CelThumbnail(OwnedHandle image)
        : image_(std::make_shared<OwnedHandle>(std::move(image)))
    {}

    /// 0 when there is none.
    MemHandle Image() const { return image_ ? image_->Get() : 0; }

    bool operator==(const CelThumbnail&) const { return true; }

private:
    std::shared_ptr<const OwnedHandle> image_;
};

struct CelRecord {
    std::string FileName;
    int Width = 0;
    int Height = 0;
    double Resolution = 0;
    uint32_t FrameInFile = 1; ///< Of a movie or a nested sheet, counted from 1.
    uint32_t LayerInFile = 0;
    CelThumbnail Thumbnail;

    bool operator==(const CelRecord&) const = default;
};

inline constexpr int kThumbnailsPerRow = 10;

struct CelBankRecord {
    std::string Name;
    std::string Folder; ///< Ends in a separator; empty until there are cels.
    int TopRow = 0;     ///< The first row of thumbnails that the CelBank window shows.
    int CurrentCel = 0;
    SharedArray<CelRecord> Cels;

    bool operator==(const CelBankRecord&) const = default;
};

/// Every track has Header.FrameCount rows, the three lists have the header's counts, and every
/// link leads to an item that exists. Only code that changes that shape touches the members;
/// everything else goes through the accessors.
struct ScoreData {
    ScoreHeader Header;
    CompositeInfo Composite;
    ScoreSound Sound;
    CameraRecord Camera;
    std::vector<LayerRecord> Layers;
    std::vector<CelBankRecord> CelBanks;
    std::vector<TapRecord> Taps;

    bool operator==(const ScoreData&) const = default;
};

} // namespace movra
