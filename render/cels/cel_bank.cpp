/*
 * Fills a CelBank from image files, movies or X-sheets, reads its files again, and empties it. An
 * import first lists cels by name, frame and layer, then opens their files for sizes and
 * thumbnails, and last puts them into a copy of the score that replaces the real one only when all
 * has succeeded. A reload enters at the second step with the cels it has. Opening a sheet works on
 * the score itself and tries again after freeing cached cels. Thumbnails made on the way are
 * collected and written into their files at the very end.
 */
#include "render/cels/cel_bank.h"

#include "core/file/paths.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/score/structure.h"
#include "core/services.h"
#include "platform/file_search.h"
#include "render/cels/cel_cache.h"
#include "render/cels/thumbnail.h"
#include "utility/feedback.h"
#include "utility/file/path.h"
#include "utility/file/tags.h"
#include "utility/text.h"

#include <map>

namespace movra {
namespace {

using Cels = std::vector<CelRecord>;

// Thumbnails made for files that keep none, which they are given once the command has succeeded.
using NewTags = std::vector<std::pair<std::string, CelThumbnail>>;

// What to do about a cel whose file is gone, or is no longer of its format.
enum class Unreadable { Fail, Drop };

bool Has(const FilePlugInInfo& plugIn, uint32_t capability)
{
    return (plugIn.Format.Capabilities & capability) != 0;
}

bool CheckFile(const FilePlugInInfo& plugIn, const std::string& path, int& err)
{
    err = 0;
    return HasSucceeded(mvFilePlugInCheckFile(plugIn.Number, path.c_str(), &err) == 1, err);
}

// A file that a CelBank's cels lie in. One that has no plug-in is an X-sheet.
struct CelFile {
    std::string Path;
    uint32_t Layer = 0;
    std::optional<FilePlugInInfo> PlugIn = {};
    FileImageInfo Info = {};

