// The effect plug-ins as a host sees them. Plain C, for the GUI thread.
//
// An effect is named by its type id; an unknown one gives MVERR_NO_PLUGIN.
#pragma once

#include "plugin-manager/api/effect_plug_in.h"

/// The fields are those of EffectPlugInParam.
typedef struct EffectPlugInInfo {
    uint32_t FileVersion; ///< a.b.c as a << 24 | b << 16 | c.
    uint32_t InterfaceVersion;
    uint32_t TypeId;
    uint16_t Reserved;
    uint16_t VariableCount;
    uint32_t UsesMask;
    char Category[MV_TEXT_SIZE];
    char Name[MV_TEXT_SIZE];
    uint32_t FixedSize;
    uint16_t MenuCommand; ///< 0 until mvInsertMenuEffectPlugIn.
    uint32_t MenuResource;
    uint32_t SortsLast;
    const char* Path; ///< Good until mvDestroyEffectPlugIn.
} EffectPlugInInfo;

/// What EFFECT_SETTING_DIALOG is given.
typedef struct MV_PACKED EffectSettingDialogParam {
    uint32_t Size;
    MemHandle FixedParams;
    MemHandle PreviewImage;
    MemHandle MaskImage;
    MvWindow PreviewWindow;
    MvWindow ParentWindow;
    MvWindow* DialogWindow;
    uint32_t ThreadCount;
    EffectContext Context;
    DrawImageProc DrawImage;
    AbortProc Abort;
    EffectHostCalls Host;
} EffectSettingDialogParam;

/// What EFFECT_DO_FILTER is given.
typedef struct MV_PACKED EffectDoFilterParam {
    uint32_t Size;
    MemHandle Image;
    MemHandle MaskImage;
    MemHandle FixedParams;
    MemHandle Values;
    uint32_t ThreadCount;
    AbortProc Abort;
    ProgressProc Progress;
} EffectDoFilterParam;

MV_ON_32_BITS(sizeof(EffectSettingDialogParam) == 98 && sizeof(EffectDoFilterParam) == 32);

/// Register the effects of a folder tree, with Japanese (_J) or English (_E) texts.
MV_API int mvInitializeEffectPlugIn_J(MvWindow mainWindow, const char* folder, uint32_t hostId,
                                      int* err);
MV_API int mvInitializeEffectPlugIn_E(MvWindow mainWindow, const char* folder, uint32_t hostId,
                                      int* err);

/// Takes leave of every effect, and empties the table.
MV_API void mvDestroyEffectPlugIn(void);

MV_API uint32_t mvGetEffectPlugInCount(void);
MV_API int mvGetEffectPlugInInformation(uint32_t typeId, EffectPlugInInfo* info, int* err);

/// Describes a variable parameter, counted from 1; 0 with no code when there is no such parameter.
MV_API int mvGetEffectPlugInVariableParam(uint32_t typeId, uint32_t number,
                                          EffectVariableParam* variable, int* err);

/// Copies the default fixed parameters into a block that is large enough; 0 with no code when the
/// effect has none.
MV_API int mvEffectPlugInInitFixedParam(uint32_t typeId, MemHandle fixedParams, int* err);

/// These answer as the selector of their name does.
MV_API int mvEffectPlugInSettingDialog(uint32_t typeId, EffectSettingDialogParam param, int* err);
MV_API int mvEffectPlugInDoFilter(uint32_t typeId, EffectDoFilterParam param, int* err);

/// Replaces a menu's first item by a submenu for each category, and numbers the effects in them
/// from `firstCommand`. With no effects it answers 0 and leaves the menu alone.
MV_API int mvInsertMenuEffectPlugIn(MvMenu menu, uint32_t firstCommand);

/// Finds the effect behind a command of that menu. The second argument is ignored.
MV_API int mvMenuIDToEffectPlugInType(uint32_t command, uint32_t ignored, uint32_t* typeId);
