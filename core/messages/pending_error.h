// The one pending error of the process. Whatever fails records it where the reason is known, and
// the command that began the work shows it or logs it. None of this needs memory, so it still
// works when that is what has run out.
#pragma once

#include "core/messages/string_table.h"
#include "utility/file/file.h"

#include <array>
#include <optional>
#include <string_view>

namespace movra {

/// As a code: whatever `errno` holds.
inline constexpr int kLastSystemError = -1;

struct ErrorDetails {
    std::string_view Text1 = {}; ///< Each text is kept up to 255 bytes.
    std::string_view Text2 = {};
    const char* Diagnostic = ""; ///< Names the failed call for a debugger; never shown.
    int Code = 0;
    bool Force = false;
};

/// Records an error, unless one is pending and it is not forced. A message that is not true of its
/// nonzero code is dropped, and MVERR_ABORT is no failure: both leave nothing pending.
void cmSetErrorID(Message id, const ErrorDetails& details = {});

/// Records that a command has run out of memory, and answers false.
bool FailForWantOfMemory(const char* diagnostic);

/// Answers true for code 0; otherwise records what a disk recorder's failure means.
bool cmSetDDRErrorID(int code);

void cmClearErrorID();
Message cmGetErrorID();

using MessageBuffer = std::array<char, 768>;

/// A message with the pending error's texts filled in; one with no place for them follows the
/// first. The result lies in the buffer.
std::string_view cmLoadErrorMessage(Message id, MessageBuffer& buffer);

/// Shows the pending error, if there is one, and clears it.
Answer cmShowErrorMessage(MvWindow owner);

/// Writes the pending error to a batch log, after a frame's number if one is given, and clears it.
void cmWriteErrorLog(MvFile* log, std::optional<int> frame);

} // namespace movra
