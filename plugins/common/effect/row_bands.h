// A filter's rows on several threads. Each thread filters one band of rows from its top down, so
// a filter whose rows are independent, or that can start its running sums at any row, gives the
// same bytes on any number of them.
#pragma once

#include "plugins/common/effect/filter_progress.h"

#include <atomic>
#include <functional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace movra {

/// Rows [Begin, End).
struct RowBand {
    int Begin = 0;
    int End = 0;
};

/// Rows [0, rowCount) in as many bands as there are threads, but none shorter than `leastRows`.
std::vector<RowBand> CutIntoBands(int rowCount, int threads, int leastRows);

/// Called after each row of a band; false once the filter is to stop.
using RowsDone = std::function<bool()>;

/// ForEachRow over bands: `filterBand(i, rowsDone)` filters band i and calls `rowsDone()` after
/// each row. With more than one band each has a thread of its own, and the calling thread reports
/// the progress and asks whether to stop, as ForEachRow does, as the rows are done; the rows that
/// are filtered after a stop then vary. Answers 1, or 0 when stopped.
template <class FilterBand>
int ForEachRowInBands(FilterProgress& progress, std::span<const RowBand> bands, int* err,
                      FilterBand filterBand)
{
    const int rowCount = bands.empty() ? 0 : bands.back().End;
    progress.Begin(rowCount / 10);
    int answer = 1;
    if (bands.size() == 1) {
        int row = 0;
        filterBand(0, [&] { return (answer = progress.EndRow(row++, 10, 20, err) ? 1 : 0) != 0; });
        progress.End();
        return answer;
    }
    std::atomic<int> count = 0;
    std::atomic<bool> stop = false;
    const RowsDone rowsDone = [&] {
        count.fetch_add(1, std::memory_order_release);
        count.notify_one();
        return !stop.load(std::memory_order_relaxed);
    };
    {
        std::vector<std::jthread> workers;
        for (size_t i = 0; i < bands.size(); ++i) {
            try {
                workers.emplace_back([&, i] { filterBand(i, rowsDone); });
            } catch (const std::system_error&) {
                // One thread fewer gives the same bytes, later.
                filterBand(i, rowsDone);
            }
        }
        for (int reported = 0; reported < rowCount && answer != 0;) {
            count.wait(reported, std::memory_order_acquire);
            for (const int now = count.load(std::memory_order_acquire); reported < now;
                 ++reported) {
                if (answer != 0 && !progress.EndRow(reported, 10, 20, err)) {
                    answer = 0;
                    stop = true;
                }
            }
        }
    }
    progress.End();
    return answer;
}

} // namespace movra
