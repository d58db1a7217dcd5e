/*
 * Paints the Stage's image from back to front. cmDrawStageImage fills the background, composites
 * the current frame if the look asks for it, then has a StageDrawing add thin half-bright frames
 * of what is not being edited, the edited layers or camera in full colour, and the axes last. Both
 * halves of the frame drawing sort objects by the same tests on the current tap or column. Points
 * pass through an object's matrix into stage space and then through the look's mapping into image
 * pixels.
 */
#include "stage/stage_image.h"

#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "render/compose/compositor.h"
#include "utility/image/drawing.h"

#include <system_error>
#include <thread>

namespace movra {
namespace {

constexpr ColorRef kAxisColor = 0xC8C8C8;
// Stands in for an endless side: a tiled cel's frame runs from -32767 to 32767 in the cel's own
// units, before the matrix is applied.
constexpr int kTiledSide = 32767;
// Measured in the cel's own units, so the mark moves, turns and scales with the cel.
constexpr int kPegbarMarkHeight = 15;

// Halves the three channels in one shift. The mask drops the bit that falls from one channel into
// the top of the next: 0x010101 shifted gives 0x008080, which the mask turns into 0 instead of two
// false half-bright channels.
ColorRef HalfColor(ColorRef color)
{
    return color >> 1 & 0x7F7F7F;
}

PointF ToPointF(double x, double y)
{
    return {float(x), float(y)};
}

// Where a pen is, for the frames of one object at one frame.
struct ObjectPen {
    ColorRef Color;
    int Width;
};

// Lives for one rendering only: it keeps references to the score and the look, so both must
// outlast it. The edited object's path is built up in previous_ from one DrawStep call to the
// next, which is why the frames have to be walked in order.
class StageDrawing {
public:
    StageDrawing(const ScoreData& score, const StageLook& look, MemHandle image)
        : score_(score), look_(look), image_(image), frame_(score.Header.CurrentFrame),
          isPegbarTab_(look.Tab == StageTab::Pegbar)
    {}

    void DrawDimmed();
    void DrawCurrent();
    void DrawAxes();

private:
    bool Shows(int bit) const { return (look_.ShowMode & bit) != 0; }
    ColorRef TapColor(int tap) const { return cmGetTapRecord(score_, tap).Color; }
    // The matrix has to come first, as it yields stage coordinates and the mapping expects those.
    MvPoint Map(PointF stage, const AffineMatrix& matrix) const
    {
        return cmStageToImagePoint(cmTransformPoint(stage, matrix), look_.Mapping);
    }

    void cmDrawCelFrame(MvRect rect, const AffineMatrix& matrix, bool tilesX, bool tilesY,
                        ObjectPen pen) const;
    void DrawLayer(const LayerCels& cels, const AffineMatrix& matrix, ObjectPen pen) const;
    void DrawCameraFrame(int frame, ObjectPen pen) const;
    bool cmIsShowKeyFrame(const Placement& row) const;
    void DrawCurrentLayer(int layer);
    void DrawCurrentCamera();
    void DrawStep(std::optional<MvPoint> point, bool isCurrent, ObjectPen pen);

