// The state of the export that is running; there is at most one.
#pragma once

#include "core/edit/score_window.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/export_info.h"
#include "utility/file/file.h"

namespace movra {

struct ExportState {
    bool IsRunning = false;
    ExportPreferences Preferences;
    std::vector<std::string> Batch; ///< The sheets of a batch; empty for one sheet.
    size_t BatchIndex = 0;

    ScoreWindow* Window = nullptr; ///< The sheet's window; null in a batch between sheets.
    ScoreData Score;               ///< What is exported: the sheet as its first frame found it.
    bool HasBegunScore = false;
    int CurrentFrame = 0;

    // Files
    uint32_t PlugInNumber = 0;
    FilePlugInInfo PlugIn = {};
    int FolderIndex = 0;
    std::string SubFolder; ///< Ends in a separator, or is empty.
    bool IsMoviePending = false;
    bool IsMovieOpen = false;
    std::string MoviePath;
    MvRect ExportRect = {};
    int FrameStep = 1;
    int FileNumber = 0;

    // Recording
    bool IsRecording = false;
    bool IsScoreRecording = false; ///< Begun for this sheet, at its own in-point.
    int RecorderFrame = 0;
    MvRect RecorderRect = {};

    OwnedHandle FrameImage; ///< The composited frame, of the camera's size.
    OwnedHandle RecorderImage;
    OwnedHandle RecorderPrevious;
    OwnedHandle FileImage; ///< The frame at the export size, when that is not the camera's.
    OwnedHandle FilePrevious;

    MvFile* Log = nullptr; ///< Of a batch.
    std::string LogPath;

    void FreeImages()
    {
        FrameImage = {};
        RecorderImage = {};
        RecorderPrevious = {};
        FileImage = {};
        FilePrevious = {};
    }

    bool HasMovieCapability() const { return (PlugIn.Format.Capabilities & FPCAP_MOVIE) != 0; }
    uint32_t Recorder() const { return static_cast<uint32_t>(Preferences.DDRMachine - 1); }
};

ExportState& cmExportState();

/// The rendering settings of the sheet being exported.
const CompositeInfo& ExportSettings(const ExportInfo& info);

/// Ends the sheet, completing its movie, or dropping it when the sheet failed, and in a batch
/// closing its window; ends the export after the last sheet. Answers the result, or false if the
/// movie could not be completed.
bool EndScore(const ExportInfo& info, bool result);

/// What files are written from: the frame at the export size.
MemHandle FileSource();

/// Stretches one image over the whole of another.
void Resample(MemHandle target, MemHandle source);

/// Ends a sheet whose first frame could not be prepared.
void CleanUpScore(const ExportInfo& info);

} // namespace movra
