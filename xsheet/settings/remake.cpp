// General Settings, which can change every track's length and the number of layers.
#include "xsheet/commands/edit_closing.h"
#include "xsheet/draw/page.h"
#include "xsheet/score_wnd.h"
#include "xsheet/settings/score_setting_dlg.h"
#include "xsheet/settings/sheet_settings.h"

#include "core/edit/change.h"
#include "core/edit/undo.h"
#include "core/score/defaults.h"
#include "core/score/structure.h"
#include "utility/feedback.h"
#include "utility/image/image.h"
#include "utility/text.h"

namespace movra {
namespace {

// A name for a new layer that no other column has yet, as near to its index as can be.
std::string UnusedLayerName(const ScoreData& score, int index)
{
    // Starts at the layer's own index and counts up: if the name for 4 is taken, the one for 5 is
    // tried. Layers already added to the same score count as taken, so two new ones cannot get the
    // same name.
    for (int candidate = index;; ++candidate) {
        std::string name = mvGetCelLayerName(candidate);
        if (cmIsUniqueName(score, name, NameKind::CameraOrLayer))
            return name;
    }
}

// Fails with the file name of the first effect whose plug-in is not registered.
bool ResizeEffects(EffectList& effects, int frameCount, std::string& missing)
{
    // The records before the one that fails have already been resized, so this may only run on a
    // draft that is thrown away on failure.
    for (EffectLayerRecord& record : effects.Records) {
        if (!cmResizeEffectLayer(record, frameCount)) {
            missing = record.Name;
            return false;
        }
    }
    return true;
}

// The tracks of a sheet made as long and as many as the settings say.
bool Reshape(ScoreData& score, const ScoreSettings& settings, std::string& missing)
{
    // A copy, because the header is overwritten further down while the old counts are still
    // needed.
    const ScoreHeader before = score.Header;
    const int frames = settings.FrameCount;
    // The camera and the taps depend on the settings only through the number of frames.
    if (frames != before.FrameCount) {
        cmResizeCameraFrames(score.Camera.Frames, frames);
        if (!ResizeEffects(score.Camera.Effects, frames, missing))
            return false;
        for (int tap = 0; tap < before.TapCount; ++tap)
            cmResizeTapFrames(score.Taps[tap].Frames, frames, tap == 0, before.CameraWidth,
                              before.CameraHeight);
    }
    // Only shrinks: from 6 layers to 4 the last two go, from 4 to 6 nothing happens here and the
    // loop below adds two. Cutting first means that a removed layer's effects are not resized, so
    // a plug-in missing there does not stop the change.
    score.Layers.resize(std::min(settings.LayerCount, before.LayerCount));
    for (LayerRecord& layer : score.Layers) {
        cmResizeLayerCells(layer.Cells, frames);
        cmResizeSubLayerCells(layer.Lower.Cells, frames);
        cmResizeSubLayerCells(layer.Upper.Cells, frames);
        if (!ResizeEffects(layer.Effects, frames, missing))
            return false;
    }
    // Runs only when layers are added: from 4 to 6 it makes the layers with index 4 and 5.
    for (int index = before.LayerCount; index < settings.LayerCount; ++index) {
        LayerRecord layer = cmInitLayerRecord(index);
        // Chosen before this layer is pushed but after the earlier new ones were, so their names
        // are seen.
        layer.Name = UnusedLayerName(score, index);
        // A new layer may start out with a tap or cel bank that this sheet does not have. With 2
        // taps the highest index is 1, and anything above becomes 1.
        layer.Tap = std::min(layer.Tap, before.TapCount - 1);
        layer.CelBank = std::min(layer.CelBank, before.CelBankCount - 1);
        cmResizeLayerCells(layer.Cells, frames);
        cmResizeSubLayerCells(layer.Lower.Cells, frames);
        cmResizeSubLayerCells(layer.Upper.Cells, frames);
        score.Layers.push_back(std::move(layer));
    }

    ScoreHeader& header = score.Header;
    // Replaces only the part of the header that is ScoreSettings; the information, the memo and
    // the in-point stay. The name and the counts of taps and cel banks are then put back, since
    // this command does not change them.
    static_cast<ScoreSettings&>(header) = settings;
    header.Name = before.Name;
    header.TapCount = before.TapCount;
    header.CelBankCount = before.CelBankCount;
    // Frames count from 0: cut to 48 frames, a current frame of 47 stays and one of 48 returns to
    // 0.
    if (header.CurrentFrame > frames - 1)
        header.CurrentFrame = 0;
    // The current column counts the camera first, so the last layer stays current if it stays.
    if (header.CurrentColumn > settings.LayerCount)
        header.CurrentColumn = 0;
    // A marker past the new end is removed, not moved to the last frame.
    for (int& marker : header.Markers) {
        if (marker > frames - 1)
            marker = kNone;
    }
    return true;
}

} // namespace

// The steps that can fail, making the image and reshaping a draft, come first. The image, the
// scroll positions and the selection are replaced only once both have succeeded, which is how a
// failure leaves the sheet as it was.
bool cmRemakeScore(ScoreWnd& window, const ScoreSettings& settings)
{
    mvTimeCursor();
    ScoreWndInfo& sheet = window.Info();
    // Copied, since ChangeScore replaces the header that the comparisons below need.
    const ScoreHeader before = sheet.Score.Header;
    OwnedHandle image;
    const bool isResized =
        settings.CameraWidth != before.CameraWidth || settings.CameraHeight != before.CameraHeight;
    // A new image is needed only for another camera size. The null handle is turned into an
    // exception because the lambda has no other way to tell that it failed.
    if (isResized && !RetryWithMoreMemory([&] {
            image = OwnedHandle(
                mvImageCreate(settings.CameraWidth, settings.CameraHeight, 32, nullptr));
            if (!image)
                throw std::bad_alloc();
        }))
        return FailForWantOfMemory("cmRemakeScore mvImageCreate failure :");
    // Reshape fills this in when it fails. If it is still empty after a failure, the cause was
    // another one and no plug-in message is set.
    std::string missing;
    const bool isChanged =
        ChangeScore(sheet.Score, "cmRemakeScore failure :", [&](ScoreData& draft) {
            return Reshape(draft, settings, missing);
        });
    if (!isChanged) {
        // Only an effect whose plug-in has gone cannot be made longer.
        if (!missing.empty())
            cmSetErrorID(Message::PlugInNotFound,
                         {.Text1 = missing, .Code = MVERR_FILE_NOT_FOUND, .Force = true});
        return false;
    }

    // The new image takes the place of the old one, whose scroll position means nothing at another
    // size.
    if (isResized) {
        sheet.RenderImage = std::move(image);
        sheet.RenderScroll = {0, 0};
    }
    const bool isRecounted =
        settings.FrameCount != before.FrameCount || settings.LayerCount != before.LayerCount;
    // The selection may name layers or frames that are gone.
    if (isRecounted)
        sheet.View.Selection = {};
    if (settings.LayerCount != before.LayerCount)
        sheet.View.FirstColumn = 0;
    if (settings.FrameCount != before.FrameCount)
        sheet.View.FirstFrame = 0;
    return true;
}

bool cmScoreSettingGeneral(ScoreWnd& window)
{
    if (!window.Info().IsEditable) {
        mvMessageBeep();
        return true;
    }
    // Takes the settings out of the header as a copy, so that the dialog does not touch the sheet.
    ScoreSettings settings = window.Info().Score.Header;
    if (!ScoreSettingDlg::Ask(settings, ScoreSettingDlg::Mode::GeneralSettings))
        return true;
    // The edit is finished only if the sheet was remade.
    return cmRemakeScore(window, settings) && FinishEdit(window, EditScope::Structure);
}

} // namespace movra
