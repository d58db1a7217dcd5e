/*
 * Reads X-sheet files into ScoreData. cmReadScoreFile looks at the version word and passes the
 * path to the legacy loader or to cmLoadScoreData, which open the file anew. The latter takes the
 * window values and then the sections in file order, with the counts from the header section. The
 * section readers share one ScoreSource, whose position decides what is read next, so their calls
 * cannot be reordered. Failures travel as exceptions up to CatchFileErrors, and a sheet goes
 * through Repair before it is returned.
 */
#include "core/file/format/layout.h"
#include "core/file/format/legacy_layout.h"
#include "core/file/format/repair.h"
#include "core/file/format/sections.h"
#include "core/messages/pending_error.h"
#include "core/score/effects.h"
#include "core/services.h"
#include "utility/feedback.h"

namespace movra {
namespace {

CompositeInfo cmReadCompositeInfo(ScoreSource& source)
{
    FieldReader section = source.NextSection();
    CompositeInfo info;
    layout::Composite(section, info);
    return info;
}

ScoreSound cmReadScoreSound(ScoreSource& source)
{
    FieldReader section = source.NextSection();
    ScoreSound sound;
    layout::Sound(section, sound);
    return sound;
}

EffectLayerRecord cmReadEffectFrames(ScoreSource& source, const ScoreSettings& sheet)
{
    FieldReader section = source.NextSection();
    EffectLayerRecord effect;
    layout::Effect(section, effect, sheet);
    return effect;
}

// Equal version texts are not enough: the stored rows and fixed parameters are kept as they are,
// so their sizes must be those that the plug-in declares.
bool CanServe(const EffectPlugInInfo& plugIn, const EffectLayerRecord& effect)
{
    return EffectVersionText(plugIn.FileVersion) == EffectVersionText(effect.PlugInVersion) &&
           plugIn.VariableCount == effect.VariableCount &&
           plugIn.FixedSize == effect.FixedParams.size();
}

// Reads an owner's effect sections, and keeps those that have a plug-in to serve them.
void cmCheckAndLoadEffectLayer(ScoreSource& source, EffectList& effects, uint32_t storedCount,
                               const ScoreSettings& sheet, OpenMode mode)
{
    for (uint32_t i = 0; i < storedCount; ++i) {
        // Read before the plug-in is looked for, so that a dropped effect is consumed too and the
        // next read starts at the section after it.
        EffectLayerRecord effect = cmReadEffectFrames(source, sheet);
        const auto plugIn = FindEffectPlugIn(effect.PlugInId);
        if (!plugIn)
            AskToDropMissingEffect(effect.Name, mode, "cmCheckAndLoadEffectLayer");
        else if (!CanServe(*plugIn, effect))
            AskToDropOutdatedEffect(effect, mode);
        else
            effects.Records.push_back(std::move(effect));
    }
    // Dropping effects can leave Current beyond the end. With 3 stored, Current at 2 and one
    // dropped, it becomes 1; with all dropped it becomes -1. cmp_less keeps a negative Current
    // from being taken for a huge unsigned number.
    if (std::cmp_less(effects.Current, storedCount))
        effects.Current = std::min(effects.Current, effects.Count() - 1);
    // A list that was stored empty keeps its flag; only one that was emptied here is hidden.
    if (storedCount > 0 && effects.Count() == 0)
        effects.IsShown = false;
}

CameraRecord cmReadCameraRecord(ScoreSource& source, const ScoreSettings& sheet, OpenMode mode)
{
    FieldReader section = source.NextSection();
    CameraRecord camera;
    const uint32_t effectCount = layout::Camera(section, camera, sheet);
    cmCheckAndLoadEffectLayer(source, camera.Effects, effectCount, sheet, mode);
    return camera;
}

LayerRecord cmReadLayerRecord(ScoreSource& source, const ScoreSettings& sheet, OpenMode mode)
{
    FieldReader section = source.NextSection();
    LayerRecord layer;
    const uint32_t effectCount = layout::Layer(section, layer, sheet);
    cmCheckAndLoadEffectLayer(source, layer.Effects, effectCount, sheet, mode);
    return layer;
}

std::vector<LayerRecord> cmReadLayerRecords(ScoreSource& source, const ScoreSettings& sheet,
                                            OpenMode mode)
{
    std::vector<LayerRecord> layers;
    for (int i = 0; i < sheet.LayerCount; ++i) {
        layers.push_back(cmReadLayerRecord(source, sheet, mode));
        mvBarStep();
    }
    return layers;
}

TapRecord cmReadTapRecord(ScoreSource& source, const ScoreSettings& sheet)
{
    FieldReader section = source.NextSection();
    TapRecord tap;
    layout::Tap(section, tap, sheet);
    return tap;
}

ScoreData ReadSections(ScoreSource& source, OpenMode mode)
{
    ScoreData score;
    score.Header = cmReadScoreHeader(source);
    const ScoreSettings& sheet = score.Header;
    // One step for the camera and one for each layer and tap, matching the mvBarStep calls; cel
    // banks take none.
    const ProgressBar bar(mvLoadString(StringID::ScoreLoading),
                          1 + sheet.LayerCount + sheet.TapCount);

    score.Composite = cmReadCompositeInfo(source);
    score.Sound = cmReadScoreSound(source);
    score.Camera = cmReadCameraRecord(source, sheet, mode);
    mvBarStep();
    score.Layers = cmReadLayerRecords(source, sheet, mode);
    for (int i = 0; i < sheet.CelBankCount; ++i)
        score.CelBanks.push_back(cmReadCelBankRecord(source));
    for (int i = 0; i < sheet.TapCount; ++i) {
        score.Taps.push_back(cmReadTapRecord(source, sheet));
        mvBarStep();
    }
    Repair(score);
    return score;
}

} // namespace

std::optional<int16_t> cmReadScoreVersion(const std::string& path, int& err)
{
    // The first two bytes, high byte first: 07 D9 gives 2009. A shorter file fails with
    // MVERR_END_OF_FILE.
    return CatchFileErrors(err, [&] { return InputFile(path).ReadNumber<int16_t>(); });
}

std::optional<ScoreData> cmLoadScoreData(const std::string& path, ScoreWindowValues* window,
                                         OpenMode mode, int& err)
{
    mvTimeCursor();
    return CatchFileErrors(err, [&] {
        ScoreSource source(path);
        Require(ReadGeneration(source) == FileGeneration::Current);
        // Takes in whatever lies between the current position and the first section. The window
        // values must be extracted before ReadSections, whose reads reuse the buffer that fields
        // looks at.
        FieldReader fields(source.File.Read(layout::kFirstSectionOffset - source.File.Position()),
                           {});
        ScoreWindowValues stored;
        layout::Window(fields, stored);
        Repair(stored);

        ScoreData score = ReadSections(source, mode);
        // Handed over only once the whole sheet has been read, so a failed load leaves the
        // caller's values alone.
        if (window)
            *window = stored;
        return score;
    });
}

std::optional<ScoreHeader> cmReadScoreHeaderFromFile(const std::string& path, int& err)
{
    mvTimeCursor();
    return CatchFileErrors(err, [&] {
        ScoreSource source(path);
        const bool isLegacy = ReadGeneration(source) == FileGeneration::Legacy;
        ScoreHeader header =
            isLegacy ? legacy::ReadHeader(source.File).Sheet : cmReadScoreHeader(source);
        // Replaces whatever name the header held, for both kinds of file.
        header.Name = source.Name;
        Repair(header);
        return header;
    });
}

std::optional<ScoreData> cmReadScoreFile(const std::string& path, ScoreWindowValues* window,
                                         OpenMode mode, int* reason)
{
    int err = 0;
    const auto version = cmReadScoreVersion(path, err);
    std::optional<ScoreData> score;
    if (version && legacy::IsLegacyVersion(*version))
        score = cmLoad41ScoreData(path, mode, err);
    else if (version)
        score = cmLoadScoreData(path, window, mode, err);

    if (!score) {
        // Force is set only when the version word could not be read. Past that point a loader may
        // have left a more exact message, such as the one for an unknown version.
        cmSetErrorID(Message::CannotOpenScore,
                     {.Diagnostic = "cmCreateNewScore cmLoadScoreData failure :",
                      .Code = err,
                      .Force = !version});
        Fail(reason, err);
    }
    return score;
}

} // namespace movra
