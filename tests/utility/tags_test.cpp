/*
 * Checks tags, blocks of data kept under an id behind the contents of a drawing file, by storing
 * and reading them in real files. The fixture writes a small file without tags; Store and Get wrap
 * the calls and leave the error in err. Whatever a case does, the drawing's own bytes must stay as
 * they were.
 */
#include "utility/file/tags.h"

#include "tests/support/files.h"
#include "tests/support/images.h"

#include <gmock/gmock.h>

namespace movra {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

struct Tags : testing::Test {
    Tags() { WriteText(path, cel); }

    bool Store(uint32_t id, MemHandle data)
    {
        if (!mvAddStartMovraFile(path.c_str(), &err))
            return false;
        const bool isSet = mvSetMovraTag(data, id, &err);
        // Closing comes first in the condition so that it follows every successful start, even
        // when setting the tag failed.
        return mvCloseMovraTag(1, &err) && isSet;
    }

    // The temporary handle lasts until the inner Store has returned.
    bool Store(uint32_t id, const Bytes& data) { return Store(id, CopyToHandle(data, &err).Get()); }

    std::optional<Bytes> Get(uint32_t id)
    {
        const OwnedHandle tag(mvGetMovraTag(path.c_str(), id, &err));
        const LockedHandle block(tag.Get());
        return block ? std::optional(Bytes(block.Data().begin(), block.Data().end()))
                     : std::nullopt;
    }

    TempFolder folder;
    std::string path = folder / "a.DRS";
    std::string cel = "DRIM" + std::string(40, 'p');
    int err = 0;
};

TEST_F(Tags, AreAddedAndReplacedBehindTheUntouchedCel)
{
    EXPECT_FALSE(mvCheckMovraTag(path.c_str(), MV_TAG_ALPHA_CHANNEL, &err));
    EXPECT_EQ(err, MVERR_TAG_NOT_FOUND);

    ASSERT_TRUE(Store(MV_TAG_OUTLINE, Bytes{1, 2, 3}));
    ASSERT_TRUE(Store(MV_TAG_ALPHA_CHANNEL, Bytes{}));
    ASSERT_TRUE(Store(MV_TAG_THUMBNAIL, MakeImage(2, {5, 6}).Get()));
    const size_t size = ReadText(path).size();
    ASSERT_TRUE(Store(MV_TAG_OUTLINE, Bytes{7, 8, 9}));

    // The new outline is as long as the old, so an equal size shows that it was replaced and not
    // added.
    EXPECT_EQ(ReadText(path).size(), size);
    EXPECT_THAT(ReadText(path), StartsWith(cel));
    EXPECT_EQ(Get(MV_TAG_OUTLINE), (Bytes{7, 8, 9}));
    EXPECT_TRUE(mvCheckMovraTag(path.c_str(), MV_TAG_ALPHA_CHANNEL, &err));
    EXPECT_THAT(PixelsOf(OwnedHandle(mvGetMovraTag(path.c_str(), MV_TAG_THUMBNAIL, &err)).Get()),
                ElementsAre(5, 6));
}

TEST_F(Tags, DamagedOnesAreAbsentAndNeverCostTheCelAByte)
{
    ASSERT_TRUE(Store(MV_TAG_OUTLINE, Bytes{1, 2, 3}));
    const std::string whole = ReadText(path);
    // One bit is flipped in each byte behind the cel in turn. The tag then counts as absent, and
    // storing again adds behind the damaged bytes instead of cutting them off.
    for (size_t at = cel.size(); at < whole.size(); ++at) {
        std::string damaged = whole;
        damaged[at] ^= 0x04;
        WriteText(path, damaged);
        EXPECT_EQ(Get(MV_TAG_OUTLINE), std::nullopt) << at;
        EXPECT_EQ(err, MVERR_TAG_NOT_FOUND) << at;

        ASSERT_TRUE(Store(MV_TAG_OUTLINE, Bytes{4}));
        EXPECT_EQ(Get(MV_TAG_OUTLINE), Bytes{4}) << at;
        EXPECT_THAT(ReadText(path), StartsWith(damaged));
    }
}

TEST_F(Tags, AFailureLeavesTheFileAsItWas)
{
    {
        const FullDisk full(cel.size());
        EXPECT_FALSE(Store(MV_TAG_OUTLINE, Bytes{1}));
    }
    EXPECT_EQ(err, MVERR_DISK_FULL);
    // Setting no data fails, so Store answers false however the close went.
    EXPECT_FALSE(Store(MV_TAG_OUTLINE, MemHandle{0}));
    MakeReadOnly(path);
    EXPECT_FALSE(Store(MV_TAG_OUTLINE, Bytes{1}));
    EXPECT_EQ(err, MVERR_ACCESS_DENIED);
    EXPECT_EQ(ReadText(path), cel);
    // No helper file may stay behind in the folder.
    EXPECT_THAT(folder.Names(), ElementsAre("a.DRS"));
}

TEST_F(Tags, OtherFormatsHaveNone)
{
    // The file no longer begins with DRIM: storing is refused as unsupported, while reading just
    // finds no tag.
    WriteText(path, "RIFF" + cel);
    EXPECT_FALSE(Store(MV_TAG_OUTLINE, Bytes{1}));
    EXPECT_EQ(err, MVERR_UNSUPPORTED);
    EXPECT_EQ(Get(MV_TAG_OUTLINE), std::nullopt);
    EXPECT_EQ(err, MVERR_TAG_NOT_FOUND);

    path = folder / "missing.DRS";
    EXPECT_EQ(Get(MV_TAG_OUTLINE), std::nullopt);
    EXPECT_EQ(err, MVERR_FILE_NOT_FOUND);
}

} // namespace
} // namespace movra
