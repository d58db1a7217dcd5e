// The fast kernels: the same bytes as the plain ones, taken a run of equal pixels at a time.
#pragma once

#include "render/compose/blend.h"

#include <vector>

namespace movra {

/// The instruction sets that the fast kernels are built for, narrowest first.
enum class InstructionSet { Baseline, Avx2 };

/// Those that this machine can run.
std::vector<InstructionSet> AvailableInstructionSets();

/// The fast frame kernel built for an instruction set that the machine has.
SpanKernel FastFrameKernel(InstructionSet set);

/// The one for the widest set that the machine has.
SpanKernel FastFrameKernel();

/// The fast Stage kernel built for an instruction set that the machine has.
SpanKernel FastStageKernel(InstructionSet set);

/// The kernel that frames are composed with: the fast one, unless the benchmark, which compares
/// them, has chosen another.
SpanKernel FrameKernel();
void SetFrameKernel(SpanKernel kernel);

/// The same for the Stage: the plain one when frames take the plain one.
SpanKernel StageKernel();

} // namespace movra
