/*
 * Searches nested X-sheets depth first for one that contains itself. NestingWalk starts from the
 * CelBanks of the open sheet in memory and goes on with files from disk. On the way it keeps the
 * chain of sheets that it is inside of and the paths that it has finished. A loop or an unreadable
 * file ends the whole walk with an exception, which cmCheckNestingLoop turns into a code.
 */
#include "core/file/nesting_check.h"

#include "core/file/format/layout.h"
#include "core/file/format/sections.h"
#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "utility/text.h"

#include <set>

namespace movra {
namespace {

bool IsSameSheet(const ScoreSettings& a, const ScoreSettings& b)
{
    return EqualsIgnoringCase(a.Name, b.Name) && a.FrameCount == b.FrameCount &&
           a.LayerCount == b.LayerCount && a.TapCount == b.TapCount &&
           a.CelBankCount == b.CelBankCount;
}

void CollectNestedSheet(std::vector<std::string>& paths, const CelBankRecord& celBank)
{
    if (celBank.Cels.Size() > 0 && cmIsScoreFile(celBank.Cels[0].FileName))
        paths.push_back(cmMakeCelPath(celBank.Cels[0], celBank));
}

// Reads on from the end of the header.
std::vector<std::string> ReadNestedSheets(ScoreSource& source, const ScoreSettings& sheet)
{
    constexpr int kSettingsAndSound = 2;
    source.SkipSections(kSettingsAndSound);

    CameraRecord camera;
    FieldReader section = source.NextSection();
    // CameraHead and LayerHead give the number of effect sections that follow their owner.
    // Skipping these brings the file to the next owner; otherwise an effect would be read as a
    // layer.
    source.SkipSections(layout::CameraHead(section, camera, sheet));
    for (int i = 0; i < sheet.LayerCount; ++i) {
        LayerRecord layer;
        section = source.NextSection();
        source.SkipSections(layout::LayerHead(section, layer, sheet));
    }

    std::vector<std::string> paths;
    for (int i = 0; i < sheet.CelBankCount; ++i)
        CollectNestedSheet(paths, cmReadCelBankRecord(source));
    return paths;
}

class NestingWalk {
public:
    void Walk(const ScoreWndInfo& sheet)
    {
        // No file can name a sheet that has never been saved.
        if (!cmIsUntitledScore(sheet))
            enclosing_.push_back(sheet.Score.Header);
        std::vector<std::string> paths;
        for (const CelBankRecord& celBank : sheet.Score.CelBanks)
            CollectNestedSheet(paths, celBank);
        for (const std::string& path : paths)
            Walk(path);
    }

private:
    void Walk(const std::string& path)
    {
        if (cleared_.contains(path))
            return;
        // Optional, so that the file can be closed before the walk goes deeper; however long the
        // chain, this walk holds no more than one file open.
        std::optional<ScoreSource> source(path);
        if (ReadGeneration(*source) == FileGeneration::Legacy)
            return;
        Enter(cmReadScoreHeader(*source));
        const std::vector<std::string> nested = ReadNestedSheets(*source, enclosing_.back());
        source.reset();

        for (const std::string& inner : nested)
            Walk(inner);
        enclosing_.pop_back();
        // Entered only after everything inside has been walked. If a sheet uses this one twice,
        // the second visit ends at the check of cleared_.
        cleared_.insert(path);
    }

    void Enter(const ScoreSettings& sheet)
    {
        // The chain is empty for the first file nested in an untitled sheet. Inside the loop it
        // has at least one element, so back() can be used there.
        for (const ScoreSettings& outer : enclosing_) {
            if (IsSameSheet(outer, sheet)) {
                cmSetErrorID(Message::NestingLoop,
                             {.Text1 = enclosing_.back().Name, .Text2 = sheet.Name, .Force = true});
                ThrowFileError(MVERR_NESTING_LOOP);
            }
        }
        enclosing_.push_back(sheet);
    }

    std::vector<ScoreSettings> enclosing_; ///< Outermost first.
    std::set<std::string> cleared_; ///< Or a sheet used twice at each level would take for ever.
};

} // namespace

bool cmCheckNestingLoop(const ScoreWndInfo& sheet, int& err)
{
    const auto walk = [&] {
        NestingWalk().Walk(sheet);
        return true;
    };
    return CatchFileErrors(err, walk).has_value();
}

bool cmCheckNestingLoopAndSetErrorID(const ScoreWindow& window)
{
    int err = 0;
    if (cmCheckNestingLoop(cmGetScoreWndInfo(window), err))
        return true;
    // A nested sheet that is damaged is as good as missing; no code is given, so that it is said.
    if (err != 0 && err != MVERR_NESTING_LOOP)
        cmSetErrorID(IsOutOfMemory(err) ? Message::NoMemoryForRendering
                                        : Message::RenderingFilesNotFound,
                     {.Diagnostic = "cmCheckNestingLoopAndSetErrorID cmCheckNestingLoop failure :",
                      .Force = true});
    return false;
}

} // namespace movra
