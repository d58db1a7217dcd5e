// The disk recorder that the preferences name, and one picture sent to it.
#pragma once

#include "core/score/header.h"
#include "utility/geometry.h"
#include "utility/memory.h"

#include <optional>

namespace movra {

/// The plug-in number of a recorder counted from 1, as the preferences hold it; nothing, with the
/// pending error, when no recorder has that number.
std::optional<uint32_t> cmFindDDRMachine(int ddrMachine);

/// The picture that a connected recorder takes; nothing, with the pending error, when it is not
/// connected.
std::optional<MvRect> cmFindDiskRecorder(uint32_t recorder);

/// A time code as frames of the recorder's clock, and back.
int cmTimeCodeToFrames(const TimeCode& code);
TimeCode cmFramesToTimeCode(int frames);

/// Records one image at a frame of the recorder's clock, stretched to the recorder's picture.
/// A failure, or a cancel, leaves the pending error and the recording finished.
bool cmSendToDDR(MemHandle image, uint32_t recorder, int frame);

} // namespace movra
