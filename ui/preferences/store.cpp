/*
 * Loads the program's settings at the start and stores them at the end. Each group function lists
 * its entries once, with name, field and permitted values, and AllGroups runs them with either a
 * ValueReader or a ValueWriter, so that both directions use the same names. LoadPreferences reads
 * into a separate set of records and takes it over only when it is complete; otherwise the
 * defaults apply. The plug-in folder has a key of its own and is handled apart from the groups.
 */
#include "ui/preferences/store.h"

#include "core/messages/pending_error.h"
#include "ui/preferences/values.h"
#include "ui/windows/zoom.h"
#include "utility/feedback.h"
#include "utility/window/splash.h"

namespace movra {
namespace {

// Ends in a slash because a group's name is appended directly, as in CoreMovra/Data/Preference.
const std::string kDataKey = "CoreMovra/Data/";
constexpr const char* kPlugInKey = "PlugIn";
constexpr const char* kPlugInDir = "PlugInDir";

// Bounds the Stage's sides and also its centre and scroll positions.
constexpr int kLargestStage = 20000;
// For choices that are counted from 1, so 0 is refused.
constexpr auto kIsIndex = Between(1, 1000);
// Colours have 24 bits; a value with anything above them is refused.
constexpr auto kIsColor = Between(0, 0xFFFFFF);

bool IsThreadCount(int64_t value)
{
    // Only these powers of two are accepted; a stored 3 is not.
    return value == 1 || value == 2 || value == 4;
}

// PlugInDir is left out on purpose here: LoadPreferences and SavePreferences treat it separately.
template <class Values>
void PreferenceGroup(Values&& io, PreferenceInfo& p)
{
    // Makes the check for one side from its least length. For the width, 3208 passes, being 8 *
    // 401, while 3204 is refused, and so is 3192 as too small. The defaults of PreferenceInfo are
    // the least values themselves.
    const auto isStageSide = [](int least) {
        return
            [least](int64_t side) { return Between(least, kLargestStage)(side) && side % 8 == 0; };
    };
    io.Text("WaveFullPath", p.WaveFullPath);
    // UserWantsReset looks for this entry to learn whether settings are stored, so a new name must
    // be changed there too.
    io.Number("AlertMode", p.AlertMode, Between(Alert::Off, Alert::ExternalSound));
    io.Number("FigureCount", p.FigureCount, Between(2, 6));
    io.Number("DoesInvertTeleCineField", p.DoesInvertTeleCineField, kIsFlag);
    io.Number("DoesLoadThumbnail", p.DoesLoadThumbnail, kIsFlag);
    io.Number("DoesCreateAndSaveCelThumbnail", p.DoesCreateAndSaveCelThumbnail, kIsFlag);
    io.Number("DoesCreateMovieThumbnail", p.DoesCreateMovieThumbnail, kIsFlag);
    io.Number("DoesSaveOutline", p.DoesSaveOutline, kIsFlag);
    io.Number("DoesPasteKeyFrame", p.DoesPasteKeyFrame, kIsFlag);
    io.Number("StageWidth", p.StageWidth, isStageSide(3200));
    io.Number("StageHeight", p.StageHeight, isStageSide(2400));
    io.Number("StageCenterX", p.StageCenterX, Between(0, kLargestStage));
    io.Number("StageCenterY", p.StageCenterY, Between(0, kLargestStage));
    io.Number("DoesEffectWhenDrawStage", p.DoesEffectWhenDrawStage, kIsFlag);
    io.Number("IsCorrectionPosition", p.IsCorrectionPosition, kIsFlag);
    io.Number("StageBackColor", p.StageBackColor, kIsColor);
    io.Number("DDRMachine", p.DDRMachine, kIsIndex);
}

// The project and inbetween folders have no filter index beside them, because OpenSaveDlgInfo
// keeps none for them.
template <class Values>
void OpenSaveDlgGroup(Values&& io, OpenSaveDlgInfo& p)
{
    io.Text("OpenScoreInitialDir", p.OpenScoreInitialDir);
    io.Number("OpenScoreFilterIndex", p.OpenScoreFilterIndex, kIsIndex);
    io.Text("OpenProjectInitialDir", p.OpenProjectInitialDir);
    io.Text("SaveScoreInitialDir", p.SaveScoreInitialDir);
    io.Number("SaveScoreFilterIndex", p.SaveScoreFilterIndex, kIsIndex);
    io.Text("SaveImageInitialDir", p.SaveImageInitialDir);
    io.Number("SaveImageFilterIndex", p.SaveImageFilterIndex, kIsIndex);
    io.Text("LoadCelBankInitialDir", p.LoadCelBankInitialDir);
    io.Number("LoadCelBankFilterIndex", p.LoadCelBankFilterIndex, kIsIndex);
    io.Text("OpenInbetweenInitialDir", p.OpenInbetweenInitialDir);
    io.Text("SaveInbetweenInitialDir", p.SaveInbetweenInitialDir);
}

template <class Values>
void ExportInfoGroup(Values&& io, ExportInfo& p)
{
    // Zero is refused separately, whatever the range from kHalfCameraSize on takes in.
    const auto isSide = [](int64_t side) {
        return side != 0 && Between(kHalfCameraSize, 9999)(side);
    };
    io.Number("DoesExportHardDisk", p.DoesExportHardDisk, kIsFlag);
    io.Number("FileFormat", p.FileFormat, kIsIndex);
    // Entry names count from 1 while the array counts from 0: i = 1 gives Folder2 and
    // DoesUseFolder2.
    for (size_t i = 0; i < p.Folders.size(); ++i) {
        io.Text("Folder" + std::to_string(i + 1), p.Folders[i].Path);
        // The first folder has no such entry, so loading leaves its IsUsed at the default.
        if (i > 0)
            io.Number("DoesUseFolder" + std::to_string(i + 1), p.Folders[i].IsUsed, kIsFlag);
    }
    io.Number("Width", p.Width, isSide);
    io.Number("Height", p.Height, isSide);
    io.Number("DoesntExportSameImage", p.DoesntExportSameImage, kIsFlag);
    io.Number("StartFileNumber", p.StartFileNumber, Between(1, 9999));
    io.Number("FrameStep", p.FrameStep, Between(1, kMaxFrames));
    io.Number("DoesExportSound", p.DoesExportSound, kIsFlag);
    io.Number("DoesExportDDR", p.DoesExportDDR, kIsFlag);
    // Each part of the time may also be kNone. The members of kTimeCodeEnds are the first values
    // past the range, hence the - 1.
    io.Number("InHour", p.In.Hours, Between(kNone, kTimeCodeEnds.Hours - 1));
    io.Number("InMinute", p.In.Minutes, Between(kNone, kTimeCodeEnds.Minutes - 1));
    io.Number("InSecond", p.In.Seconds, Between(kNone, kTimeCodeEnds.Seconds - 1));
    io.Number("InFrame", p.In.Frames, Between(kNone, kTimeCodeEnds.Frames - 1));
    io.Number("StartStill", p.StartStill, Between(0, 1000));
    io.Number("EndStill", p.EndStill, Between(0, 1000));
    // Frames of the range count from 0 and end at kMaxFrames - 1, whereas ScoreInfoFrame below
    // counts from 1 and may be kMaxFrames itself.
    io.Number("StartFrame", p.StartFrame, Between(0, kMaxFrames - 1));
    io.Number("EndFrame", p.EndFrame, Between(0, kMaxFrames - 1));
    io.Number("DoesExportScoreInfo", p.DoesExportScoreInfo, kIsFlag);
    io.Number("ScoreInfoFrame", p.ScoreInfoFrame, Between(1, kMaxFrames));
    io.Number("DoesUseCompositeDlg", p.DoesUseCompositeDlg, kIsFlag);
}

template <class Values>
void BatchCompositeGroup(Values&& io, CompositeInfo& p)
{
    using enum RenderQuality;
    io.Number("IsConvert24To30", p.IsConvert24To30, kIsFlag);
    io.Number("IsFieldRendering", p.IsFieldRendering, kIsFlag);
    io.Number("Resolution", p.Resolution, Between(Lowest, High));
    // Stops at Mid, although the type also has High, which the resolution above accepts.
    io.Number("StageResolution", p.StageResolution, Between(Lowest, Mid));
    io.Number("SmoothingMode", p.SmoothingMode, Between(Smoothing::LayerSettings, Smoothing::Off));
    io.Number("IsDoubleEdgeSmoothing", p.IsDoubleEdgeSmoothing, kIsFlag);
    io.Number("ScoreThreads", p.ScoreThreads, IsThreadCount);
    io.Number("StageThreads", p.StageThreads, IsThreadCount);
    io.Number("BackColor", p.BackColor, kIsColor);
}

template <class Values>
void InbetweenGroup(Values&& io, InbetweenInfo& p)
{
    constexpr auto kIsStrength = Between(0, kMaxEaseStrength);
    io.Number("Mode", p.Mode, Between(InbetweenMode::Accelerate, InbetweenMode::Spline));
    io.Number("AccelerateParam", p.AccelerateParam, kIsStrength);
    io.Number("DecelerateParam", p.DecelerateParam, kIsStrength);
    io.Number("AToDParam", p.AToDParam, kIsStrength);
    io.Number("DToAParam", p.DToAParam, kIsStrength);
    // The points make sense only together, and are checked so after reading.
    io.Number("GraphPointCount", p.GraphPointCount, kIsCoordinate);
    // Goes through the whole array whatever GraphPointCount says, so the set of entries does not
    // depend on how many points are in use. The names run GraphPoint1X, GraphPoint1Y, GraphPoint2X
    // and so on.
    for (size_t i = 0; i < p.GraphPoints.size(); ++i) {
        const std::string point = "GraphPoint" + std::to_string(i + 1);
        io.Number(point + 'X', p.GraphPoints[i].X, kIsCoordinate);
        io.Number(point + 'Y', p.GraphPoints[i].Y, kIsCoordinate);
    }
    io.Number("DoesInbetweenInteger", p.DoesInbetweenInteger, kIsFlag);
    io.Number("DoesInbetweenSameCelNumber", p.DoesInbetweenSameCelNumber, kIsFlag);
    io.Number("DoesInbetweenSpeed", p.DoesInbetweenSpeed, kIsFlag);
    io.Number("IsInbetween", p.IsInbetween, kIsFlag);
}

template <class Values>
void NewScoreGroup(Values&& io, NewScoreInfo& p)
{
    // Several entry names differ from the fields they belong to, such as Layer for LayerCount.
    // Values already stored are found by the entry name, so a field can be renamed freely but its
    // entry cannot.
    ScoreSettings& sheet = p.Settings;
    io.Text("NewFileName", sheet.Name);
    io.Number("Length", sheet.FrameCount, Between(4, kMaxFrames));
    io.Number("Layer", sheet.LayerCount, Between(1, kMaxLayers));
    io.Number("CamWidth", sheet.CameraWidth, Between(60, kMaxCameraSide));
    io.Number("CamHeight", sheet.CameraHeight, Between(60, kMaxCameraSide));
    io.Number("Resolution", sheet.Resolution, Between(12, kMaxResolution));
    io.Number("Unit", sheet.Unit, Between(LengthUnit::Pixels, LengthUnit::Inches));
    io.Number("Fps", sheet.FrameRate, Between(4, kMaxFrameRate));
    io.Number("FrameMode", sheet.FrameDisplay,
              Between(FrameMode::SecondsAndFrames, FrameMode::PageAndFrame));
    io.Number("Page", sheet.PageLength, Between(16, kMaxPageLength));
    io.Number("Guide", sheet.GuideInterval, Between(4, kMaxGuideInterval));
    io.Number("PosX", p.Window.PosX, Between(0, 400));
    io.Number("PosY", p.Window.PosY, Between(0, 400));
    io.Number("HViewLine", p.Window.HViewLine, Between(2, 15));
    io.Number("VViewLine", p.Window.VViewLine, Between(4, 72));
}

template <class Values>
void StageWindowGroup(Values&& io, StageWindowState& p)
{
    // The Stage window's frame position and visibility are not here; the window placements store
    // them under another key.
    io.Number("ScrollHorzPos", p.ScrollHorzPos, Between(0, kLargestStage));
    io.Number("ScrollVertPos", p.ScrollVertPos, Between(0, kLargestStage));
    // A range would let through 0, -1 or -3, which are not among the Stage's zoom steps.
    io.Number("Zoom", p.Zoom,
              [](int64_t zoom) { return zoom == 1 || zoom == -2 || zoom == -4 || zoom == -8; });
    io.Number("TabMode", p.TabMode, Between(StageTab::Pegbar, StageTab::Layer));
    io.Number("Tool", p.Tool, Between(StageTool::Position, StageTool::Zoom));
    // The bits up to and including kShowPegbar, 2 * 32 - 1 = 63. A flag added above it needs a
    // higher limit here, or a stored value that contains it is refused.
    io.Number("ShowMode", p.ShowMode, Between(0, 2 * kShowPegbar - 1));
    io.Number("ShowKey", p.ShowKey, Between(StageKey::Position, StageKey::Center));
}

// `open` gives the reader or the writer of a group.
template <class Open>
void AllGroups(Open open, PreferenceRecords& records)
{
    // The names given to open become part of the storage key, and a group's reader or writer lives
    // until its call is finished.
    WindowStateInfo& windows = records.Windows;
    PreferenceGroup(open("Preference"), records.General);
    OpenSaveDlgGroup(open("OpenSaveDlgInfo"), records.FileDialogs);
    ExportInfoGroup(open("ExportInfo"), records.Export);
    BatchCompositeGroup(open("BatchCompositeInfo"), records.BatchCompositeInfo);
    InbetweenGroup(open("InbetweenInfo"), records.Inbetween);
    NewScoreGroup(open("NewScore"), records.NewScore);
    // Two ranges with a gap between them: -1 and 0 are refused.
    open("CompositeWindow").Number("Zoom", windows.Composite.Zoom, [](int64_t zoom) {
        return Between(kMinRenderZoom, -2)(zoom) || Between(1, kMaxRenderZoom)(zoom);
    });
    StageWindowGroup(open("StageWindow"), windows.Stage);
    // Whether this window is shown, reduced and how many lines it has is stored with the
    // placements instead.
    open("CelBankWindow").Number("IsOnlyOne", windows.CelBank.IsOnlyOne, kIsFlag);
    open("LayerSettingWindow")
        .Number("TabMode", windows.LayerSetting.TabMode,
                Between(LayerSettingTab::Preview, LayerSettingTab::Setup));
}

bool UserWantsReset()
{
    // The question comes only if Shift is held down and there are stored settings to clear. A
    // missing AlertMode counts as having none.
    if (!mvGetKeyState(MV_KEY_SHIFT) ||
        !SettingsKey(kDataKey + "Preference").ReadNumber("AlertMode"))
        return false;
    // The message is set as the pending error first, because cmShowErrorMessage shows what is
    // pending and returns the user's answer. It appears over the splash window.
    cmSetErrorID(Message::AskClearPreferences, {.Force = true});
    return cmShowErrorMessage(ToWindowHandle(GetSplashWindow())) == Answer::Yes;
}

} // namespace

PreferenceStart LoadPreferences()
{
    const auto plugInDir = SettingsKey(kPlugInKey).ReadText(kPlugInDir);
    // Without a stored plug-in folder the user is not asked at all, and the groups are not read
    // either.
    const bool isReset = plugInDir && UserWantsReset();

    // Reading goes into a local copy, so a failure halfway leaves no mixture in Preferences().
    PreferenceRecords stored;
    bool isComplete = plugInDir && !isReset;
    // The readers share isComplete and clear it when an entry fails, so it has to be looked at
    // again after this call.
    if (isComplete)
        AllGroups([&](const char* group) { return ValueReader(kDataKey + group, isComplete); },
                  stored);
    // Only the speed graph is put back to its default; the other inbetween settings that were read
    // stay. Points that do not fit together therefore do not cost the user the rest.
    if (!stored.Inbetween.IsValid())
        static_cast<SpeedGraph&>(stored.Inbetween) = {};

    // One failed entry is enough to start with the defaults in every group.
    Preferences() = isComplete ? stored : PreferenceRecords();
    // Must follow the assignment above, which would overwrite it. The folder thus survives both a
    // reset and an incomplete reading.
    Preferences().General.PlugInDir = plugInDir.value_or("");
    // Defaults taken because of an incomplete reading still count as a usual start. Only a reset
    // makes LoadWindowPlacements pass over the stored layout. Nothing stored is deleted here;
    // SavePreferences writes over it later.
    return isReset ? PreferenceStart::Reset : PreferenceStart::Usual;
}

void SavePreferences(const PlacedWindows& windows)
{
    // Stores the positions and visibility in Preferences().Windows, while the groups below store
    // the remaining window settings, such as zoom and tabs.
    SaveWindowPlacements(windows);
    AllGroups([](const char* group) { return ValueWriter(kDataKey + group); }, Preferences());

    // A folder that the user has not chosen is left to the defaults file, or to the next one.
    SettingsKey key(kPlugInKey);
    const std::string& folder = Preferences().General.PlugInDir;
    // A missing entry compares unequal to any folder and so is written. LoadPreferences needs the
    // entry to exist, or it would ignore the groups stored above.
    if (key.ReadText(kPlugInDir) != folder)
        key.WriteText(kPlugInDir, folder);
}

} // namespace movra
