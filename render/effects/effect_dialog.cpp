/*
 * Lets a plug-in's dialog work on a copy of the sheet, which replaces the sheet only on
 * confirmation. RunDialog makes the copy, points draft at it and passes the plug-in the calls
 * listed by DescribeDialog. Through them the plug-in reads and writes values and asks for layer
 * images while its dialog is open. Frames, layers and effect indexes that it passes are checked by
 * HasFrame, IsLayer and FindEffect before they reach the sheet.
 */
#include "render/effects/effect_dialog.h"

#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/services.h"
#include "core/values/parameters.h"
#include "render/cels/cel_image.h"
#include "render/effects/effect_calls.h"
#include "render/host.h"
#include "utility/feedback.h"

#include <cmath>
#include <cstring>

namespace movra {
namespace {

// The copy of the sheet that the running dialog reads and writes through the calls below. A plug-in
// may pass them anything, and no exception may pass through it.
ScoreData* draft = nullptr;

bool HasFrame(uint32_t frame)
{
    // cmp_less compares the true values of an unsigned and a signed number. With a plain
    // comparison a negative count would turn into a huge one and let every frame in. A frame that
    // passes also fits the int that callers convert it to.
    return std::cmp_less(frame, draft->Header.FrameCount);
}

bool IsLayer(uint32_t layer, uint16_t owner)
{
    return owner == MV_OWNER_LAYER && std::cmp_less(layer, draft->Header.LayerCount);
}

std::optional<ScoreColumn> FindEffect(uint32_t layer, uint32_t frame, uint32_t index,
                                      uint16_t owner)
{
    // For the camera the layer number is ignored. The frame plays no part in finding the effect,
    // but is checked here because the callers go on to use it.
    if (!HasFrame(frame) || (owner != MV_OWNER_CAMERA && !IsLayer(layer, owner)))
        return std::nullopt;
    const ScoreColumn column = owner == MV_OWNER_CAMERA ? ScoreColumn() : LayerColumn(int(layer));
    // This test has to follow the one of the layer, since the list is looked up by column. With 2
    // effects, indexes 0 and 1 pass and 2 is refused.
    if (std::cmp_greater_equal(index, cmGetEffectList(*draft, column).Count()))
        return std::nullopt;
    return EffectColumn(column, int(index));
}

uint32_t cmEffectCurrentFrameProc()
{
    return draft->Header.CurrentFrame;
}

uint32_t cmEffectCurrentColumnProc()
{
    return draft->Header.CurrentColumn;
}

void cmEffectReadValuesProc(MemHandle values, uint32_t layer, uint32_t frame, uint32_t index,
                            uint16_t owner)
{
    // The call has no way to report a failure. If the effect is not found, the plug-in's block is
    // left untouched.
    Guarded(nullptr, [&] {
        if (const auto effect = FindEffect(layer, frame, index, owner))
            PackEffectValues(*draft, *effect, int(frame), LockedHandle(values).Data());
    });
}

void UnpackEffectValues(const ScoreColumn& effect, int frame, ByteSpan block)
{
    for (int number = 1; block.size() >= MV_EFFECT_VALUE_SIZE; ++number) {
        double value = 0;
        std::memcpy(&value, block.data(), sizeof value);
        // Value and key are judged separately: an entry with a NaN or an infinity leaves the value
        // in the draft as it is, yet its key flag can still be taken.
        if (std::isfinite(value))
            cmSetEffectValue(*draft, effect, frame, number, value);
        // Any byte can be turned into a KeyFlag, so the range test keeps out those that lie
        // outside the flags from None to Noncontinuous.
        if (const KeyFlag key{block[sizeof value]};
            key >= KeyFlag::None && key <= KeyFlag::Noncontinuous)
            cmSetEffectValue(*draft, effect, frame, number, key);
        block = block.subspan(MV_EFFECT_VALUE_SIZE);
    }
}

void cmEffectWriteValuesProc(MemHandle values, uint32_t layer, uint32_t frame, uint32_t index,
                             uint16_t owner)
{
    Guarded(nullptr, [&] {
        if (const auto effect = FindEffect(layer, frame, index, owner))
            UnpackEffectValues(*effect, int(frame), LockedHandle(values).Data());
    });
}

int cmAlwaysTrue()
{
    return 1;
}

MemHandle cmEffectLayerImageProc(uint32_t layer, uint32_t frame, uint16_t owner, int* err)
{
    int code = 0;
    const MemHandle image = Guarded(&code, [&]() -> MemHandle {
        // An unknown layer or frame, an empty cell and a cel that is itself a score file all give
        // 0 with code 0: no image, but no error either.
        if (!IsLayer(layer, owner) || !HasFrame(frame))
            return 0;
        const LayerRecord record = cmGetLayerRecord(*draft, int(layer));
        const CelSlot cel = FindCel(*draft, record.CelBank, record.Cells[int(frame)].Cel);
        if (cel.IsEmpty() || cmIsScoreFile(cel.Path))
            return 0;
        // Release hands the image over to the plug-in; without it the handle would be freed before
        // the call returns.
        return cmLoadLayerImage({cel}, record.Transparency, *draft, int(frame), code).Release();
    });
    Fail(err, code);
    return image;
}

int ShowPendingMessage(MvWindow owner)
{
    return static_cast<int>(cmShowErrorMessage(owner));
}

void cmDrawImageInCompositeWnd(MvWindow /*window*/, MemHandle image)
{
    // The view is looked up at each call, and the image is dropped when there is none.
    if (CompositeView* view = RenderHost::Newest().GetCompositeView())
        view->ShowImage(image);
}

EffectSettingDialogParam DescribeDialog(const ScoreData& score, const ScoreColumn& effect)
{
    const ScoreHeader header = cmGetScoreHeader(score);
    CompositeView* view = RenderHost::Newest().GetCompositeView();
    // Starts zeroed, because the fixed parameters, the preview and the mask are filled in later by
    // RunDialog.
    EffectSettingDialogParam param = {};
    param.Size = sizeof param;
    param.PreviewWindow = view ? view->GetHandle() : nullptr;
    param.ParentWindow = Host().GetFrameWindow();
    param.ThreadCount = cmGetCompositeInfo(score).ScoreThreads;
    param.Context = {.HostVersion = cmGetProgramVersion(),
                     .FrameCount = uint32_t(header.FrameCount),
                     .LayerCount = uint32_t(header.LayerCount),
                     .Layer = uint32_t(effect.Layer),
                     .Owner = static_cast<uint16_t>(effect.Owner),
                     .EffectIndex = uint32_t(effect.Effect),
                     .CameraWidth = uint32_t(header.CameraWidth),
                     .CameraHeight = uint32_t(header.CameraHeight)};
    param.DrawImage = cmDrawImageInCompositeWnd;
    param.Abort = mvAbort;
    param.Host = {cmEffectCurrentFrameProc,
                  cmEffectCurrentColumnProc,
                  cmEffectReadValuesProc,
                  cmEffectWriteValuesProc,
                  cmAlwaysTrue,
                  cmEffectLayerImageProc,
                  ShowPendingMessage};
    return param;
}

bool RunDialog(ScoreData& score, const ScoreColumn& effect, MemHandle preview, int& err)
{
    EffectLayerRecord record = cmGetEffectLayerRecord(score, effect);
    const auto plugIn = FindServingPlugIn(record, err);
    if (!plugIn)
        return false;
    // The mask gets a code of its own, which is not looked at again. Unlike in cmApplyEffect, an
    // effect without a mask at this frame can still have its dialog, with no mask image.
    int noMask = 0;
    const OwnedHandle mask =
        plugIn->UsesMask ? cmLoadEffectMaskImage(score, effect, score.Header.CurrentFrame, noMask)
                         : OwnedHandle();
    const OwnedHandle fixed =
        record.FixedParams.empty() ? OwnedHandle() : CopyToHandle(record.FixedParams, &err);
    if (err != 0)
        return false;

    EffectSettingDialogParam param = DescribeDialog(score, effect);
    param.FixedParams = fixed.Get();
    param.PreviewImage = preview;
    param.MaskImage = mask.Get();
    ScoreData edited = score;
    // The calls reach the copy through this pointer, so it has to be set before the dialog starts
    // and cleared before `edited` goes out of scope.
    draft = &edited;
    const int answer = mvEffectPlugInSettingDialog(record.PlugInId, param, &err);
    draft = nullptr;
    // On 0 the copy is dropped, along with whatever the plug-in wrote to it through the calls.
    if (answer == 0) {
        if (IsNotFound(err))
            cmSetErrorID(Message::PlugInNotFound, {.Text1 = record.Name, .Force = true});
        return false;
    }

    // The block keeps its size, or the sheet's file would no longer fit the plug-in.
    record = cmGetEffectLayerRecord(edited, effect);
    // The plug-in edits the parameters in the handle it was given, so they are read back from
    // there. The shorter size decides: 90 bytes confirmed for a record of 100 replace the first 90
    // and leave the last 10, and of 120 bytes only the first 100 are taken.
    const LockedHandle confirmed(fixed.Get());
    std::copy_n(confirmed.Data().begin(),
                std::min(confirmed.Data().size(), record.FixedParams.size()),
                record.FixedParams.begin());
    cmSetEffectLayerRecord(edited, effect, std::move(record));
    // The sheet is replaced in one move, after everything else that can fail, so an earlier
    // failure leaves it as it was.
    score = std::move(edited);
    err = 0;
    return true;
}

} // namespace

bool cmSettingEffect(ScoreData& score, const ScoreColumn& effect, MemHandle preview, int& err)
{
    // RunDialog tests err after copying the parameters, and a code left from before would look
    // like a failure of its own.
    err = 0;
    if (Guarded(&err, [&] { return RunDialog(score, effect, preview, err); }))
        return true;
    if (err != 0)
        cmSetErrorID(Message::NoMemoryForCommand, {.Code = err});
    return false;
}

} // namespace movra
