#include "core/file/format/fields.h"

#include "core/file/paths.h"
#include "utility/text.h"

namespace movra {
namespace {

constexpr size_t kMaxMemoLength = UINT16_MAX;
constexpr size_t kMaxSoundFolderLength = 511;

} // namespace

std::string cmReadString(ByteSpan& payload, size_t limit)
{
    const ByteSpan text = TakeBytes(payload, cmReadWord(payload));
    return std::string(CutText({reinterpret_cast<const char*>(text.data()), text.size()}, limit));
}

std::string MemoFromStored(std::string_view stored)
{
    return ReplaceAll(stored, "\r", "\r\n");
}

void FieldReader::Memo(std::string& field)
{
    field = MemoFromStored(cmReadString(rest_, kMaxMemoLength));
}

void FieldWriter::Memo(std::string_view field)
{
    Text(ReplaceAll(field, "\r\n", "\r"), kMaxMemoLength);
}

// An empty text is the sheet's own folder where there are cels, and no folder where there are none.
// The cels come later, so cmReadCelBankRecord settles which.
void FieldReader::Folder(CelBankRecord& celBank)
{
    const std::string stored = cmReadString(rest_, kMaxNameLength);
    celBank.Folder = stored.empty() ? "" : cmResolveFolderPath(stored, sheetFolder_);
}

void FieldWriter::Folder(const CelBankRecord& celBank)
{
    if (celBank.Folder == sheetFolder_ && celBank.Cels.Size() == 0)
        Text(".:", kMaxNameLength);
    else
        Text(StoredPath(celBank.Folder), kMaxNameLength);
}

void FieldReader::SoundPath(std::string& field)
{
    const std::string folder = cmReadString(rest_, kMaxSoundFolderLength);
    const std::string name = cmReadString(rest_, kMaxNameLength);
    field = name.empty() ? "" : ResolveStoredPath(folder + name, sheetFolder_);
}

void FieldWriter::SoundPath(const std::string& field)
{
    const std::string stored = StoredPath(field);
    const size_t name = stored.find_last_of(":\\") + 1;
    Text(stored.substr(0, name), kMaxSoundFolderLength);
    Text(stored.substr(name), kMaxNameLength);
}

void FieldReader::Block(Bytes& field, uint32_t size)
{
    const ByteSpan bytes = TakeBytes(rest_, size);
    field.assign(bytes.begin(), bytes.end());
}

void FieldWriter::Block(ByteSpan field, uint32_t size)
{
    Require(field.size() == size);
    std::ranges::copy(field, Extend(size));
}

void FieldWriter::Text(std::string_view field, size_t limit)
{
    Require(field.size() <= limit);
    Word(field.size());
    std::ranges::copy(field, Extend(field.size()));
}

std::string FieldWriter::StoredPath(const std::string& path) const
{
    if (path.empty())
        return "";
    const auto stored = ToStoredPath(path, sheetFolder_);
    if (!stored)
        ThrowFileError(MVERR_INVALID_NAME);
    return *stored;
}

} // namespace movra
