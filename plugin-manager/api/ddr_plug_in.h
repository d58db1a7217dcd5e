// DDR plug-ins (.mpd): they drive digital disk recorders, which take video frame by frame. Plain C.
#pragma once

#include "plugin-manager/api/plug_in.h"
#include "utility/file/file.h"

/// Every selector is given Header, StateValue, StateByte, AreSocketsUsable and Diagnostics and,
/// after the first, SizeMode and RegistrationValue.
enum {
    /// Out: Header.InterfaceVersion, Name, SizeMode, RegistrationValue. Answering 0 with no code
    /// declines this host; answering 0 with a code stops the host's start-up.
    DDR_GET_INFORMATION = 0,
    /// Answers whether the recorder is connected.
    DDR_FIND_DISK_RECORDER = 1,
    /// In: InPoint. After a success the plug-in stays loaded until the recording is finished;
    /// after a failure DDR_FINISH_DISK_RECORDER follows at once.
    DDR_START_DISK_RECORDER = 2,
    /// In: Image, RecordCount, Abort.
    DDR_REC_DISK_RECORDER = 3,
    DDR_FINISH_DISK_RECORDER = 4,
    /// In: Motion.PlayValue.
    DDR_PLAY_DISK_RECORDER = 5,
    DDR_STOP_DISK_RECORDER = 6,
    /// In: Frame.
    DDR_GOTO_DISK_RECORDER = 7,
    /// In: Motion.JogStep.
    DDR_JOG_DISK_RECORDER = 8,
    DDR_SETTING_DIALOG = 9,
    DDR_CONTROL_DIALOG = 10,
    /// The last call.
    DDR_DESTROY = 11
};

enum { DDR_SIZE_720_BY_486 = 0, DDR_SIZE_720_BY_576 = 1 };

/// How time codes are counted.
enum { DDR_FRAMES_PER_SECOND = 30 };

typedef struct MV_PACKED DDRPlugInParam {
    PlugInHeader Header;
    char Name[MV_TEXT_SIZE];
    MemHandle Image;
    uint32_t InPoint;     ///< In frames.
    uint32_t RecordCount; ///< How many frames the image lasts.
    uint16_t SizeMode;    ///< A DDR_SIZE_ value.
    AbortProc Abort;
    union {
        uint32_t PlayValue; ///< Its meaning is the plug-in's.
        float JogStep;      ///< -1 for back, +1 for forward.
    } Motion;
    uint32_t Frame;
    uint32_t StateValue;        ///< As the last successful call left it; 0 at first.
    uint32_t AreSocketsUsable;  ///< Nonzero once every recorder is registered.
    uint8_t StateByte;          ///< As the last successful call left it; 0xFF at first.
    uint32_t RegistrationValue; ///< The plug-in's own.
    MvFile* Diagnostics[2];     ///< Where to write what a technician should read; may be null.
} DDRPlugInParam;

MV_API int MVDDRENTRY(uint32_t hostId, int32_t selector, DDRPlugInParam* block, int* err);

MV_FIELD_AT(DDRPlugInParam, Name, 0x28);
MV_FIELD_AT(DDRPlugInParam, Image, 0x68);
MV_FIELD_AT(DDRPlugInParam, InPoint, 0x6C);
MV_FIELD_AT(DDRPlugInParam, RecordCount, 0x70);
MV_FIELD_AT(DDRPlugInParam, SizeMode, 0x74);
MV_FIELD_AT(DDRPlugInParam, Abort, 0x76);
MV_FIELD_AT(DDRPlugInParam, Motion, 0x7A);
MV_FIELD_AT(DDRPlugInParam, Frame, 0x7E);
MV_FIELD_AT(DDRPlugInParam, StateValue, 0x82);
MV_FIELD_AT(DDRPlugInParam, AreSocketsUsable, 0x86);
MV_FIELD_AT(DDRPlugInParam, StateByte, 0x8A);
MV_FIELD_AT(DDRPlugInParam, RegistrationValue, 0x8B);
MV_FIELD_AT(DDRPlugInParam, Diagnostics, 0x8F);
MV_ON_32_BITS(sizeof(DDRPlugInParam) == 151);
