/*
 * Looks up effect plug-ins by id and makes effect columns and rows from what they report. A blank
 * column holds zeros; cmResetEffectValues then fills a range of its frames with the row that
 * DefaultEffectRow gathers.
 */
#include "core/score/effects.h"

#include "utility/file/path.h"

namespace movra {

std::optional<EffectPlugInInfo> FindEffectPlugIn(uint32_t plugInId)
{
    EffectPlugInInfo info;
    if (!mvGetEffectPlugInInformation(plugInId, &info, nullptr))
        return std::nullopt;
    return info;
}

bool EffectUsesMask(uint32_t plugInId)
{
    const auto plugIn = FindEffectPlugIn(plugInId);
    return plugIn && plugIn->UsesMask;
}

std::string EffectVersionText(uint32_t version)
{
    // The low 16 bits are left out: 0x01020003 gives "1.2".
    return std::to_string(version >> 24) + '.' + std::to_string(version >> 16 & 0xFF);
}

EffectLayerRecord BlankEffectLayer(const EffectPlugInInfo& plugIn, int frameCount)
{
    EffectLayerRecord record;
    record.PlugInId = plugIn.TypeId;
    record.PlugInVersion = plugIn.FileVersion;
    record.Name = mvGetFileNamefromFullPath(plugIn.Path);
    record.FixedParams.resize(plugIn.FixedSize);
    record.VariableCount = plugIn.VariableCount;
    record.Rows = {frameCount * record.VariableCount, KeyedValue()};
    return record;
}

std::optional<EffectFrameRow> DefaultEffectRow(uint32_t plugInId)
{
    if (!FindEffectPlugIn(plugInId))
        return std::nullopt;
    EffectFrameRow row;
    EffectVariableParam variable;
    // Parameters count from 1, so the next number is the size plus 1. The first one refused ends
    // the row.
    while (mvGetEffectPlugInVariableParam(plugInId, row.size() + 1, &variable, nullptr))
        row.push_back({variable.Default});
    return row;
}

bool cmResetEffectValues(int first, int last, EffectLayerRecord& record)
{
    const auto row = DefaultEffectRow(record.PlugInId);
    // A row of another width would spill into the next frame or leave values unset.
    if (!row || std::ssize(*row) != record.VariableCount)
        return false;
    // Values lie frame by frame: with 3 variables, frame 4 starts at 12. If `first` is after
    // `last`, nothing is written and the result is still true.
    for (int frame = first; frame <= last; ++frame)
        std::ranges::copy(*row, record.Rows.Edit().begin() + frame * record.VariableCount);
    return true;
}

} // namespace movra
