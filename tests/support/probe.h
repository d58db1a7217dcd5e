// The probe is a plug-in of every family that lets the test program answer for it.
#pragma once

#include "plugin-manager/api/plug_in.h"

struct ProbeCall {
    const char* Path;
    int CallsSinceLoading; ///< This one included.
    uint32_t HostId;
    int32_t Selector;
    void* Block;
    int* Err;
};

/// Exported by the test program.
MV_API int MovraProbeCall(const ProbeCall* call);
