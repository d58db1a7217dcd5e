// The dialog in which a movie plug-in's user chooses how frames are compressed.
#pragma once

#include "platform/movie_file.h"
#include "plugins/common/skeleton.h"

namespace movra {

/// Offers the codecs that this machine has for the container, with the choices that each one
/// takes. Edits `settings` and answers true when the user confirmed; with no display it answers
/// false and changes nothing.
bool RunCompressionDialog(const PlugInHeader& header, const LocalText& caption,
                          MovieContainer container, MovieSettings& settings);

} // namespace movra
