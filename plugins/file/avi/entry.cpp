// mvAVI.mpm: writes AVI movies.
#include "plugins/common/compression_dialog.h"
#include "plugins/common/movie_frames.h"
#include "plugins/common/settings_handle.h"
#include "plugins/file/avi/settings.h"
#include "utility/bytes.h"

using namespace movra;

namespace {

// Write-only: no kinds of data are offered for reading, and the read capability is absent.
constexpr FormatDescription kFormat = {.Name = "Video for Windows",
                                       .Extensions = "AVI",
                                       .TypeCode = FourCC("AVI "),
                                       .ReadDataKinds = 0x0000,
                                       .WriteDataKinds = 0x0069,
                                       .Capabilities = FPCAP_MOVIE | FPCAP_WRITE};
constexpr LocalText kCaption = {"Video for Window", "Video for Windows"};
constexpr LocalText kProductLine = {"Movra Video for Windows プラグイン ",
                                    "Movra Video for Windows Plug-in "};
constexpr LocalText kCompressionCaption = {"ビデオの圧縮", "Video Compression"};

// The movie being written; it lasts while the host keeps the module loaded for it.
std::unique_ptr<MovieWriter> writer;

int AviCreateMovie(const FilePlugInParam& block, int* err)
{
    const auto chosen = ChosenMovieSettings<AviCompressOptions>(block, err);
    if (!chosen)
        return 0;
    // The rate becomes the time scale, which must be at least 1. At 24 frames a second a frame of
    // one unit lasts 1/24 second.
    if (block.FramesPerSecond < 1)
        return Fail(err, MVERR_INVALID_PARAMETER);
    const MvRect& rect = block.MovieRect;
    // Each frame lasts one unit, so the time scale is the rate.
    writer =
        MovieWriter::Create(block.Path, MovieContainer::Avi, *chosen, rect.Right - rect.Left,
                            rect.Bottom - rect.Top, static_cast<int>(block.FramesPerSecond), *err);
    // A failed creation leaves the writer empty, so AviAddFrame then refuses frames.
    return writer != nullptr;
}

// A frame that is held is written again for each frame that it lasts.
int AviAddFrame(const FilePlugInParam& block, int* err)
{
    const LockedImage image(block.Image);
    // Frames are taken only between a successful create and the close. A hold count of 0 is
    // refused too, as the frame would not appear at all.
    if (!writer || !image || block.HoldCount < 1)
        return Fail(err, MVERR_INVALID_PARAMETER);
    const MoviePicture picture = PictureOf(image);
    for (uint32_t i = 0; i < block.HoldCount; ++i) {
        // A hold of 3 adds three frames of one unit each. If the second fails, the first has
        // already been added.
        if (!writer->AddFrame(picture, 1, *err))
            return 0;
    }
    return 1;
}

// Ends the movie, finished when isKept is set and merely dropped when it is not.
int AviCloseMovie(bool isKept, int* err)
{
    // Moved out first, so that the writer is empty afterwards even if closing fails, and the
    // movie's writer is destroyed on return. A second close finds nothing and answers 0.
    const auto closing = std::move(writer);
    int ignored = 0;
    // Dropping succeeds even with no movie open, and never calls Close. The local code stands in
    // when the host passes no err.
    return !isKept || (closing && closing->Close(err ? *err : ignored)) ? 1 : 0;
}

} // namespace

int MVFILEENTRY(uint32_t hostId, int32_t selector, FilePlugInParam* block, int* err)
{
    // This plug-in leaves the code alone for a host that it does not serve.
    if (hostId < MV_FIRST_HOST_ID)
        return 0;
    return EnterPlugIn(hostId, err, [&] {
        switch (selector) {
        case FILE_GET_INFORMATION:
            // The options stored for the user go out with the description.
            return DescribeWithSettings(*block, kFormat, AviLoadSettings(), err);
        case FILE_SET_MOVIE_COMPRESSION:
            return AskMovieCompression<AviCompressOptions>(*block, kCompressionCaption,
                                                           MovieContainer::Avi, err);
        case FILE_CREATE_MOVIE:
            return AviCreateMovie(*block, err);
        case FILE_ADD_MOVIE:
            return AviAddFrame(*block, err);
        case FILE_CLOSE_MOVIE:
            return AviCloseMovie(true, err);
        case FILE_RECOVER_MOVIE:
            // Recovery gives the movie up: the writer is destroyed without being closed.
            return AviCloseMovie(false, err);
        case FILE_SETTING_DIALOG:
            return RunPlugInAboutBox(block->Header, kCaption, kProductLine);
        case FILE_DESTROY:
            // The options are saved here, as the host gives up the plug-in's settings.
            return DestroySettings(*block, AviSaveSettings);
        default:
            // Selectors that need nothing from this plug-in count as done.
            return 1;
        }
    });
}
