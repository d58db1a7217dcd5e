// The stage image: the whole stage at the Stage's zoom, with the current frame composited on it if
// wanted, and the frames, outlines, paths and centres of what the Stage edits drawn over it.
#pragma once

#include "stage/cel_outline.h"
#include "ui/preferences/records.h"
#include "utility/image/image.h"

#include <array>

namespace movra {

/// What the Stage shows, and how.
struct StageLook {
    StageMapping Mapping;
    StageTab Tab = StageTab::Pegbar;
    int ShowMode = 0; ///< StageShowMode bits.
    StageKey ShowKey = StageKey::Position;
    ColorRef BackColor = 0;
    bool DoesSaveOutline = true;
    bool DoesEffectWhenDrawStage = false;
};

/// The cels that a layer's three tracks show at a frame: Lower, main, Upper. None when the layer
/// is hidden, and none for a track whose CelBank lacks the cel.
struct LayerCels {
    LayerRecord Record;
    std::array<std::optional<CelRecord>, 3> Tracks;
    std::array<int, 3> CelBanks = {kNone, kNone, kNone};

    bool IsEmpty() const
    {
        return std::ranges::none_of(Tracks, [](const auto& cel) { return cel.has_value(); });
    }
};

LayerCels cmGetLayerCels(const ScoreData& score, int layer, int frame);

/// Whether the camera is what the Stage edits, rather than being drawn dimmed.
bool IsCameraCurrent(const ScoreData& score, StageTab tab);

/// Where a rectangle of a cel or of the frame lies in the image: the corners from the top left one,
/// clockwise.
std::array<MvPoint, 4> cmMapCelFrame(const MvRect& rect, const AffineMatrix& matrix,
                                     const StageMapping& mapping);

/// Draws a rectangle's outline as it lies in the image: the right and bottom edges lie inside it.
void DrawFrameLines(MemHandle image, const std::array<MvPoint, 4>& corners, int width,
                    PixelValue value);

/// A cross centred on a point; with `whole` its lines run across the image.
void cmDrawCentreCross(MemHandle image, MvPoint at, int width, ColorRef color, bool isXor,
                       bool whole);

/// Fills the background on the sheet's Stage threads, in strips side by side.
void FillStageBackground(MemHandle image, const MvRect& region, ColorRef color, int threads);

/// How far the composited picture came; the frames and marks are drawn over it in any case.
enum class StageDrawn {
    Whole,
    Aborted, ///< Esc cut the picture short.
    Failed,  ///< Its message is pending.
};

/// Renders the image: all of it, or with `fill` only that part of its background.
StageDrawn cmDrawStageImage(const ScoreData& score, const StageLook& look, MemHandle image,
                            const MvRect& fill);

} // namespace movra
