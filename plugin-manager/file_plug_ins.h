// The file plug-ins as a host sees them. Plain C, for the GUI thread.
//
// A plug-in's number is its position in the table, from 0. Its index is its position, from 1,
// among those that have every FPCAP_ bit of a mask, which is how a list of file types counts.
// What names no plug-in gives MVERR_NO_PLUGIN.
#pragma once

#include "plugin-manager/api/file_plug_in.h"

typedef struct FilePlugInInfo {
    uint32_t FileVersion; ///< a.b.c as a << 24 | b << 16 | c.
    uint32_t InterfaceVersion;
    uint32_t Number;
    FileFormat Format;
    const char* Path; ///< Good until mvDestroyFilePlugIn.
} FilePlugInInfo;

typedef struct MV_PACKED FileReadImageParam {
    uint32_t Size;
    const char* Path;
    MemHandle Image; ///< Out: a new image for the caller to free, or 0.
    uint32_t Frame;
    uint32_t Layer;
    uint32_t WantedBitCount; ///< 24 or 32; 0 means 32.
    double PositionZ;
    uint8_t Reserved[8];
} FileReadImageParam;

typedef struct FileImageInfo {
    MvRect Rect;
    uint32_t FrameCount;
    uint32_t Count;
    uint32_t BitCount;
    uint32_t Reserved;
    double Resolution;
} FileImageInfo;

MV_ON_32_BITS(sizeof(FileReadImageParam) == 40 && sizeof(FileImageInfo) == 40);

// The registry

/// Register the plug-ins of a folder tree that have the required capabilities, with Japanese (_J)
/// or English (_E) texts. The plain forms refuse the system's own format. The D forms, for
/// compositing, take it, take movie formats for writing only, and refuse layered formats.
MV_API int mvInitializeFilePlugIn_J(MvWindow mainWindow, uint32_t required, const char* folder,
                                    uint32_t hostId, int* err);
MV_API int mvInitializeFilePlugIn_JD(MvWindow mainWindow, uint32_t required, const char* folder,
                                     uint32_t hostId, int* err);
MV_API int mvInitializeFilePlugIn_E(MvWindow mainWindow, uint32_t required, const char* folder,
                                    uint32_t hostId, int* err);
MV_API int mvInitializeFilePlugIn_ED(MvWindow mainWindow, uint32_t required, const char* folder,
                                     uint32_t hostId, int* err);

/// Lets every plug-in save its settings, and empties the table.
MV_API void mvDestroyFilePlugIn(void);

MV_API uint32_t mvGetFilePlugInCount(void);
MV_API uint32_t mvGetFilePlugInCountEx(uint32_t mask);
MV_API int mvGetFilePlugInInformation(uint32_t number, FilePlugInInfo* info, int* err);

/// Find the first plug-in that has the mask and lists the extension of a file name or path.
MV_API int mvGetFilePlugInNumber(const char* name, uint32_t mask, uint32_t* number, int* err);
MV_API int mvGetFilePlugInIndex(const char* name, uint32_t mask, uint32_t* index, int* err);

MV_API int mvIndexToFilePlugInNumber(uint32_t index, uint32_t mask, uint32_t* number, int* err);
MV_API int mvFilePlugInNumberToIndex(uint32_t number, uint32_t mask, uint32_t* index, int* err);

/// A file dialog's types: for each plug-in with the mask a description and its patterns, then the
/// same for all of them together if asked, then `more`, which may be null and has "|" after each
/// text. Every text is terminated and an empty one ends the list. Free it with mvFreePtr.
MV_API char* mvwFilePlugInMakeFilter(uint32_t mask, int withAll, const char* more, int* err);

// The operations; each answers as the selector of its name does.

MV_API int mvFilePlugInCheckFile(uint32_t number, const char* path, int* err);
MV_API int mvGetFilePlugInImageInformation(uint32_t number, const char* path, uint32_t layer,
                                           FileImageInfo* info, int* err);
MV_API int mvFilePlugInReadImage(uint32_t number, const char* path, MemHandle* image,
                                 uint32_t frame, uint32_t layer, uint32_t wantedBitCount, int* err);
MV_API int mvFilePlugInReadImage2(uint32_t number, FileReadImageParam* request, int* err);
MV_API int mvFilePlugInWriteImage(uint32_t number, const char* path, MemHandle image,
                                  uint32_t creator, int* err);
MV_API int mvFilePlugInSettingDialog(uint32_t number, MvWindow parent, MvWindow* dialog, int* err);
MV_API int mvFilePlugInSelectLayerDialog(uint32_t number, const char* path, MvWindow parent,
                                         MvWindow* dialog, uint32_t* layer, int* err);
MV_API int mvFilePlugInSetMovieCompression(uint32_t number, int* err);

/// Begins the one movie that can be open. Closing or recovering must end it.
MV_API int mvFilePlugInCreateMovie(uint32_t number, const char* path, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom, uint32_t framesPerSecond,
                                   uint32_t creator, int* err);

/// With no movie open, these answer 0 and leave `err` alone.
MV_API int mvFilePlugInAddMovie(uint32_t number, MemHandle image, uint32_t holdCount, int* err);
MV_API int mvFilePlugInCloseMovie(uint32_t number, int* err);
MV_API void mvFilePlugInRecoverMovie(uint32_t number);

MV_API int mvFilePlugInAddSoundMovie(uint32_t number, const char* moviePath, const char* soundPath,
                                     int* err);
