/*
 * Reads the tag block behind a cel's pixel data and replaces files with new tags added. Each call
 * that looks at a file goes through OpenTaggedFile, which settles where the cel ends and decodes
 * what follows it. Writing is a sequence on one thread: mvAddStartMovraFile fills the thread-local
 * `pending`, mvSetMovraTag adds copies to it, and mvCloseMovraTag takes it away and merges it with
 * the tags the file has by then. Nothing is written to disk before that last call.
 */
#include "utility/file/tags.h"

#include "utility/file/file.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

// The tags are found from the end of the file, so the pixel data never has to be decoded:
//
//   cel | entries: u32 id, u32 size, bytes | u64 size of the cel, u32 checksum, "MovraTag"
//
// The checksum covers the entries and the cel's size. An ending that fails any test is taken to
// belong to the cel, so that writing tags can never cut off a byte that was not a tag.

using namespace movra;

namespace {

constexpr uint32_t kCelMagic = FourCC("DRIM");
constexpr uint64_t kTagMagic = uint64_t{FourCC("Movr")} << 32 | FourCC("aTag");
constexpr size_t kEntryHeadSize = 8;
constexpr size_t kChecksumOffset = 8;
constexpr size_t kMagicOffset = 12;
constexpr size_t kTrailerSize = 20;

using TagMap = std::map<uint32_t, Bytes>;

// CelSize begins as the size of the whole file and shrinks only when an ending proves to be tags,
// so it is usable either way.
struct TaggedFile {
    OwnedFile File;
    bool IsCel = false;
    uint64_t CelSize = 0;
    TagMap Tags;
};

struct PendingTags {
    std::string Path;
    TagMap Tags;
};

// Empty unless this thread has a collection under way, which is what the set and close calls test.
thread_local std::optional<PendingTags> pending;

// FNV-1a.
uint32_t Checksum(ByteSpan bytes)
{
    uint32_t sum = 2166136261U;
    for (const uint8_t byte : bytes)
        sum = (sum ^ byte) * 16777619U;
    return sum;
}

// `ending` is everything after the cel, and at least a trailer long.
std::optional<TagMap> DecodeTags(ByteSpan ending)
{
    ByteSpan entries = ending.first(ending.size() - kTrailerSize);
    // The cel's size, 8 bytes, is summed along with the entries. One entry with 3 bytes of data
    // makes an ending of 31 bytes: 11 of entries, so the checksum covers 19 bytes and is stored at
    // offset 19.
    const size_t checked = entries.size() + kChecksumOffset;
    if (Checksum(ending.first(checked)) != LoadBigEndian<uint32_t>(&ending[checked]))
        return std::nullopt;

    TagMap tags;
    while (entries.size() >= kEntryHeadSize) {
        const auto id = LoadBigEndian<uint32_t>(&entries[0]);
        const auto size = LoadBigEndian<uint32_t>(&entries[4]);
        entries = entries.subspan(kEntryHeadSize);
        // The size is compared with what is left before iterators are formed from it, because
        // running past the end would be undefined.
        if (size > entries.size())
            return std::nullopt;
        // When an id occurs twice, the later entry replaces the earlier one.
        tags[id].assign(entries.begin(), entries.begin() + size);
        entries = entries.subspan(size);
    }
    return tags;
}

Bytes EncodeTags(const TagMap& tags, uint64_t celSize)
{
    Bytes ending;
    for (const auto& [id, data] : tags) {
        AppendBigEndian(ending, id);
        // The cast loses nothing: mvSetMovraTag refuses blocks beyond 32 bits, and decoded tags
        // had a 32-bit size to begin with.
        AppendBigEndian(ending, static_cast<uint32_t>(data.size()));
        ending.insert(ending.end(), data.begin(), data.end());
    }
    AppendBigEndian(ending, celSize);
    // The order matters: the sum has to cover the size just appended but not itself, the same
    // range that DecodeTags sums.
    AppendBigEndian(ending, Checksum(ending));
    AppendBigEndian(ending, kTagMagic);
    return ending;
}

bool ReadAt(MvFile* file, uint64_t offset, std::span<uint8_t> buffer, int* err)
{
    return mvSeekFile(file, static_cast<int64_t>(offset), MV_SEEK_FROM_START, err) &&
           mvReadFile(file, buffer.data(), buffer.size(), err);
}

// Fails only when the file cannot be read.
bool OpenTaggedFile(const char* path, TaggedFile& found, int* err)
{
    found.File.reset(mvOpenFile(path, MV_FILE_READ, err));
    MvFile* file = found.File.get();
    if (!file || !mvGetFileSize(file, &found.CelSize, err))
        return false;
    const uint64_t fileSize = found.CelSize;
    // Too short for a trailer, the file counts as readable and without tags. IsCel stays false, so
    // OpenCel refuses it.
    if (fileSize < kTrailerSize)
        return true;

    std::array<uint8_t, sizeof kCelMagic> magic;
    std::array<uint8_t, kTrailerSize> trailer;
    if (!ReadAt(file, 0, magic, err) || !ReadAt(file, fileSize - kTrailerSize, trailer, err))
        return false;
    found.IsCel = LoadBigEndian<uint32_t>(magic.data()) == kCelMagic;
    const auto celSize = LoadBigEndian<uint64_t>(trailer.data());
    // The bound on celSize keeps the subtraction below from wrapping and leaves the ending at
    // least a trailer long, as DecodeTags requires. In a file of 1000 bytes, celSize may be 980 at
    // most.
    if (!found.IsCel || LoadBigEndian<uint64_t>(&trailer[kMagicOffset]) != kTagMagic ||
        celSize > fileSize - kTrailerSize)
        return true;

    Bytes ending(fileSize - celSize);
    if (!ReadAt(file, celSize, ending, err))
        return false;
    if (auto tags = DecodeTags(ending)) {
        found.Tags = std::move(*tags);
        found.CelSize = celSize;
    }
    return true;
}

bool OpenCel(const char* path, TaggedFile& found, int* err)
{
    // A file that cannot be read keeps the error of the failed read; MVERR_UNSUPPORTED is only for
    // one that was read and is no cel.
    return OpenTaggedFile(path, found, err) && (found.IsCel || Fail(err, MVERR_UNSUPPORTED));
}

// The cel is read only now, so that a drawing saved meanwhile by another program is not undone.
bool StoreTags(PendingTags& added, int* err)
{
    TaggedFile old;
    if (!OpenCel(added.Path.c_str(), old, err))
        return false;
    Bytes content(old.CelSize);
    if (!ReadAt(old.File.get(), 0, content, err))
        return false;

    // merge moves over only the ids that are not there yet, so new tags win. With 5 collected and
    // 5 and 7 in the file, the result is the new 5 and the old 7.
    added.Tags.merge(old.Tags);
    const Bytes ending = EncodeTags(added.Tags, old.CelSize);
    content.insert(content.end(), ending.begin(), ending.end());
    return ReplaceFile(added.Path.c_str(), content, err);
}

} // namespace

