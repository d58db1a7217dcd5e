// Effect plug-ins (.mpf): they change an image in place. Plain C.
//
// An effect has variable parameters, which are animated, and a block of fixed parameters, whose
// bytes are its own and are stored in X-sheet files as they are.
#pragma once

#include "plugin-manager/api/plug_in.h"

/// Every selector is given Header and, after the first, PrivateValue.
enum {
    /// Out: Header.InterfaceVersion, TypeId to SortsLast, PrivateValue. Answering 0 with no code
    /// declines this host; answering 0 with a code stops the host's start-up.
    EFFECT_GET_INFORMATION = 0,
    /// In: VariableNumber. Out: Variable.
    EFFECT_GET_VARIABLE_PARAM = 1,
    /// In: FixedParams, to be filled with the defaults.
    EFFECT_INIT_FIXED_PARAM = 2,
    /// In: FixedParams, MaskImage, ThreadCount, PreviewImage, PreviewWindow, Context, Abort,
    /// DrawImage, Host. Runs the effect's dialog, and answers 1 when it was confirmed.
    EFFECT_SETTING_DIALOG = 3,
    /// In: Image, MaskImage, FixedParams, Values, ThreadCount, Abort, Progress. A filter that is
    /// cancelled leaves MVERR_ABORT, whatever it answers.
    EFFECT_DO_FILTER = 4,
    /// The last call: release what PrivateValue stands for.
    EFFECT_DESTROY = 5
};

/// Whose effect it is.
enum { MV_OWNER_CAMERA = 1, MV_OWNER_LAYER = 2 };

enum { MV_PROGRESS_BEGIN = 0, MV_PROGRESS_STEP = 1, MV_PROGRESS_END = 2 };

/// In a block of values each variable parameter is a double and one byte that is the host's.
enum { MV_EFFECT_VALUE_SIZE = 9 };

/// Reports an MV_PROGRESS_ phase of the effect's work.
typedef void (*ProgressProc)(uint32_t typeId, uint32_t phase, uint32_t count, uint32_t total);

/// Shows an image over the whole of a window's picture.
typedef void (*DrawImageProc)(MvWindow window, MemHandle image);

/// Moves one frame's values between the X-sheet and a block. The other arguments are the context's.
typedef void (*EffectValuesProc)(MemHandle values, uint32_t layer, uint32_t frame,
                                 uint32_t effectIndex, uint16_t owner);

typedef struct MV_PACKED EffectVariableParam {
    double Default;
    double Maximum;
    double Minimum;
    char Name[MV_TEXT_SIZE];
} EffectVariableParam;

/// Where the effect whose dialog runs is to be found.
typedef struct MV_PACKED EffectContext {
    int32_t HostVersion;
    uint32_t FrameCount;
    uint32_t LayerCount;
    uint32_t Layer;
    /// An MV_OWNER_ value. The camera's effects preview PreviewImage; a layer's ask LayerImage.
    uint16_t Owner;
    uint32_t EffectIndex;
    uint32_t CameraWidth;
    uint32_t CameraHeight;
} EffectContext;

/// What a dialog can ask of the host. Any of them may be null.
typedef struct MV_PACKED EffectHostCalls {
    uint32_t (*CurrentFrame)(void);
    uint32_t (*CurrentColumn)(void); ///< 0 for the camera, else the layer plus 1.
    EffectValuesProc ReadValues;
    EffectValuesProc WriteValues;
    int (*AlwaysTrue)(void);
    /// A new image of a layer's cel, for the plug-in to free; 0 with no code when there is none.
    MemHandle (*LayerImage)(uint32_t layer, uint32_t frame, uint16_t owner, int* err);
    int (*ShowPendingMessage)(MvWindow owner);
} EffectHostCalls;

