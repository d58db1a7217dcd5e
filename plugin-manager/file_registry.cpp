/*
 * Keeps the table of file plug-ins: fills it, orders it, searches it and turns it into a file
 * dialog's filter. An initializer stores the purpose and the required capabilities, then the
 * family scans the folder, passes each file to mvRegisterFilePlugIn and sorts the result. Numbers
 * are given out after sorting, so they equal positions in the table. The lookups by name, index
 * and number all go through Find, which counts positions from 1 among the plug-ins that have the
 * mask.
 */
#include "plugin-manager/file_registry.h"

#include "utility/bytes.h"
#include "utility/environment.h"

using namespace movra;

PlugInFamily<FilePlugInParam, FilePlugInRecord> movra::filePlugIns = {"MVFILEENTRY", "mpi mpm",
                                                                      FILE_DESTROY};

namespace {

constexpr uint32_t kNativeType = FourCC("DRSL");
constexpr uint32_t kLeadingType = FourCC("TPIC");

enum class Purpose { Exchange, Compositing };

// These two are set before a scan and read by Admit during it. They live at file level because the
// registering callback is a bare function pointer and can carry no state of its own.
uint32_t requiredCapabilities = 0;
Purpose purpose = Purpose::Exchange;

bool Has(const FileFormat& format, uint32_t mask)
{
    // All bits of the mask must be present, not just one: with mask 5, capabilities 7 pass and 4
    // do not. Mask 0 accepts every format.
    return (format.Capabilities & mask) == mask;
}

void HoldToFields(FileFormat& format)
{
    HoldToField(format.Name);
    HoldToField(format.Extensions);
    // The count comes from the plug-in, so it is limited before it serves as an index. Clearing
    // the codes past it means that TypeCodes[0] is 0 for a format with no codes, which the tests
    // in Admit and in the sort rely on.
    format.TypeCodeCount = std::min<uint32_t>(format.TypeCodeCount, MV_MAX_TYPE_CODES);
    for (uint32_t i = format.TypeCodeCount; i < MV_MAX_TYPE_CODES; ++i)
        format.TypeCodes[i] = 0;
}

// Whether the host has a use for a format, which it may have for only part of what it can do.
bool Admit(FileFormat& format)
{
    // Required capabilities are checked before any are taken away below, so a movie format can
    // meet a demand for reading and then lose that ability.
    if (!Has(format, requiredCapabilities) || (Has(format, FPCAP_QUICKTIME) && !mvwIsInstallQT()))
        return false;
    if (purpose == Purpose::Exchange)
        return format.TypeCodes[0] != kNativeType;
    // The order of these tests matters: native and movie formats are settled before the layered
    // test, so being layered does not exclude them.
    if (Has(format, FPCAP_NATIVE))
        return format.TypeCodes[0] == kNativeType;
    if (Has(format, FPCAP_MOVIE)) {
        // This changes the block that the record is copied from, so later lookups with FPCAP_READ
        // in their mask pass over this format.
        format.Capabilities &= ~FPCAP_READ;
        return true;
    }
    return !Has(format, FPCAP_LAYERED);
}

int mvRegisterFilePlugIn(const std::string& path)
{
    // Only file names are compared, so of two files with one name in different folders the first
    // found is kept.
    if (filePlugIns.HasFileNamedLike(path))
        return 0;
    int err = 0;
    FilePlugInParam block = filePlugIns.NewBlock({});
    // An answer of 0 with code 0 skips the file. With another code it ends the scan, and
    // Initialize then empties the table.
    if (!filePlugIns.CallOnce(path, FILE_GET_INFORMATION, block, &err))
        return err;
    HoldToFields(block.Format);
    if (!Admit(block.Format))
        return 0;

    // The handle is kept so that Fill can return it to the plug-in in later calls. Info.Path stays
    // null here: records move while the table grows and is sorted, so Describe takes the pointer
    // afresh for each request.
    FilePlugInRecord record = {.Path = path, .PlugInHandle = block.PlugInHandle};
    record.Info.FileVersion = mvGetPlugInVersion(path);
    record.Info.InterfaceVersion = block.Header.InterfaceVersion;
    record.Info.Format = block.Format;
    filePlugIns.Records.push_back(std::move(record));
    AnnouncePlugIn(filePlugIns.Host, block.Format.Name);
    return 0;
}

void mvSortFilePlugIn()
{
    auto& records = filePlugIns.Records;
    SortByText(records.begin(), records.end(),
               [](const FilePlugInRecord& record) { return record.Info.Format.Name; });

    // The search runs from the end, so the last record with the leading type is found. Rotating
    // over reverse iterators moves it to the front and keeps the others in order: A, B, T, Z with
    // T leading becomes T, A, B, Z.
    const auto leading = std::find_if(records.rbegin(), records.rend(), [](const auto& record) {
        return record.Info.Format.TypeCodes[0] == kLeadingType;
    });
    if (leading != records.rend())
        std::rotate(leading, leading + 1, records.rend());

    // Numbering has to come last, since At uses a number as a position.
    uint32_t number = 0;
    for (FilePlugInRecord& record : records)
        record.Info.Number = number++;
}

int mvInitFilePlugInTable(const PlugInHost& host, Purpose use, uint32_t required,
                          const char* folder, int* err)
{
    purpose = use;
    requiredCapabilities = required;
    return filePlugIns.Initialize(host, folder, mvRegisterFilePlugIn, mvSortFilePlugIn, err);
}

// Finds the first plug-in with the mask for which matches(info, index) holds.
template <class Matches>
int Find(uint32_t mask, uint32_t* number, uint32_t* index, int* err, Matches matches)
{
    return Guarded(err, [&] {
        uint32_t count = 0;
        for (const FilePlugInRecord& record : filePlugIns.Records) {
            // The count rises only for plug-ins that have the mask, because && stops before
            // ++count for the rest. If the first and third records have it, the third gets index
            // 2. Without a match, neither output is written.
            if (!Has(record.Info.Format, mask) || !matches(record.Info, ++count))
                continue;
            if (number)
                *number = record.Info.Number;
            if (index)
                *index = count;
            return Report(err, 0);
        }
        return Report(err, MVERR_NO_PLUGIN);
    });
}

auto ListsExtensionOf(const char* name)
{
    return [extension = mvCopyExtension(name)](const FilePlugInInfo& info, uint32_t) {
        return mvMatchFilePlugInExtension(extension, info.Format.Extensions);
    };
}

// "TIF TIFF" gives "*.TIF;*.TIFF".
std::string Patterns(std::string_view extensions)
{
    std::string patterns;
    for (const std::string_view extension : SplitText(extensions, ' '))
        patterns.append(patterns.empty() ? "*." : ";*.").append(extension);
    return patterns;
}

std::string MakeFilter(uint32_t mask, bool withAll, const char* more)
{
    std::string filter;
    const auto addType = [&](const std::string& description, const std::string& patterns) {
        // The zeros are part of the string, giving for example "TIFF (*.tif;*.tiff)", a zero,
        // "*.tif;*.tiff" and a zero. The length must therefore come from size(), not from a search
        // for a terminator.
        filter += description + '\0' + patterns + '\0';
    };

    std::string allExtensions;
    for (const FilePlugInRecord& record : filePlugIns.Records) {
        const FileFormat& format = record.Info.Format;
        if (!Has(format, mask))
            continue;
        const std::string patterns = ToLowerCase(Patterns(format.Extensions));
        addType(format.Name + (" (" + patterns + ")"), patterns);
        // The blank keeps one plug-in's last extension apart from the next one's first. Extensions
        // listed by two plug-ins appear twice.
        allExtensions.append(format.Extensions) += ' ';
    }
    if (withAll) {
        const bool isJapanese = filePlugIns.Host.Language == MV_LANGUAGE_JAPANESE;
        addType(isJapanese ? "全ての画像ファイル" : "All Image Type", Patterns(allExtensions));
    }
    // The explicit length 1 makes a text of one zero char; a plain "\0" would convert to an empty
    // text and remove each "|".
    return filter + ReplaceAll(more ? more : "", "|", {"\0", 1});
}

} // namespace

