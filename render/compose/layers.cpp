/*
 * Turns one frame of the score into the list of layers to compose. Each visible layer gets its
 * cels, blend and opacity, then its matrices, either for the Stage or through the camera with
 * motion blur and sampling. Bounds are worked out separately, once a layer has its image. Sorting
 * by depth is a further step that works on the collected list.
 */
#include "render/compose/layers.h"

#include "core/file/paths.h"
#include "core/score/accessors.h"

#include <algorithm>
#include <cmath>

namespace movra {
namespace {

constexpr double kFullPercent = 100;
constexpr MvRect kEverywhere = {-32767, -32767, 32767, 32767};

int SamplesFor(RenderQuality quality)
{
    // Qualities count from 1, so quality 3 gives 4 samples along a side, 16 to a pixel. A value
    // outside 1 to 5 makes at() throw.
    constexpr std::array kSamples = {1, 1, 4, 5, 8};
    return kSamples.at(static_cast<size_t>(quality) - 1);
}

bool IsSmoothed(Smoothing mode, bool isLayerSmoothed, int samples)
{
    return mode == Smoothing::All || (mode == Smoothing::Auto && samples > 1) ||
           (mode == Smoothing::LayerSettings && isLayerSmoothed);
}

// What a layer is placed by.
struct LayerRows {
    LayerRecord Layer;
    LayerCell Cell;
    TapFrame Tap;
};

CelSlots FindCels(const ScoreData& score, const LayerRows& rows, int frame)
{
    const LayerRecord& layer = rows.Layer;
    const double z = rows.Tap.PositionZ;
    // The cels below and above take their numbers straight from their own columns at this frame,
    // while the middle one comes from the layer's cell. All three share the layer's depth.
    return {FindCel(score, layer.Lower.CelBank, layer.Lower.Cells[frame].Cel, z),
            FindCel(score, layer.CelBank, rows.Cell.Cel, z),
            FindCel(score, layer.Upper.CelBank, layer.Upper.Cells[frame].Cel, z)};
}

// The Stage has to keep up with a drag, so it composites no nested sheet, as a cel or as a mask.
void PlaceOnStage(CompositeLayer& layer, const ScoreData& score, const LayerRows& rows,
                  const StageView& stage)
{
    for (CelSlot& slot : layer.Recipe.Slots) {
        if (cmIsScoreFile(slot.Path))
            cmClearCelSlot(slot);
    }
    const auto hasNestedMask = [&](const EffectLayerRecord& effect) {
        return cmIsScoreFile(FindCel(score, effect.MaskCelBank, 1).Path);
    };
    // One effect masked by a nested sheet turns off all the effects of the layer, not just that
    // one.
    if (!stage.DoesEffectWhenDrawStage ||
        std::ranges::any_of(rows.Layer.Effects.Records, hasNestedMask))
        layer.Recipe.HasEffects = false;
    // The cast assigns the matrices alone. Samples, motion blur and tiling keep their defaults on
    // the Stage: one sample, no blur, no tiles.
    static_cast<MatrixPair&>(layer) = cmMakeLayerMatrix(rows.Tap, rows.Cell);
}

void PlaceInFrame(CompositeLayer& layer, const ScoreData& score, LayerRows rows, int frame,
                  const CompositeInfo& settings)
{
    const CameraFrame camera = cmGetCameraFrame(score, frame);
    const TapFrame cameraTap = cmGetTapFrame(score, TapOf(score, ScoreColumn()), frame);
    static_cast<MatrixPair&>(layer) =
        cmMakeCameraLayerMatrix(rows.Tap, rows.Cell, cameraTap, camera);
    if (const auto motion = cmMakeMotionBlurMatrix(score, layer.LayerIndex, frame)) {
        static_cast<MotionMatrices&>(layer) = *motion;
        // The camera's blur wins when it is above 0: camera 30 and cell 80 give 30, camera 0 and
        // cell 80 give 80. Without a motion matrix the layer's blur stays 0, whatever the two say.
        layer.MotionBlur = std::clamp(
            camera.MotionBlur > 0 ? camera.MotionBlur : rows.Cell.MotionBlur, 0.0, kFullPercent);
    }
    // The test for a whole-pixel shift below gets the blur in force instead of the cell's own. The
    // rows are a copy, so the caller's are untouched.
    rows.Cell.MotionBlur = layer.MotionBlur;
    if (!cmIsCameraIntegerShift(camera, cameraTap) || !cmIsLayerIntegerShift(rows.Cell, rows.Tap))
        layer.Samples = SamplesFor(settings.Resolution);
    // Has to follow the choice of samples, since automatic smoothing depends on their number.
    layer.Recipe.Smoothing =
        IsSmoothed(settings.SmoothingMode, rows.Layer.IsSmoothed, layer.Samples);
    layer.TilesX = rows.Layer.TilesX;
    layer.TilesY = rows.Layer.TilesY;
}

void Include(MvRect& bounds, const MvRect& rect, const AffineMatrix& matrix)
{
    // Far beyond any image, and well inside the integers.
    constexpr float kFar = 1e9F;
    // Converting a float beyond the range of int is undefined, so it is clamped first. The inner
    // fmax also turns a NaN into the lower limit.
    const auto toPixel = [](float at) { return int(std::fmin(std::fmax(at, -kFar), kFar)); };
    for (const PointF corner : cmTransformRect(rect, matrix)) {
        const MvPoint at = {toPixel(corner.X), toPixel(corner.Y)};
        // A corner at (10.7, 4.2) adds the square from (10, 4) to (11, 5), so that the pixel it
        // falls in is counted.
        const MvRect pixel = {at.X, at.Y, at.X + 1, at.Y + 1};
        mvUnionRect(&bounds, &bounds, &pixel);
    }
}

} // namespace

std::vector<CompositeLayer> CollectLayers(const ScoreData& score, int frame,
                                          const CompositeInfo& settings, const StageView* stage)
{
    std::vector<CompositeLayer> layers;
    for (int index = score.Header.LayerCount - 1; index >= 0; --index) {
        const LayerRows rows = {cmGetLayerRecord(score, index), cmGetLayerCell(score, index, frame),
                                cmGetTapFrame(score, TapOf(score, LayerColumn(index)), frame)};
        if (!rows.Layer.IsVisible || rows.Cell.Transparency <= 0)
            continue;
        CompositeLayer layer;
        layer.LayerIndex = index;
        layer.Recipe.Slots = FindCels(score, rows, frame);
        layer.Recipe.Transparency = rows.Layer.Transparency;
        layer.Recipe.HasEffects = rows.Layer.Effects.Count() > 0;
        layer.Blend = rows.Layer.Blend;
        // The check above has dropped 0 and less, so the result lies above 0 and at most at 100,
        // which is fully opaque.
        layer.Transparency = std::min(rows.Cell.Transparency, kFullPercent);
        layer.PositionZ = rows.Tap.PositionZ;
        if (stage)
            PlaceOnStage(layer, score, rows, *stage);
        else
            PlaceInFrame(layer, score, rows, frame, settings);

        // A layer with no extent is sampled nowhere. It keeps its place in the order, or a mask
        // behind it would take hold of another layer.
        if (!IsFinite(layer.Matrix) || !IsFinite(layer.Inverse))
            layer.Inverse.fill(NAN);
        // Tested after placement, because the Stage clears nested sheets from the slots: a layer
        // that had nothing else is left out.
        if (!std::ranges::all_of(layer.Recipe.Slots, &CelSlot::IsEmpty))
            layers.push_back(std::move(layer));
    }
    return layers;
}

MvRect BoundsOf(const CompositeLayer& layer)
{
    MvRect bounds = {};
    if (!IsFinite(layer.Inverse))
        return bounds;
    if (layer.TilesX || layer.TilesY)
        return kEverywhere;
    // The image must be set by now. With motion blur the bounds also take in the layer's previous
    // place, so that they span both ends of the movement.
    Include(bounds, layer.Image->CropRect, layer.Matrix);
    if (layer.MotionBlur > 0)
        Include(bounds, layer.Image->CropRect, layer.PrevMatrix);
    return bounds;
}

bool MovesByWholePixels(const CompositeLayer& layer)
{
    const AffineMatrix& m = layer.Inverse;
    // A shift of -12 passes and one of 0.5 fails, since its truncation is 0. A layer whose inverse
    // was filled with NAN fails at the first comparison with 1.
    return layer.Samples == 1 && !(layer.MotionBlur > 0) && m[0] == 1 && m[1] == 0 && m[3] == 0 &&
           m[4] == 1 && m[2] == std::trunc(m[2]) && m[5] == std::trunc(m[5]);
}

void cmSortLayersByDepth(const ScoreData& score, std::vector<CompositeLayer>& layers, int frame)
{
    const double cameraZ = cmGetTapFrame(score, TapOf(score, ScoreColumn()), frame).PositionZ;
    // With the camera at 0, layers at -5, 3 and 0 become 0 and -5: the one at 3 is dropped, and
    // one level with the camera stays. The sort is stable, so layers of equal depth keep their
    // collected order, on which masks rely.
    std::erase_if(layers, [&](const CompositeLayer& layer) { return layer.PositionZ > cameraZ; });
    std::ranges::stable_sort(layers, std::greater(), &CompositeLayer::PositionZ);
}

} // namespace movra
