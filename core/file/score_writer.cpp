/*
 * Writes a sheet as a prologue of version word and window values, followed by sections that each
 * carry their length. ScoreWriter gathers a section in fields_ and EndSection sends it to the
 * file, in the order in which ReadSections expects it. cmWriteScoreFile runs the steps up to
 * Commit and turns a failure in one of them into a pending message.
 */
#include "core/file/format/layout.h"
#include "core/file/paths.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/services.h"
#include "platform/file_search.h"
#include "utility/feedback.h"
#include "utility/file/path.h"

namespace movra {
namespace {

// Writes the next content of a file, which takes the old one's place only at Commit.
class ScoreWriter {
public:
    explicit ScoreWriter(const std::string& path) : folder_(SheetFolderOf(path)), fields_(folder_)
    {
        file_.reset(mvOpenFile(path.c_str(), MV_FILE_REPLACE, &err_));
        Check(file_ != nullptr);
    }

    void WritePrologue(const ScoreWindowValues& window)
    {
        Require(cmGetProgramVersion() >= layout::kFirstVersion);
        fields_.Word(cmGetProgramVersion());
        layout::Window(fields_, window);
        Write(fields_.TakeWritten());
    }

    void WriteSections(const ScoreData& score)
    {
        const ScoreSettings& sheet = score.Header;
        // The reader loops by the header's counts, so a list of another length would make it take
        // later sections for the wrong kind.
        Require(std::ssize(score.Layers) == sheet.LayerCount &&
                std::ssize(score.Taps) == sheet.TapCount &&
                std::ssize(score.CelBanks) == sheet.CelBankCount);

        layout::Header(fields_, score.Header);
        EndSection();
        layout::Composite(fields_, score.Composite);
        EndSection();
        layout::Sound(fields_, score.Sound);
        EndSection();
        layout::Camera(fields_, score.Camera, sheet);
        EndSection();
        WriteEffects(score.Camera.Effects, sheet);
        for (const LayerRecord& layer : score.Layers) {
            layout::Layer(fields_, layer, sheet);
            EndSection();
            WriteEffects(layer.Effects, sheet);
        }
        for (const CelBankRecord& celBank : score.CelBanks) {
            layout::CelBank(fields_, celBank);
            EndSection();
        }
        for (const TapRecord& tap : score.Taps) {
            layout::Tap(fields_, tap, sheet);
            EndSection();
        }
    }

    // release() gives the file up to mvCloseFile, so that file_ does not close it a second time. A
    // failure to close counts as a failed save.
    void Commit() { Check(mvCloseFile(file_.release(), &err_)); }

private:
    // No count is written here: the reader gets it from the owner's section, which therefore has
    // to go first.
    void WriteEffects(const EffectList& effects, const ScoreSettings& sheet)
    {
        for (const EffectLayerRecord& effect : effects.Records) {
            layout::Effect(fields_, effect, sheet);
            EndSection();
        }
    }

    void EndSection()
    {
        // The length takes four bytes, high byte first, and does not count itself: 300 bytes of
        // payload follow 00 00 01 2C. A payload too long for it is refused, not cut.
        const ByteSpan payload = fields_.TakeWritten();
        Require(payload.size() <= UINT32_MAX);
        std::array<uint8_t, 4> length;
        StoreBigEndian<uint32_t>(length.data(), payload.size());
        Write(length);
        Write(payload);
    }

    void Write(ByteSpan bytes)
    {
        Check(mvWriteFile(file_.get(), bytes.data(), bytes.size(), &err_));
    }

    void Check(bool succeeded) const
    {
        if (!succeeded)
            ThrowFileError(err_);
    }

    // Must stay declared before fields_, which is constructed from it.
    std::string folder_;
    FieldWriter fields_;
    OwnedFile file_;
    int err_ = 0;
};

} // namespace

bool cmWriteScoreFile(const ScoreData& score, const std::string& path,
                      const ScoreWindowValues& window)
{
    mvTimeCursor();
    int err = 0;
    const auto written = CatchFileErrors(err, [&] {
        ScoreWriter writer(path);
        writer.WritePrologue(window);
        writer.WriteSections(score);
        writer.Commit();
        return true;
    });
    if (written)
        return true;

    // Looked at only after a failure, to choose the message; it does not decide whether saving is
    // tried.
    if (IsReadOnlyFile(path))
        cmSetErrorID(Message::ReadOnlyFile,
                     {.Text1 = mvGetFileNamefromFullPath(path), .Force = true});
    else
        cmSetErrorID(Message::CannotSaveScore, {.Code = err, .Force = true});
    return false;
}

} // namespace movra