    const ScoreData& score_;
    const StageLook& look_;
    MemHandle image_;
    int frame_;
    // Decides which objects count as edited, and also whose centre is marked: the tap's on the
    // Pegbar tab, the layer cell's or the camera's otherwise.
    bool isPegbarTab_;
    std::optional<MvPoint> previous_;
};

// The two tiling directions work differently. Tiling in X widens the rectangle before it is
// mapped, so its top and bottom edges run on sideways. Tiling in Y leaves the frame as it is and
// adds two long side lines, so the cel's own top and bottom edges stay visible.
void StageDrawing::cmDrawCelFrame(MvRect rect, const AffineMatrix& matrix, bool tilesX, bool tilesY,
                                  ObjectPen pen) const
{
    if (tilesX)
        rect.Left = -kTiledSide, rect.Right = kTiledSide;
    const int w = pen.Width;
    const std::array<MvPoint, 4> p = cmMapCelFrame(rect, matrix, look_.Mapping);
    DrawFrameLines(image_, p, w, pen.Color);
    // The pegbar mark is three sides of a box standing on the frame's top edge, 15 units high. Its
    // feet end one pixel above that edge. With tilesX the mark is as wide as the widened
    // rectangle.
    if (Shows(kShowPegbar)) {
        const float top = float(rect.Top - kPegbarMarkHeight);
        const MvPoint p4 = Map({float(rect.Left), top}, matrix);
        const MvPoint p5 = Map({float(rect.Right), top}, matrix);
        mvImageLine(image_, p[0].X, p[0].Y - 1, p4.X, p4.Y, w, pen.Color);
        mvImageLine(image_, p4.X, p4.Y, p5.X - w, p5.Y, w, pen.Color);
        mvImageLine(image_, p5.X - w, p5.Y, p[1].X - w, p[1].Y - 1, w, pen.Color);
    }
    // Maps a second, very tall rectangle and takes just its right and left sides from it, pulled
    // in by the pen width as DrawFrameLines does.
    if (tilesY) {
        const auto q =
            cmMapCelFrame({rect.Left, -kTiledSide, rect.Right, kTiledSide}, matrix, look_.Mapping);
        mvImageLine(image_, q[1].X - w, q[1].Y, q[2].X - w, q[2].Y - w, w, pen.Color);
        mvImageLine(image_, q[3].X, q[3].Y - w, q[0].X, q[0].Y, w, pen.Color);
    }
}

// Draws up to three cels, one for each track that shows one. An opaque layer gets plain rectangles
// even when outlines are switched on, since the outline is used just for layers with some other
// transparency mode.
void StageDrawing::DrawLayer(const LayerCels& cels, const AffineMatrix& matrix, ObjectPen pen) const
{
    const bool isOutlined =
        Shows(kShowOutline) && cels.Record.Transparency != TransparencyMode::Opaque;
    for (size_t track = 0; track < cels.Tracks.size(); ++track) {
        const std::optional<CelRecord>& cel = cels.Tracks[track];
        if (!cel)
            continue;
        if (!isOutlined) {
            cmDrawCelFrame({0, 0, cel->Width, cel->Height}, matrix, cels.Record.TilesX,
                           cels.Record.TilesY, pen);
            continue;
        }
        const std::string path =
            cmMakeCelPath(*cel, cmGetCelBankRecord(score_, cels.CelBanks[track]));
        // In outline mode a cel whose path names a score file gets neither an outline nor a
        // rectangle.
        if (!cmIsScoreFile(path))
            cmDrawCelOutline(path, cel->FrameInFile, cel->LayerInFile, image_,
                             {matrix, look_.Mapping, pen.Width, pen.Color}, look_.DoesSaveOutline);
    }
}

// The camera's frame depends on its tap as well as on its own placement, and both are taken at the
// given frame, not at the current one.
void StageDrawing::DrawCameraFrame(int frame, ObjectPen pen) const
{
    const AffineMatrix matrix = cmMakeCameraMatrix(cmGetTapFrame(score_, score_.Camera.Tap, frame),
                                                   cmGetCameraFrame(score_, frame));
    cmDrawCelFrame({0, 0, score_.Header.CameraWidth, score_.Header.CameraHeight}, matrix, false,
                   false, pen);
}

// Goes from the highest layer down to layer 0, so lower-numbered layers end up on top. What
// DrawCurrent will draw is skipped. On the Layer tab column 0 means the camera, so layer 2 is the
// edited one when CurrentColumn is 3.
void StageDrawing::DrawDimmed()
{
    const ScoreHeader& header = score_.Header;
    for (int layer = header.LayerCount - 1; layer >= 0; --layer) {
        const LayerCels cels = cmGetLayerCels(score_, layer, frame_);
        if (cels.IsEmpty() || (isPegbarTab_ ? cels.Record.Tap == header.CurrentTap
                                            : header.CurrentColumn == layer + 1))
            continue;
        const AffineMatrix matrix =
            cmMakeLayerMatrix(cmGetTapFrame(score_, cels.Record.Tap, frame_),
                              cmGetLayerCell(score_, layer, frame_))
                .Matrix;
        DrawLayer(cels, matrix, {HalfColor(TapColor(cels.Record.Tap)), 1});
    }
    // An edited camera is left to DrawCurrent, which gives it the full colour.
    if (IsCameraCurrent(score_, look_.Tab))
        return;

    const int tap = score_.Camera.Tap;
    const ObjectPen pen = {HalfColor(TapColor(tap)), 1};
    DrawCameraFrame(frame_, pen);
    const TapFrame tapFrame = cmGetTapFrame(score_, tap, frame_);
    const CameraFrame camera = cmGetCameraFrame(score_, frame_);
    // The centre is cut toward zero before mapping, so 12.7 becomes 12 and -2.7 becomes -2.
    const MvPoint centre =
        isPegbarTab_ ? Map(ToPointF(std::trunc(tapFrame.CenterX), std::trunc(tapFrame.CenterY)),
                           cmMakeTapMatrix(tapFrame))
                     : Map(ToPointF(std::trunc(camera.CenterX), std::trunc(camera.CenterY)),
                           cmMakeCameraMatrix(tapFrame, camera));
    cmDrawCentreCross(image_, centre, 1, pen.Color, false, false);
}

// Tells whether a frame holds a key of the kind chosen in the look. For paired values a key on
// either axis is enough; single values pass the same flag twice to share the test. A ShowKey
// outside the listed cases counts each frame as keyed.
bool StageDrawing::cmIsShowKeyFrame(const Placement& row) const
{
    const auto isKey = [](KeyFlag a, KeyFlag b) {
        return a != KeyFlag::None || b != KeyFlag::None;
    };
    switch (look_.ShowKey) {
    case StageKey::Position:
        return isKey(row.PositionXKey, row.PositionYKey);
    case StageKey::PositionZ:
        return isKey(row.PositionZKey, row.PositionZKey);
    case StageKey::Scale:
        return isKey(row.ScaleXKey, row.ScaleYKey);
    case StageKey::Rotation:
        return isKey(row.RotationZKey, row.RotationZKey);
    case StageKey::Center:
        return isKey(row.CenterXKey, row.CenterYKey);
    }
    return true;
}

// The path, and at the current frame the centre cross, of one object at one frame.
void StageDrawing::DrawStep(std::optional<MvPoint> point, bool isCurrent, ObjectPen pen)
{
    // A frame without a point leaves previous_ alone, so the next point joins up with the last one
    // that was there.
    if (!point)
        return;
    const ColorRef full = pen.Color;
    // The first point has nothing to be joined to. The path is one pixel wide whatever the pen's
    // width, and it must be drawn before previous_ moves on to this point.
    if (Shows(kShowFramePath) && previous_)
        mvImageLine(image_, previous_->X, previous_->Y, point->X, point->Y, 1, full);
    if (isCurrent)
        cmDrawCentreCross(image_, *point, 2, full, false, false);
    previous_ = point;
}

// Walks the whole sheet if keyframes, all frames or the path are shown, and otherwise visits just
// the current frame. Frames where the layer shows no cel are skipped whole, so a path with cels at
// frames 3 and 6 but none between them runs straight from 3 to 6.
void StageDrawing::DrawCurrentLayer(int layer)
{
    const bool isRange = Shows(kShowKeyframes | kShowAllFrames | kShowFramePath);
    const int first = isRange ? 0 : frame_;
    const int last = isRange ? score_.Header.FrameCount - 1 : frame_;
    for (int frame = first; frame <= last; ++frame) {
        const LayerCels cels = cmGetLayerCels(score_, layer, frame);
        if (cels.IsEmpty())
            continue;
        const TapFrame tap = cmGetTapFrame(score_, cels.Record.Tap, frame);
        const LayerCell cell = cmGetLayerCell(score_, layer, frame);
        const AffineMatrix matrix = cmMakeLayerMatrix(tap, cell).Matrix;
        const bool isCurrent = frame == frame_;
        const ColorRef color = TapColor(cels.Record.Tap);
        const ObjectPen pen = {isCurrent ? color : HalfColor(color), isCurrent ? 2 : 1};

        // Stays empty where neither the path nor the centre cross needs it, which makes DrawStep
        // return at once.
        std::optional<MvPoint> point;
        if (isCurrent || Shows(kShowFramePath))
            point = isPegbarTab_ ? Map(ToPointF(tap.CenterX, tap.CenterY), cmMakeTapMatrix(tap))
                                 : Map(ToPointF(cell.CenterX, cell.CenterY), matrix);
        // Picks whose keys are tested, the tap's or the cell's. The cast gives both arms the same
        // base type, so the reference binds to the local object without a copy.
        const Placement& keyed = isPegbarTab_ ? static_cast<const Placement&>(tap) : cell;
        if (isCurrent || (Shows(kShowKeyframes) && cmIsShowKeyFrame(keyed)) ||
            Shows(kShowAllFrames))
            DrawLayer(cels, matrix, pen);
        // Passes the full colour, not the pen's halved one, so the path stays bright where the
        // frames along it are dimmed.
        DrawStep(point, isCurrent, {color, pen.Width});
    }
}

// The same walk as in DrawCurrentLayer, but no frame is skipped, because the camera does not
// depend on a cel being shown.
void StageDrawing::DrawCurrentCamera()
{
    const bool isRange = Shows(kShowKeyframes | kShowAllFrames | kShowFramePath);
    const int first = isRange ? 0 : frame_;
    const int last = isRange ? score_.Header.FrameCount - 1 : frame_;
    const ColorRef color = TapColor(score_.Camera.Tap);
    for (int frame = first; frame <= last; ++frame) {
        const TapFrame tap = cmGetTapFrame(score_, score_.Camera.Tap, frame);
        const CameraFrame camera = cmGetCameraFrame(score_, frame);
        const bool isCurrent = frame == frame_;
        const ObjectPen pen = {isCurrent ? color : HalfColor(color), isCurrent ? 2 : 1};

        std::optional<MvPoint> point;
        if (isCurrent || Shows(kShowFramePath))
            point = isPegbarTab_ ? Map(ToPointF(tap.CenterX, tap.CenterY), cmMakeTapMatrix(tap))
                                 : Map(ToPointF(camera.CenterX, camera.CenterY),
                                       cmMakeCameraMatrix(tap, camera));
        const Placement& keyed = isPegbarTab_ ? static_cast<const Placement&>(tap) : camera;
        if (isCurrent || (Shows(kShowKeyframes) && cmIsShowKeyFrame(keyed)) ||
            Shows(kShowAllFrames))
            DrawCameraFrame(frame, pen);
        DrawStep(point, isCurrent, {color, pen.Width});
    }
}

// The Pegbar tab can have several edited objects at once: each layer on the current tap, and the
// camera too if it hangs there. The Layer tab has one, a layer or the camera.
void StageDrawing::DrawCurrent()
{
    const ScoreHeader& header = score_.Header;
    if (isPegbarTab_) {
        for (int layer = header.LayerCount - 1; layer >= 0; --layer) {
            if (score_.Layers[size_t(layer)].Tap == header.CurrentTap)
                DrawCurrentLayer(layer);
        }
    } else if (header.CurrentColumn > 0) {
        DrawCurrentLayer(header.CurrentColumn - 1);
    }
    if (IsCameraCurrent(score_, look_.Tab))
        DrawCurrentCamera();
}

// The mapping's centre is in unreduced pixels, so it is divided by Reduction to find the crossing:
// 640 at a Reduction of 2 lies at pixel 320. Reduction must not be zero.
void StageDrawing::DrawAxes()
{
    const int width = mvImageGetWidthDirect(image_);
    const int height = mvImageGetHeightDirect(image_);
    const int r = look_.Mapping.Reduction;
    const int ox = look_.Mapping.Center.X / r;
    const int oy = look_.Mapping.Center.Y / r;
    const auto line = [&](int x0, int y0, int x1, int y1) {
        mvImageLine(image_, x0, y0, x1, y1, 1, kAxisColor);
    };
    line(0, oy, width, oy);
    line(ox, 0, ox, height);
    // Small signs at the ends of the axes: minus at the left and at the top, plus at the right and
    // at the bottom, as y grows downward.
    line(4, oy - 6, 8, oy - 6);
    line(width - 8, oy - 6, width - 4, oy - 6);
    line(width - 6, oy - 8, width - 6, oy - 4);
    line(ox - 8, 6, ox - 4, 6);
    line(ox - 8, height - 6, ox - 4, height - 6);
    line(ox - 6, height - 8, ox - 6, height - 4);
}

} // namespace

// A hidden layer returns with its tracks empty, so IsEmpty() covers hidden and blank layers alike
// and callers need a single test.
LayerCels cmGetLayerCels(const ScoreData& score, int layer, int frame)
{
    LayerCels cels = {cmGetLayerRecord(score, layer), {}};
    if (!cels.Record.IsVisible)
        return cels;
    // Cel numbers count from 1 and 0 means no cel, so number 5 reads record 4. The bank is noted
    // before the checks and stays set even if the cel is not found.
    const auto take = [&](size_t track, int celBank, uint32_t number) {
        cels.CelBanks[track] = celBank;
        if (celBank == kNone || number == 0)
            return;
        const CelBankRecord bank = cmGetCelBankRecord(score, celBank);
        // Compared as unsigned, so a huge number is refused here instead of turning into a
        // negative index.
        if (number <= uint32_t(bank.Cels.Size()))
            cels.Tracks[track] = cmGetCelRecord(score, celBank, int(number - 1));
    };
    take(0, cels.Record.Lower.CelBank,
         cmGetSubLayerCell(score, layer, TrackKind::Lower, frame).Cel);
    take(1, cels.Record.CelBank, cmGetLayerCell(score, layer, frame).Cel);
    take(2, cels.Record.Upper.CelBank,
         cmGetSubLayerCell(score, layer, TrackKind::Upper, frame).Cel);
    return cels;
}

// DrawDimmed and DrawCurrent both ask this, so one rendering draws the camera in exactly one of
// the two styles.
bool IsCameraCurrent(const ScoreData& score, StageTab tab)
{
    return tab == StageTab::Pegbar ? score.Camera.Tap == score.Header.CurrentTap
                                   : score.Header.CurrentColumn == 0;
}

// Maps the four corners one by one, so a turned rectangle keeps its slanted sides instead of
// becoming an upright box.
std::array<MvPoint, 4> cmMapCelFrame(const MvRect& rect, const AffineMatrix& matrix,
                                     const StageMapping& mapping)
{
    const std::array<PointF, 4> corners = cmTransformRect(rect, matrix);
    std::array<MvPoint, 4> points;
    for (size_t i = 0; i < corners.size(); ++i)
        points[i] = cmStageToImagePoint(corners[i], mapping);
    return points;
}

// Right and bottom coordinates are pulled in by the line width: with a right corner at x 50 and a
// width of 2, the right line is placed at x 48. The pull follows the image's axes, also for a
// turned rectangle.
void DrawFrameLines(MemHandle image, const std::array<MvPoint, 4>& corners, int width,
                    PixelValue value)
{
    const auto& p = corners;
    const int w = width;
    mvImageLine(image, p[0].X, p[0].Y, p[1].X - w, p[1].Y, w, value);
    mvImageLine(image, p[3].X, p[3].Y - w, p[0].X, p[0].Y, w, value);
    mvImageLine(image, p[1].X - w, p[1].Y, p[2].X - w, p[2].Y - w, w, value);
    mvImageLine(image, p[2].X - w, p[2].Y - w, p[3].X, p[3].Y - w, w, value);
}

// The offsets make up for the line width. For a point at x 100, width 1 gives a bar from 95 to 105
// with the upright at 100; width 2 gives 94 to 104 with the upright at 99. The colour is not used
// when isXor is set.
void cmDrawCentreCross(MemHandle image, MvPoint at, int width, ColorRef color, bool isXor,
                       bool whole)
{
    const int a = at.X - width;
    const auto line = [&](int x0, int y0, int x1, int y1) {
        if (isXor)
            mvXorImageLine(image, x0, y0, x1, y1, width);
        else
            mvImageLine(image, x0, y0, x1, y1, width, color);
    };
    if (whole) {
        line(0, at.Y, mvImageGetWidthDirect(image), at.Y);
        line(a + 1, 0, a + 1, mvImageGetHeightDirect(image));
    } else {
        line(a - 4, at.Y, a + 6, at.Y);
        line(a + 1, at.Y - 5, a + 1, at.Y + 5);
    }
}

// Returns once the whole region is filled, because the jthreads join when the vector is destroyed;
// the drawing that follows relies on that. The strips do not overlap, so no lock is needed.
void FillStageBackground(MemHandle image, const MvRect& region, ColorRef color, int threads)
{
    // The lower bound also keeps the division below from dividing by zero.
    threads = std::clamp(threads, 1, 4);
    const int width = region.Right - region.Left;
    const int height = region.Bottom - region.Top;
    const int strip = width / threads;
    std::vector<std::jthread> workers;
    for (int i = 0; i < threads; ++i) {
        const int left = region.Left + i * strip;
        // The last strip takes what the division leaves over: a width of 1003 on 4 threads gives
        // three strips of 250 and one of 253.
        const int stripWidth = i == threads - 1 ? width - i * strip : strip;
        const auto fill = [=] {
            mvImageBoxFill(image, left, region.Top, stripWidth, height, color);
        };
        try {
            workers.emplace_back(fill);
        } catch (const std::system_error&) {
            // A strip whose thread cannot start is filled here.
            fill();
        }
    }
}

// The fill region limits the background alone; compositing, frames and axes are drawn without
// regard to it. A failed or aborted picture does not stop the frames from being drawn, and the
// result is handed back for the caller to act on.
StageDrawn cmDrawStageImage(const ScoreData& score, const StageLook& look, MemHandle image,
                            const MvRect& fill)
{
    FillStageBackground(image, fill, look.BackColor, score.Composite.StageThreads);
    StageDrawn drawn = StageDrawn::Whole;
    if ((look.ShowMode & kShowImage) != 0) {
        const int r = look.Mapping.Reduction;
        // The view's size is given in unreduced pixels, like the mapping's centre: an image 800
        // wide at a Reduction of 2 stands for 1600.
        const StageView view = {mvImageGetWidthDirect(image) * r,
                                mvImageGetHeightDirect(image) * r,
                                look.Mapping.Center,
                                r,
                                look.BackColor,
                                look.DoesEffectWhenDrawStage};
        int err = 0;
        if (!cmCompositeFrameAndSetErrorID2(score, score.Header.CurrentFrame, score.Composite,
                                            {image, nullptr, &view}, err))
            drawn = err == MVERR_ABORT ? StageDrawn::Aborted : StageDrawn::Failed;
        // A picture cut short is no failure to be shown.
        if (drawn == StageDrawn::Aborted)
            cmClearErrorID();
    }
    StageDrawing drawing(score, look, image);
    drawing.DrawDimmed();
    drawing.DrawCurrent();
    drawing.DrawAxes();
    return drawn;
}

} // namespace movra
