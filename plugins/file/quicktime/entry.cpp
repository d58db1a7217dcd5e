// mvQT.mpm: writes QuickTime movies, reads their frames, and gives them sound.
#include "plugins/common/compression_dialog.h"
#include "plugins/common/movie_frames.h"
#include "plugins/common/settings_handle.h"
#include "plugins/file/quicktime/settings.h"
#include "utility/bytes.h"

using namespace movra;

namespace {

constexpr FormatDescription kFormat = {.Name = "QuickTime Movie",
                                       .Extensions = "MOV",
                                       .TypeCode = FourCC("MooV"),
                                       .ReadDataKinds = 0x00EF,
                                       .WriteDataKinds = 0x00EF,
                                       .Capabilities = FPCAP_MOVIE | FPCAP_READ | FPCAP_WRITE |
                                                       FPCAP_SOUND | FPCAP_QUICKTIME};
constexpr LocalText kCaption = {"QuickTime Movie", "QuickTime Movie"};
constexpr LocalText kProductLine = {"Movra QuickTime Movie プラグイン ",
                                    "Movra QuickTime Movie Plug-in "};
constexpr LocalText kCompressionCaption = {"圧縮の設定", "Compression Settings"};

/// Every movie's time is counted in 600ths of a second, which 24, 25 and 30 frames divide.
constexpr int kTimeScale = 600;
// Reported for each movie whatever its size; nothing is read from the file for it.
constexpr double kResolution = 72.0;

// The movie being written; it lasts while the host keeps the module loaded for it.
struct MovieState {
    std::unique_ptr<MovieWriter> Writer;
    int FramesPerSecond = 0;
    int64_t FrameCount = 0; ///< Written so far, each as often as it is held.
};
// The whole module shares this one, so one movie is written at a time. QTCreateMovie fills it,
// QTAddFrame moves it on, and closing or aborting resets it.
MovieState state;

// Answers null on failure, with the code in err. Data that the reader finds invalid is reported as
// an unsupported file, while other codes pass through unchanged. FILE_CHECK_FILE consists of just
// this attempt to open.
std::unique_ptr<MovieReader> QTOpenMovie(const char* path, int* err)
{
    auto reader = MovieReader::Open(path, *err);
    if (!reader && *err == MVERR_INVALID_DATA)
        *err = MVERR_UNSUPPORTED;
    return reader;
}

int QTGetImageInfo(FilePlugInParam& block, int* err)
{
    const auto reader = QTOpenMovie(block.Path, err);
    if (!reader)
        return 0;
    const MovieInfo info = reader->Info();
    block.ImageRect = {0, 0, info.Width, info.Height};
    block.BitCount = static_cast<uint32_t>(info.BitCount);
    block.Resolution = kResolution;
    block.FrameCount = static_cast<uint32_t>(info.FrameCount);
    block.Count = 1;
    return 1;
}

int QTReadFrame(FilePlugInParam& block, int* err)
{
    // A wanted depth of 0 means no preference and gets 32 bits. Depths other than 24 and 32 are
    // refused before the file is opened.
    const uint32_t bitCount = block.WantedBitCount == 0 ? 32 : block.WantedBitCount;
    if (bitCount != 24 && bitCount != 32)
        return Fail(err, MVERR_UNSUPPORTED);
    const auto reader = QTOpenMovie(block.Path, err);
    // Without a reader no frame is read, so err keeps the code that the opening gave.
    const auto frame =
        reader ? reader->ReadFrame(static_cast<int>(block.Frame), *err) : std::nullopt;
    if (!frame)
        return 0;
    const MovieInfo info = reader->Info();
    block.Image = ImageFromFrame(*frame, info.Width, info.Height, static_cast<int>(bitCount), err);
    return block.Image != 0;
}

int QTCreateMovie(const FilePlugInParam& block, int* err)
{
    const auto chosen = ChosenMovieSettings<QTCompressParam>(block, err);
    if (!chosen)
        return 0;
    // QTAddFrame later turns frame counts into time at this rate, so it must be at least 1.
    if (block.FramesPerSecond < 1)
        return Fail(err, MVERR_INVALID_PARAMETER);
    // The host passes a rectangle at 0, 0.
    state.Writer =
        MovieWriter::Create(block.Path, MovieContainer::QuickTime, *chosen, block.MovieRect.Right,
                            block.MovieRect.Bottom, kTimeScale, *err);
    // These are set even when no writer could be made. QTAddFrame still refuses frames then,
    // because it tests the writer first.
    state.FramesPerSecond = static_cast<int>(block.FramesPerSecond);
    state.FrameCount = 0;
    return state.Writer != nullptr;
}

int QTAddFrame(const FilePlugInParam& block, int* err)
{
    const LockedImage image(block.Image);
    if (!state.Writer || !image || block.HoldCount < 1)
        return Fail(err, MVERR_INVALID_PARAMETER);
    std::vector<uint8_t> buffer;
    const MoviePicture picture = PictureWithAlpha(image, buffer);
    const int64_t end = state.FrameCount + block.HoldCount;
    // The duration is the difference between two times measured from the start of the movie, so
    // rounding does not add up over many frames. At 24 frames per second, a picture held for 2
    // frames after 3 were written runs from 75 to 125 and lasts 50 units.
    const int64_t duration = FrameTime(end, state.FramesPerSecond, kTimeScale) -
                             FrameTime(state.FrameCount, state.FramesPerSecond, kTimeScale);
    // Above 600 frames per second two neighbouring times can round to the same unit, so a picture
    // is given at least one.
    if (!state.Writer->AddFrame(picture, static_cast<int>(std::max<int64_t>(duration, 1)), *err))
        return 0;
    // Counted only once the writer has taken the picture, so a refused one leaves no gap in time.
    state.FrameCount = end;
    return 1;
}

int QTCloseMovie(int* err)
{
    // The writer is taken out and the state reset before Close runs, so even a failed close leaves
    // no movie open for a later QTAddFrame.
    const auto writer = std::move(state.Writer);
    state = {};
    return writer && writer->Close(*err) ? 1 : 0;
}

// What was written goes with the writer; a movie that it was to replace stays.
int QTAbortMovie()
{
    state = {};
    return 1;
}

int QTAddSoundTrack(const FilePlugInParam& block, int* err)
{
    // Works on the two paths alone and leaves the movie being written, if there is one, untouched.
    return AddMovieSoundTrack(block.Path, block.SoundPath, *err) ? 1 : 0;
}

} // namespace

