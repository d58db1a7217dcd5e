// What an export is asked to do.
#pragma once

#include "core/score/header.h"

#include <string>
#include <vector>

namespace movra {

/// As a width or a height.
inline constexpr int kCameraSize = -1;
inline constexpr int kHalfCameraSize = -2;

struct ExportFolder {
    std::string Path;
    bool IsUsed = false;

    bool operator==(const ExportFolder&) const = default;
};

struct ExportInfo {
    bool DoesExportHardDisk = true;
    int FileFormat = 1; ///< Counted from 1 among the plug-ins that write.
    /// Each takes over when the one before it fails. The first is always used.
    std::array<ExportFolder, 4> Folders = {{{{}, true}, {}, {}, {}}};
    int Width = 640;
    int Height = 480;
    bool DoesntExportSameImage = true; ///< A run of identical frames is written once.
    int StartFileNumber = 1;
    int FrameStep = 1;
    bool DoesExportSound = false;
    bool DoesExportDDR = false;
    TimeCode In;        ///< Where recording begins; negative for the sheet's own in-point.
    int StartStill = 0; ///< For how many more frames the recorder holds the first picture.
    int EndStill = 0;
    int StartFrame = 0;
    int EndFrame = 0;
    bool DoesExportScoreInfo = false;
    int ScoreInfoFrame = 30; ///< How many frames the information card lasts.
    bool DoesUseCompositeDlg = true;

    bool operator==(const ExportInfo&) const = default;
};

/// What an export takes from the user's preferences.
struct ExportPreferences {
    int FigureCount = 4; ///< The digits of a still file's number.
    int DDRMachine = 1;  ///< The recorder, counted from 1.
    bool DoesInvertTeleCineField = false;
    int AlertMode = 1; ///< 0 none, 1 the standard sound, 2 the file WaveFullPath.
    std::string WaveFullPath;
    CompositeInfo BatchCompositeInfo; ///< For a batch that shows the Rendering Settings dialog.
    /// Where a batch's log may go, in the order tried.
    std::vector<std::string> LogFolders;
};

inline ExportInfo cmDefaultExportInfo()
{
    return {};
}

} // namespace movra
