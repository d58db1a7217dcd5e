// The disk recorders' plug-ins as a host sees them. Plain C, for the GUI thread.
//
// A recorder's number is its position in the table, from 0; an unknown one gives MVERR_NO_PLUGIN.
#pragma once

#include "plugin-manager/api/ddr_plug_in.h"

typedef struct DDRPlugInInfo {
    uint32_t FileVersion; ///< a.b.c as a << 24 | b << 16 | c.
    uint32_t InterfaceVersion;
    uint32_t Number;
    char Name[MV_TEXT_SIZE];
    const char* Path; ///< Good until mvDestroyDDRPlugIn.
} DDRPlugInInfo;

/// Names two files, kept open by the caller, for the plug-ins' diagnostics. When both are set
/// before the recorders are registered, the manager writes its own there too.
MV_API void mvwSetDebugMsgToDDRPlugIn(MvFile* first, MvFile* second);

/// Register the recorders of a folder tree, with Japanese (_J) or English (_E) texts.
MV_API int mvInitializeDDRPlugIn_J(MvWindow mainWindow, const char* folder, uint32_t hostId,
                                   int* err);
MV_API int mvInitializeDDRPlugIn_E(MvWindow mainWindow, const char* folder, uint32_t hostId,
                                   int* err);

/// Takes leave of every recorder, and empties the table.
MV_API void mvDestroyDDRPlugIn(void);

MV_API uint32_t mvGetDDRPlugInCount(void);
MV_API int mvGetDDRPlugInInformation(uint32_t number, DDRPlugInInfo* info, int* err);

/// Gives the recorder's DDR_SIZE_ value.
MV_API int mvGetDDRPlugInSizeMode(uint32_t number, int16_t* sizeMode, int* err);

// The operations; each answers as the selector of its name does.

MV_API int mvDDRPlugInFindDiskRecorder(uint32_t number, int* err);

/// Begins the one recording that can be open, at a time code. Finishing must end it.
MV_API int mvDDRPlugInStartDiskRecorder(uint32_t number, uint32_t hours, uint32_t minutes,
                                        uint32_t seconds, uint32_t frames, int* err);

/// With no recording open, these answer 0 and leave `err` alone.
MV_API int mvDDRPlugInRecDiskRecorder(uint32_t number, MemHandle image, uint32_t count,
                                      AbortProc abort, int* err);
MV_API int mvDDRPlugInFinishDiskRecorder(uint32_t number, int* err);

MV_API int mvDDRPlugInPlayDiskRecorder(uint32_t number, uint32_t value, int* err);
MV_API int mvDDRPlugInStopDiskRecorder(uint32_t number, int* err);
MV_API int mvDDRPlugInGotoDiskRecorder(uint32_t number, uint32_t frame, int* err);
MV_API int mvDDRPlugInJogDiskRecorder(uint32_t number, float step, int* err);
MV_API int mvDDRPlugInSettingDialog(uint32_t number, MvWindow parent, MvWindow* dialog, int* err);
MV_API int mvDDRPlugInControlDialog(uint32_t number, MvWindow parent, MvWindow* dialog, int* err);
