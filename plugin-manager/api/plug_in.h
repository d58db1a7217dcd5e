// What the three families of plug-ins have in common. Plain C.
//
// A plug-in is a module that exports the entry point of its family, and may export its version as
// `const char MVFILEVERSION[] = "a.b.c"`. It is loaded for one call and unloaded after it, so
// nothing that it made may outlive the call, apart from the MemHandles that it hands over.
//
// An entry point is given the host's id, a selector and a block that is zero but for the fields
// that the selector lists. It answers nonzero on success, and stores in *err a code of
// platform/error_code.h, or 0 when there is nothing to report. It answers 0 to a host id below
// MV_FIRST_HOST_ID, and 1, doing nothing, to a selector that it does not know.
#pragma once

#include "platform/handles.h"
#include "utility/geometry.h"
#include "utility/memory.h"

enum { MV_INTERFACE_VERSION = 1000, MV_FIRST_HOST_ID = 1000 };
enum { MV_LANGUAGE_JAPANESE = 0, MV_LANGUAGE_ENGLISH = 1 };

/// The size of a text field: up to 63 bytes of UTF-8 and a terminator.
enum { MV_TEXT_SIZE = 64 };

/// Blocks have no padding, so copy a field out rather than point to it.
#define MV_PACKED __attribute__((packed))

/// Pointers have the machine's width. Where that is 32 bits, the layout is fixed to the byte.
#ifdef __cplusplus
#define MV_ON_32_BITS(condition) static_assert(sizeof(void*) != 4 || (condition))
#else
#define MV_ON_32_BITS(condition) _Static_assert(sizeof(void*) != 4 || (condition), #condition)
#endif
#define MV_FIELD_AT(type, field, offset) MV_ON_32_BITS(offsetof(type, field) == (offset))

/// Answers nonzero when the user has asked to cancel. Any thread may call it.
typedef int (*AbortProc)(void);

/// How every block begins.
typedef struct MV_PACKED PlugInHeader {
    uint32_t Size;             ///< Of the whole block.
    MvWindow MainWindow;       ///< What dialogs are centred over.
    MvWindow ParentWindow;     ///< Dialog selectors: the dialog's owner.
    MvWindow* DialogWindow;    ///< Dialog selectors: if not null, receives the dialog's window.
    uint32_t Language;         ///< An MV_LANGUAGE_ value.
    MvRect Rect;               ///< Always zero.
    uint32_t InterfaceVersion; ///< Out at selector 0: MV_INTERFACE_VERSION.
} PlugInHeader;

MV_FIELD_AT(PlugInHeader, MainWindow, 0x04);
MV_FIELD_AT(PlugInHeader, ParentWindow, 0x08);
MV_FIELD_AT(PlugInHeader, DialogWindow, 0x0C);
MV_FIELD_AT(PlugInHeader, Language, 0x10);
MV_FIELD_AT(PlugInHeader, Rect, 0x14);
MV_FIELD_AT(PlugInHeader, InterfaceVersion, 0x24);
