// The numbers of everything that the user can ask the program to do.
#pragma once

namespace movra {

// An enumerator without a number takes the one after its predecessor, so Open is 30001 and
// OpenSceneFolder 30002. A new one put into the middle of a run shifts those behind it, up to the
// next explicit number. Two enumerators with the same number would compile without complaint, so a
// run must end before the next begins: InsertFrames may grow from 32200 up to 32209.
enum class Command {
    None = 0,
    FirstScoreWindow = 20000, ///< And one more for each other open sheet.
    FirstEffect = 25000,      ///< And one more for each other effect plug-in.

    NewScore = 30000,
    Open,
    OpenSceneFolder,
    Close = 30100,
    Save = 30103,
    SaveAs,
    Revert,
    SaveImage,
    Export = 30200,
    BatchExport,
    DDRControl = 30300,
    DDRSetup,
    Quit = 30500,

    Undo = 31000,
    Cut,
    Copy,
    Paste,
    SelectivePaste,
    InsertAndPaste,
    Clear,
    SelectAll = 31100,
    SelectCopiedRange,
    ChangePreferences = 31200,

    ParameterSettings = 32000,
    CelNumberAutoInput = 32100,
    CelAutoArrange,
    InsertFrames = 32200,
    DeleteFrames,
    InsertLayer = 32210,
    DeleteLayer,
    RenameLayer,
    InsertTap = 32220,
    DeleteTap,
    RenameTap,
    InsertCelBank = 32230,
    DeleteCelBank,
    RenameCelBank,
    ImportSound = 32300,
    DeleteSound,
    PlaySound,
    StopSound,
    ShowSoundInfo,
    SetContinuousKey = 32400,
    SetNoncontinuousKey,
    UnsetKey,
    Inbetween = 32500,
    InbetweenCurrentParameter,
    InbetweenSetup,
    FollowSetup = 32510,
    RandomInput,
    Calculation,
    Reverse,
    CenterMatch,
    FirstFrame = 32600,
    LastFrame,
    JumpToFrame,
    CurrentFrame,
    CollapseSheet = 32700,
    ExpandSheet,
    GeneralSettings = 32800,
    SheetInformation,
    SheetMemo,
    InPoint,

    BasicView = 33000,
    ShowImage,
    ShowOutline,
    ShowKeyframes, ///< Has no menu item of its own.
    ShowAllFrames,
    ShowFramePath,
    ShowPegbar,
    ShowPositionKeys = 33010,
    ShowPositionZKeys,
    ShowScaleKeys,
    ShowRotationKeys,
    ShowCenterKeys,
    StagePlay = 33100,
    StageStop,
    StageZoomIn = 33200,
    StageZoomOut,

    DeleteEffect = 34000,
    SetupEffect,

    RenderCurrentFrame = 35000,
    RGBView = 35100,
    AlphaView,
    RenderZoomIn = 35200,
    RenderZoomOut,
    RenderZoomNormal,
    CaptureToClipboard = 35300,
    SendToDDR,
    RenderingSettings = 35500,

    StageWindow = 37000,
    ZViewWindow,
    RenderingWindow,
    CelBankWindow = 37100,
    LayerSettingWindow,

    About = 38000,

    // The ten markers take 41000 to 41009, which fills the space before the clearing commands at
    // 41010.
    SetFirstMarker = 41000, ///< And the other nine.
    ClearFirstMarker = 41010,
    TransparencyHotkey = 41052,
    MotionBlurHotkey,
    CelHotkey = 41100,
    PositionXHotkey,
    PositionYHotkey,
    PositionZHotkey,
    ScaleXHotkey,
    ScaleYHotkey,
    RotationHotkey,
};

// Names a member of a numbered family: FirstScoreWindow + 2 is 20002, a valid Command although it
// has no enumerator. The range is not checked, and an offset of 5000 there would already mean
// FirstEffect.
constexpr Command operator+(Command first, int offset)
{
    return static_cast<Command>(static_cast<int>(first) + offset);
}

// The way back from a command to its place in a family: 41013 less ClearFirstMarker is 3. A
// negative result means a command before the family.
constexpr int operator-(Command command, Command first)
{
    return static_cast<int>(command) - static_cast<int>(first);
}

} // namespace movra
