// DRS cels with their tags: the pixels, the pictures and the outline kept behind them, and a tag
// stored into a damaged file, which must leave its pixels as they were.
#include "render/cels/thumbnail.h"
#include "stage/cel_outline.h"
#include "tests/fuzz/fuzz.h"
#include "utility/file/tags.h"

using namespace movra;

namespace {

// Empty bytes stand for a cel that cannot be read, so a damaged cel passes the later comparison if
// it fails both times.
Bytes ReadPixels(uint32_t reader, const std::string& path, int bitCount)
{
    int err = 0;
    const OwnedHandle image = ReadImageFile(reader, {.Path = path}, bitCount, err);
    const LockedHandle locked(image.Get());
    return image ? Bytes(locked.Data().begin(), locked.Data().end()) : Bytes();
}

// Results are dropped: a damaged file may lack these tags, and what counts is that reading them
// does not crash.
void ReadTags(const std::string& path)
{
    int err = 0;
    LoadThumbnailTag(path, err);
    LoadCelPictureTag(kPreviewPicture, path, err);
    mvCheckMovraTag(path.c_str(), MV_TAG_ALPHA_CHANNEL, &err);
    const OwnedHandle outline(mvGetMovraTag(path.c_str(), MV_TAG_OUTLINE, &err));
    if (outline)
        ParseCelOutline(outline.Get());
}

void StoreTag(const std::string& path)
{
    int err = 0;
    const Bytes tag = {1, 2, 3};
    const OwnedHandle block = CopyToHandle(tag, &err);
    // A damaged file may refuse to be opened for tags. Once it has been opened, storing, closing
    // and reading back must succeed.
    if (!mvAddStartMovraFile(path.c_str(), &err))
        return;
    Expect(mvSetMovraTag(block.Get(), 1, &err) && mvCloseMovraTag(1, &err), "a tag can be stored");
    const OwnedHandle stored(mvGetMovraTag(path.c_str(), 1, &err));
    const LockedHandle locked(stored.Get());
    Expect(stored && std::ranges::equal(locked.Data(), tag), "the tag stored reads the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadPlugIns();
    const std::string path = WriteInput({data, size}, "Fuzzed.DRS");
    int err = 0;
    const auto reader = FindReader(path, err);
    if (!reader)
        return 0;
    // These pixels are read before StoreTag writes to the file, to be compared with those after
    // it. The 24-bit read just exercises the other depth, and its result is dropped.
    const Bytes pixels = ReadPixels(reader->Number, path, 32);
    ReadPixels(reader->Number, path, 24);
    ReadTags(path);
    StoreTag(path);
    Expect(ReadPixels(reader->Number, path, 32) == pixels, "storing a tag keeps the pixels");
    return 0;
}
