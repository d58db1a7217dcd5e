/*
 * Draws the outline of a cel into the stage image and makes that outline when there is none yet.
 * cmDrawCelOutline first looks for a tag in the cel's file. If that is missing or malformed, the
 * picture is read and traced, and the result is stored on request. Tag and fresh trace are blocks
 * of the same layout, so ParseCelOutline serves both, and its polylines then go through the pen's
 * matrix and mapping.
 */
#include "stage/cel_outline.h"

#include "core/messages/pending_error.h"
#include "render/cels/cel_file.h"
#include "utility/file/tags.h"
#include "utility/image/drawing.h"
#include "utility/image/outline.h"

namespace movra {
namespace {

/// The tag under which a cel's file keeps its outline.
constexpr uint32_t OutlineTag = MV_TAG_OUTLINE;
// The number of polylines is a word at byte 4, and the first polyline begins at byte 32. The other
// bytes before it are not looked at.
constexpr size_t kCountOffset = 4;
constexpr size_t kFirstPolyline = 32;

// The high byte comes first: 0x01 0x2C is 300. The caller must have checked that both bytes exist.
uint16_t ReadWord(std::span<const uint8_t> bytes, size_t at)
{
    return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

// A tag that no file of ours holds counts as one that is missing, and is made again.
OwnedHandle ReadOutlineTag(const std::string& path, int& err)
{
    err = 0;
    OwnedHandle tag(mvGetMovraTag(path.c_str(), OutlineTag, &err));
    if (tag && !ParseCelOutline(tag.Get())) {
        // This code is what makes cmDrawCelOutline trace again; after another error it draws
        // nothing.
        err = MVERR_TAG_NOT_FOUND;
        return {};
    }
    return tag;
}

OwnedHandle MakeAndKeepOutline(const std::string& path, uint32_t frameInFile, uint32_t layerInFile,
                               bool doesSave)
{
    int err = 0;
    const auto reader = FindReader(path, err);
    OwnedHandle outline =
        reader ? cmMakeCelOutline(reader->Number, path, frameInFile, layerInFile, err)
               : OwnedHandle();
    if (!outline) {
        // The Stage shows no message for a cel that it cannot trace.
        cmClearErrorID();
        return {};
    }
    // The answer is not needed: an outline that could not be stored is still drawn.
    if (doesSave)
        cmSaveCelOutlineTag(path, outline.Get(), err);
    return outline;
}

} // namespace

std::optional<CelOutline> ParseCelOutline(MemHandle block)
{
    // The lock must last as long as the span, which points into the block. The points are copied
    // out, so the result outlives both.
    const LockedHandle locked(block);
    const std::span<const uint8_t> bytes = locked.Data();
    if (bytes.size() < kFirstPolyline)
        return std::nullopt;
    // Makes that many empty polylines, which the loop then fills.
    CelOutline outline(ReadWord(bytes, kCountOffset));
    size_t at = kFirstPolyline;
    for (std::vector<MvPoint>& polyline : outline) {
        if (at + 2 > bytes.size())
            return std::nullopt;
        const size_t count = ReadWord(bytes, at);
        at += 2;
        // A point takes four bytes, so a count of 100 needs 400 more. The check comes before the
        // resize and the reads; a count of 0 is valid.
        if (count * 4 > bytes.size() - at)
            return std::nullopt;
        polyline.resize(count);
        for (MvPoint& point : polyline) {
            point = {ReadWord(bytes, at), ReadWord(bytes, at + 2)};
            at += 4;
        }
    }
    return outline;
}

OwnedHandle cmMakeCelOutline(uint32_t plugInNumber, const std::string& path, uint32_t frameInFile,
                             uint32_t layerInFile, int& err)
{
    OwnedHandle outline;
    const OwnedHandle picture =
        ReadImageFile(plugInNumber, {path, frameInFile, layerInFile}, 24, err);
    if (picture)
        outline = OwnedHandle(mvImageToVector(picture.Get(), &err));
    // Covers both failures, a picture that cannot be read and one that cannot be traced.
    if (!outline)
        cmSetErrorID(Message::NoMemoryForCommand,
                     {.Diagnostic = "cmMakeCelOutline failure :", .Code = err});
    return outline;
}

bool cmSaveCelOutlineTag(const std::string& path, MemHandle outline, int& err)
{
    if (!mvAddStartMovraFile(path.c_str(), &err))
        return false;
    const bool isSet = mvSetMovraTag(outline, OutlineTag, &err) != 0;
    // Once the file has been started it must be closed, even if the tag was not set. That is why
    // the close stands before isSet in the condition.
    return mvCloseMovraTag(isSet ? 1 : 0, &err) != 0 && isSet;
}

void cmDrawCelOutline(const std::string& path, uint32_t frameInFile, uint32_t layerInFile,
                      MemHandle image, const StagePen& pen, bool doesSave)
{
    int err = 0;
    OwnedHandle tag = ReadOutlineTag(path, err);
    if (!tag && err == MVERR_TAG_NOT_FOUND)
        tag = MakeAndKeepOutline(path, frameInFile, layerInFile, doesSave);
    const auto outline = tag ? ParseCelOutline(tag.Get()) : std::nullopt;
    if (!outline)
        return;
    for (const std::vector<MvPoint>& polyline : *outline) {
        // Joins neighbouring points only: four points give three lines, one point gives none, and
        // the last is not joined to the first.
        for (size_t i = 1; i < polyline.size(); ++i) {
            const auto at = [&](MvPoint point) {
                return cmStageToImagePoint(
                    cmTransformPoint({float(point.X), float(point.Y)}, pen.Matrix), pen.Mapping);
            };
            const MvPoint from = at(polyline[i - 1]);
            const MvPoint to = at(polyline[i]);
            mvImageLine(image, from.X, from.Y, to.X, to.Y, pen.Width, pen.Color);
        }
    }
}

} // namespace movra
