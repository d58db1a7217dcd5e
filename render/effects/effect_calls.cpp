/*
 * Runs an effect's plug-in over an image, after gathering what that call takes. cmApplyEffect
 * reads the effect's record, has FindServingPlugIn settle whether the plug-in may serve it, loads
 * the mask and packs the frame's values into a block. It owns those handles until the plug-in has
 * returned. While the filter runs, the plug-in reports back through cmEffectProgressProc, which
 * shares the one bar in filterBar with cmApplyEffect.
 */
#include "render/effects/effect_calls.h"

#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "core/services.h"
#include "core/values/parameters.h"
#include "render/cels/cel_file.h"
#include "utility/feedback.h"
#include "utility/text.h"

#include <cstdio>
#include <cstring>

namespace movra {
namespace {

// The bar of the filter that is running. The host takes it down if the plug-in does not.
std::optional<ProgressBar> filterBar;

void cmEffectProgressProc(uint32_t typeId, uint32_t phase, uint32_t /*count*/, uint32_t total)
{
    // A step that comes while no bar is up matches no branch and is ignored. A second begin
    // replaces the bar that is still there.
    if (phase == MV_PROGRESS_END) {
        filterBar.reset();
    } else if (phase == MV_PROGRESS_STEP && filterBar) {
        mvBarStep();
    } else if (const auto plugIn = FindEffectPlugIn(typeId); plugIn && phase == MV_PROGRESS_BEGIN) {
        const std::string_view name = FieldText(plugIn->Name);
        // The four extra chars hold the three dots and the terminating zero. The name is printed
        // by its length, since a string_view need not end in a zero.
        char caption[MV_TEXT_SIZE + 4];
        std::snprintf(caption, sizeof caption, "%.*s...", int(name.size()), name.data());
        filterBar.emplace(caption, int(total));
    }
}

} // namespace

bool cmCheckEffectVersion(const EffectLayerRecord& record, const EffectPlugInInfo& plugIn)
{
    // Versions are compared as the text that a user would see, and before the interface is looked
    // at, so a plug-in that fails both tests is reported for its version. An interface older than
    // the program's passes; only a newer one is refused.
    const std::string recorded = EffectVersionText(record.PlugInVersion);
    if (recorded != EffectVersionText(plugIn.FileVersion))
        cmSetErrorID(Message::PlugInVersionDiffers,
                     {.Text1 = record.Name, .Text2 = recorded, .Force = true});
    else if (plugIn.InterfaceVersion > MV_INTERFACE_VERSION)
        cmSetErrorID(Message::PlugInNotUsable,
                     {.Text1 = record.Name, .Text2 = kProgramName, .Force = true});
    else
        return true;
    return false;
}

std::optional<EffectPlugInInfo> FindServingPlugIn(const EffectLayerRecord& record, int& err)
{
    const auto plugIn = FindEffectPlugIn(record.PlugInId);
    if (plugIn && cmCheckEffectVersion(record, *plugIn))
        return plugIn;
    // A plug-in that was found but refused already has its pending error from
    // cmCheckEffectVersion, so only the missing one is reported here. Both cases end in the same
    // code.
    if (!plugIn)
        cmSetErrorID(Message::PlugInNotFound, {.Text1 = record.Name, .Force = true});
    err = MVERR_NO_PLUGIN;
    return std::nullopt;
}

OwnedHandle cmLoadEffectMaskImage(const ScoreData& score, const ScoreColumn& effect, int frame,
                                  int& err)
{
    double number =
        cmGetEffectValue(score, effect, frame, kMaskVariable).value_or(KeyedValue()).Value;
    // Converting a double outside the range of uint32_t would be undefined, hence the clamp first.
    // The conversion drops a fraction: 3.7 asks for cel 3. Without a value the number is 0.
    cmClampValue(number, {0, UINT32_MAX});
    const CelSlot mask =
        FindCel(score, cmGetEffectLayerRecord(score, effect).MaskCelBank, uint32_t(number));
    if (!mask.IsEmpty())
        return cmReadCel(mask, score, frame, err);
    err = MVERR_NO_CEL;
    return {};
}

void PackEffectValues(const ScoreData& score, const ScoreColumn& effect, int frame,
                      std::span<uint8_t> block)
{
    EffectVariable variable = ShownVariableOf(score, effect);
    // Variables count from 1. The loop ends at the first number that the effect has no value for,
    // or when less than a whole entry is left; bytes after that stay as they were.
    for (variable.Number = 1; block.size() >= MV_EFFECT_VALUE_SIZE; ++variable.Number) {
        auto entry = cmGetEffectValue(score, effect, frame, variable.Number);
        if (!entry)
            return;
        // The range is applied to the local copy, so the sheet keeps the value as it was entered.
        cmCheckParameterRange(entry->Value, variable);
        // An entry is the double's bytes with the key flag in the byte right after them, the
        // layout that UnpackEffectValues reads back. Copying bytes needs no alignment of the
        // block.
        std::memcpy(block.data(), &entry->Value, sizeof entry->Value);
        block[sizeof entry->Value] = static_cast<uint8_t>(entry->Key);
        block = block.subspan(MV_EFFECT_VALUE_SIZE);
    }
}

bool cmApplyEffect(const ScoreData& score, const ScoreColumn& effect, int frame, int threads,
                   MemHandle image, int& err)
{
    err = 0;
    const EffectLayerRecord record = cmGetEffectLayerRecord(score, effect);
    if (!record.IsEnabled)
        return true;
    const auto plugIn = FindServingPlugIn(record, err);
    if (!plugIn)
        return false;

    const OwnedHandle mask =
        plugIn->UsesMask ? cmLoadEffectMaskImage(score, effect, frame, err) : OwnedHandle();
    // A missing mask is no failure: the effect is skipped, the image stays as it is and the code
    // is cleared for the caller.
    if (err == MVERR_NO_CEL) {
        err = 0;
        return true;
    }
    const OwnedHandle fixed =
        record.FixedParams.empty() ? OwnedHandle() : CopyToHandle(record.FixedParams, &err);
    // The extra byte keeps the size above zero for an effect without variables. It is too small
    // for an entry, so with 3 variables PackEffectValues still stops after the third.
    const OwnedHandle values(mvAlloc(record.VariableCount * MV_EFFECT_VALUE_SIZE + 1, &err));
    if (err != 0)
        return false;
    // The temporary lock lasts to the end of this statement, so the block is unlocked again before
    // the plug-in is given its handle.
    PackEffectValues(score, effect, frame, LockedHandle(values.Get()).Data());

    const EffectDoFilterParam param = {.Size = sizeof param,
                                       .Image = image,
                                       .MaskImage = mask.Get(),
                                       .FixedParams = fixed.Get(),
                                       .Values = values.Get(),
                                       .ThreadCount = uint32_t(threads),
                                       .Abort = mvAbort,
                                       .Progress = cmEffectProgressProc};
    const int answer = mvEffectPlugInDoFilter(record.PlugInId, param, &err);
    filterBar.reset();
    return HasSucceeded(answer, err);
}

} // namespace movra
