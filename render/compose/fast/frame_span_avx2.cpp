// The fast frame kernel for processors with AVX2. Only the functions of the two included files are
// built for it: the headers' inline functions must stay those that every processor runs.
#include "render/compose/fast/frame_span.h"

#include <immintrin.h>

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#define MOVRA_SPAN_SET avx2
#define MOVRA_SPAN_WIDE
#include "render/compose/fast/blend_eight.inl"
#include "render/compose/fast/layer_runs.inl"
// The kernel comes after the sampler that it runs.
#include "render/compose/fast/frame_span.inl"

#ifdef __clang__
#pragma clang attribute pop
#endif
