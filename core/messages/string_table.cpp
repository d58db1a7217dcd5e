#include "core/messages/string_table.h"

#include "platform/error_code.h"

#include <algorithm>

namespace movra {
namespace {

bool IsUnwritable(int code)
{
    return code == MVERR_ACCESS_DENIED || code == MVERR_WRITE_PROTECTED || code == MVERR_DISK_FULL;
}

using enum Message;
using enum MessageBox;

constexpr MessageEntry kMessages[] = {
    {None, Warning, ""},
    {CannotLaunch, Warning, "Unable to launch the application!"},
    {NoMemoryForScore, Warning, "Not enough memory to create a new x-sheet!", IsOutOfMemory},
    {NoMemoryForRenderingWindow, Warning, "Not enough memory to create the Rendering window!",
     IsOutOfMemory},
    {NoMemoryForStage, Warning, "Not enough memory to create the Stage window!", IsOutOfMemory},
    {NoMemoryForZView, Warning, "Not enough memory to create the Z-view window!", IsOutOfMemory},
    {NoMemoryForRendering, Warning, "Not enough memory to do rendering!", IsOutOfMemory},
    {NoMemoryForCommand, Warning, "Not enough memory to execute this command!", IsOutOfMemory},
    {CannotOpenScore, Warning, "Failed to open the x-sheet!"},
    {CannotSaveScore, Warning, "Failed to save the x-sheet!"},
    {CannotSaveImage, Warning, "Failed to save the image!"},
    {ReadOnlyFile, Warning, "%1 is read-only, unable to overwrite!"},
    {CannotOpenSceneFolder, Warning, "Failed to open the scene folder!"},
    {CannotCreateLog, Warning, "Failed to create a log file!", IsUnwritable},
    {WrongVersion, Warning, "Wrong x-sheet version!"},
    {SizeNotSupported, Warning,
     "This format does not support the specified size, unable to export!"},
    {PlugInNotFound, Warning, "Unable to find the plug-in file %1!", IsNotFound},
    {PlugInVersionDiffers, Warning,
     "The plug-in (%1) registered in the x-sheet is a different version from that in the plug-in "
     "folder!"},
    {PlugInNotUsable, Warning,
     "This version of the plug-in (%1) cannot be used with the current version of %2!"},
    {ExportPlugInNotFound, Warning,
     "Unable to export because the plug-in file %1 cannot be found!"},
    {CelBankImagesNotFound, Warning,
     "Unable to find the images in CelBank %1, this CelBank will be deleted!", IsNotFound},
    {CelBankPlugInNotFound, Warning,
     "Unable to find the plug-in required to open the images in CelBank %1!", IsNotFound},
    {SavePlugInNotFound, Warning, "Unable to find the plug-in required to save the image!",
     IsNotFound},
    {ImportPlugInNotFound, Warning, "Unable to find the required plug-in to import the file %1!",
     IsNotFound},
    {RenderingFilesNotFound, Warning,
     "Unable to find the plug-in or image files required for rendering!", IsNotFound},
    {NestingLoop, Warning,
     "Unable to do rendering! The x-sheet %1 imported in the current x-sheet %2 may cause infinite "
     "loop."},
    {NoMemoryForUndo, Warning,
     "Not enough memory to create undo buffer for further operation. Please save the x-sheet and "
     "close it!"},
    {DDRNotConnected, Warning, "DDR not connected!"},
    {CannotExportToDDR, Warning, "Failed to export to DDR!"},
    {ASPINotInstalled, Warning, "ASPI not installed!", IsLibraryMissing},
    {LayerNameTaken, Warning, "An existing layer has the same name!"},
    {TapNameTaken, Warning, "An existing pegbar has the same name!"},
    {CelBankNameTaken, Warning, "An existing celbank has the same name!"},
    {NoImagesInSelection, Warning, "No imported celbank images within the selection!"},
    {CannotInbetweenPath, Warning,
     "Unable to InBetween along this path! Please choose another InBetween mode or move the "
     "keyframes."},
    {NoFilePlugIns, Warning, "Unable to find the file plug-in!"},
    {NoEffectPlugIns, Warning, "Unable to find the effect plug-in!"},
    {NoDDRPlugIns, Warning, "Unable to find the DDR plug-in!"},
    {UserAbort, Warning, "User Abort!"},
    {ExportFolder, Warning, "Export folder \"%1\""},
    {ExportFolderChanged, Warning, "Change export folder \"%1\""},
    {AskDropMissingEffect, YesNo,
     "Unable to find the plug-in %1! Delete this plug-in layer on opening?"},
    {AskDropOutdatedEffect, YesNo,
     "Wrong version of the plug-in %1! (The plug-in version registedred in the x-sheet is %2.) "
     "Delete this plug-in layer on opening?"},
    {AskDeleteImages, YesNo,
     "Are you sure you want to delete the imported images from the celbank?"},
    {AskDeleteEffect, YesNo, "Are you sure you want to delete the effects layer %1?"},
    {AskDeleteLinkedTap, YesNo,
     "Layer %2 is linked to the current pegbar %1. Are you sure you want to delete the current "
     "pegbar?"},
    {AskDeleteLinkedCelBank, YesNo,
     "Layer %2 is linked to the current celbank %1. Are you sure you want to delete the current "
     "celbank?"},
    {AskDeleteLowerCelBank, YesNo,
     "The Lower Layer of Layer %2 is linked to the current celbank %1. Are you sure you want to "
     "delete the current celbank?"},
    {AskDeleteUpperCelBank, YesNo,
     "The Upper Layer of Layer %2 is linked to the current celbank %1. Are you sure you want to "
     "delete the current celbank?"},
    {AskDeleteMaskCelBank, YesNo,
     "The Effects Layer of Layer %2 is linked to the current celbank %1. Are you sure you want to "
     "delete the current celbank?"},
    {AskClearPreferences, YesNo, "Clear the preferences upon start?"},
    {AskSaveChanges, YesNoCancel, "Save changes to %1?"},
    {AskRevert, YesNo, "Ignore all changes to the x-sheet and revert to its last saved version?"},
    {AskDeleteSound, YesNo, "Are you sure you want to delete the sound imported in the x-sheet?"},
    {AskReplaceMovie, YesNo,
     "An existing movie file has the same name. Replace the existing movie file? (Select \"No\" to "
     "automatically save it with another name.)"},
};

constexpr struct {
    StringID Id;
    const char* Text;
} kStrings[] = {
    {StringID::ScoreLoading, "X-sheet Loading..."},
    {StringID::CelBankImporting, "CelBank importing..."},
    {StringID::CelBankReloading, "CelBank reloading..."},
    {StringID::Smoothing, "Smoothing..."},
};

} // namespace

const MessageEntry& FindMessage(Message id)
{
    const auto* found = std::ranges::find(kMessages, id, &MessageEntry::Id);
    return found != std::end(kMessages) ? *found : kMessages[0];
}

const char* cmLoadString(StringID id)
{
    for (const auto& entry : kStrings) {
        if (entry.Id == id)
            return entry.Text;
    }
    return "";
}

} // namespace movra
