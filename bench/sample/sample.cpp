// The sample scene, which the build draws: the first sheet that a newcomer sees, and the one that
// the benchmark renders.
#include "bench/report.h"
#include "bench/sample/artwork.h"
#include "bench/verbs.h"
#include "core/file/score_file.h"
#include "core/inbetween/engine.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "core/values/row_values.h"
#include "render/cels/cel_bank.h"
#include "utility/file/path.h"
#include "utility/image/image.h"

namespace movra {
namespace {

constexpr int kFrameCount = 96;
constexpr int kCameraTap = 0;

// The value is the layer's index in the sheet, its cel bank and its row in `kArtwork`; its pegbar
// is one higher. A new layer needs its entry in `kArtwork` at the same place.
enum SampleLayer { Lake, Sunbeams, Clouds, Shore, Crane, Reeds, LayerCount };

struct Artwork {
    const char* Name;
    TransparencyMode Transparency;
    int DrawingCount;
    QImage (*Draw)(int drawing);
};

// Gives a drawing function without parameters the signature that Artwork::Draw wants. The number
// can be dropped, since these layers have a single drawing.
template <QImage (*Draw)()>
QImage Only(int /*drawing*/)
{
    return Draw();
}

constexpr Artwork kArtwork[LayerCount] = {
    {"Lake", TransparencyMode::Opaque, 1, Only<DrawLake>},
    {"Beams", TransparencyMode::AlphaChannel, 1, Only<DrawSunbeams>},
    {"Clouds", TransparencyMode::AlphaChannel, 1, Only<DrawClouds>},
    {"Shore", TransparencyMode::WhiteTransparent, 1, Only<DrawShore>},
    {"Crane", TransparencyMode::WhiteTransparent, kWingPoseCount, DrawCrane},
    {"Reeds", TransparencyMode::WhiteTransparent, 1, Only<DrawReeds>},
};

// A pegbar's value from the first frame to the last. A layer hangs on the pegbar after it.
struct Move {
    int Tap;
    ParameterID Id;
    double From;
    double To;
    // Matters only if From and To differ; equal values are held without inbetweening.
    InbetweenMode Mode = InbetweenMode::Uniform;
};

using enum ParameterID;

// Centres come before positions, since a new centre moves the position with it.
constexpr Move kMoves[] = {
    {kCameraTap, TapPositionX, 520, 1040, InbetweenMode::AToD},
    {kCameraTap, TapPositionY, 600, 560, InbetweenMode::AToD},
    {kCameraTap, TapScaleX, 100, 88, InbetweenMode::AToD},
    {kCameraTap, TapScaleY, 100, 88, InbetweenMode::AToD},
    {Lake + 1, TapPositionX, -480, -480},
    {Lake + 1, TapPositionY, -135, -135},
    {Sunbeams + 1, TapCenterX, 700, 700},
    {Sunbeams + 1, TapCenterY, 700, 700},
    {Sunbeams + 1, TapPositionX, 1080, 1080},
    {Sunbeams + 1, TapPositionY, 505, 505},
    {Sunbeams + 1, TapRotation, 0, 10},
    {Clouds + 1, TapPositionX, -480, -385},
    {Clouds + 1, TapPositionY, -135, -135},
    {Shore + 1, TapPositionX, -480, -575},
    {Shore + 1, TapPositionY, -135, -135},
    {Crane + 1, TapPositionX, 0, 950},
    {Crane + 1, TapPositionY, 190, 95},
    {Reeds + 1, TapPositionX, -480, -860},
    {Reeds + 1, TapPositionY, 630, 630},
};

OwnedHandle ToImage(const QImage& drawing)
{
    OwnedHandle image(mvImageCreate(drawing.width(), drawing.height(), 32, nullptr));
    const LockedImage locked(image.Get());
    for (int y = 0; locked && y < locked.Height(); ++y) {
        // Reading the row as QRgb relies on the 32-bit ARGB format, not premultiplied, that Canvas
        // paints in. An image of another format would have to be converted first.
        const auto* pixel = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        for (Argb& out : locked.ArgbRow(y)) {
            out = {uint8_t(qAlpha(*pixel)), uint8_t(qRed(*pixel)), uint8_t(qGreen(*pixel)),
                   uint8_t(qBlue(*pixel))};
            ++pixel;
        }
    }
    return image;
}

// Draws a layer's cels into a folder of their own, imports them, and exposes them on twos.
bool AddLayer(ScoreWindow& window, int index, const std::string& sceneFolder)
{
    const Artwork& artwork = kArtwork[index];
    const std::string folder = JoinPath(sceneFolder, artwork.Name);
    for (int i = 0; i < artwork.DrawingCount; ++i) {
        if (!WriteNumberedImage(folder, i + 1, ToImage(artwork.Draw(i)).Get()))
            return false;
    }
    int err = 0;
    // The files have to be on disk by now. The bank is loaded by naming the first of them.
    if (!cmLoadCelBank(window, index, {JoinPath(folder, "0001.DRS")}, {}, err))
        return false;

    ScoreData& score = cmGetScoreWndInfo(window).Score;
    // The records are fetched after the load, as older ones would put back what the sheet held
    // before it. The changes reach the sheet through the two setters below.
    CelBankRecord celBank = cmGetCelBankRecord(score, index);
    LayerRecord layer = cmGetLayerRecord(score, index);
    celBank.Name = layer.Name = artwork.Name;
    layer.Transparency = artwork.Transparency;
    // The white-backed drawings have hard edges, so these layers are the ones to smooth.
    layer.IsSmoothed = artwork.Transparency == TransparencyMode::WhiteTransparent;
    layer.TilesX = index == Clouds;
    layer.Blend = index == Sunbeams ? BlendMode::Screen : BlendMode::Normal;
    // With 8 drawings, frames 0 and 1 show cel 1, frames 14 and 15 show cel 8, and frame 16 starts
    // again at cel 1: six wing beats in 96 frames. A single drawing gives cel 1 throughout.
    for (int frame = 0; frame < kFrameCount; ++frame)
        layer.Cells.Edit()[frame].Cel = frame / 2 % artwork.DrawingCount + 1;
    cmSetCelBankRecord(score, index, celBank);
    cmSetLayerRecord(score, index, layer);
    return true;
}

bool Animate(ScoreData& score, const Move& move)
{
    // Fills all frames with the first value, so it must come before the last frame gets its own. A
    // held value is then complete.
    cmSetTapRangeValue(score, move.Tap, move.Tap, 0, kFrameCount - 1, move.Id, move.From);
    if (move.To == move.From)
        return true;
    SetParameter(score, move.Tap, kFrameCount - 1, move.Id, move.To);
    // Both ends become keys before the inbetweening runs between them. The crane's TapPositionX,
    // for one, has its keys at 0 on frame 0 and 950 on frame 95.
    for (const int frame : {0, kFrameCount - 1})
        SetParameter(score, move.Tap, frame, move.Id, KeyFlag::Continuous);
    InbetweenInfo info;
    info.Mode = move.Mode;
    return cmInbetweenParameter(score, info, move.Tap, {0, kFrameCount - 1}, move.Id, {});
}

} // namespace

Outcome BenchSample(Arguments arguments)
{
    if (arguments.size() != 1)
        return Outcome::Misused;
    ScoreSettings settings;
    settings.FrameCount = kFrameCount;
    settings.LayerCount = LayerCount;
    settings.CameraWidth = 1920;
    settings.CameraHeight = 1080;
    ScoreWindow window(cmNewScoreData(settings));
    // A reference into the window, so the window has to stay alive until the sheet is written.
    ScoreData& score = cmGetScoreWndInfo(window).Score;
    CompositeInfo rendering = cmGetCompositeInfo(score);
    rendering.ScoreThreads = rendering.StageThreads = 4;
    cmSetCompositeInfo(score, rendering);

    for (int layer = 0; layer < LayerCount; ++layer) {
        if (!AddLayer(window, layer, arguments[0]))
            return Outcome::Refused;
    }
    // Applied in the order of the table, which its rule about centres depends on.
    for (const Move& move : kMoves) {
        if (!Animate(score, move))
            return Outcome::Refused;
    }
    // Written last, when the layers' folders, and with them the scene's folder, have been made.
    return cmWriteScoreFile(score, JoinPath(arguments[0], "Crane.tsf"),
                            {.HViewLine = LayerCount + 1})
               ? Outcome::Done
               : Outcome::Refused;
}

} // namespace movra
