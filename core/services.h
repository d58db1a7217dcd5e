// Small services that the document and the renderer share.
#pragma once

#include "utility/memory.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace movra {

inline constexpr std::string_view kProgramName = "CoreMovra";

/// What the program tells plug-ins that it is.
inline constexpr uint32_t kFileHostId = 2000;
inline constexpr uint32_t kEffectHostId = 1000;

/// The running program's version a.b.c as (a * 10 + b) * 100 + c; -1 when it cannot be told.
int16_t cmGetProgramVersion();

void cmCreateProgressBar(const char* caption, int stepCount, bool canCancel);
void cmDeleteProgressBar();

/// Shows the progress bar while it lives; mvBarStep advances it.
class ProgressBar {
public:
    ProgressBar(const char* caption, int stepCount, bool canCancel = false)
    {
        cmCreateProgressBar(caption, stepCount, canCancel);
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar() { cmDeleteProgressBar(); }
};

/// The decimal number that a text holds, in any locale; nothing unless it is one finite number
/// with nothing but blanks around it.
std::optional<double> cmTextToDouble(std::string_view text);

} // namespace movra