    // Fills Info for the file and layer set beforehand. A plug-in must accept the file before it
    // is asked for the image's information. For an X-sheet only the header is read, and its camera
    // size serves as the picture size.
    bool Read(int& err)
    {
        err = 0;
        if (PlugIn)
            return CheckFile(*PlugIn, Path, err) &&
                   HasSucceeded(mvGetFilePlugInImageInformation(PlugIn->Number, Path.c_str(), Layer,
                                                                &Info, &err),
                                err);
        const auto header = cmReadScoreHeaderFromFile(Path, err);
        if (!header)
            return HasSucceeded(0, err);
        Info.Rect = {0, 0, header->CameraWidth, header->CameraHeight};
        Info.FrameCount = header->FrameCount;
        Info.Resolution = header->Resolution;
        return true;
    }
};

// A still image that cannot be decoded just has no thumbnail; it is reported when it is rendered.
bool FindThumbnail(const CelFile& file, CelRecord& cel, const ThumbnailOptions& options,
                   NewTags& tags, int& err)
{
    // Cleared first, so that a reload with thumbnails turned off does not keep the old one.
    cel.Thumbnail = {};
    if (!file.PlugIn || !options.DoesLoadThumbnail)
        return true;
    const bool isMovie = Has(*file.PlugIn, FPCAP_MOVIE);
    // A tag holds one thumbnail for the whole file, which would not do for the many frames of a
    // movie or the layers of a layered file.
    const bool isTagged = !isMovie && !Has(*file.PlugIn, FPCAP_LAYERED);
    OwnedHandle image = isTagged ? LoadThumbnailTag(file.Path, err) : OwnedHandle();
    // A missing tag is the usual case and leads on to making a thumbnail; any other error in
    // reading it ends the command.
    if (isTagged && !image && err != MVERR_TAG_NOT_FOUND)
        return false;
    bool isNew = false;
    if (!image &&
        (isMovie ? options.DoesCreateMovieThumbnail : options.DoesCreateAndSaveCelThumbnail)) {
        image =
            cmMakeThumbnail(file.PlugIn->Number, file.Path, cel.FrameInFile, cel.LayerInFile, err);
        // For a still image only a lack of memory counts as a failure here, but for a movie every
        // error does.
        if (!image && (isMovie || IsOutOfMemory(err)))
            return false;
        isNew = image && isTagged;
    }
    cel.Thumbnail = CelThumbnail(std::move(image));
    if (isNew)
        tags.emplace_back(file.Path, cel.Thumbnail);
    // Clears what a missing tag or an undecodable image left behind, since the cel itself is good.
    err = 0;
    return true;
}

// A tag that cannot be written only leaves the thumbnail to be made again next time.
void SaveThumbnailTags(const NewTags& tags) noexcept
{
    for (const auto& [path, thumbnail] : tags) {
        int ignored = 0;
        // An exception that left this noexcept function would end the program, so running out of
        // memory just skips this one tag.
        try {
            cmSaveThumbnailTag(path, thumbnail.Image(), ignored);
        } catch (const std::bad_alloc&) {
        }
    }
}

// Fills in all that the files tell of cels that have only their names, frames and layers.
bool DescribeCels(Cels& cels, const std::string& folder, ThumbnailOptions options,
                  Unreadable unreadable, StringID caption, NewTags& tags, int& err)
{
    constexpr size_t kFewCels = 4;
    std::optional<ProgressBar> bar;
    if (cels.size() > kFewCels)
        bar.emplace(mvLoadString(caption), int(cels.size()), true);

    // Cels are moved from the list into this one as they succeed, so after a failure the caller's
    // list is partly hollow and must be thrown away. The callers pass a list of their own, never
    // the score's.
    Cels described;
    CelFile file;
    bool isRead = false;
    for (CelRecord& cel : cels) {
        const std::string path = folder + cel.FileName;
        const bool isSheet = cmIsScoreFile(path);
        // Neighbouring cels of the same file and layer share one reading, so the 300 frames of a
        // movie cost one look at its information. After a failed reading the next cel tries again.
        if (!isRead || path != file.Path || cel.LayerInFile != file.Layer) {
            file = {path, cel.LayerInFile, isSheet ? std::nullopt : FindReader(path, err)};
            isRead = (isSheet || file.PlugIn) && file.Read(err);
        }
        if (isRead) {
            cel.Width = file.Info.Rect.Right - file.Info.Rect.Left;
            cel.Height = file.Info.Rect.Bottom - file.Info.Rect.Top;
            cel.Resolution = file.Info.Resolution;
            // A reload is how the user asks for a layered file's thumbnails, which no tag keeps.
            ThumbnailOptions wanted = options;
            if (unreadable == Unreadable::Drop && !isSheet && Has(*file.PlugIn, FPCAP_LAYERED))
                wanted.DoesCreateAndSaveCelThumbnail = true;
            if (!FindThumbnail(file, cel, wanted, tags, err))
                return false;
            described.push_back(std::move(cel));
        } else if (unreadable == Unreadable::Fail || isSheet || IsOutOfMemory(err)) {
            return false;
        }
        if (bar)
            mvBarStep();
        if (mvAbort())
            return Fail(&err, MVERR_ABORT);
    }
    cels = std::move(described);
    // A dropped cel leaves its code behind, which must not make the command look failed.
    err = 0;
    return true;
}

// A file that its plug-in could not check for want of memory is no file of another kind.
bool IsAccepted(const FilePlugInInfo& plugIn, const std::string& path, int& err)
{
    if (CheckFile(plugIn, path, err))
        return true;
    if (!IsOutOfMemory(err))
        cmSetErrorID(Message::ImportPlugInNotFound,
                     {.Text1 = mvGetFileNamefromFullPath(path), .Force = true});
    return false;
}

// A format without layers gets layer 0 and no dialog. Nothing is answered when the user cancels or
// the dialog fails.
std::optional<uint32_t> cmSelectFileLayer(const FilePlugInInfo& plugIn, const std::string& path,
                                          int& err)
{
    uint32_t layer = 0;
    err = 0;
    if (!Has(plugIn, FPCAP_LAYERED) ||
        mvFilePlugInSelectLayerDialog(plugIn.Number, path.c_str(), Host().GetFrameWindow(), nullptr,
                                      &layer, &err))
        return layer;
    // A dialog that ends without a layer and without a code was cancelled.
    if (err == 0)
        err = MVERR_ABORT;
    return std::nullopt;
}

CelRecord NameCel(std::string_view path, uint32_t frame, uint32_t layer)
{
    CelRecord cel;
    cel.FileName = mvGetFileNamefromFullPath(path);
    cel.FrameInFile = frame;
    cel.LayerInFile = layer;
    return cel;
}

// Ignoring case puts a.tga before B.tga, and names that differ only in case keep the order they
// were listed in.
void cmSortCelBankCels(Cels& cels)
{
    std::ranges::stable_sort(cels, [](const CelRecord& a, const CelRecord& b) {
        return CompareIgnoringCase(a.FileName, b.FileName) < 0;
    });
}

// Names the still images of one plug-in, or of all. The user picks one layer for each format.
bool cmReadCelBankFromFolder(Cels& cels, const std::string& folder,
                             std::optional<uint32_t> onlyPlugIn, int& err)
{
    // Holds the layer chosen for each plug-in number, so ten layered files of one format bring up
    // one dialog.
    std::map<uint32_t, std::optional<uint32_t>> layers;
    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::string path = folder + entry.Name;
        err = 0;
        const auto plugIn = entry.IsFolder ? std::nullopt : FindReader(path, err);
        // With no plug-in asked for, the number is compared with itself and every still format
        // passes. IsAccepted comes last because it leaves a message pending, which files that are
        // not wanted anyway should not cause.
        if (!plugIn || Has(*plugIn, FPCAP_MOVIE) ||
            plugIn->Number != onlyPlugIn.value_or(plugIn->Number) ||
            !IsAccepted(*plugIn, path, err)) {
            // Any other error just passes over this file, and the next round clears its code.
            if (IsOutOfMemory(err))
                return false;
            continue;
        }
        std::optional<uint32_t>& layer = layers[plugIn->Number];
        if (!layer)
            layer = cmSelectFileLayer(*plugIn, path, err);
        // Cancelling the choice of a layer gives up the whole folder, not just this file.
        if (!layer)
            return false;
        cels.push_back(NameCel(path, 1, *layer));
    }
    cmSortCelBankCels(cels);
    return true;
}

bool NameFrames(Cels& cels, CelFile file, int& err)
{
    if (!file.Read(err))
        return false;
    for (uint32_t frame = 0; frame < file.Info.FrameCount; ++frame)
        cels.push_back(NameCel(file.Path, frame + 1, 0));
    return true;
}

bool NameCels(Cels& cels, const CelSource& source, int& err)
{
    const std::string& path = source.Path;
    // With 5 plug-ins that read, types 1 to 5 name one each, 6 stands for all of them, and 7 or
    // more means an X-sheet.
    const uint32_t anyImage = mvGetFilePlugInCountEx(FPCAP_READ) + 1;
    if (source.FileType > anyImage)
        return cmIsScoreFile(path) ? NameFrames(cels, {path}, err) : Fail(&err, MVERR_NO_PLUGIN);

    uint32_t number = 0;
    FilePlugInInfo plugIn;
    const bool isAny = source.FileType == anyImage;
    if (!(isAny ? mvGetFilePlugInNumber(path.c_str(), FPCAP_READ, &number, &err)
                : mvIndexToFilePlugInNumber(source.FileType, FPCAP_READ, &number, &err)) ||
        !mvGetFilePlugInInformation(number, &plugIn, &err))
        return false;
    // A movie is imported by itself even when SelectOne is off; only still images bring in their
    // folder.
    if (!source.SelectOne && !Has(plugIn, FPCAP_MOVIE))
        return cmReadCelBankFromFolder(cels, std::string(mvGetFolderfromFullPath(path)),
                                       isAny ? std::nullopt : std::optional(number), err);
    if (!IsAccepted(plugIn, path, err))
        return false;
    if (Has(plugIn, FPCAP_MOVIE))
        return NameFrames(cels, {path, 1, plugIn}, err);

    const auto layer = cmSelectFileLayer(plugIn, path, err);
    if (layer)
        cels.push_back(NameCel(path, 1, *layer));
    mvTimeCursor();
    return layer.has_value();
}

// The CelBank keeps only its name. Callers work on a draft, which a failure here leaves half made.
void ReplaceCels(ScoreData& score, int celBank, const std::string& folder, Cels cels)
{
    cmClearCelBank(score, celBank);
    cmAllocCelRecords(score, celBank, int(cels.size()));
    for (size_t cel = 0; cel < cels.size(); ++cel)
        cmSetCelRecord(score, celBank, int(cel), std::move(cels[cel]));
    // Read only after the cels are in place, since writing back an earlier copy would undo them.
    CelBankRecord record = cmGetCelBankRecord(score, celBank);
    // A reload may drop every cel, and the CelBank then keeps the folder it had.
    if (!cels.empty())
        record.Folder = folder;
    // The former current cel may lie beyond the end of a shorter list.
    record.CurrentCel = 0;
    cmSetCelBankRecord(score, celBank, std::move(record));
}

void UseAlphaChannel(ScoreData& score, int celBank)
{
    for (int layer = 0; layer < score.Header.LayerCount; ++layer) {
        LayerRecord record = cmGetLayerRecord(score, layer);
        if (record.CelBank == celBank) {
            record.Transparency = TransparencyMode::AlphaChannel;
            cmSetLayerRecord(score, layer, std::move(record));
        }
    }
}

bool Import(ScoreData& score, int celBank, CelSource source, const ThumbnailOptions& options,
            int& err)
{
    source.Path = cmNormalizePath(AbsolutePath(source.Path));
    const std::string folder(mvGetFolderfromFullPath(source.Path));
    Cels cels;
    NewTags tags;
    if (!NameCels(cels, source, err) || !DescribeCels(cels, folder, options, Unreadable::Fail,
                                                      StringID::CelBankImporting, tags, err))
        return false;
    if (cels.empty())
        return Fail(&err, MVERR_NO_PLUGIN);

    // Taken before the cels are moved away. This first file alone decides whether the layers go
    // over to the alpha channel.
    const std::string first = folder + cels.front().FileName;
    ScoreData draft = score;
    ReplaceCels(draft, celBank, folder, std::move(cels));
    if (cmIsPsdFile(first) || mvCheckMovraTag(first.c_str(), MV_TAG_ALPHA_CHANNEL, nullptr))
        UseAlphaChannel(draft, celBank);
    // Up to here the score is untouched, so a failure or an exception in the steps above costs
    // only the draft.
    score = std::move(draft);
    SaveThumbnailTags(tags);
    return true;
}

} // namespace

