// How a filter reports its progress and hears that it should stop, through the host's callbacks,
// either of which may be null.
#pragma once

#include "plugin-manager/api/effect_plug_in.h"
#include "utility/image/image.h"

#include <algorithm>

namespace movra {

/// The callbacks of one filter run.
struct FilterCalls {
    AbortProc Abort = nullptr;
    ProgressProc Progress = nullptr;
    bool ShowsBusyCursor = true; ///< Off in dialog previews.
    int Threads = 1;             ///< That the filter may work on.

    static FilterCalls Of(const EffectPlugInParam& block)
    {
        constexpr uint32_t kMostThreads = 16;
        return {block.Abort, block.Progress, true,
                int(std::clamp(block.ThreadCount, 1U, kMostThreads))};
    }
};

/// Counts the steps of one run: Begin, then Step for each, then End, which also follows a stop.
class FilterProgress {
public:
    FilterProgress(uint32_t typeId, const FilterCalls& calls) : typeId_(typeId), calls_(calls) {}

    void Begin(int total);
    /// Reports the count and counts one more.
    void Step();
    /// Steps only while the count is below the total.
    void StepWithin();
    void End() const { Report(MV_PROGRESS_END, count_); }
    /// Ends with the total as the count.
    void EndAtTotal() const { Report(MV_PROGRESS_END, total_); }

    /// Whether the host asks to stop.
    bool IsCancelled() const { return calls_.Abort && calls_.Abort() != 0; }
    /// Advances the busy cursor, unless this is a preview.
    void ShowBusy() const;

    /// After image row `y`: the busy cursor, a step every `stepRows` rows, and the question every
    /// `askRows`. False, with MVERR_ABORT in *err, when the host asks to stop.
    bool EndRow(int y, int stepRows, int askRows, int* err);

    /// The usual run of a filter over `rowCount` rows: `filterRow` for each, a step every ten
    /// rows and the question every twenty. Answers 1, or 0 when stopped.
    template <class FilterRow>
    int ForEachRow(int rowCount, int* err, FilterRow filterRow)
    {
        Begin(rowCount / 10);
        int answer = 1;
        for (int y = 0; y < rowCount && answer != 0; ++y) {
            filterRow(y);
            answer = EndRow(y, 10, 20, err) ? 1 : 0;
        }
        End();
        return answer;
    }

private:
    void Report(uint32_t phase, int count) const;

    uint32_t typeId_;
    FilterCalls calls_;
    int count_ = 0;
    int total_ = 0;
};

} // namespace movra
