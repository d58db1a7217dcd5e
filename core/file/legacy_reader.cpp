// Turns a file of the previous generation into a sheet. There every column had its own placement,
// which goes to the column's pegbar, and four built-in effects, which become effect columns.
#include "core/file/format/legacy_layout.h"
#include "core/file/format/repair.h"
#include "core/file/format/sections.h"
#include "core/file/paths.h"
#include "core/messages/string_table.h"
#include "core/score/defaults.h"
#include "core/score/effects.h"
#include "core/score/structure.h"
#include "core/services.h"
#include "utility/feedback.h"

namespace movra {
namespace {

using legacy::Cell;
using legacy::Column;
using Cells = std::vector<Cell>;

constexpr double kMotionBlurStep = 20;
constexpr uint8_t kUnusedBlendCode = 8;

struct BuiltInEffect {
    uint32_t PlugInId;
    const char* FileName;
    EffectFrameRow (*Convert)(const Cell& cell);
};

// Takes the three bytes from the highest down and lowers each by 100, so 0x64 gives 0, 0x00 gives
// -100 and 0xFF gives 155. One stored key serves all three values.
EffectFrameRow ConvertRgb(const Cell& cell)
{
    EffectFrameRow row;
    for (const int shift : {16, 8, 0})
        row.push_back({(cell.Rgb >> shift & 0xFF) - 100.0, cell.Key(legacy::kRgbKey)});
    return row;
}

EffectFrameRow ConvertFocus(const Cell& cell)
{
    return {{cell.Focus, cell.Key(legacy::kFocusKey)}};
}

// The column's cel number goes in as the first parameter, without a key; the stored key belongs to
// the amount.
EffectFrameRow ConvertDistort(const Cell& cell)
{
    return {{double(cell.Cel), KeyFlag::None}, {cell.Amount, cell.Key(legacy::kDistortKey)}};
}

EffectFrameRow ConvertBacklight(const Cell& cell)
{
    return {{cell.Amount, cell.Key(legacy::kBacklightKey)}};
}

constexpr BuiltInEffect kFocus = {FourCC("FOCS"), "mvFocus.mpf", ConvertFocus};
constexpr BuiltInEffect kDistort = {FourCC("WAVE"), "mvWave.mpf", ConvertDistort};
constexpr BuiltInEffect kRgb = {FourCC("BRNS"), "mvRGB.mpf", ConvertRgb};
constexpr BuiltInEffect kBacklight = {FourCC("BKLT"), "mvBacklight.mpf", ConvertBacklight};

// The effects that a column uses, in the order in which they were applied.
std::vector<const BuiltInEffect*> EffectsOf(const Column& column, const Cells& cells, bool isCamera)
{
    // True if at least one cell differs from the neutral value. Without cells both counts are 0,
    // so no effect results.
    const auto anyIsNot = [&](auto neutral, auto field) {
        return std::ranges::count(cells, neutral, field) != std::ssize(cells);
    };
    std::vector<const BuiltInEffect*> effects;
    if (anyIsNot(0.0, &Cell::Focus))
        effects.push_back(&kFocus);
    // Cell::Amount means distortion in the camera column and backlight in a layer's, so one column
    // cannot give both effects.
    if (isCamera && anyIsNot(0.0, &Cell::Amount))
        effects.push_back(&kDistort);
    if (anyIsNot(legacy::kNeutralRgb, &Cell::Rgb))
        effects.push_back(&kRgb);
    if (!isCamera && BlendMode{column.BlendCode} == BlendMode::Backlight)
        effects.push_back(&kBacklight);
    return effects;
}

// Old values are filled in only for plug-in version 1.0; for another version the effect keeps what
// BlankEffectLayer gave it. Effects are told apart by address, so pass the constant itself and not
// a copy.
EffectLayerRecord cmMake41EffectLayer(const BuiltInEffect& effect, const EffectPlugInInfo& plugIn,
                                      const Column& column, const Cells& cells)
{
    EffectLayerRecord record = BlankEffectLayer(plugIn, int(cells.size()));
    // Bank 0 is where ConvertCamera puts the camera column's cels.
    if (&effect == &kDistort)
        record.MaskCelBank = 0;
    // What the parameters of any other version mean is not known.
    if (EffectVersionText(plugIn.FileVersion) != "1.0")
        return record;

    if (&effect == &kBacklight) {
        // The two colours replace the blank parameters, and the resize cuts or pads them to the
        // plug-in's size.
        record.FixedParams.clear();
        AppendBigEndian(record.FixedParams, column.HiliteColor);
        AppendBigEndian(record.FixedParams, column.BaseColor);
        record.FixedParams.resize(plugIn.FixedSize);
    }
    // Rows is one flat run, frame after frame. Fitting each row to VariableCount keeps the frames
    // aligned: with a count of 4, an RGB row of 3 gets a default fourth value and the next frame
    // starts at index 4.
    auto next = record.Rows.Edit().begin();
    for (const Cell& cell : cells) {
        EffectFrameRow row = effect.Convert(cell);
        row.resize(record.VariableCount);
        next = std::ranges::copy(row, next).out;
    }
    return record;
}

void cmLoad41EffectLayer(EffectList& effects, const BuiltInEffect& effect, const Column& column,
                         const Cells& cells, OpenMode mode)
{
    // If AskToDropMissingEffect returns, the effect is left out and the conversion goes on.
    if (const auto plugIn = FindEffectPlugIn(effect.PlugInId))
        effects.Records.push_back(cmMake41EffectLayer(effect, *plugIn, column, cells));
    else
        AskToDropMissingEffect(effect.FileName, mode,
                               "cmLoad41EffectLayer mvGetEffectPlugInInformation failure :");
}

// Reads from where the file stands, so the calls must follow the order of the columns and leave
// out those without cels.
void cmLoad41CelBank(ScoreSource& source, CelBankRecord& celBank, const Column& column)
{
    celBank.Cels = SharedArray(legacy::ReadCels(source.File, column.CelCount));
    celBank.Folder = cmResolveFolderPath(column.StoredFolder, source.Folder);
}

// Scale turns from a factor into a percentage, 0.5 becoming 50, and one stored key goes to both
// axes. The centre is stored once for the column and is repeated in each frame. Frames must be at
// least as long as cells, as row advances without a check.
void ConvertPlacement(TapRecord& tap, const Column& column, const Cells& cells)
{
    auto row = tap.Frames.Edit().begin();
    for (const Cell& cell : cells) {
        row->PositionX = cell.PositionX;
        row->PositionY = cell.PositionY;
        row->PositionXKey = row->PositionYKey = cell.Key(legacy::kPositionKey);
        row->ScaleX = cell.ScaleX * 100;
        row->ScaleY = cell.ScaleY * 100;
        row->ScaleXKey = row->ScaleYKey = cell.Key(legacy::kScaleKey);
        row->RotationZ = cell.Rotation;
        row->RotationZKey = cell.Key(legacy::kRotationKey);
        row->CenterX = column.CenterX;
        row->CenterY = column.CenterY;
        ++row;
    }
}

void ConvertCamera(ScoreSource& source, ScoreData& score, const Column& column)
{
    if (column.CelCount > 0) {
        cmInsertCelBank(score, 0, "CAM");
        cmLoad41CelBank(source, score.CelBanks[0], column);
    }
    for (CameraFrame& row : score.Camera.Frames.Edit())
        row.MotionBlur = column.MotionBlur * kMotionBlurStep;
}

// Modes that come out of range here are put back to their defaults by Repair.
void ConvertLayer(LayerRecord& layer, const Column& column, const Cells& cells)
{
    layer.IsVisible = column.IsVisible;
    layer.IsSmoothed = column.IsSmoothed;
    layer.Transparency = static_cast<TransparencyMode>(column.TransparencyCode + 1);
    // Codes below 8 move up by one and codes above it stay: 0 becomes 1, 7 becomes 8 and 9 stays
    // 9. Code 8 itself leaves the blend that the new sheet had.
    if (column.BlendCode != kUnusedBlendCode)
        layer.Blend =
            static_cast<BlendMode>(column.BlendCode + (column.BlendCode < kUnusedBlendCode));

    // Opacity is a fraction and Transparency a percentage, so an Opacity of 0.25 gives 75.
    auto row = layer.Cells.Edit().begin();
    for (const Cell& cell : cells) {
        row->Cel = cell.Cel;
        // The reverse of what the two names say, but it is what stored scenes rely on.
        row->Transparency = (1 - cell.Opacity) * 100;
        row->TransparencyKey = cell.Key(legacy::kTransparencyKey);
        row->MotionBlur = column.MotionBlur * kMotionBlurStep;
        ++row;
    }
}

ScoreData BeginScore(ScoreSource& source, const legacy::Header& header)
{
    ScoreData score = cmNewScoreData(header.Sheet);
    score.Header = header.Sheet;
    score.Header.Name = source.Name;
    score.Composite.BackColor = header.BackColor;
    score.Camera.SmoothsWholeFrame = header.SmoothsWholeFrame;

    // The memo is read from where ReadHeader stopped. A negative length counts as none, and one
    // longer than the rest of the file makes Read throw.
    const ByteSpan stored = source.File.Read(std::max(header.MemoLength, 0));
    const std::string memo(stored.begin(), stored.end());
    score.Header.Memo = memo.find('\n') == std::string::npos ? MemoFromStored(memo) : memo;
    return score;
}

// The file holds the cells of every column, then all the column records, then the cel lists, so
// the first two are gathered before any column is converted. Column 0 is the camera: 3 layers make
// 4 columns, and column 2 goes to Layers[1] and Taps[2].
ScoreData ReadScore(ScoreSource& source, OpenMode mode)
{
    const legacy::Header header = legacy::ReadHeader(source.File);
    ScoreData score = BeginScore(source, header);

    const int columnCount = header.Sheet.LayerCount + 1;
    std::vector<Cells> cells(columnCount);
    for (int c = 0; c < columnCount; ++c)
        cells[c] = legacy::ReadCells(source.File, header.Sheet.FrameCount, c == 0);
    std::vector<Column> columns(columnCount);
    for (Column& column : columns)
        column = legacy::ReadColumn(source.File);

    const ProgressBar bar(mvLoadString(StringID::ScoreLoading), columnCount);
    for (int c = 0; c < columnCount; ++c) {
        const Column& column = columns[c];
        if (c == 0) {
            ConvertCamera(source, score, column);
        } else {
            LayerRecord& layer = score.Layers[c - 1];
            ConvertLayer(layer, column, cells[c]);
            if (header.HasLayerNames)
                layer.Name = column.Name;
            // ConvertCamera may have inserted a bank at 0, so the bank is found through the layer
            // and not by c - 1.
            if (column.CelCount > 0)
                cmLoad41CelBank(source, score.CelBanks[layer.CelBank], column);
        }
        ConvertPlacement(score.Taps[c], column, cells[c]);
        EffectList& effects = c == 0 ? score.Camera.Effects : score.Layers[c - 1].Effects;
        for (const BuiltInEffect* effect : EffectsOf(column, cells[c], c == 0))
            cmLoad41EffectLayer(effects, *effect, column, cells[c], mode);
        mvBarStep();
    }
    Repair(score);
    return score;
}

} // namespace

std::optional<ScoreData> cmLoad41ScoreData(const std::string& path, OpenMode mode, int& err)
{
    mvTimeCursor();
    return CatchFileErrors(err, [&] {
        // Opened within the work, so that a run repeated by RetryWithMoreMemory starts with a
        // freshly opened file.
        ScoreSource source(path);
        return ReadScore(source, mode);
    });
}

} // namespace movra
