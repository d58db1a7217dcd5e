// Compiled as C for a 32-bit target, where the headers assert the offset of each field.
#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/effect_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"
#include "utility/feedback.h"
#include "utility/file/tags.h"
#include "utility/image/drawing.h"
#include "utility/image/outline.h"
#include "utility/image/resample.h"

_Static_assert(sizeof(void*) == 4, "the target has 32 bits");
_Static_assert(sizeof(EffectPlugInParam) == 386, "effect block");
_Static_assert(sizeof(FilePlugInParam) == 348, "file block");
_Static_assert(sizeof(DDRPlugInParam) == 151, "recorder block");
_Static_assert(sizeof(ImageLock) == 7 * 4, "image lock");
