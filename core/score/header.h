// The records that an X-sheet has one of. The initial values are those of a new sheet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace movra {

// The most that a sheet can have. The least is 1 of each; the dialogs ask for more.
inline constexpr int kMaxFrames = 6000;
inline constexpr int kMaxLayers = 100;
inline constexpr int kMaxTaps = 101;
inline constexpr int kMaxCelBanks = 300;
inline constexpr int kMaxCameraSide = 8000;
inline constexpr int kMaxResolution = 800;
inline constexpr int kMaxFrameRate = 60;
inline constexpr int kMaxPageLength = 600;
inline constexpr int kMaxGuideInterval = 60;

// In bytes.
inline constexpr size_t kMaxNameLength = 255;
inline constexpr size_t kMaxInfoLength = 63;

/// A marker that is not set, a link that leads nowhere, a current item of an empty list.
inline constexpr int kNone = -1;

/// A colour as 0x00BBGGRR.
using ColorRef = uint32_t;

enum class LengthUnit : uint16_t { Pixels = 1, Millimetres, Inches };
enum class FrameMode : uint16_t { SecondsAndFrames = 1, FeetAndFrames, FrameNumber, PageAndFrame };

/// What a new sheet is made from.
struct ScoreSettings {
    std::string Name; ///< That of the sheet's file, and so not stored in it.
    int FrameCount = 48;
    int LayerCount = 4;
    int TapCount = 5; ///< A pegbar is called a Tap.
    int CelBankCount = 4;
    int CameraWidth = 720;
    int CameraHeight = 540;
    int Resolution = 72; ///< In dots per inch.
    LengthUnit Unit = LengthUnit::Pixels;
    int FrameRate = 24;
    FrameMode FrameDisplay = FrameMode::FrameNumber;
    int PageLength = 144;
    int GuideInterval = 6;

    bool operator==(const ScoreSettings&) const = default;
};

/// The texts of the information card.
struct ScoreInfo {
    std::string Title;
    std::string Episode;
    std::string Sequence;
    std::string Scene;
    std::string Seconds;
    std::string Frames;
    std::string Take;
    std::array<std::string, 3> MemoLines;

    bool operator==(const ScoreInfo&) const = default;
};

/// A position on a disk recorder.
struct TimeCode {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    int Frames = 0;

    bool operator==(const TimeCode&) const = default;
};

/// What each number of a time code stays below.
inline constexpr TimeCode kTimeCodeEnds = {100, 60, 60, 30};

struct ScoreHeader : ScoreSettings {
    ScoreInfo Info;
    std::string Memo; ///< Its lines end in CR LF.
    TimeCode InPoint;
    int CurrentFrame = 0;
    int CurrentColumn = 0; ///< 0 for the camera, else the layer plus 1.
    int CurrentTap = 0;
    int CurrentCelBank = 0;
    std::array<int, 10> Markers = {kNone, kNone, kNone, kNone, kNone,
                                   kNone, kNone, kNone, kNone, kNone};
    int SheetColor = 0; ///< One of kSheetColorCount colour schemes.

    bool operator==(const ScoreHeader&) const = default;
};

inline constexpr int kSheetColorCount = 5;

enum class RenderQuality : uint16_t { Lowest = 1, Low, Mid, Good, High };
enum class Smoothing : uint16_t { LayerSettings = 1, Auto, All, Off };

/// The rendering settings.
struct CompositeInfo {
    bool IsConvert24To30 = false; ///< 3:2 pulldown on export.
    bool IsFieldRendering = false;
    RenderQuality Resolution = RenderQuality::Good;
    RenderQuality StageResolution = RenderQuality::Mid; ///< At most Mid.
    Smoothing SmoothingMode = Smoothing::LayerSettings;
    bool IsDoubleEdgeSmoothing = false;
    int ScoreThreads = 1; ///< 1, 2 or 4.
    int StageThreads = 1;
    ColorRef BackColor = 0xFFFFFF;

    bool operator==(const CompositeInfo&) const = default;
};

struct ScoreSound {
    std::string Path; ///< Empty when the sheet has no sound.
    bool IsColumnShown = false;

    bool operator==(const ScoreSound&) const = default;
};

} // namespace movra
