/*
 * Flips a 32-bit picture in place, by swapping whole rows from the outside in or by reversing the
 * pixels within each row.
 */
#include "plugins/effect/mirror/filter.h"

#include <algorithm>

namespace movra {

int MirrorFilterImage(MemHandle image, MirrorDirection direction, const FilterCalls& calls,
                      int* err)
{
    *err = 0;
    const LockedImage locked(image);
    if (!locked || locked.BitCount() != 32)
        return 0;
    const FilterProgress progress(kMirrorId, calls);
    if (direction == MirrorDirection::Vertical) {
        // Half the rows are enough: a height of 5 swaps 0 with 4 and 1 with 3, and row 2 stays.
        for (int i = 0; i < locked.Height() / 2; ++i) {
            std::ranges::swap_ranges(locked.ArgbRow(i), locked.ArgbRow(locked.Height() - 1 - i));
            progress.ShowBusy();
        }
    } else {
        for (int y = 0; y < locked.Height(); ++y) {
            std::ranges::reverse(locked.ArgbRow(y));
            progress.ShowBusy();
        }
    }
    return 1;
}

} // namespace movra