MemHandle mvGetMovraTag(const char* path, uint32_t id, int* err)
{
    return Guarded(err, [&]() -> MemHandle {
        TaggedFile found;
        if (!OpenTaggedFile(path, found, err))
            return 0;
        const auto tag = found.Tags.find(id);
        if (tag == found.Tags.end())
            return Fail(err, MVERR_TAG_NOT_FOUND);
        // Release gives the block up to the caller, who then has to free it.
        return CopyToHandle(tag->second, err).Release();
    });
}

int mvCheckMovraTag(const char* path, uint32_t id, int* err)
{
    return static_cast<bool>(OwnedHandle(mvGetMovraTag(path, id, err)));
}

int mvGetMovraCelSize(const char* path, uint64_t* size, int* err)
{
    return Guarded(err, [&] {
        TaggedFile found;
        if (!OpenTaggedFile(path, found, err))
            return 0;
        *size = found.CelSize;
        return 1;
    });
}

int mvAddStartMovraFile(const char* path, int* err)
{
    // An earlier collection is dropped first, so after a failed start the set and close calls find
    // nothing and refuse.
    pending.reset();
    return Guarded(err, [&] {
        TaggedFile found;
        if (OpenCel(path, found, err))
            pending = PendingTags{path, {}};
        return pending.has_value();
    });
}

int mvSetMovraTag(MemHandle data, uint32_t id, int* err)
{
    const LockedHandle block(data);
    if (!pending || !block)
        return Fail(err, MVERR_INVALID_HANDLE);
    if (block.Data().size() > UINT32_MAX)
        return Fail(err, MVERR_INVALID_PARAMETER);
    return Guarded(err, [&] {
        pending->Tags.insert_or_assign(id, Bytes(block.Data().begin(), block.Data().end()));
        return 1;
    });
}

int mvCloseMovraTag(int store, int* err)
{
    // Taken out before anything can fail, so the thread is free for another file even if storing
    // fails.
    auto added = std::exchange(pending, std::nullopt);
    if (!added)
        return Fail(err, MVERR_INVALID_HANDLE);
    // Without `store`, or with no tag collected, this succeeds and leaves the file untouched.
    return !store || added->Tags.empty() || Guarded(err, [&] { return StoreTags(*added, err); });
}
