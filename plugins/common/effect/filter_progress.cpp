/*
 * Passes a filter's steps to the host with a running count, and turns the host's wish to stop into
 * an answer that ends the filter's loop.
 */
#include "plugins/common/effect/filter_progress.h"

#include "utility/feedback.h"

namespace movra {

void FilterProgress::Begin(int total)
{
    total_ = total;
    count_ = 0;
    Report(MV_PROGRESS_BEGIN, 0);
}

void FilterProgress::Step()
{
    Report(MV_PROGRESS_STEP, count_++);
}

void FilterProgress::StepWithin()
{
    if (count_ < total_)
        Step();
}

void FilterProgress::ShowBusy() const
{
    if (calls_.ShowsBusyCursor)
        mvTimeCursor();
}

bool FilterProgress::EndRow(int y, int stepRows, int askRows, int* err)
{
    ShowBusy();
    if (y % stepRows == 0)
        Step();
    // With askRows 20 the host is asked after rows 0, 20, 40 and so on; Fail is reached only when
    // it wants to stop.
    return y % askRows != 0 || !IsCancelled() || Fail(err, MVERR_ABORT) != 0;
}

void FilterProgress::Report(uint32_t phase, int count) const
{
    if (calls_.Progress)
        calls_.Progress(typeId_, phase, uint32_t(count), uint32_t(total_));
}

} // namespace movra
