/*
 * Picks the kernel that blends a span of pixels for frames and for the Stage, from the builds that
 * the processor can run. One atomic pointer holds an override for both; while it is null, the
 * widest fast build is used.
 */
#include "render/compose/fast/span_kernels.h"

#include "render/compose/fast/frame_span.h"

#include <atomic>

namespace movra {
namespace {

std::atomic<SpanKernel> chosen = nullptr;

} // namespace

std::vector<InstructionSet> AvailableInstructionSets()
{
    std::vector<InstructionSet> sets = {InstructionSet::Baseline};
#ifdef MOVRA_AVX2_KERNELS
    if (__builtin_cpu_supports("avx2"))
        sets.push_back(InstructionSet::Avx2);
#endif
    return sets;
}

SpanKernel FastFrameKernel(InstructionSet set)
{
#ifdef MOVRA_AVX2_KERNELS
    if (set == InstructionSet::Avx2)
        return avx2::FrameSpan;
#endif
    return baseline::FrameSpan;
}

SpanKernel FastStageKernel(InstructionSet set)
{
#ifdef MOVRA_AVX2_KERNELS
    if (set == InstructionSet::Avx2)
        return avx2::StageSpan;
#endif
    return baseline::StageSpan;
}

SpanKernel FastFrameKernel()
{
    // The list starts with the baseline and grows towards wider sets, so it is never empty and its
    // last entry is the widest.
    static const SpanKernel widest = FastFrameKernel(AvailableInstructionSets().back());
    return widest;
}

SpanKernel FrameKernel()
{
    const SpanKernel kernel = chosen;
    return kernel ? kernel : FastFrameKernel();
}

void SetFrameKernel(SpanKernel kernel)
{
    chosen = kernel;
}

SpanKernel StageKernel()
{
    static const SpanKernel widest = FastStageKernel(AvailableInstructionSets().back());
    // The override is read at each call, so a later choice still takes effect.
    return chosen == BlendFrameSpan ? BlendStageSpan : widest;
}

} // namespace movra
