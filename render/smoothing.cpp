#include "render/smoothing.h"

#include "core/messages/string_table.h"
#include "core/services.h"
#include "plugins/common/edge_smoothing.h"
#include "utility/feedback.h"

namespace movra {
namespace {

constexpr int kLinesPerStep = 80;

bool ReportLine(int line)
{
    if (line % kLinesPerStep != 0)
        return true;
    if (mvAbort())
        return false;
    mvBarStep();
    return true;
}

} // namespace

bool cmSmoothImage(MemHandle image, bool interiorOnly, int& err)
{
    err = 0;
    const LockedImage locked(image);
    if (!locked || locked.BitCount() != 32)
        return Fail(&err, MVERR_NO_MEMORY);
    return Guarded(&err, [&] {
        const ProgressBar bar(mvLoadString(StringID::Smoothing),
                              3 * locked.Height() / kLinesPerStep);
        return SmoothEdges(locked, interiorOnly, ReportLine) || Fail(&err, MVERR_ABORT);
    });
}

} // namespace movra
