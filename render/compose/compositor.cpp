/*
 * Composes one frame of a sheet into an image. ComposeLayers takes each layer's image from the
 * cache or has it made, sorts the layers by depth and renders the tiles; FinishCamera then smooths
 * and filters the frame in place, which the Stage goes without. When either runs out of memory,
 * cached images are evicted and the frame is started over. cmCompositeFrame reports by code, and
 * the two functions after it turn that code into a pending message.
 */
#include "render/compose/compositor.h"

#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "render/compose/tiles.h"
#include "render/effects/effect_calls.h"
#include "render/smoothing.h"
#include "utility/feedback.h"

namespace movra {
namespace {

// How many cels the cache gives up after each frame while the machine is short of memory.
constexpr size_t kEvictionsPerFrame = 10;

// Ends a step that has tried every eviction, with a code that keeps its callers from trying again.
bool GiveUp(int& err)
{
    return Fail(&err, IsOutOfMemory(err) ? MVERR_NO_MEMORY : err);
}

// Holds references to its arguments, err among them, so it must not outlive the call that makes
// it.
class Composite {
public:
    Composite(const ScoreData& score, int frame, const CompositeInfo& settings,
              const CompositeTarget& target, int& err)
        : score_(score), frame_(frame), settings_(settings), target_(target), err_(err),
          threads_(target.Stage ? settings.StageThreads : settings.ScoreThreads)
    {}

    bool Run()
    {
        if (!Compose())
            return false;
        if (target_.Stage || FinishCamera())
            return true;
        // Another try is worth it if something was evicted. The images that ComposeLayers held can
        // go by now, since its list of layers ended with it.
        if (!IsOutOfMemory(err_) || !PurgeCels())
            return false;

        // The frame may be half filtered, so it is made again, and finished with the cache empty.
        if (!Compose())
            return false;
        PurgeCels();
        return FinishCamera();
    }

private:
    bool Compose()
    {
        const bool isComposed = RetryAfterEvicting([this] { return ComposeLayers(); }, err_);
        if (RenderHost::Newest().IsMemoryShort())
            PurgeCels(kEvictionsPerFrame);
        return isComposed;
    }

    bool ComposeLayers()
    {
        std::vector<CompositeLayer> layers =
            CollectLayers(score_, frame_, settings_, target_.Stage);
        for (CompositeLayer& layer : layers) {
            // The pointer in the list keeps this image from being evicted while the later layers
            // are prepared.
            layer.Image = cmFindCelCache(layer.Recipe, score_, frame_);
            if (!layer.Image)
                layer.Image = cmPrepareLayerImage(layer.Recipe, score_, layer.LayerIndex, frame_,
                                                  threads_, err_);
            if (!layer.Image)
                return GiveUp(err_);
            layer.Bounds = BoundsOf(layer);
        }
        cmSortLayersByDepth(score_, layers, frame_);

        const LockedImage image(target_.Image);
        if (!image)
            return Fail(&err_, MVERR_NO_MEMORY);
        if (target_.Stage)
            return cmRenderStageTiles(layers, settings_, image, *target_.Stage) ||
                   Fail(&err_, MVERR_ABORT);
        const bool isComplete = cmRenderTiles(layers, settings_, image, target_.View);
        // The view is told of a stopped frame as well, since some of its tiles may be drawn.
        Invalidate();
        return isComplete || Fail(&err_, MVERR_ABORT);
    }

    bool FinishCamera()
    {
        return Guarded(&err_, [this] {
            const CameraRecord camera = cmGetCameraRecord(score_);
            bool isSound = true;
            if (camera.SmoothsWholeFrame && settings_.SmoothingMode != Smoothing::Off) {
                isSound = cmSmoothImage(target_.Image, false, err_);
                Invalidate();
            }
            // The effects run in order, each on the result of the one before, and the first
            // failure ends them. An abort is looked for after each effect, even the last, and
            // fails the frame although that effect succeeded.
            for (int i = 0; isSound && i < camera.Effects.Count(); ++i) {
                isSound = cmApplyEffect(score_, EffectColumn(ScoreColumn(), i), frame_, threads_,
                                        target_.Image, err_) &&
                          (!mvAbort() || Fail(&err_, MVERR_ABORT));
                Invalidate();
            }
            return isSound;
        });
    }

    void Invalidate() const
    {
        if (target_.View)
            target_.View->Invalidate();
    }

    const ScoreData& score_;
    int frame_;
    const CompositeInfo& settings_;
    const CompositeTarget& target_;
    int& err_;
    int threads_;
};

// No code is passed on, so that the message is shown whatever the reason was.
void ReportFailure(int code, const char* diagnostic, bool force)
{
    // Any code but MVERR_NO_MEMORY is reported as files that were not found, so a caller has to
    // deal with MVERR_ABORT before it comes here.
    cmSetErrorID(code == MVERR_NO_MEMORY ? Message::NoMemoryForRendering
                                         : Message::RenderingFilesNotFound,
                 {.Diagnostic = diagnostic, .Force = force});
}

} // namespace

bool cmCompositeFrame(const ScoreData& score, int frame, const CompositeInfo& settings,
                      const CompositeTarget& target, int& err)
{
    // Run can still end with a code that invites another try for memory; GiveUp replaces it with
    // MVERR_NO_MEMORY.
    return Composite(score, frame, settings, target, err).Run() || GiveUp(err);
}

bool cmCompositeFrameAndSetErrorID(const ScoreData& score, int frame, const CompositeInfo& settings,
                                   const CompositeTarget& target)
{
    int err = 0;
    // An abort counts as success here, so true does not promise a complete frame.
    // cmCompositeFrameAndSetErrorID2 answers false to it and leaves a message.
    if (cmCompositeFrame(score, frame, settings, target, err) || err == MVERR_ABORT)
        return true;
    ReportFailure(err, "cmCompositeFrameAndSetErrorID cmCompositeFrame failure :", false);
    return false;
}

bool cmCompositeFrameAndSetErrorID2(const ScoreData& score, int frame,
                                    const CompositeInfo& settings, const CompositeTarget& target,
                                    int& err)
{
    // Must be read before compositing: a pending message that differs afterwards was left by the
    // failing step, and the report is then made without Force.
    const Message before = cmGetErrorID();
    if (cmCompositeFrame(score, frame, settings, target, err))
        return true;
    // A message that the failing step has left says more than the code does.
    if (err == MVERR_ABORT)
        cmSetErrorID(Message::UserAbort, {.Force = true});
    else
        ReportFailure(err, "cmCompositeFrameAndSetErrorID2 cmCompositeFrame failure :",
                      cmGetErrorID() == before);
    return false;
}

} // namespace movra
