/*
 * Holds the program's wording in two constant tables and looks entries up by number. FindMessage
 * serves the pending error: cmSetErrorID asks an entry's test whether the message suits a failure
 * code, and later the text and the kind of box are taken from the same entry. mvLoadString serves
 * plain labels, which have neither test nor box. Both searches go from the top and take the first
 * match, and both have an answer for a number that is not listed. Nothing is allocated or changed
 * here, so the lookups need no setting up and work in any order.
 */
#include "core/messages/string_table.h"

#include "platform/error_code.h"

#include <algorithm>

namespace movra {
namespace {

// The test for CannotCreateLog. With MVERR_DISK_FULL, for one, that message is recorded; with
// MVERR_OUT_OF_MEMORY this answers false and cmSetErrorID drops the message.
bool IsUnwritable(int code)
{
    return code == MVERR_ACCESS_DENIED || code == MVERR_WRITE_PROTECTED || code == MVERR_DISK_FULL;
}

using enum Message;
using enum MessageBox;

// The row for None has to stay first, since FindMessage falls back on element 0; the order of the
// others is free. A row without a fourth member has a null test and suits any code. The places may
// come in either order: with "A" and "B" as the pending texts, AskDeleteLinkedTap begins "Layer B
// is linked to the current pegbar A". There is no escape for a plain percent sign, as whatever
// follows one is taken for a place's digit. Two inserted texts of 255 bytes leave 258 of the
// buffer's 768 for a message's own words.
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
    {CannotReadInbetweenFile, Warning, "Failed to read the InBetween settings file %1!"},
    {CannotSaveInbetweenFile, Warning, "Failed to save the InBetween settings file %1!"},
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
    {CannotReadCelBank, Warning, "Unable to read the images in CelBank %1!"},
};

// Many numbers are reached as the first of a run plus an offset: FirstCameraSize + 4 is 1024, "04
// : 720 * 480", and FirstUnit + 1 is 1041, "mm". A run therefore needs a row for each number in
// it, as a gap would come out as an empty label, and a row's number matters where its place in the
// table does not. Numbers without a name of their own are written as casts, such as StringID(611)
// for the second blend mode; the enumeration has a fixed underlying type, so such values are
// valid.
constexpr struct {
    StringID Id;
    const char* Text;
} kStrings[] = {
    {StringID::FrameCounter, "Frame"},
    {StringID::UnitsLabel, "Units:"},
    {StringID::ScoreLoading, "X-sheet Loading..."},
    {StringID::NewScoreCaption, "New X-sheet"},
    {StringID::GeneralSettingsCaption, "General Settings"},
    {StringID::FirstCameraSize, "Custom"},
    {StringID::FirstCameraSize + 1, "01 : 320 * 240"},
    {StringID::FirstCameraSize + 2, "02 : 640 * 480"},
    {StringID::FirstCameraSize + 3, "03 : 648 * 486"},
    {StringID::FirstCameraSize + 4, "04 : 720 * 480"},
    {StringID::FirstCameraSize + 5, "05 : 720 * 486"},
    {StringID::FirstCameraSize + 6, "06 : 720 * 540"},
    {StringID::FirstCameraSize + 7, "07 : 720 * 576"},
    {StringID::FirstCameraSize + 8, "08 : 768 * 576"},
    {StringID::FirstCameraSize + 9, "09 : 1024 * 768"},
    {StringID::FirstCameraSize + 10, "10 : 1280 * 720"},
    {StringID::FirstCameraSize + 11, "11 : 1280 * 960"},
    {StringID::FirstCameraSize + 12, "12 : 1920 * 1080"},
    {StringID::LastCameraSize, "13 : 2048 * 1536"},
    {StringID::FirstUnit, "pixel"},
    {StringID::FirstUnit + 1, "mm"},
    {StringID::LastUnit, "inch"},
    {StringID::FirstSheetView, "Seconds + Frames"},
    {StringID::FirstSheetView + 1, "Feet"},
    {StringID::FirstSheetView + 2, "Frame Number"},
    {StringID::LastSheetView, "Page + Frame Number"},
    {StringID::SelectExportFolder, "Select Export Folder"},
    {StringID::GoToCaption, "GOTO"},
    {StringID::SendToDDRCaption, "Send To DDR"},
    {StringID::Mono, "Mono"},
    {StringID::Stereo, "Stereo"},
    {StringID::Bit, "Bit"},
    {StringID::KiloHertz, "kHz"},
    {StringID::Seconds, "Seconds"},
    {StringID::CelBankImporting, "CelBank importing..."},
    {StringID::CelBankReloading, "CelBank reloading..."},
    {StringID::FirstBlendMode, "Normal"},
    {StringID(611), "Add"},
    {StringID(612), "Lighter"},
    {StringID(613), "Darker"},
    {StringID(614), "Subtract"},
    {StringID(615), "Difference"},
    {StringID(616), "Multiply"},
    {StringID(617), "Screen"},
    {StringID(618), "Backlight"},
    {StringID(619), "Gray Mask"},
    {StringID::LastBlendMode, "Alpha Mask"},
    {StringID::FirstTransparencyMode, "White Transparent"},
    {StringID(631), "Alpha Channel"},
    {StringID(632), "Alpha Channel (Invert)"},
    {StringID::LastTransparencyMode, "Opaque"},
    {StringID::ResolutionLowest, "Lowest"},
    {StringID::ResolutionLow, "Low"},
    {StringID(1303), "Mid"},
    {StringID::ResolutionGood, "Good"},
    {StringID::ResolutionHigh, "High"},
    {StringID::SmoothingLayerSettings, "Layer Settings"},
    {StringID(1311), "Auto"},
    {StringID(1312), "All"},
    {StringID::SmoothingOff, "Off"},
    {StringID::OneThread, "1 Thread"},
    {StringID(1321), "2 Threads"},
    {StringID::FourThreads, "4 Threads"},
    {StringID::CardTitle, "Title:"},
    {StringID::CardEpisode, "Episode:"},
    {StringID::CardSequence, "Sequence:"},
    {StringID::CardTake, "Take:"},
    {StringID::CardMemo, "Memo:"},
    {StringID::Smoothing, "Smoothing..."},
};

} // namespace

// The reference is to a constant that lasts as long as the program, so a caller may keep it, or
// the text in it, without copying.
const MessageEntry& FindMessage(Message id)
{
    // The search compares the Id member of each row, not its position, because the numbers have
    // gaps: CannotLaunch is 1 and the next, NoMemoryForScore, is 10.
    const auto* found = std::ranges::find(kMessages, id, &MessageEntry::Id);
    // A number without a row gets the entry of None: a Warning box, no text and no test.
    // cmSetErrorID would still record such a number, and its box would show nothing but the first
    // pending text, so a new Message needs a row of its own.
    return found != std::end(kMessages) ? *found : kMessages[0];
}

// The result points to a string literal, so it stays valid and must be neither changed nor freed.
const char* mvLoadString(StringID id)
{
    // The rows are not sorted by number (CelBankImporting, 550, comes after Seconds, 2004), so a
    // binary search would miss some of them.
    for (const auto& entry : kStrings) {
        if (entry.Id == id)
            return entry.Text;
    }
    // An unknown number gives an empty string and not null, so the result can be used as text
    // without a check.
    return "";
}

} // namespace movra
