/*
 * Runs SmoothEdges on a locked 32-bit image, with a callback that reports progress line by line
 * and can stop the work.
 */
#include "plugins/effect/smoothing/filter.h"

#include "plugins/common/edge_smoothing.h"

namespace movra {

int SmoothingFilterImage(MemHandle image, bool interiorOnly, const FilterCalls& calls, int* err)
{
    *err = 0;
    if (mvImageGetBitCountDirect(image) != 32)
        return Fail(err, kSmoothingRefusal);
    const LockedImage locked(image);
    if (!locked)
        return Fail(err, MVERR_OUT_OF_MEMORY);

    FilterProgress progress(kSmoothingId, calls);
    // The callback steps at every tenth line, and three passes are allowed for: 100 rows give 30
    // steps.
    progress.Begin(3 * locked.Height() / 10);
    const int answer = Guarded(err, [&] {
        return SmoothEdges(locked, interiorOnly,
                           [&](int line) {
                               progress.ShowBusy();
                               if (line % 10 == 0)
                                   progress.Step();
                               // A cancel is looked for at every twentieth line only.
                               return line % 20 != 0 || !progress.IsCancelled();
                           }) ||
               Fail(err, MVERR_ABORT);
    });
    progress.End();
    return answer;
}

} // namespace movra
