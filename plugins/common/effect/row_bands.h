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

/// Filters the bands: `filterBand(i, rowsDone)` filters band i and calls `rowsDone()` after each
/// row. With more than one band each has a thread of its own, and the calling thread calls
/// `endRow(n)` for the n-th row done, counted from 0, as they are done; the rows that are filtered
/// after `endRow` has answered false vary. False when it has.
template <class FilterBand, class EndRow>
bool FilterBands(std::span<const RowBand> bands, FilterBand filterBand, EndRow endRow)
{
    bool isGoing = true;
    if (bands.size() == 1) {
        int row = 0;
        filterBand(0, [&] { return isGoing = endRow(row++); });
        return isGoing;
    }
    const int rowCount = bands.empty() ? 0 : bands.back().End - bands.front().Begin;
    std::atomic<int> count = 0;
    std::atomic<bool> stop = false;
    const RowsDone rowsDone = [&] {
        count.fetch_add(1, std::memory_order_release);
        count.notify_one();
        return !stop.load(std::memory_order_relaxed);
    };
    std::vector<std::jthread> workers;
    for (size_t i = 0; i < bands.size(); ++i) {
        try {
            workers.emplace_back([&, i] { filterBand(i, rowsDone); });
        } catch (const std::system_error&) {
            // One thread fewer gives the same bytes, later.
            filterBand(i, rowsDone);
        }
    }
    for (int reported = 0; reported < rowCount && isGoing;) {
        count.wait(reported, std::memory_order_acquire);
        for (const int now = count.load(std::memory_order_acquire); reported < now; ++reported) {
            if (isGoing && !endRow(reported)) {
                isGoing = false;
                stop = true;
            }
        }
    }
    workers.clear();
    return isGoing;
}

/// Calls `eachRow(y)` for rows [0, rowCount) in bands on up to `threads` threads, without steps or
/// questions: for the work that a filter does around its stages, a pass over the rows each.
template <class EachRow>
void ForEachRowOnThreads(int rowCount, int threads, EachRow eachRow)
{
    constexpr int kLeastRows = 64; // Fewer are not worth a thread.
    const std::vector<RowBand> bands = CutIntoBands(rowCount, threads, kLeastRows);
    FilterBands(
        bands,
        [&](size_t i, const RowsDone& done) {
            for (int y = bands[i].Begin; y < bands[i].End; ++y) {
                eachRow(y);
                done();
            }
        },
        [](int /*row*/) { return true; });
}

/// ForEachRow over bands, with its steps and questions. Answers 1, or 0 when stopped.
template <class FilterBand>
int ForEachRowInBands(FilterProgress& progress, std::span<const RowBand> bands, int* err,
                      FilterBand filterBand)
{
    progress.Begin((bands.empty() ? 0 : bands.back().End) / 10);
    const bool isDone =
        FilterBands(bands, filterBand, [&](int row) { return progress.EndRow(row, 10, 20, err); });
    progress.End();
    return isDone ? 1 : 0;
}

} // namespace movra
