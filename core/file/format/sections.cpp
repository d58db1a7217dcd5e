#include "core/file/format/sections.h"

#include "core/file/format/layout.h"
#include "core/file/format/legacy_layout.h"
#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "core/score/effects.h"
#include "core/services.h"
#include "utility/file/path.h"

namespace movra {
namespace {

void RequireConsent(OpenMode mode)
{
    if (mode == OpenMode::Batch || cmShowErrorMessage(Host().GetFrameWindow()) != Answer::Yes)
        ThrowFileError(MVERR_ABORT);
}

} // namespace

ScoreSource::ScoreSource(const std::string& path)
    : File(path), Name(mvGetFileNamefromFullPath(path)), Folder(SheetFolderOf(path))
{}

FieldReader ScoreSource::NextSection()
{
    return {File.Read(File.ReadNumber<uint32_t>()), Folder};
}

void ScoreSource::SkipSections(uint32_t count)
{
    for (; count > 0; --count)
        File.Skip(File.ReadNumber<uint32_t>());
}

FileGeneration ReadGeneration(ScoreSource& source)
{
    const auto version = source.File.ReadNumber<int16_t>();
    if (legacy::IsLegacyVersion(version))
        return FileGeneration::Legacy;
    if (version < layout::kFirstVersion || version > cmGetProgramVersion()) {
        cmSetErrorID(Message::WrongVersion, {.Force = true});
        ThrowFileError(0);
    }
    return FileGeneration::Current;
}

ScoreHeader cmReadScoreHeader(ScoreSource& source)
{
    source.File.Seek(layout::kFirstSectionOffset);
    FieldReader section = source.NextSection();
    ScoreHeader header;
    layout::Header(section, header);
    header.Name = source.Name;
    return header;
}

CelBankRecord cmReadCelBankRecord(ScoreSource& source)
{
    FieldReader section = source.NextSection();
    CelBankRecord celBank;
    layout::CelBank(section, celBank);
    if (celBank.Folder.empty() && celBank.Cels.Size() > 0)
        celBank.Folder = source.Folder;
    return celBank;
}

void AskToDropMissingEffect(std::string_view fileName, OpenMode mode, const char* diagnostic)
{
    cmSetErrorID(
        mode == OpenMode::Batch ? Message::ExportPlugInNotFound : Message::AskDropMissingEffect,
        {.Text1 = fileName, .Diagnostic = diagnostic, .Code = MVERR_NO_PLUGIN, .Force = true});
    RequireConsent(mode);
}

void AskToDropOutdatedEffect(const EffectLayerRecord& effect, OpenMode mode)
{
    cmSetErrorID(
        Message::AskDropOutdatedEffect,
        {.Text1 = effect.Name, .Text2 = EffectVersionText(effect.PlugInVersion), .Force = true});
    RequireConsent(mode);
}

} // namespace movra