int mvInitializeFilePlugIn_J(MvWindow mainWindow, uint32_t required, const char* folder,
                             uint32_t hostId, int* err)
{
    return mvInitFilePlugInTable({mainWindow, MV_LANGUAGE_JAPANESE, hostId}, Purpose::Exchange,
                                 required, folder, err);
}

int mvInitializeFilePlugIn_JD(MvWindow mainWindow, uint32_t required, const char* folder,
                              uint32_t hostId, int* err)
{
    return mvInitFilePlugInTable({mainWindow, MV_LANGUAGE_JAPANESE, hostId}, Purpose::Compositing,
                                 required, folder, err);
}

int mvInitializeFilePlugIn_E(MvWindow mainWindow, uint32_t required, const char* folder,
                             uint32_t hostId, int* err)
{
    return mvInitFilePlugInTable({mainWindow, MV_LANGUAGE_ENGLISH, hostId}, Purpose::Exchange,
                                 required, folder, err);
}

int mvInitializeFilePlugIn_ED(MvWindow mainWindow, uint32_t required, const char* folder,
                              uint32_t hostId, int* err)
{
    return mvInitFilePlugInTable({mainWindow, MV_LANGUAGE_ENGLISH, hostId}, Purpose::Compositing,
                                 required, folder, err);
}

