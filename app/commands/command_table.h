// Every command that the menus offer, with its text, its keys, its help and when it is enabled.
#pragma once

#include "ui/command.h"

#include <cstdint>
#include <functional>
#include <span>

namespace movra {

/// What can be true of the program. A command is enabled while all that it needs is.
enum Fact : uint32_t {
    kEditable = 1 << 0, ///< Also while no sheet is open. A sheet that cannot keep its undo is not.
    kSheet = 1 << 1,    ///< The rest of this group is about the topmost one.
    kSheetActive = 1 << 2,
    kModified = 1 << 3,
    kUndoable = 1 << 4,
    kHasFile = 1 << 5,
    kOneCellSelected = 1 << 6,
    kLayerSelected = 1 << 7,
    kMainTrackSelected = 1 << 8,
    kLayerCurrent = 1 << 9,
    kEffectsShown = 1 << 10, ///< Those of the current column, one of which is current.
    kSeveralLayers = 1 << 11,
    kSeveralTaps = 1 << 12,
    kSeveralCelBanks = 1 << 13,
    kHasSound = 1 << 14,

    kClipboardFull = 1 << 15,
    kSoundPlaying = 1 << 16,
    kSoundQuiet = 1 << 17,
    kStage = 1 << 18,
    kStagePlaying = 1 << 19,
    kStageStill = 1 << 20,
    kStageCanZoomIn = 1 << 21,
    kStageCanZoomOut = 1 << 22,
    kRendering = 1 << 23,
    kRenderingActive = 1 << 24,
    kRenderingCanZoomIn = 1 << 25,
    kRenderingCanZoomOut = 1 << 26,
    kFilePlugIns = 1 << 27,
    kEffectPlugIns = 1 << 28,
    kDDRPlugIns = 1 << 29,
};

using Facts = uint32_t;

/// A command, a popup, or with no text a separator.
struct MenuItem {
    const char* Text = "";
    Command Id = Command::None; ///< Of a popup that is filled at run time, that of its first item.
    Facts Needs = 0;
    const char* Keys = ""; ///< As KeyName has them, with blanks between; the first is shown.
    const char* Help = "";
    std::span<const MenuItem> Items = {};

    /// Whether its items are the open sheets, or the effects.
    bool IsList() const { return Id == Command::FirstScoreWindow || Id == Command::FirstEffect; }
};

/// The popups of the menu bar.
std::span<const MenuItem> GetMainMenu();

/// The first item of any depth for which `matches` answers true; null when there is none.
const MenuItem* FindMenuItem(const std::function<bool(const MenuItem&)>& matches);

/// The item of a command, or the list that it is in; null for one that has only keys.
const MenuItem* FindMenuItem(Command command);

} // namespace movra