int MVFILEENTRY(uint32_t hostId, int32_t selector, FilePlugInParam* block, int* err)
{
    return EnterPlugIn(hostId, err, [&] {
        switch (selector) {
        case FILE_GET_INFORMATION:
            return DescribeWithSettings(*block, kFormat, QTLoadSettings(), err);
        case FILE_GET_IMAGE_INFORMATION:
            return QTGetImageInfo(*block, err);
        case FILE_CHECK_FILE:
            return QTOpenMovie(block->Path, err) ? 1 : 0;
        case FILE_READ_IMAGE:
            return QTReadFrame(*block, err);
        case FILE_SET_MOVIE_COMPRESSION:
            return AskMovieCompression<QTCompressParam>(*block, kCompressionCaption,
                                                        MovieContainer::QuickTime, err);
        case FILE_CREATE_MOVIE:
            return QTCreateMovie(*block, err);
        case FILE_ADD_MOVIE:
            return QTAddFrame(*block, err);
        case FILE_CLOSE_MOVIE:
            return QTCloseMovie(err);
        case FILE_RECOVER_MOVIE:
            return QTAbortMovie();
        case FILE_ADD_SOUND_MOVIE:
            return QTAddSoundTrack(*block, err);
        case FILE_SETTING_DIALOG:
            return RunPlugInAboutBox(block->Header, kCaption, kProductLine);
        case FILE_DESTROY:
            return DestroySettings(*block, QTSaveSettings);
        // A selector that this plug-in does not handle counts as a success and leaves err to
        // EnterPlugIn.
        default:
            return 1;
        }
    });
}
