// What the renderer needs from the program around it. Its own workers apart, all of render/ belongs
// to the GUI thread, and only that thread makes these calls.
#pragma once

#include "core/host.h"
#include "platform/memory_status.h"
#include "utility/geometry.h"
#include "utility/memory.h"

namespace movra {

/// The Rendering window.
class CompositeView {
public:
    virtual ~CompositeView() = default;

    /// Shows a finished part of an image at once. Workers are still writing the rest of it.
    virtual void ShowTile(MemHandle image, const MvRect& tile) = 0;

    /// Shows an image at once over the whole of the window's picture.
    virtual void ShowImage(MemHandle image) = 0;

    /// The sheet's rendering image has changed all over.
    virtual void Invalidate() = 0;

    virtual MvWindow GetHandle() = 0;
};

/// This class itself stands for a process with no windows and no user.
class RenderHost : public NewestServes<RenderHost> {
public:
    /// The Rendering window, if it is open.
    virtual CompositeView* GetCompositeView() { return nullptr; }

    /// During an export nobody is there to be asked about a nested sheet's missing effect.
    virtual bool IsUnattended() { return true; }

    /// Whether the cel cache should give some of its images up.
    virtual bool IsMemoryShort() { return !IsMemoryAvailable(kMemoryPercent); }

private:
    static constexpr int kMemoryPercent = 70;
};

} // namespace movra
