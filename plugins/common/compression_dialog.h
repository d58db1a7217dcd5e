// The dialog in which a movie plug-in's user chooses how frames are compressed, and the choice as
// the plug-in keeps it: a record of its own in its handle, which ToMovieSettings reads and
// FromMovieSettings writes.
#pragma once

#include "platform/movie_file.h"
#include "plugins/common/settings_handle.h"
#include "plugins/common/skeleton.h"

#include <optional>

namespace movra {

/// Offers the codecs that this machine has for the container, with the choices that each one
/// takes. Edits `settings` and answers true when the user confirmed; with no display it answers
/// false and changes nothing.
bool RunCompressionDialog(const PlugInHeader& header, const LocalText& caption,
                          MovieContainer container, MovieSettings& settings);

/// Answers FILE_SET_MOVIE_COMPRESSION: runs the dialog on the record, which changes only when the
/// user confirms.
template <class Record>
int AskMovieCompression(const FilePlugInParam& block, const LocalText& caption,
                        MovieContainer container, int* err)
{
    return UseSettings<Record>(block.PlugInHandle, err, [&](Record& record) {
        MovieSettings chosen = ToMovieSettings(record);
        if (!RunCompressionDialog(block.Header, caption, container, chosen))
            return 0;
        FromMovieSettings(chosen, record);
        return 1;
    });
}

/// The settings that the record holds; nothing, with the code, for a handle that holds none.
template <class Record>
std::optional<MovieSettings> ChosenMovieSettings(const FilePlugInParam& block, int* err)
{
    std::optional<MovieSettings> chosen;
    UseSettings<Record>(block.PlugInHandle, err, [&](const Record& record) {
        chosen = ToMovieSettings(record);
        return 1;
    });
    return chosen;
}

} // namespace movra
