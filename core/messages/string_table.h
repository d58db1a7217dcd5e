// The program's texts, by number.
#pragma once

#include "core/host.h"

#include <cstdint>
#include <string_view>

namespace movra {

/// What the user can be told or asked.
enum class Message : uint16_t {
    None = 0,
    CannotLaunch = 1,
    NoMemoryForScore = 10,
    NoMemoryForRenderingWindow = 11,
    NoMemoryForStage = 12,
    NoMemoryForZView = 13,
    NoMemoryForRendering = 14,
    NoMemoryForCommand = 15,
    CannotOpenScore = 20,
    CannotSaveScore = 21,
    CannotSaveImage = 22,
    ReadOnlyFile = 23,
    CannotOpenSceneFolder = 24,
    CannotCreateLog = 25,
    WrongVersion = 26,
    SizeNotSupported = 27,
    PlugInNotFound = 30,
    PlugInVersionDiffers = 31,
    PlugInNotUsable = 32,
    ExportPlugInNotFound = 33,
    CelBankImagesNotFound = 34,
    CelBankPlugInNotFound = 35,
    SavePlugInNotFound = 36,
    ImportPlugInNotFound = 37,
    RenderingFilesNotFound = 38,
    NestingLoop = 40,
    NoMemoryForUndo = 45,
    DDRNotConnected = 50,
    CannotExportToDDR = 51,
    ASPINotInstalled = 52,
    LayerNameTaken = 60,
    TapNameTaken = 61,
    CelBankNameTaken = 62,
    NoImagesInSelection = 63,
    CannotInbetweenPath = 64,
    NoFilePlugIns = 65,
    NoEffectPlugIns = 66,
    NoDDRPlugIns = 67,
    UserAbort = 68,
    ExportFolder = 69,
    ExportFolderChanged = 70,
    CannotReadInbetweenFile = 71,
    CannotSaveInbetweenFile = 72,
    AskDropMissingEffect = 80,
    AskDropOutdatedEffect = 81,
    AskDeleteImages = 84,
    AskDeleteEffect = 85,
    AskDeleteLinkedTap = 86,
    AskDeleteLinkedCelBank = 87,
    AskDeleteLowerCelBank = 88,
    AskDeleteUpperCelBank = 89,
    AskDeleteMaskCelBank = 90,
    AskClearPreferences = 91,
    AskSaveChanges = 92,
    AskRevert = 93,
    AskDeleteSound = 94,
    AskReplaceMovie = 95,
    CannotReadCelBank = 96,
};

struct MessageEntry {
    Message Id;
    MessageBox Box;
    std::string_view Text; ///< %1 and %2 stand for the pending error's texts.
    /// Whether the message is true of a failure with this code; null when it always is.
    bool (*Fits)(int code) = nullptr;
};

/// The entry of a message; one with no text for a number that is none.
const MessageEntry& FindMessage(Message id);

/// The other texts.
enum class StringID : uint16_t {
    FrameCounter = 240,
    UnitsLabel,
    ScoreLoading = 280,
    NewScoreCaption = 1000,
    GeneralSettingsCaption,
    FirstCameraSize = 1020,
    LastCameraSize = 1033,
    FirstUnit = 1040, ///< In the order of LengthUnit.
    LastUnit = 1042,
    FirstSheetView = 1050, ///< In the order of FrameMode.
    LastSheetView = 1053,
    SelectExportFolder = 1100,
    GoToCaption,
    SendToDDRCaption,
    Mono = 2000,
    Stereo,
    Bit,
    KiloHertz,
    Seconds,
    CelBankImporting = 550,
    CelBankReloading = 551,
    FirstBlendMode = 610, ///< And the other ten, in the order of BlendMode.
    LastBlendMode = 620,
    FirstTransparencyMode = 630, ///< And the other three, in the order of TransparencyMode.
    LastTransparencyMode = 633,
    ResolutionLowest = 1301, ///< Up to ResolutionHigh, 1305.
    ResolutionLow = 1302,
    ResolutionGood = 1304,
    ResolutionHigh = 1305,
    SmoothingLayerSettings = 1310, ///< Up to SmoothingOff, 1313.
    SmoothingOff = 1313,
    OneThread = 1320, ///< Then two and four.
    FourThreads = 1322,
    CardTitle = 1700, ///< The labels of the information card.
    CardEpisode,
    CardSequence,
    CardTake,
    CardMemo,
    Smoothing = 3000,
};

constexpr StringID operator+(StringID first, int offset)
{
    return static_cast<StringID>(static_cast<int>(first) + offset);
}

const char* mvLoadString(StringID id);

} // namespace movra
