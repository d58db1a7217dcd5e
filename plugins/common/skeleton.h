// What every plug-in is built on.
#pragma once

#include "plugin-manager/api/plug_in.h"

namespace movra {

/// A text in both of the languages that a host can ask for.
struct LocalText {
    const char* Japanese;
    const char* English;

    const char* For(const PlugInHeader& header) const
    {
        return header.Language == MV_LANGUAGE_JAPANESE ? Japanese : English;
    }
};

/// The body of an entry point: clears the code, screens the host, and has `dispatch` answer the
/// selector without letting an exception out.
template <class Dispatch>
int EnterPlugIn(uint32_t hostId, int* err, Dispatch dispatch)
{
    *err = 0;
    return hostId < MV_FIRST_HOST_ID ? 0 : Guarded(err, dispatch);
}

/// Shows a plug-in's product line and version under a caption, and answers 0 as the selectors that
/// lead here must.
int RunPlugInAboutBox(const PlugInHeader& header, const LocalText& caption,
                      const LocalText& productLine);

} // namespace movra
