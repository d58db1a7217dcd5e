// The layout of X-sheet files of versions 2009 and 2010, which is only ever read. It has no
// sections, but records of fixed size with big-endian numbers:
//
//   header, memo, the cells column by column, the columns, and the cels of each column in turn
//
// Column 0 is the camera. The readers throw FileError.
#pragma once

#include "core/file/input_file.h"
#include "core/score/records.h"

namespace movra::legacy {

constexpr bool IsLegacyVersion(int version)
{
    return version == 2009 || version == 2010;
}

/// Which values of a cell are keyframes.
enum KeyBit : uint8_t {
    kPositionKey = 0x01,
    kScaleKey = 0x02,
    kRotationKey = 0x04,
    kTransparencyKey = 0x08,
    kBacklightKey = 0x10,
    kFocusKey = 0x20,
    kDistortKey = 0x40,
    kRgbKey = 0x80,
};

/// 0x00RRGGBB, each in percent.
inline constexpr uint32_t kNeutralRgb = 0x00646464;

struct Header {
    ScoreHeader Sheet; ///< All but the name and the memo.
    bool HasLayerNames;
    bool SmoothsWholeFrame;
    ColorRef BackColor;
    int32_t MemoLength;
};

struct Cell {
    uint16_t Cel; ///< For the camera, that of the distort effect's mask.
    uint8_t Keys;
    double PositionX, PositionY;
    double ScaleX, ScaleY; ///< 1 is unchanged.
    double Rotation;
    double Opacity; ///< Layers only.
    double Focus;
    double Amount; ///< Of the camera's distortion, or of a layer's backlight.
    uint32_t Rgb;

    KeyFlag Key(KeyBit bit) const { return Keys & bit ? KeyFlag::Continuous : KeyFlag::None; }
};

struct Column {
    int CelCount;
    bool IsVisible;
    std::string StoredFolder;
    uint8_t BlendCode;
    ColorRef BaseColor, HiliteColor; ///< Of the backlight.
    bool IsSmoothed;
    double CenterX, CenterY;
    uint16_t TransparencyCode;
    int MotionBlur; ///< In steps of 20 %.
    std::string Name;
};

/// Reads the header, wherever the file stands; the others read what comes next.
Header ReadHeader(InputFile& file);
std::vector<Cell> ReadCells(InputFile& file, int count, bool isCamera);
Column ReadColumn(InputFile& file);
std::vector<CelRecord> ReadCels(InputFile& file, int count);

} // namespace movra::legacy
