// Cel numbers laid down over the selection, or taken from the numbers in the cels' file names.
#include "xsheet/commands/value_commands.h"
#include "xsheet/commands/value_writing.h"

#include "core/file/paths.h"
#include "core/inbetween/engine.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "plugin-manager/file_plug_ins.h"

namespace movra {
namespace {

// Writes runs of cel numbers, each held for Every frames and followed by FrameSkip frames of 0.
// From 1, To 5, NumberSkip 1, Every 2, FrameSkip 1 and Repeat 1 step by 2 and write 1 1 0 3 3 0 5
// 5. The loop then stops, so no gap follows the last run and the remaining frames keep their
// values. When From equals To the step is negative, and a run is that one number.
void FillLayer(ScoreData& score, const ScoreColumn& column, FrameRange frames,
               const CelNumberInfo& info)
{
    const Parameter parameter = CelParameterOf(score, column);
    const int step = (info.From < info.To ? 1 : -1) * (1 + info.NumberSkip);
    int cel = info.From;
    int hold = 1;
    int gap = 0;
    int runs = 0;
    for (int frame = frames.First; frame <= frames.Last; ++frame) {
        if (gap > 0) {
            --gap;
            WriteValue(score, column, frame, parameter, 0);
            continue;
        }
        WriteValue(score, column, frame, parameter, cel);
        if (hold < info.Every) {
            ++hold;
            continue;
        }
        cel += step;
        hold = 1;
        gap = info.FrameSkip;
        if (step > 0 ? cel > info.To : cel < info.To) {
            cel = info.From;
            if (++runs >= info.Repeat)
                break;
        }
    }
}

bool IsMovieOrSheet(const std::string& path)
{
    uint32_t number = 0;
    int err = 0;
    return cmIsScoreFile(path) || mvGetFilePlugInNumber(path.c_str(), FPCAP_MOVIE, &number, &err);
}

// Takes the number in a cel's file name as the frame where that cel begins, and holds it until the
// next one. Files numbered 1, 3 and 5 over the first six frames write 1 1 2 2 3 3.
void ArrangeLayer(ScoreData& score, const ScoreColumn& column, FrameRange frames)
{
    const int celBank = CelBankOf(score, column);
    if (celBank == kNone)
        return;
    const CelBankRecord bank = cmGetCelBankRecord(score, celBank);
    const Parameter parameter = CelParameterOf(score, column);
    const auto expose = [&](int first, int last, double value) {
        for (int frame = first; frame <= last; ++frame)
            WriteValue(score, column, frame, parameter, value);
    };
    // Frames before the first numbered file show cel 1.
    double value = 1;
    int position = frames.First;
    bool stillSeen = false;
    for (int cel = 0; cel < bank.Cels.Size(); ++cel) {
        const std::string& name = bank.Cels[cel].FileName;
        std::optional<int> number;
        // Movies and sheets at the head of the bank count by their place in it. From the first
        // still on, file names decide, even for a movie that comes later.
        if (!stillSeen && IsMovieOrSheet(bank.Folder + name))
            number = cel + 1;
        else {
            stillSeen = true;
            number = cmGetNumberFromFileName(name);
        }
        if (!number)
            continue;
        const int frame = *number - 1;
        if (frame > frames.Last)
            break;
        // A cel that begins before the selection writes nothing, but its value is kept. With the
        // selection starting at the tenth frame and files 8 and 12, the first two selected frames
        // show the cel of file 8.
        if (frame >= frames.First) {
            expose(position, frame - 1, value);
            position = frame;
        }
        value = cel + 1;
    }
    // An empty bank leaves the frames as they were.
    if (bank.Cels.Size() != 0)
        expose(position, frames.Last, value);
}

} // namespace

bool TakesCelNumbers(const ScoreData& score, const ScoreColumn& column)
{
    // An effect has cel numbers only when its plug-in uses a mask.
    if (column.IsEffect())
        return EffectUsesMask(cmGetEffectLayerRecord(score, column).PlugInId);
    return !column.IsCamera();
}

int CountSelectedCels(const ScoreWindow& window)
{
    const ScoreData& score = cmGetScoreWndInfo(window).Score;
    const int celBank = CelBankOf(score, SelectionOf(window).AnchorColumn());
    return celBank == kNone ? 1 : score.CelBanks[celBank].Cels.Size();
}

bool cmFillCelNumbers(ScoreWindow& window, const CelNumberInfo& info)
{
    // A column without cel numbers is no failure, so nothing changes and the answer is true.
    if (!TakesCelNumbers(cmGetScoreWndInfo(window).Score, SelectionOf(window).AnchorColumn()))
        return true;
    return EditSelectedColumns(
        window, "cmFillCelNumbers failure :",
        [&info](ScoreData& draft, const ScoreColumn& column, FrameRange frames) {
            FillLayer(draft, column, frames, info);
        });
}

bool cmCelAutoArrange(ScoreWindow& window)
{
    if (!TakesCelNumbers(cmGetScoreWndInfo(window).Score, SelectionOf(window).AnchorColumn()))
        return true;
    return EditSelectedColumns(window, "cmCelAutoArrange failure :", ArrangeLayer);
}

std::optional<int> cmGetNumberFromFileName(std::string_view name)
{
    // Only the digits just before the last dot count: "cut12.0045.png" gives 45. Without a dot the
    // whole name is the stem. No digits, or only zeros, give nothing.
    const size_t dot = name.rfind('.');
    std::string_view stem = name.substr(0, dot);
    size_t start = stem.size();
    while (start > 0 && stem[start - 1] >= '0' && stem[start - 1] <= '9')
        --start;
    // A number past any frame means as much as the largest.
    int64_t number = 0;
    // Limiting at each digit keeps a long row of digits from overflowing even 64 bits.
    for (char digit : stem.substr(start))
        number = std::min<int64_t>(number * 10 + (digit - '0'), INT32_MAX);
    return number != 0 ? std::optional(static_cast<int>(number)) : std::nullopt;
}

} // namespace movra
