// The fast frame kernel for any processor of the family.
#include "render/compose/fast/frame_span.h"

#define MOVRA_SPAN_SET baseline
#include "render/compose/fast/blend_eight.inl"
#include "render/compose/fast/layer_runs.inl"
// The kernel comes after the sampler that it runs.
#include "render/compose/fast/frame_span.inl"
