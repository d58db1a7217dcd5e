// mvDRSL.mpi: reads and writes DRS files.
#include "plugins/common/file_format.h"
#include "plugins/common/skeleton.h"
#include "plugins/file/drsl/drsl.h"
#include "utility/file/file.h"
#include "utility/file/tags.h"

using namespace movra;

namespace {

constexpr FormatDescription kFormat = {.Name = "DRSL",
                                       .Extensions = "DRS",
                                       .TypeCode = FourCC("DRSL"),
                                       .ReadDataKinds = FPDATA_GREY_LAYER,
                                       .WriteDataKinds = FPDATA_GREY_LAYER,
                                       .Capabilities = FPCAP_NATIVE | FPCAP_READ | FPCAP_WRITE};
constexpr LocalText kCaption = {"DRSL", "DRSL"};
constexpr LocalText kProductLine = {"Movra DRSL プラグイン ", "Movra DRSL Plug-in "};

// Reads just the 32 bytes of the header and leaves judging them to the callers.
std::optional<DrslHeader> DrslReadHeader(const char* path, int* err)
{
    const OwnedFile file(mvOpenFile(path, MV_FILE_READ, err));
    std::array<uint8_t, kDrslHeaderSize> bytes;
    if (file && mvReadFile(file.get(), bytes.data(), bytes.size(), err))
        return DrslParseHeader(bytes);
    // A file too short for a header is of another format, not one that failed to be read.
    if (*err == MVERR_END_OF_FILE)
        *err = MVERR_UNSUPPORTED;
    return std::nullopt;
}

// Describes the file from its header alone. Neither the magic nor the codes are checked, so a file
// described here can still fail in DrslReadImage.
int DrslDescribeImage(FilePlugInParam& block, int* err)
{
    const auto header = DrslReadHeader(block.Path, err);
    if (!header)
        return 0;
    block.ImageRect = {0, 0, header->Width, header->Height};
    block.BitCount = header->BitCount;
    block.Resolution = 0;
    block.FrameCount = 1;
    block.Count = 1;
    return 1;
}

// The magic is not looked at here: a damaged cel keeps its place in a CelBank, and fails when read.
int DrslCheckFile(const char* path, int* err)
{
    const auto header = DrslReadHeader(path, err);
    return header && (header->BitCount == kDrslBitCount || Fail(err, MVERR_UNSUPPORTED));
}

int DrslReadImage(FilePlugInParam& block, int* err)
{
    // A host that asks for no depth gets 32 bits, which keeps the alpha.
    const uint32_t bitCount = block.WantedBitCount == 0 ? 32 : block.WantedBitCount;
    if (bitCount != 24 && bitCount != 32)
        return Fail(err, MVERR_UNSUPPORTED);
    // Reads the header through a file of its own, which is closed again before the whole file is
    // opened below.
    if (!DrslCheckFile(block.Path, err))
        return 0;

    // The pixels stop where the tags begin, so that storing a tag never changes the picture.
    uint64_t celSize = 0;
    const OwnedFile file(mvOpenFile(block.Path, MV_FILE_READ, err));
    // Both the open file and the size of the cel are needed; if either fails, no bytes are read
    // and the image stays 0.
    auto bytes = file && mvGetMovraCelSize(block.Path, &celSize, err)
                     ? ReadRestOfFile(file.get(), err)
                     : std::nullopt;
    // Only ever shortens: of 1000 bytes with a cel size of 900, the last 100 are dropped.
    if (bytes && bytes->size() > celSize)
        bytes->resize(celSize);
    // Release gives the image up to the block, so it is not freed when this function returns.
    block.Image = bytes ? DrslDecode(*bytes, int(bitCount), err).Release() : 0;
    return block.Image != 0;
}

int DrslWriteImage(const FilePlugInParam& block, int* err)
{
    const LockedImage image(block.Image);
    if (!image || (image.BitCount() != 24 && image.BitCount() != 32))
        return Fail(err, MVERR_UNSUPPORTED);
    // The decoder refuses longer sides too, so a file written here can be read back.
    if (image.Width() > kMaxImageSide || image.Height() > kMaxImageSide)
        return Fail(err, MVERR_SIZE_NOT_SUPPORTED);
    // The file is encoded completely before ReplaceFile is called, so the old one is still
    // untouched while the image is being read.
    return ReplaceFile(block.Path,
                       image.BitCount() == 32 ? DrslEncode32(image) : DrslEncode24(image), err);
}

} // namespace

int MVFILEENTRY(uint32_t hostId, int32_t selector, FilePlugInParam* block, int* err)
{
    return EnterPlugIn(hostId, err, [&] {
        switch (selector) {
        case FILE_GET_INFORMATION:
            return DescribeFormat(*block, kFormat);
        case FILE_GET_IMAGE_INFORMATION:
            return DrslDescribeImage(*block, err);
        case FILE_CHECK_FILE:
            return DrslCheckFile(block->Path, err);
        case FILE_READ_IMAGE:
            return DrslReadImage(*block, err);
        case FILE_WRITE_IMAGE:
            return DrslWriteImage(*block, err);
        case FILE_SETTING_DIALOG:
            return RunPlugInAboutBox(block->Header, kCaption, kProductLine);
        default:
            // Selectors not handled here are answered with success.
            return 1;
        }
    });
}
