/*
 * Holds the menus as constant tables and searches them. Each entry gives its text, its command,
 * the facts it needs, its keys and a line of help, while a submenu is an entry whose Items span
 * points at another table. FindIn walks this tree for both forms of FindMenuItem, and
 * FindAccelerator uses the same tables to match keys, so a key listed here needs no second entry
 * elsewhere. A submenu's table must stand above the table that refers to it.
 */
#include "app/commands/command_table.h"

namespace movra {
namespace {

using enum Command;

// These sets build on one another: a cell edit needs an editable sheet that is also active, and
// stage and picture use add their own fact to the same base. A fact added to kSheetEdit therefore
// reaches nearly every menu.
constexpr Facts kSheetEdit = kSheet | kEditable;
constexpr Facts kCellEdit = kSheetEdit | kSheetActive;
constexpr Facts kStageUse = kSheetEdit | kStage;
constexpr Facts kPictureUse = kSheetEdit | kRenderingActive;

// The result keeps a span, not a copy, so the items must be a table that lives as long as the
// program. It sets no keys or help. The needs apply to the submenu's own entry and are not passed
// on to the items, which state theirs again.
constexpr MenuItem Popup(const char* text, std::span<const MenuItem> items, Facts needs = 0)
{
    return {.Text = text, .Needs = needs, .Items = items};
}

// Neither item asks for a sheet, just for the plug-ins and kEditable, and the submenu's entry in
// the File menu repeats the same needs.
constexpr MenuItem kDDRMenu[] = {
    {"&Control...", DDRControl, kEditable | kDDRPlugIns, "", "Controls DDR"},
    {"&Setup...", DDRSetup, kEditable | kDDRPlugIns, "", "Sets up DDR"},
};

// The needs differ with what a command works on. New, Open and Batch Export do without a sheet,
// Close and Save As take one that is not editable, and Quit needs nothing at all. Revert asks for
// a file as well as for changes, since it goes back to the saved version. The empty entries carry
// no text, command or submenu and stand between the groups.
constexpr MenuItem kFileMenu[] = {
    {"&New X-sheet...", NewScore, kEditable, "Ctrl+N", "Creates a new x-sheet"},
    {"&Open...", Open, kEditable, "Ctrl+O", "Opens an x-sheet"},
    {"Open Scene &Folder...", OpenSceneFolder, kEditable, "Ctrl+Shift+O", "Opens a scene folder"},
    {},
    {"&Close", Close, kSheet, "Ctrl+W",
     "Closes the active x-sheet, rendering window, stage or Z View"},
    {"&Save", Save, kModified, "Ctrl+S", "Saves the x-sheet"},
    {"Save &As...", SaveAs, kSheet, "Ctrl+Shift+S", "Saves the x-sheet with another name"},
    {"&Revert", Revert, kSheetEdit | kModified | kHasFile, "",
     "Reverts the x-sheet to its last saved version"},
    {"Save &Image...", SaveImage, kPictureUse | kFilePlugIns, "",
     "Saves the image in the rendering window"},
    {},
    {"&Export...", Export, kSheetEdit | kFilePlugIns, "Ctrl+E",
     "Renders the x-sheet and exports to image or movie files"},
    {"&Batch Export...", BatchExport, kEditable | kFilePlugIns, "Ctrl+Shift+E",
     "Exports multiple x-sheets"},
    {},
    Popup("&DDR", kDDRMenu, kEditable | kDDRPlugIns),
    {},
    {"&Quit", Quit, 0, "Ctrl+Q", "Quits CoreMovra"},
};

// Most of these work on the selection and so need the sheet to be active, but Undo needs only an
// editable sheet with something to undo. The commands that use what was copied add kClipboardFull,
// and Insert and Paste also wants a single cell selected. Its doubled ampersand shows as one,
// where a single ampersand would mark the next letter as the menu key.
constexpr MenuItem kEditMenu[] = {
    {"&Undo", Undo, kSheetEdit | kUndoable, "Ctrl+Z", "Returns to the previous state"},
    {},
    {"Cu&t", Cut, kCellEdit, "Ctrl+X",
     "Deletes the selection in the x-sheet and copies it into the clipboard"},
    {"&Copy", Copy, kCellEdit, "Ctrl+C",
     "Copies the selection from the x-sheet into the clipboard"},
    {"&Paste", Paste, kCellEdit | kClipboardFull, "Ctrl+V",
     "Pastes the contents from the clipboard into a selection of the x-sheet"},
    {"&Selective Paste...", SelectivePaste, kCellEdit | kClipboardFull, "Ctrl+Shift+V",
     "Pastes in selected modes"},
    {"&Insert && Paste", InsertAndPaste, kCellEdit | kClipboardFull | kOneCellSelected, "",
     "Inserts cels and pastes the contents from the clipboard into the selection of the x-sheet"},
    {"C&lear", Clear, kCellEdit, "", "Clears the contents in the selection of the x-sheet"},
    {},
    {"Select &All", SelectAll, kCellEdit, "Ctrl+A",
     "Selects all same type of layers in the x-sheet"},
    {"Select Copied &Range", SelectCopiedRange, kCellEdit | kClipboardFull, "Ctrl+Shift+A",
     "Selects same range of what was copied"},
    {},
    {"Pre&ferences...", ChangePreferences, kEditable, "", "Sets up the preferences"},
};

// Unlike the layer, pegbar and CelBank menus below, deleting here asks for no more than an
// editable sheet.
constexpr MenuItem kFrameMenu[] = {
    {"&Insert...", InsertFrames, kSheetEdit, "",
     "Inserts frames before or after the current frame"},
    {"&Delete...", DeleteFrames, kSheetEdit, "", "Deletes frames starting from the current frame"},
};

// Delete asks for kSeveralLayers, so it is not offered for the last layer, and for a current layer
// to work on.
constexpr MenuItem kLayerMenu[] = {
    {"&Insert...", InsertLayer, kSheetEdit, "Ctrl+I", "Inserts layers after the current layer"},
    {"&Delete", DeleteLayer, kSheetEdit | kLayerCurrent | kSeveralLayers, "Ctrl+D",
     "Deletes the current layer"},
    {"&Rename...", RenameLayer, kSheetEdit, "", "Renames the current layer"},
};

// As with layers, Delete needs more than one pegbar to be there.
constexpr MenuItem kPegbarMenu[] = {
    {"&Insert...", InsertTap, kSheetEdit, "",
     "Inserts a pegbar before or after the current pegbar"},
    {"&Delete", DeleteTap, kSheetEdit | kSeveralTaps, "", "Deletes the current pegbar"},
    {"&Rename...", RenameTap, kSheetEdit, "", "Renames the current pegbar"},
};

// Delete needs several CelBanks, so a sheet is not left without any through this menu.
constexpr MenuItem kCelBankMenu[] = {
    {"&Insert...", InsertCelBank, kSheetEdit, "",
     "Inserts a celbank before or after the current celbank"},
    {"&Delete", DeleteCelBank, kSheetEdit | kSeveralCelBanks, "", "Deletes the current celbank"},
    {"&Rename...", RenameCelBank, kSheetEdit, "", "Renames the current celbank"},
};

// Play and Stop take kSoundQuiet and kSoundPlaying, so which one is offered follows the playback.
// Import is the one entry that does not ask for a sound to be there already.
constexpr MenuItem kSoundMenu[] = {
    {"I&mport...", ImportSound, kSheetEdit, "", "Imports a sound file into the x-sheet"},
    {"&Delete", DeleteSound, kSheetEdit | kHasSound, "", "Deletes the sound file from the x-sheet"},
    {},
    {"&Play", PlaySound, kSheetEdit | kHasSound | kSoundQuiet, "Ctrl+G",
     "Plays back the sound file imported in the x-sheet"},
    {"&Stop", StopSound, kSheetEdit | kHasSound | kSoundPlaying, "", "Stops sound playback"},
    {},
    {"&Info...", ShowSoundInfo, kSheetEdit | kHasSound, "",
     "Displays the info of the sound imported in the x-sheet"},
};

// Each command lists its digit twice, because KeyName puts Num before a key of the keypad. Ctrl
// with the keypad's 8 becomes Ctrl+Num8, which the plain Ctrl+8 would not match.
constexpr MenuItem kKeyframeMenu[] = {
    {"Set &Continuous-Keyframe", SetContinuousKey, kCellEdit, "Ctrl+8 Ctrl+Num8",
     "Sets the selection as continuous-keyframe"},
    {"Set &Noncontinuous-Keyframe", SetNoncontinuousKey, kCellEdit, "Ctrl+9 Ctrl+Num9",
     "Sets the selection as noncontinuous-keyframe"},
    {"&Unset", UnsetKey, kCellEdit, "Ctrl+0 Ctrl+Num0", "Unsets keyframe of the selection"},
};

// These need an editable sheet but not an active one, unlike the keyframe commands above.
constexpr MenuItem kInbetweenMenu[] = {
    {"&Apply", Inbetween, kSheetEdit, "Ctrl+B", "Applies InBetween"},
    {"&Current Parameter Only", InbetweenCurrentParameter, kSheetEdit, "Ctrl+Shift+B",
     "Applies InBetween only to the current selected parameter"},
    {},
    {"&Setup...", InbetweenSetup, kSheetEdit, "Ctrl+Y",
     "Brings up the \"InBetween Setup\" dialogue"},
};

// The entries share the needs of the submenu that holds them, so either all of them can be used or
// none.
constexpr MenuItem kSettingsMenu[] = {
    {"&General...", GeneralSettings, kSheetEdit, "", "Settings of the x-sheet"},
    {"&Information...", SheetInformation, kSheetEdit, "Ctrl+U",
     "Inputs info such as title, episode, etc."},
    {"&Memo...", SheetMemo, kSheetEdit, "", "Inputs a memo"},
    {"In-&Point...", InPoint, kSheetEdit, "", "Sets up the recording start point"},
};

// Gathers the submenus above along with the commands that work on cells. The Keyframe submenu asks
// for kCellEdit where its neighbours ask for kSheetEdit, in step with its items. The four jumps
// between frames need only kSheet, since moving about changes nothing and should also work on a
// sheet that may not be edited.
constexpr MenuItem kSheetMenu[] = {
    {"&Parameter Settings...", ParameterSettings, kCellEdit | kMainTrackSelected, "Ctrl+T",
     "Displays parameter input dialogue"},
    {},
    {"Cel &Number Auto Input...", CelNumberAutoInput, kCellEdit, "Ctrl+J",
     "Inputs cel numbers automatically into the selection of x-sheet"},
    {"Cel &Auto Arrange", CelAutoArrange, kCellEdit, "Ctrl+L",
     "Arranges cels automatically following the descending order"},
    {},
    Popup("&Frame", kFrameMenu, kSheetEdit),
    Popup("La&yer", kLayerMenu, kSheetEdit),
    Popup("Pe&gbar", kPegbarMenu, kSheetEdit),
    Popup("&CelBank", kCelBankMenu, kSheetEdit),
    {},
    Popup("Soun&d", kSoundMenu, kSheetEdit),
    {},
    Popup("&Keyframe", kKeyframeMenu, kCellEdit),
    {},
    Popup("In&Between", kInbetweenMenu, kSheetEdit),
    {"Follo&w Setup...", FollowSetup, kCellEdit, "Ctrl+Shift+Y",
     "Inputs a per-frame move distance and angle for camera or cel"},
    {"&Random Input...", RandomInput, kCellEdit, "", "Inputs random values in the selection"},
    {"Calc&ulation...", Calculation, kCellEdit, "",
     "Changes the values in the selection using calculation modes"},
    {"Re&verse", Reverse, kCellEdit, "", "Reverses all parameters in the selection by time axis"},
    {"Center Matc&h", CenterMatch, kCellEdit | kLayerSelected | kMainTrackSelected, "Ctrl+M",
     "Matches the pegbar center with the cel center"},
    {},
    {"First Fra&me", FirstFrame, kSheet, "Alt+,", "Jumps to the first frame"},
    {"&Last Frame", LastFrame, kSheet, "Alt+.", "Jumps to the last frame"},
    {"&Jump To Frame...", JumpToFrame, kSheet, "Ctrl+F", "Jumps to a specified frame"},
    {"Curr&ent Frame", CurrentFrame, kSheet, "Ctrl+Shift+F", "Jumps to the current frame"},
    {},
    {"C&ollapse Sheet", CollapseSheet, kCellEdit, "", "Collapses the x-sheet"},
    {"E&xpand Sheet", ExpandSheet, kCellEdit, "", "Expands the x-sheet"},
    {},
    Popup("&Sheet Settings", kSettingsMenu, kSheetEdit),
};

// These entries have no keys, so the menu is the only place in these tables that leads to them.
constexpr MenuItem kStageKeysMenu[] = {
    {"&Position X, Y", ShowPositionKeys, kStageUse, "", "Displays the keyframes of Position X ,Y"},
    {"Position &Z", ShowPositionZKeys, kStageUse, "", "Displays the keyframes of Position Z"},
    {"&Scale", ShowScaleKeys, kStageUse, "", "Displays the keyframes of Scale"},
    {"&Rotation", ShowRotationKeys, kStageUse, "", "Displays the keyframes of Rotation"},
    {"&Center", ShowCenterKeys, kStageUse, "", "Displays the keyframes of Center"},
};

// Play's key is written with a full stop although Shift makes another symbol of it; Unshifted in
// the accelerators turns that symbol back. Play and Stop, like the two zooms, each add a fact of
// their own, so they can be offered separately. The zooms and the first two views list their digit
// for both the top row and the keypad.
constexpr MenuItem kStageMenu[] = {
    {"&Basic View", BasicView, kStageUse, "Ctrl+1 Ctrl+Num1", "Displays the current frame only"},
    {"I&mage", ShowImage, kStageUse, "Ctrl+2 Ctrl+Num2", "Displays images on stage"},
    {"Out&line", ShowOutline, kStageUse, "", "Displays outlines on stage"},
    Popup("&Keyframes", kStageKeysMenu, kStageUse),
    {"&All Frames", ShowAllFrames, kStageUse, "", "Displays all frames on stage"},
    {"&Frame Path", ShowFramePath, kStageUse, "", "Displays the frame path on stage"},
    {"Show Pe&gbar", ShowPegbar, kStageUse, "", "Displays the frame pegbar on stage"},
    {},
    {"&Play", StagePlay, kStageUse | kStageStill, "Alt+Shift+.",
     "Plays back the animation on stage"},
    {"&Stop", StageStop, kStageUse | kStagePlaying, "", "Stops the playback on stage"},
    {},
    {"Zoom &In", StageZoomIn, kStageUse | kStageCanZoomIn, "Ctrl+3 Ctrl+Num3",
     "Enlarges the stage"},
    {"Zoom &Out", StageZoomOut, kStageUse | kStageCanZoomOut, "Ctrl+4 Ctrl+Num4",
     "Reduces the stage"},
};

// Add carries FirstEffect, the start of a run of commands, and so stands for every command in that
// run when FindMenuItem is asked for one. Adding needs the plug-ins, while Delete and Setup need
// the effects to be shown.
constexpr MenuItem kEffectsMenu[] = {
    {"&Add", FirstEffect, kCellEdit | kEffectPlugIns, "",
     "Adds an effect plug-in in the current layer"},
    {"&Delete", DeleteEffect, kCellEdit | kEffectsShown, "", "Deletes the current effects layer"},
    {"&Setup...", SetupEffect, kCellEdit | kEffectsShown, "", "Sets up the current effects layer"},
};

// Rendering a frame asks for kRendering, but the views and zooms ask for kRenderingActive and not
// for an editable sheet. The zoom keys belong to the keypad alone: Ctrl+Num+ is the prefix Ctrl+,
// then Num, then the plus key itself, so a plus from the main keys does not match.
constexpr MenuItem kRenderMenu[] = {
    {"&Render Current Frame", RenderCurrentFrame, kSheetEdit | kRendering, "Ctrl+R",
     "Renders the current frame and displays it in the rendering window"},
    {},
    {"R&GB View", RGBView, kRenderingActive, "", "Displays in full color"},
    {"&Alpha View", AlphaView, kRenderingActive, "", "Displays the alpha channel"},
    {},
    {"Zoom &In", RenderZoomIn, kRenderingActive | kRenderingCanZoomIn, "Ctrl+Num+",
     "Enlarges the rendering window"},
    {"Zoom &Out", RenderZoomOut, kRenderingActive | kRenderingCanZoomOut, "Ctrl+Num-",
     "Reduces the rendering window"},
    {"&Normal", RenderZoomNormal, kRenderingActive, "",
     "Returns the rendering window to normal size"},
    {},
    {"&Capture To Clipbord", CaptureToClipboard, kPictureUse, "",
     "Copies the rendering window's image into the clipboard"},
    {"Send To &DDR...", SendToDDR, kPictureUse | kDDRPlugIns, "",
     "Sends the rendering window's image to DDR"},
    {},
    {"Rendering &Settings...", RenderingSettings, kSheet, "",
     "Brings up the rendering settings dialogue"},
};

// The first entry carries FirstScoreWindow and answers for the whole run of sheet window commands.
// Stage has two keys, either of which finds it. Its Ctrl+H does not clash with the bare H among
// the hotkeys, because whole names are compared.
constexpr MenuItem kWindowMenu[] = {
    {"&X-sheet", FirstScoreWindow, kSheet, "", "Brings an x-sheet to the front"},
    {},
    {"&Stage", StageWindow, kSheetEdit, "Ctrl+H F5", "Brings up the Stage window"},
    {"&Z View", ZViewWindow, kSheetEdit, "F6", "Brings up the Z View window"},
    {"&Rendering Window", RenderingWindow, kSheetEdit, "F7", "Brings up the Rendering window"},
    {},
    {"&CelBank", CelBankWindow, kSheetEdit, "F8", "Brings up the CelBank"},
    {"&Layer Setup", LayerSettingWindow, kSheetEdit, "F9", "Brings up the Layer Setup"},
};

constexpr MenuItem kHelpMenu[] = {
    {"&About...", About, 0, "", "Displays version info"},
};

// The order here is the order of the menus and also the order of the search, so if two entries
// listed the same key, the one in the earlier menu would be found.
constexpr MenuItem kMainMenu[] = {
    Popup("&File", kFileMenu),     Popup("&Edit", kEditMenu),       Popup("&Sheet", kSheetMenu),
    Popup("S&tage", kStageMenu),   Popup("Effe&cts", kEffectsMenu), Popup("&Render", kRenderMenu),
    Popup("&Window", kWindowMenu), Popup("&Help", kHelpMenu),
};

// Tests an entry before going down into its submenu, and finishes that submenu before the next
// entry. An entry without a submenu has an empty span, so the inner call returns null at once and
// the recursion ends. The pointer it gives back leads into the constant tables and stays valid as
// long as the program runs.
const MenuItem* FindIn(std::span<const MenuItem> items,
                       const std::function<bool(const MenuItem&)>& matches)
{
    for (const MenuItem& item : items) {
        if (const MenuItem* found = matches(item) ? &item : FindIn(item.Items, matches))
            return found;
    }
    return nullptr;
}

} // namespace

std::span<const MenuItem> GetMainMenu()
{
    return kMainMenu;
}

const MenuItem* FindMenuItem(const std::function<bool(const MenuItem&)>& matches)
{
    return FindIn(kMainMenu, matches);
}

const MenuItem* FindMenuItem(Command command)
{
    // Commands in these two runs share one entry each. FirstScoreWindow + 3 becomes
    // FirstScoreWindow and FirstEffect + 2 becomes FirstEffect, and the search then finds X-sheet
    // or Add. This relies on the enumeration's order: the sheet windows, then the effects, then
    // NewScore. A new command placed between them would be taken for a window or an effect.
    if (command >= FirstScoreWindow && command < NewScore)
        command = command < FirstEffect ? FirstScoreWindow : FirstEffect;
    // The lambda selects the other overload, so this does not call itself. A command that no entry
    // carries gives null, which callers must expect.
    return FindMenuItem([command](const MenuItem& item) { return item.Id == command; });
}

} // namespace movra
