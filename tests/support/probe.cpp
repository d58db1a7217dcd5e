/*
 * Hands whatever a host asks of any of three plug-in entry points to the test program's
 * MovraProbeCall and returns its answer, so one probe can stand in for each of those families.
 */
#include "tests/support/probe.h"

#include "platform/module.h"
#include "plugin-manager/api/ddr_plug_in.h"
#include "plugin-manager/api/effect_plug_in.h"
#include "plugin-manager/api/file_plug_in.h"

namespace {

int callsSinceLoading = 0;

int Forward(uint32_t hostId, int32_t selector, void* block, int* err)
{
    const std::string path = movra::GetModulePath(&callsSinceLoading);
    // Path points into the local string above, so it is good only until this call returns.
    const ProbeCall call = {path.c_str(), ++callsSinceLoading, hostId, selector, block, err};
    return MovraProbeCall(&call);
}

} // namespace

int MVFILEENTRY(uint32_t hostId, int32_t selector, FilePlugInParam* block, int* err)
{
    return Forward(hostId, selector, block, err);
}

int MVEFFECTENTRY(uint32_t hostId, int32_t selector, EffectPlugInParam* block, int* err)
{
    return Forward(hostId, selector, block, err);
}

int MVDDRENTRY(uint32_t hostId, int32_t selector, DDRPlugInParam* block, int* err)
{
    return Forward(hostId, selector, block, err);
}
