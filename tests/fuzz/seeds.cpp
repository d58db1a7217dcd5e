// fuzz-seeds DIR: writes a first input for each fuzz target into DIR/NAME, from the sample scene
// and from small files of each kind that it makes.
#include "core/file/format/legacy_layout.h"
#include "core/file/score_file.h"
#include "core/inbetween/settings.h"
#include "core/score/structure.h"
#include "render/cels/thumbnail.h"
#include "stage/cel_outline.h"
#include "tests/fuzz/fuzz.h"
#include "utility/file/tags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace movra;

namespace {

namespace fs = std::filesystem;

// Makes the folders on the way, and replaces a file already there.
void Write(const fs::path& path, ByteSpan bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

template <class Number>
void AppendLittleEndian(Bytes& bytes, Number value)
{
    // The low byte goes first. A negative number is sign-extended on the way to 64 bits, which
    // leaves its own bytes unchanged: -2 in 16 bits gives FE FF.
    for (size_t i = 0; i < sizeof value; ++i)
        bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
}

void Append(Bytes& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// A tenth of a second of a tone at 8000 Hz, in 16 bits.
Bytes Tone(int channels, std::endian order)
{
    Bytes samples;
    for (int frame = 0; frame < 800; ++frame) {
        const auto value = int16_t(std::lround(8000 * std::sin(frame * 0.2)));
        for (int channel = 0; channel < channels; ++channel) {
            if (order == std::endian::big)
                AppendBigEndian(samples, value);
            else
                AppendLittleEndian(samples, value);
        }
    }
    return samples;
}

Bytes Wave()
{
    const Bytes samples = Tone(2, std::endian::little);
    Bytes file;
    Append(file, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the data header
    // and the samples. With 800 frames of two 16-bit channels that is 36 + 3200 = 3236.
    AppendLittleEndian(file, uint32_t(36 + samples.size()));
    Append(file, "WAVEfmt ");
    AppendLittleEndian(file, uint32_t{16});
    for (const uint16_t field : {1, 2})
        AppendLittleEndian(file, field);
    // The bytes per second are 8000 frames of 4 bytes, and the 4 comes again below as the size of
    // a frame. These must change together with the channels and sample width of Tone.
    for (const uint32_t field : {8000, 32000})
        AppendLittleEndian(file, field);
    for (const uint16_t field : {4, 16})
        AppendLittleEndian(file, field);
    Append(file, "data");
    AppendLittleEndian(file, uint32_t(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

Bytes Aiff()
{
    const Bytes samples = Tone(1, std::endian::big);
    Bytes file;
    Append(file, "FORM");
    // AIFF takes 4 bytes, the COMM chunk 8 + 18 and the SSND chunk 16 before its 1600 bytes of
    // samples, so the size is 1646.
    AppendBigEndian(file, uint32_t(4 + 26 + 16 + samples.size()));
    Append(file, "AIFFCOMM");
    AppendBigEndian(file, uint32_t{18});
    AppendBigEndian(file, int16_t{1});
    AppendBigEndian(file, uint32_t(samples.size() / 2));
    AppendBigEndian(file, int16_t{16});
    AppendBigEndian(file, uint16_t{16383 + 12}); // 8000 as an 80-bit float.
    // The 80-bit format keeps its leading 1 in the top bit. 8000 lies between 2^12 and 2^13, so
    // its highest bit is 12 and moves up by 51 to bit 63.
    AppendBigEndian(file, uint64_t{8000} << (63 - 12));
    Append(file, "SSND");
    AppendBigEndian(file, uint32_t(8 + samples.size()));
    AppendBigEndian(file, uint64_t{0});
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// A sheet of 2010 with the camera and two layers over two frames, the first layer showing the
// sample's crane.
Bytes LegacySheet()
{
    constexpr size_t kHeader = 620, kCell = 44, kColumn = 310, kCel = 96;
    const std::string_view memo = "Seed\r";
    // The memo's 5 bytes push the cells to 625. Three columns of two 44-byte cells follow, so the
    // column records start at 889 and the file has 1915 bytes, zero where nothing is put.
    const size_t cells = kHeader + memo.size(), columns = cells + 3 * 2 * kCell;
    Bytes file(columns + 3 * kColumn + kCel);
    // Writes the numbers one after the other, stepping by the size of each, so the types of the
    // arguments set the layout.
    const auto put = [&](size_t offset, auto... numbers) {
        ((StoreBigEndian(&file[offset], numbers), offset += sizeof numbers), ...);
    };
    // Stores a length byte and then the characters, so a value must fit its field and be at most
    // 255 bytes long.
    const auto text = [&](size_t offset, std::string_view value) {
        file[offset] = uint8_t(value.size());
        std::ranges::copy(value, &file[offset + 1]);
    };
    put(0, uint16_t{2010}, int32_t{2}, uint16_t{320}, uint16_t{240}, uint16_t{3});
    text(24 + 2 * 64, "Seed");
    put(600, int32_t(memo.size()));
    std::ranges::copy(memo, &file[kHeader]);
    for (int cell = 0; cell < 6; ++cell)
        put(cells + cell * kCell + 36, legacy::kNeutralRgb);
    // Cells lie column after column, so the first layer's begin at cell 2, behind the camera's
    // two. These numbers take 28 bytes and stop short of the colour at 36.
    for (int frame = 0; frame < 2; ++frame)
        put(cells + (2 + frame) * kCell, uint16_t{1}, uint8_t{0}, uint8_t{legacy::kPositionKey},
            0.0F, 0.0F, 1.0F, 1.0F, 0.0F, 1.0F);
    const size_t layer = columns + kColumn;
    put(layer + 6, uint16_t{1}, uint8_t{1});
    text(layer + 14, ":Crane:");
    text(layer + 303, "Crane");
    text(columns + 3 * kColumn, "0001.DRS");
    return file;
}

bool CutEffects(EffectList& effects, int frameCount)
{
    // Stops at the first effect that cannot be resized, which leaves the list partly cut;
    // WriteShortSheet then gives the score up.
    return std::ranges::all_of(effects.Records, [&](EffectLayerRecord& effect) {
        return cmResizeEffectLayer(effect, frameCount);
    });
}

// The sample cut to its first two frames, which the fuzzer changes many times faster. It is
// written beside the sample's cels, so that it finds them where the sheet target writes its inputs.
bool WriteShortSheet(const fs::path& path)
{
    constexpr int kFrames = 2;
    ScoreWindowValues window;
    auto score = cmReadScoreFile(fs::path(WorkFolder()) / "Crane.tsf", &window, OpenMode::Batch);
    if (!score || !CutEffects(score->Camera.Effects, kFrames))
        return false;
    // The frame count and the tracks have to shrink together, and the current frame moves to 0 to
    // lie within the two left.
    ScoreHeader& header = score->Header;
    header.FrameCount = kFrames;
    header.CurrentFrame = 0;
    cmResizeCameraFrames(score->Camera.Frames, kFrames);
    for (LayerRecord& layer : score->Layers) {
        cmResizeLayerCells(layer.Cells, kFrames);
        cmResizeSubLayerCells(layer.Lower.Cells, kFrames);
        cmResizeSubLayerCells(layer.Upper.Cells, kFrames);
        if (!CutEffects(layer.Effects, kFrames))
            return false;
    }
    for (size_t tap = 0; tap < score->Taps.size(); ++tap)
        cmResizeTapFrames(score->Taps[tap].Frames, kFrames, tap == 0, header.CameraWidth,
                          header.CameraHeight);
    const fs::path written = fs::path(WorkFolder()) / "Short.tsf";
    if (!cmWriteScoreFile(*score, written, window))
        return false;
    Write(path, ReadFile(written));
    return true;
}

SpeedGraph Curve()
{
    SpeedGraph graph;
    // The count is kept apart from the points and has to match them. X rises from 0 to kGraphMaxX
    // while Y falls from kGraphMaxY to 0.
    graph.GraphPointCount = 4;
    graph.GraphPoints = {{{0, kGraphMaxY}, {60, 100}, {200, 20}, {kGraphMaxX, 0}}};
    return graph;
}

// The sample's first cel, with a thumbnail, an outline and the alpha's tag.
bool WriteTaggedCel(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    // Throws if the file exists, so DIR must not hold a Tagged.DRS from an earlier run.
    fs::copy_file(fs::path(WorkFolder()) / "Crane" / "0001.DRS", path);
    int err = 0;
    const auto reader = FindReader(path, err);
    const OwnedHandle thumbnail =
        reader ? cmMakeThumbnail(reader->Number, path, 1, 0, err) : OwnedHandle();
    const OwnedHandle outline =
        reader ? cmMakeCelOutline(reader->Number, path, 1, 0, err) : OwnedHandle();
    const OwnedHandle alpha = CopyToHandle({}, &err);
    // The order matters: thumbnail and outline are tested before they are used, and the alpha tag,
    // which carries no data, is set between the start and the close.
    return thumbnail && outline && cmSaveThumbnailTag(path, thumbnail.Get(), err) &&
           cmSaveCelOutlineTag(path, outline.Get(), err) &&
           mvAddStartMovraFile(path.c_str(), &err) &&
           mvSetMovraTag(alpha.Get(), MV_TAG_ALPHA_CHANNEL, &err) && mvCloseMovraTag(1, &err);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fuzz-seeds DIR\n");
        return 2;
    }
    // WriteTaggedCel looks for a reader for its cel, so the plug-ins have to be loaded before it
    // runs.
    LoadPlugIns();
    const fs::path seeds = argv[1];
    const fs::path sample = WorkFolder();
    Write(seeds / "sheet" / "Crane.tsf", ReadFile(sample / "Crane.tsf"));
    // That target's first byte chooses the version, and the file goes on after its own.
    const Bytes legacySheet = LegacySheet();
    Bytes legacy = {1};
    // The target puts 2010 in front for an odd first byte, so the sheet's own two version bytes
    // are left out.
    legacy.insert(legacy.end(), legacySheet.begin() + 2, legacySheet.end());
    Write(seeds / "legacy-sheet" / "Crane", legacy);
    // The crane's cels are the smallest of the sample.
    Write(seeds / "cel" / "Crane.DRS", ReadFile(sample / "Crane" / "0001.DRS"));
    // That target's first byte chooses the kind: even for WAVE, odd for AIFF.
    Bytes wave = Wave();
    wave.insert(wave.begin(), 0);
    Write(seeds / "sound" / "Tone.wav", wave);
    Bytes aiff = Aiff();
    aiff.insert(aiff.begin(), 1);
    Write(seeds / "sound" / "Tone.aif", aiff);
    int err = 0;
    fs::create_directories(seeds / "inbetween");
    // The first failure skips the rest. WriteShortSheet and WriteTaggedCel do not touch this err,
    // so a failure in them is reported with 0.
    const bool isWritten = WriteShortSheet(seeds / "sheet" / "Short.tsf") &&
                           WriteTaggedCel(seeds / "cel" / "Tagged.DRS") &&
                           cmWriteInbetweenFile(seeds / "inbetween" / "Straight.ibf", {}, err) &&
                           cmWriteInbetweenFile(seeds / "inbetween" / "Curve.ibf", Curve(), err);
    if (!isWritten)
        std::fprintf(stderr, "Some seeds could not be made: %d\n", err);
    return isWritten ? 0 : 1;
}
