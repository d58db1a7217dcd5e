/*
 * Finds the file, frame and layer behind a cel number and reads them as a 32-bit image. FindCel
 * makes the slot; cmReadCel sends an X-sheet through OpenNestedSheet and the compositor, and
 * anything else through the plug-in that FindReader names. Compositing a nested sheet can come
 * back into cmReadCel for its own cels, so the files being composited are chained from a static
 * pointer, which is how loops are caught. A failed read gives an empty handle, with a code in err.
 */
#include "render/cels/cel_file.h"

#include "core/file/paths.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "platform/file_search.h"
#include "render/compose/compositor.h"
#include "utility/file/path.h"
#include "utility/image/image.h"

namespace movra {
namespace {

// A nested sheet's file while it is being composited. They form a chain, from the innermost out.
class NestedFile {
public:
    // The stamp is read before the chain is touched, as members are initialised in the order of
    // their declaration. The destructor puts the outer file back, so these objects must end in the
    // reverse order of their making, as locals do.
    explicit NestedFile(const std::string& path)
        : stamp_(GetFileStamp(path)), outer_(std::exchange(innermost_, this))
    {}
    NestedFile(const NestedFile&) = delete;
    NestedFile& operator=(const NestedFile&) = delete;
    ~NestedFile() { innermost_ = outer_; }

    // The outermost sheet is not in the chain itself. If A shows B and B shows A, the chain grows
    // to B, A, B, and the third link finds the first.
    bool ContainsItself() const
    {
        const NestedFile* other = outer_;
        while (other && other->stamp_ != stamp_)
            other = other->outer_;
        return other != nullptr;
    }

private:
    static inline const NestedFile* innermost_ = nullptr;
    std::optional<FileStamp> stamp_;
    const NestedFile* outer_;
};

std::optional<ScoreData> OpenNestedSheet(const std::string& path, int& err)
{
    const bool isUnattended = RenderHost::Newest().IsUnattended();
    const Message before = cmGetErrorID();
    auto nested = cmReadScoreFile(path, nullptr,
                                  isUnattended ? OpenMode::Batch : OpenMode::Interactive, &err);
    if (nested)
        return nested;

    // A missing effect or an unknown version has a message of its own, which says more than the
    // code. Any other failure is the render's to report, or to try again.
    if (cmGetErrorID() == Message::CannotOpenScore && before != Message::CannotOpenScore)
        cmClearErrorID();
    else if (cmGetErrorID() != before)
        err = MVERR_UNSUPPORTED;
    HasSucceeded(0, err);
    return std::nullopt;
}

OwnedHandle CompositeNestedSheet(const std::string& path, const ScoreData& enclosing, int frame,
                                 int& err)
{
    const NestedFile file(path);
    if (file.ContainsItself()) {
        cmSetErrorID(Message::NestingLoop, {.Text1 = cmGetScoreHeader(enclosing).Name,
                                            .Text2 = mvGetFileNamefromFullPath(path),
                                            .Force = true});
        err = MVERR_NESTING_LOOP;
        return {};
    }
    auto nested = OpenNestedSheet(path, err);
    if (!nested)
        return {};

    const CompositeInfo outer = cmGetCompositeInfo(enclosing);
    CompositeInfo settings = cmGetCompositeInfo(*nested);
    settings.Resolution = outer.Resolution;
    settings.ScoreThreads = outer.ScoreThreads;
    // A sheet nested deeper takes its resolution and threads from this one, so they are stored in
    // it besides being passed to the compositor.
    cmSetCompositeInfo(*nested, settings);

    const ScoreHeader header = cmGetScoreHeader(*nested);
    OwnedHandle image(mvImageCreate(header.CameraWidth, header.CameraHeight, 32, &err));
    if (!image || !cmCompositeFrame(*nested, std::min(frame, header.FrameCount - 1), settings,
                                    {image.Get(), RenderHost::Newest().GetCompositeView()}, err))
        return {};
    return image;
}

} // namespace

CelSlot FindCel(const ScoreData& score, int celBank, uint32_t number, double positionZ)
{
    if (number == 0)
        return {};
    const CelBankRecord record = cmGetCelBankRecord(score, celBank);
    // Numbers start at 1: number 3 is Cels[2]. The comparison is by value, so a number too large
    // for int cannot turn negative and pass.
    if (std::cmp_greater(number, record.Cels.Size()))
        return {};
    const CelRecord& cel = record.Cels[int(number) - 1];
    return {cmMakeCelPath(cel, record), cel.FrameInFile, cel.LayerInFile, positionZ};
}

bool cmIsPsdFile(std::string_view path)
{
    return HasExtension(path, "psd");
}

bool HasSucceeded(int answer, int& err)
{
    // The code decides: an answer of 0 without one is given one, and a code that is already there
    // means failure whatever the answer.
    if (answer == 0 && err == 0)
        err = MVERR_UNSUPPORTED;
    return err == 0;
}

std::optional<FilePlugInInfo> FindReader(const std::string& path, int& err)
{
    uint32_t number = 0;
    FilePlugInInfo plugIn;
    if (!mvGetFilePlugInNumber(path.c_str(), FPCAP_READ, &number, &err) ||
        !mvGetFilePlugInInformation(number, &plugIn, &err))
        return std::nullopt;
    return plugIn;
}

OwnedHandle ReadImageFile(uint32_t plugInNumber, const CelSlot& slot, int bitCount, int& err)
{
    FileReadImageParam request = {};
    request.Size = sizeof request;
    request.Path = slot.Path.c_str();
    request.Frame = slot.FrameInFile;
    request.Layer = slot.LayerInFile;
    request.WantedBitCount = bitCount;
    request.PositionZ = slot.PositionZ;
    // A code left from before would make HasSucceeded fail a good read.
    err = 0;
    mvFilePlugInReadImage2(plugInNumber, &request, &err);
    OwnedHandle image(request.Image);
    // What the plug-in call returns is ignored. An image of another bit count fails even without a
    // code, and is released on return.
    if (!HasSucceeded(mvImageGetBitCountDirect(image.Get()) == bitCount, err))
        return {};
    return image;
}

OwnedHandle cmReadCel(const CelSlot& slot, const ScoreData& enclosing, int frame, int& err)
{
    err = 0;
    // A nested sheet follows the enclosing sheet's frame; the slot's FrameInFile counts for
    // plug-ins.
    if (cmIsScoreFile(slot.Path))
        return CompositeNestedSheet(slot.Path, enclosing, frame, err);
    const auto plugIn = FindReader(slot.Path, err);
    return plugIn ? ReadImageFile(plugIn->Number, slot, 32, err) : OwnedHandle();
}

} // namespace movra
