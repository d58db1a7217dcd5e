// The modal dialogs that the system's programs share. Some results come back in exported data,
// which keeps its values until the next dialog of its kind.
#pragma once

#include "utility/window/dialog.h"

#include <string>
#include <vector>

extern "C" {
/// What a file dialog was left with; see FileDialogArgument.
MV_EXPORT extern int32_t mv_g_nArguments[5];
MV_EXPORT extern int32_t mv_g_nNewWidth;
MV_EXPORT extern int32_t mv_g_nNewHeight;
MV_EXPORT extern int32_t mv_g_nWinResizePos; ///< 1 to 9, row by row from the top left.
MV_EXPORT extern uint32_t mv_g_cr;           ///< As 0x00BBGGRR.
}

namespace movra {

struct DialogPlace {
    QWidget* Owner = nullptr;
    const QWidget* Placement = nullptr; ///< What the dialog is centred over.
    MvWindow* DialogWindow = nullptr;   ///< If not null, holds the dialog while it is open.
};

// Files

struct FileType {
    QString Name;
    QStringList Patterns; ///< They match in any letter case.
};

/// The types of a list in the form that mvwFilePlugInMakeFilter gives.
MV_EXPORT std::vector<FileType> ReadFileTypes(const char* filter);

struct FileRequest {
    DialogPlace Place = {};
    QString Title = {}; ///< Empty for the usual one.
    std::vector<FileType> Types = {};
    int FilterIndex = 1; ///< In and out: the chosen type, counted from 1.
    std::string InitialDir = {};
    std::string File = {}; ///< In: the name to offer. Out: the whole path.
};

/// The entries of mv_g_nArguments after a confirmed file dialog.
enum FileDialogArgument {
    kArgumentTypeCount,
    kArgumentTypeIndex, ///< Counted from 0.
    kArgumentOption,    ///< Full Color View, Line Layer or Select One.
    kArgumentGrayLayerView,
    kArgumentSizeIndex, ///< 0 to 6: four, three and two times, then one to a quarter.
};

/// What the open dialog has besides the usual. All but the first have the preview.
enum class OpenDialogMode { Plain, Preview, ViewOptions, LineLayer, SelectOne };

struct OpenFileParams {
    uint32_t Capabilities = 0; ///< Of the plug-ins that may read the preview.
    bool Option = false;
    bool GrayLayerView = false;
    int SizeIndex = 3;
};

struct SaveFileParams {
    bool HasGrayLayers = false; ///< If so, formats that cannot hold them are refused.
    uint32_t Capabilities = 0;
};

/// Asks for a file that exists; false on a cancel.
MV_EXPORT bool mvwGetOpenFileName(FileRequest& request, OpenDialogMode mode = OpenDialogMode::Plain,
                                  const OpenFileParams& params = {});

/// Asks for a name with the extension of the chosen type, and before replacing a file.
MV_EXPORT bool mvwGetSaveFileName(FileRequest& request, const SaveFileParams& params = {});

enum SoundKinds { kWaveFiles = 1, kAiffFiles = 2 };

/// Asks for a sound file, and lets the user listen to a WAVE first. With an empty path it opens
/// where it was last confirmed.
MV_EXPORT bool mvwOpenWaveDlgProc(const DialogPlace& place, std::string& path, int kinds);

// Folders. They come back with no "/" at the end, unless they are the root.

/// Walks through folders, from the request's InitialDir, and can make new ones. The result is in
/// File.
MV_EXPORT bool mvwSelectFolderDlg(FileRequest& request);

enum class FolderRoot { Desktop = 0, Documents = 5, Computer = 17, Home = 40 };

struct BrowseFolderParams {
    MvWindow* DialogWindow = nullptr;
    FolderRoot Root = FolderRoot::Desktop; ///< The desktop and the computer hold everything.
    QString Title = {};
};

/// Shows folders as a tree, with `path` selected at first.
MV_EXPORT bool mvwBrowseForFolder(QWidget* owner, std::string& path,
                                  const BrowseFolderParams& params);

// Small dialogs

/// Asks for mv_g_nNewWidth and mv_g_nNewHeight, offering the size of a picture on the clipboard.
MV_EXPORT DialogResult mvwNewFileDlgProc(const DialogPlace& place, int width, int height);

/// Asks for a line's width, as mv_g_nNewWidth.
MV_EXPORT DialogResult mvwLineDlgProc(const DialogPlace& place, int width);

/// Asks for mv_g_nNewWidth, mv_g_nNewHeight and mv_g_nWinResizePos.
MV_EXPORT DialogResult mvwImageResizeDlgProc(const DialogPlace& place, int width, int height);

/// Asks for mv_g_cr, which follows the controls even if the dialog is then cancelled.
MV_EXPORT DialogResult mvwColorSelectDlgProc(const DialogPlace& place, const QString& title,
                                             uint32_t color, uint32_t foreground);

/// Shows the running program's version, and those of its components.
MV_EXPORT DialogResult mvwAboutDlgProc(const DialogPlace& place);

} // namespace movra
