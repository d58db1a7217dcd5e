// Reading an X-sheet file one section at a time. Everything here throws FileError.
#pragma once

#include "core/file/format/fields.h"
#include "core/file/score_file.h"

namespace movra {

enum class FileGeneration { Legacy, Current };

/// An open X-sheet file.
struct ScoreSource {
    explicit ScoreSource(const std::string& path);

    /// The fields of the next section; good until the next read.
    FieldReader NextSection();
    void SkipSections(uint32_t count);

    InputFile File;
    std::string Name;
    std::string Folder;
};

/// Reads the version word. One that this program does not know records Message::WrongVersion and
/// is thrown with code 0.
FileGeneration ReadGeneration(ScoreSource& source);

/// Reads the header section, wherever the file stands.
ScoreHeader cmReadScoreHeader(ScoreSource& source);

CelBankRecord cmReadCelBankRecord(ScoreSource& source);

/// Tell the user that an effect's plug-in is missing, or is another version, and return only if
/// the sheet is to be opened without that effect. In a batch the message stays pending instead.
void AskToDropMissingEffect(std::string_view fileName, OpenMode mode, const char* diagnostic);
void AskToDropOutdatedEffect(const EffectLayerRecord& effect, OpenMode mode);

} // namespace movra
