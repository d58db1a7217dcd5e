// File plug-ins: they read and write images (.mpi) or movies (.mpm). Plain C.
#pragma once

#include "plugin-manager/api/plug_in.h"

/// Every selector is given Header and, after the first, PlugInHandle.
enum {
    /// Out: Header.InterfaceVersion, Format, PlugInHandle. Answering 0 with no code declines
    /// this host; answering 0 with a code stops the host's start-up.
    FILE_GET_INFORMATION = 0,
    /// In: Path, Layer. Out: ImageRect, FrameCount, Count, BitCount, Resolution.
    FILE_GET_IMAGE_INFORMATION = 1,
    /// In: Path. Answers whether the file is of this format.
    FILE_CHECK_FILE = 2,
    /// In: Path, WantedBitCount, Frame, Layer, PositionZ. Out: Image, which passes to the host
    /// when the answer is exactly 1.
    FILE_READ_IMAGE = 3,
    /// In: Path, Image, Creator.
    FILE_WRITE_IMAGE = 4,
    /// Runs the compression dialog, and answers whether it was confirmed.
    FILE_SET_MOVIE_COMPRESSION = 5,
    /// In: Path, Creator, MovieRect, FramesPerSecond. After a success the plug-in stays loaded
    /// until the movie is closed or recovered; after a failure FILE_RECOVER_MOVIE follows at once.
    FILE_CREATE_MOVIE = 6,
    /// In: Image, HoldCount.
    FILE_ADD_MOVIE = 7,
    /// Completes the movie.
    FILE_CLOSE_MOVIE = 8,
    /// Gives the movie up, and deletes what was written of it.
    FILE_RECOVER_MOVIE = 9,
    /// In: Path of a closed movie, SoundPath.
    FILE_ADD_SOUND_MOVIE = 10,
    /// Runs the plug-in's own dialog, or its about box.
    FILE_SETTING_DIALOG = 11,
    /// In: Path. Out: Layer, which counts when the answer is exactly 1.
    FILE_SELECT_LAYER_DIALOG = 12,
    /// The last call: save settings and release PlugInHandle.
    FILE_DESTROY = 13
};

/// What a format can do.
enum {
    FPCAP_NATIVE = 0x01,   ///< It is the system's own, and its files can hold tags.
    FPCAP_MOVIE = 0x02,    ///< Its files are created, filled frame by frame and closed.
    FPCAP_LAYERED = 0x04,  ///< Its files have layers for the user to choose from.
    FPCAP_READ = 0x08,     ///< It reads images.
    FPCAP_WRITE = 0x10,    ///< It writes images or movies.
    FPCAP_SOUND = 0x20,    ///< It adds a sound track to a written movie.
    FPCAP_QUICKTIME = 0x40 ///< It needs QuickTime.
};

/// The one kind of data that hosts ask about: a layer of grey levels.
enum { FPDATA_GREY_LAYER = 0x80 };

enum { MV_MAX_TYPE_CODES = 10 };

/// The PositionZ of an image that hangs on no pegbar.
#define MV_NO_POSITION_Z (-30000.0)

typedef struct MV_PACKED FileFormat {
    char Name[MV_TEXT_SIZE];               ///< As users see it.
    char Extensions[MV_TEXT_SIZE];         ///< Without dots, separated by blanks.
    uint32_t Reserved;                     ///< 1.
    uint32_t TypeCodes[MV_MAX_TYPE_CODES]; ///< Four characters each, the first in the high byte.
    uint32_t TypeCodeCount;
    uint16_t ReadDataKinds; ///< FPDATA_ bits.
    uint16_t WriteDataKinds;
    uint32_t MaxWidth;
    uint32_t MaxHeight;
    uint32_t Capabilities; ///< FPCAP_ bits.
} FileFormat;

typedef struct MV_PACKED FilePlugInParam {
    PlugInHeader Header;
    FileFormat Format;
    const char* Path;
    MvRect ImageRect;
    uint32_t FrameCount; ///< 1 for a still image.
    uint32_t Count;      ///< 1.
    uint32_t BitCount;   ///< Of the stored image.
    double Resolution;   ///< In dots per inch; 0 when the format has none.
    MemHandle Image;
    uint32_t WantedBitCount; ///< 24 or 32; 0 means 32.
    uint32_t Frame;          ///< Counted from 1.
    uint32_t Layer;
    uint32_t Creator; ///< A four-character code for the new file.
    MvRect MovieRect;
    uint32_t HoldCount; ///< How many frames the image lasts.
    uint32_t FramesPerSecond;
    const char* SoundPath;
    MemHandle PlugInHandle; ///< The plug-in's own; how it keeps settings from call to call.
    double PositionZ;       ///< Of the pegbar that carries the image, or MV_NO_POSITION_Z.
    uint8_t Reserved[16];
} FilePlugInParam;

MV_API int MVFILEENTRY(uint32_t hostId, int32_t selector, FilePlugInParam* block, int* err);

MV_FIELD_AT(FilePlugInParam, Format.Name, 0x28);
MV_FIELD_AT(FilePlugInParam, Format.Extensions, 0x68);
MV_FIELD_AT(FilePlugInParam, Format.TypeCodes, 0xAC);
MV_FIELD_AT(FilePlugInParam, Format.TypeCodeCount, 0xD4);
MV_FIELD_AT(FilePlugInParam, Format.ReadDataKinds, 0xD8);
MV_FIELD_AT(FilePlugInParam, Format.WriteDataKinds, 0xDA);
MV_FIELD_AT(FilePlugInParam, Format.MaxWidth, 0xDC);
MV_FIELD_AT(FilePlugInParam, Format.MaxHeight, 0xE0);
MV_FIELD_AT(FilePlugInParam, Format.Capabilities, 0xE4);
MV_FIELD_AT(FilePlugInParam, Path, 0xE8);
MV_FIELD_AT(FilePlugInParam, ImageRect, 0xEC);
MV_FIELD_AT(FilePlugInParam, FrameCount, 0xFC);
MV_FIELD_AT(FilePlugInParam, Count, 0x100);
MV_FIELD_AT(FilePlugInParam, BitCount, 0x104);
MV_FIELD_AT(FilePlugInParam, Resolution, 0x108);
MV_FIELD_AT(FilePlugInParam, Image, 0x110);
MV_FIELD_AT(FilePlugInParam, WantedBitCount, 0x114);
MV_FIELD_AT(FilePlugInParam, Frame, 0x118);
MV_FIELD_AT(FilePlugInParam, Layer, 0x11C);
MV_FIELD_AT(FilePlugInParam, Creator, 0x120);
MV_FIELD_AT(FilePlugInParam, MovieRect, 0x124);
MV_FIELD_AT(FilePlugInParam, HoldCount, 0x134);
MV_FIELD_AT(FilePlugInParam, FramesPerSecond, 0x138);
MV_FIELD_AT(FilePlugInParam, SoundPath, 0x13C);
MV_FIELD_AT(FilePlugInParam, PlugInHandle, 0x140);
MV_FIELD_AT(FilePlugInParam, PositionZ, 0x144);
MV_ON_32_BITS(sizeof(FilePlugInParam) == 348);