typedef struct MV_PACKED EffectPlugInParam {
    PlugInHeader Header;
    uint32_t TypeId;   ///< Four characters that name the effect everywhere, X-sheet files included.
    uint16_t Reserved; ///< 0x10.
    uint16_t VariableCount;
    uint32_t UsesMask; ///< If so, variable parameter 1 is the cel number of the mask.
    char Category[MV_TEXT_SIZE];
    char Name[MV_TEXT_SIZE];
    uint32_t FixedSize;
    uint32_t MenuResource; ///< The id of the menu of parameter names; 0 for none.
    uint32_t SortsLast;    ///< If so, the category comes after the others.
    EffectVariableParam Variable;
    uint32_t VariableNumber; ///< Counted from 1.
    MemHandle FixedParams;
    MemHandle Values;
    MemHandle Image;      ///< Of 32 bits.
    MemHandle MaskImage;  ///< Of 24 or 32 bits, or 0.
    uint32_t ThreadCount; ///< How many workers the effect may use; 0 counts as 1.
    MemHandle PreviewImage;
    MvWindow PreviewWindow;
    EffectContext Context;
    AbortProc Abort;       ///< May be null.
    ProgressProc Progress; ///< May be null.
    DrawImageProc DrawImage;
    EffectHostCalls Host;
    uint32_t PrivateValue; ///< The plug-in's own.
} EffectPlugInParam;

/// The names of an effect's variable parameters as a menu, for those who pick one. An effect whose
/// MenuResource is not 0 exports `const EffectParameterMenu MVPARAMETERMENUS[]`, which holds that
/// menu in each language and ends with an entry whose Id is 0.
typedef struct EffectParameterMenu {
    uint32_t Id;       ///< The MenuResource that names it.
    const char* Title; ///< Of its one popup.
    /// One line for each item, each ended by a newline. An empty line is a separator, and the
    /// other items name the parameters 1, 2, ... in order.
    const char* Items;
} EffectParameterMenu;

MV_API int MVEFFECTENTRY(uint32_t hostId, int32_t selector, EffectPlugInParam* block, int* err);

MV_FIELD_AT(EffectPlugInParam, TypeId, 0x28);
MV_FIELD_AT(EffectPlugInParam, VariableCount, 0x2E);
MV_FIELD_AT(EffectPlugInParam, UsesMask, 0x30);
MV_FIELD_AT(EffectPlugInParam, Category, 0x34);
MV_FIELD_AT(EffectPlugInParam, Name, 0x74);
MV_FIELD_AT(EffectPlugInParam, FixedSize, 0xB4);
MV_FIELD_AT(EffectPlugInParam, MenuResource, 0xB8);
MV_FIELD_AT(EffectPlugInParam, SortsLast, 0xBC);
MV_FIELD_AT(EffectPlugInParam, Variable.Default, 0xC0);
MV_FIELD_AT(EffectPlugInParam, Variable.Maximum, 0xC8);
MV_FIELD_AT(EffectPlugInParam, Variable.Minimum, 0xD0);
MV_FIELD_AT(EffectPlugInParam, Variable.Name, 0xD8);
MV_FIELD_AT(EffectPlugInParam, VariableNumber, 0x118);
MV_FIELD_AT(EffectPlugInParam, FixedParams, 0x11C);
MV_FIELD_AT(EffectPlugInParam, Values, 0x120);
MV_FIELD_AT(EffectPlugInParam, Image, 0x124);
MV_FIELD_AT(EffectPlugInParam, MaskImage, 0x128);
MV_FIELD_AT(EffectPlugInParam, ThreadCount, 0x12C);
MV_FIELD_AT(EffectPlugInParam, PreviewImage, 0x130);
MV_FIELD_AT(EffectPlugInParam, PreviewWindow, 0x134);
MV_FIELD_AT(EffectPlugInParam, Context.HostVersion, 0x138);
MV_FIELD_AT(EffectPlugInParam, Context.Layer, 0x144);
MV_FIELD_AT(EffectPlugInParam, Context.Owner, 0x148);
MV_FIELD_AT(EffectPlugInParam, Context.EffectIndex, 0x14A);
MV_FIELD_AT(EffectPlugInParam, Abort, 0x156);
MV_FIELD_AT(EffectPlugInParam, Progress, 0x15A);
MV_FIELD_AT(EffectPlugInParam, DrawImage, 0x15E);
MV_FIELD_AT(EffectPlugInParam, Host.CurrentFrame, 0x162);
MV_FIELD_AT(EffectPlugInParam, Host.ReadValues, 0x16A);
MV_FIELD_AT(EffectPlugInParam, Host.WriteValues, 0x16E);
MV_FIELD_AT(EffectPlugInParam, Host.LayerImage, 0x176);
MV_FIELD_AT(EffectPlugInParam, PrivateValue, 0x17E);
MV_ON_32_BITS(sizeof(EffectPlugInParam) == 386);
