/*
 * Turns each operation of the C interface into a call to one file plug-in: arguments go into a
 * parameter block, a selector is sent, and results are copied back out of the block. Each
 * operation makes its own PlugInCall, so what one puts into its block is not there for the next.
 * Single operations use Run or RunDialog, while a movie goes through Begin, Continue and End, in
 * that order.
 */
#include "plugin-manager/call.h"
#include "plugin-manager/file_registry.h"

using namespace movra;

int mvFilePlugInCheckFile(uint32_t number, const char* path, int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Path = path;
    return call.Run(FILE_CHECK_FILE);
}

int mvGetFilePlugInImageInformation(uint32_t number, const char* path, uint32_t layer,
                                    FileImageInfo* info, int* err)
{
    PlugInCall call(filePlugIns, number, err);
    FilePlugInParam& block = call.Block;
    block.Path = path;
    block.Layer = layer;
    const int answer = call.Run(FILE_GET_IMAGE_INFORMATION);
    // After an answer of 0 the caller's structure keeps what it had. The literal 0 fills Reserved.
    if (answer != 0)
        *info = {block.ImageRect, block.FrameCount, block.Count, block.BitCount, 0,
                 block.Resolution};
    return answer;
}

int mvFilePlugInReadImage(uint32_t number, const char* path, MemHandle* image, uint32_t frame,
                          uint32_t layer, uint32_t wantedBitCount, int* err)
{
    FileReadImageParam request = {.Size = sizeof request,
                                  .Path = path,
                                  .Image = 0,
                                  .Frame = frame,
                                  .Layer = layer,
                                  .WantedBitCount = wantedBitCount,
                                  .PositionZ = MV_NO_POSITION_Z,
                                  .Reserved = {}};
    // The request form sets Image whatever the answer, so the caller's handle becomes 0 when no
    // image was read.
    const int answer = mvFilePlugInReadImage2(number, &request, err);
    *image = request.Image;
    return answer;
}

int mvFilePlugInReadImage2(uint32_t number, FileReadImageParam* request, int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Path = request->Path;
    call.Block.Frame = request->Frame;
    call.Block.Layer = request->Layer;
    call.Block.WantedBitCount = request->WantedBitCount;
    call.Block.PositionZ = request->PositionZ;
    const int answer = call.Run(FILE_READ_IMAGE);
    // The owner takes the image before the answer is looked at. Only answer 1 releases it to the
    // caller; with any other the caller gets 0 and the handle stays with the owner.
    OwnedHandle image(call.Block.Image);
    request->Image = answer == 1 ? image.Release() : 0;
    return answer;
}

int mvFilePlugInWriteImage(uint32_t number, const char* path, MemHandle image, uint32_t creator,
                           int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Path = path;
    // Unlike in reading, no owner is made for the handle, so this function does not free the
    // caller's image.
    call.Block.Image = image;
    call.Block.Creator = creator;
    return call.Run(FILE_WRITE_IMAGE);
}

int mvFilePlugInSettingDialog(uint32_t number, MvWindow parent, MvWindow* dialog, int* err)
{
    return PlugInCall(filePlugIns, number, err).RunDialog(FILE_SETTING_DIALOG, parent, dialog);
}

int mvFilePlugInSelectLayerDialog(uint32_t number, const char* path, MvWindow parent,
                                  MvWindow* dialog, uint32_t* layer, int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Path = path;
    // Any answer but 1 stores layer 0. A chosen layer may be 0 as well, so the caller has to go by
    // the answer.
    const int answer = call.RunDialog(FILE_SELECT_LAYER_DIALOG, parent, dialog);
    *layer = answer == 1 ? call.Block.Layer : 0;
    return answer;
}

int mvFilePlugInSetMovieCompression(uint32_t number, int* err)
{
    return PlugInCall(filePlugIns, number, err).Run(FILE_SET_MOVIE_COMPRESSION);
}

int mvFilePlugInCreateMovie(uint32_t number, const char* path, int32_t left, int32_t top,
                            int32_t right, int32_t bottom, uint32_t framesPerSecond,
                            uint32_t creator, int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Path = path;
    // Rectangle, rate and creator are given once, here; the blocks for later frames carry just an
    // image and its hold count.
    call.Block.MovieRect = {left, top, right, bottom};
    call.Block.FramesPerSecond = framesPerSecond;
    call.Block.Creator = creator;
    return call.Begin(FILE_CREATE_MOVIE, FILE_RECOVER_MOVIE);
}

int mvFilePlugInAddMovie(uint32_t number, MemHandle image, uint32_t holdCount, int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Image = image;
    call.Block.HoldCount = holdCount;
    return call.Continue(FILE_ADD_MOVIE);
}

int mvFilePlugInCloseMovie(uint32_t number, int* err)
{
    return PlugInCall(filePlugIns, number, err).End(FILE_CLOSE_MOVIE);
}

void mvFilePlugInRecoverMovie(uint32_t number)
{
    // Recovery ends the movie by the same route as closing, but has no place to report a code.
    PlugInCall(filePlugIns, number, nullptr).End(FILE_RECOVER_MOVIE);
}

int mvFilePlugInAddSoundMovie(uint32_t number, const char* moviePath, const char* soundPath,
                              int* err)
{
    PlugInCall call(filePlugIns, number, err);
    call.Block.Path = moviePath;
    call.Block.SoundPath = soundPath;
    // This is a single Run, not a Continue: it stands outside the sequence of an open movie and
    // names the finished file by its path.
    return call.Run(FILE_ADD_SOUND_MOVIE);
}
