// A disk recorder with no disk, written in C as another maker's would be. Its state value is the
// position of its head, and it writes what it records to the first diagnostics file.
#include "plugin-manager/api/ddr_plug_in.h"
#include "utility/image/image.h"

#include <stdio.h>
#include <string.h>

enum { kCapacity = 24 * 60 * 60 * DDR_FRAMES_PER_SECOND };

// Lasts only while the plug-in stays loaded.
static int isRecording;

static int Record(DDRPlugInParam* block, int* err)
{
    if (!isRecording || (block->Abort && block->Abort())) {
        *err = isRecording ? MVERR_ABORT : MVERR_INVALID_HANDLE;
        return 0;
    }
    char line[64];
    snprintf(line, sizeof line, "%u: %u x %08X\n", block->StateValue, block->RecordCount,
             mvImageGetPixelDirect(block->Image, 0, 0));
    block->StateValue += block->RecordCount;
    return !block->Diagnostics[0] || mvWriteFile(block->Diagnostics[0], line, strlen(line), err);
}

int MVDDRENTRY(uint32_t hostId, int32_t selector, DDRPlugInParam* block, int* err)
{
    *err = 0;
    if (hostId < MV_FIRST_HOST_ID)
        return 0;
    switch (selector) {
    case DDR_GET_INFORMATION:
        block->Header.InterfaceVersion = MV_INTERFACE_VERSION;
        strcpy(block->Name, "Test Recorder");
        block->SizeMode = DDR_SIZE_720_BY_576;
        return 1;
    case DDR_START_DISK_RECORDER:
        block->StateValue = block->InPoint;
        isRecording = block->InPoint < kCapacity;
        *err = isRecording ? 0 : MVERR_DISK_FULL;
        return isRecording;
    case DDR_REC_DISK_RECORDER:
        return Record(block, err);
    case DDR_FINISH_DISK_RECORDER:
        isRecording = 0;
        return 1;
    default:
        return 1;
    }
}
