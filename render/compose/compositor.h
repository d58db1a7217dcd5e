// From one frame of an X-sheet to an image.
#pragma once

#include "render/compose/layers.h"
#include "render/host.h"

namespace movra {

struct CompositeTarget {
    /// For a frame, of 32 bits and the camera's size. The Stage's holds its background already, and
    /// may have 24 bits.
    MemHandle Image = 0;
    CompositeView* View = nullptr;    ///< Where a frame is shown as it grows, if anywhere.
    const StageView* Stage = nullptr; ///< Null for a frame.
};

/// Every failure has a code, MVERR_ABORT for a cancel. When it is a layer that cannot be prepared,
/// the image is left as it was.
bool cmCompositeFrame(const ScoreData& score, int frame, const CompositeInfo& settings,
                      const CompositeTarget& target, int& err);

/// The same for a command: a failure leaves a message pending, and a cancel counts as success.
bool cmCompositeFrameAndSetErrorID(const ScoreData& score, int frame, const CompositeInfo& settings,
                                   const CompositeTarget& target);

/// The same for an export: a cancel is a failure too, and the message replaces an earlier one.
bool cmCompositeFrameAndSetErrorID2(const ScoreData& score, int frame,
                                    const CompositeInfo& settings, const CompositeTarget& target,
                                    int& err);

} // namespace movra