void mvDestroyFilePlugIn()
{
    filePlugIns.Destroy();
}

uint32_t mvGetFilePlugInCount()
{
    return filePlugIns.Records.size();
}

uint32_t mvGetFilePlugInCountEx(uint32_t mask)
{
    return std::ranges::count_if(filePlugIns.Records, [&](const FilePlugInRecord& record) {
        return Has(record.Info.Format, mask);
    });
}

int mvGetFilePlugInInformation(uint32_t number, FilePlugInInfo* info, int* err)
{
    // Past the last number, At reports the code and Describe leaves the caller's structure as it
    // was.
    return Describe(filePlugIns.At(number, err), info);
}

int mvGetFilePlugInNumber(const char* name, uint32_t mask, uint32_t* number, int* err)
{
    return Find(mask, number, nullptr, err, ListsExtensionOf(name));
}

int mvGetFilePlugInIndex(const char* name, uint32_t mask, uint32_t* index, int* err)
{
    return Find(mask, nullptr, index, err, ListsExtensionOf(name));
}

int mvIndexToFilePlugInNumber(uint32_t index, uint32_t mask, uint32_t* number, int* err)
{
    // Positions start at 1, so index 0 finds nothing.
    return Find(mask, number, nullptr, err,
                [&](const FilePlugInInfo&, uint32_t position) { return position == index; });
}

int mvFilePlugInNumberToIndex(uint32_t number, uint32_t mask, uint32_t* index, int* err)
{
    // A plug-in that exists but lacks the mask has no index, and gives MVERR_NO_PLUGIN too.
    return Find(mask, nullptr, index, err,
                [&](const FilePlugInInfo& info, uint32_t) { return info.Number == number; });
}

char* mvwFilePlugInMakeFilter(uint32_t mask, int withAll, const char* more, int* err)
{
    // Checked first, so the entries in `more` alone do not make a filter.
    if (mvGetFilePlugInCountEx(mask) == 0) {
        Fail(err, MVERR_NO_PLUGIN);
        return nullptr;
    }
    return Guarded(err, [&] {
        // Two zeros more end the list even when the last text lacks its "|".
        const std::string filter = MakeFilter(mask, withAll != 0, more);
        auto* block = static_cast<char*>(mvAllocPtr(filter.size() + 2, err));
        if (block)
            filter.copy(block, filter.size());
        return block;
    });
}
