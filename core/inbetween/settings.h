// How the frames between keyframes are filled, and the files (.ibf) that keep a speed graph.
#pragma once

#include "utility/geometry.h"

#include <array>
#include <optional>
#include <string>

namespace movra {

enum class InbetweenMode : uint16_t {
    Accelerate,
    Decelerate,
    AToD, ///< Slow, fast, slow.
    DToA, ///< Fast, slow, fast.
    Uniform,
    Graph,
    Spline, ///< One curve through all the keyframes of a run.
};

inline constexpr int kMaxEaseStrength = 50;

/// X runs from the earlier keyframe to the later; Y runs down, from the later value to the earlier.
inline constexpr int kGraphMaxX = 255;
inline constexpr int kGraphMaxY = 127;

/// The control points of a Bezier curve. The first and the last in use are always the corners.
struct SpeedGraph {
    int GraphPointCount = 2;
    std::array<MvPoint, 4> GraphPoints = {{{0, kGraphMaxY}, {kGraphMaxX, 0}, {0, 0}, {0, 0}}};

    /// Whether it has 2 to 4 points in use, and all lie in the box.
    bool IsValid() const;
};

struct InbetweenInfo : SpeedGraph {
    InbetweenMode Mode = InbetweenMode::Accelerate;
    int AccelerateParam = kMaxEaseStrength;
    int DecelerateParam = kMaxEaseStrength;
    int AToDParam = kMaxEaseStrength;
    int DToAParam = kMaxEaseStrength;
    bool DoesInbetweenInteger = false;      ///< Paths go through whole numbers.
    bool DoesInbetweenSameCelNumber = true; ///< A layer also moves on frames that repeat its cel.
    bool DoesInbetweenSpeed = false;        ///< Automatic in-betweens space a path by distance.
    bool IsInbetween = false;               ///< An edit makes a keyframe, and in-betweens round it.
};

/// Nothing, with a code, for a file that is too short or whose graph is not valid.
std::optional<SpeedGraph> cmReadInbetweenFile(const std::string& path, int& err);

/// Replaces a file by a valid graph, or leaves it as it was.
bool cmWriteInbetweenFile(const std::string& path, const SpeedGraph& graph, int& err);

} // namespace movra