bool cmLoadCelBank(ScoreWindow& window, int celBank, const CelSource& source,
                   const ThumbnailOptions& options, int& err)
{
    PurgeCels();
    return Guarded(&err, [&] {
        return Import(cmGetScoreWndInfo(window).Score, celBank, source, options, err);
    });
}

bool cmReloadCelBank(ScoreWindow& window, int celBank, const ThumbnailOptions& options, int& err)
{
    err = 0;
    return Guarded(&err, [&] {
        ScoreData& score = cmGetScoreWndInfo(window).Score;
        CelBankRecord record = cmGetCelBankRecord(score, celBank);
        if (record.Cels.Size() == 0)
            return false;
        PurgeCels();
        // This record is a copy, so the score keeps its cels while these are being moved about.
        Cels& cels = record.Cels.Edit();
        NewTags tags;
        if (!DescribeCels(cels, record.Folder, options, Unreadable::Drop,
                          StringID::CelBankReloading, tags, err))
            return false;
        ScoreData draft = score;
        ReplaceCels(draft, celBank, record.Folder, std::move(cels));
        score = std::move(draft);
        SaveThumbnailTags(tags);
        return true;
    });
}

bool cmScoreLoadCelBank(ScoreData& score, int celBank, const ThumbnailOptions& options, int& err)
{
    // Each cel is described in its place.
    NewTags tags;
    // Each try starts from the cels stored in the score, because DescribeCels may have used up the
    // list of the try before.
    const auto refresh = [&] {
        const CelBankRecord record = cmGetCelBankRecord(score, celBank);
        const auto stored = record.Cels.View();
        Cels cels(stored.begin(), stored.end());
        // Tags collected by a failed try would otherwise be saved twice.
        tags.clear();
        if (!DescribeCels(cels, record.Folder, options, Unreadable::Fail,
                          StringID::CelBankImporting, tags, err))
            return false;
        for (size_t cel = 0; cel < cels.size(); ++cel)
            cmSetCelRecord(score, celBank, int(cel), std::move(cels[cel]));
        return true;
    };
    // Runs the work again only when memory ran out, evicting 1, then 2, then 4 cached entries and
    // so on between tries.
    if (RetryAfterEvicting(refresh, err)) {
        SaveThumbnailTags(tags);
        return true;
    }
    cmClearCelBank(score, celBank);
    return false;
}

void cmFreeCelBankCels(ScoreWindow& window, int celBank)
{
    ScoreData& score = cmGetScoreWndInfo(window).Score;
    if (cmGetCelBankRecord(score, celBank).Cels.Size() > 0)
        cmClearCelBank(score, celBank);
}

} // namespace movra
