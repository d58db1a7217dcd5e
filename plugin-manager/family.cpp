/*
 * Finds plug-in files in a folder tree and holds small helpers for matching, versioning and
 * announcing them. A scan starts from an absolute path and shares one list of entered folders
 * among all its levels. The first non-zero code from the callback travels up through the recursion
 * and ends the whole scan.
 */
#include "plugin-manager/family.h"

#include "platform/file_search.h"
#include "utility/environment.h"
#include "utility/feedback.h"

namespace movra {
namespace {

// `entered` keeps a link to an enclosing folder from leading round in circles.
int Scan(const std::string& folder, std::string_view extensions, RegisterPlugIn registerFile,
         std::vector<FileStamp>& entered)
{
    const auto stamp = GetFileStamp(folder);
    // A folder without a stamp counts as empty, not as an error. Stamps stay in the list after a
    // folder is done, so one reached by two routes is scanned once.
    if (!stamp || std::ranges::count(entered, *stamp) != 0)
        return 0;
    entered.push_back(*stamp);

    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::string path = JoinPath(folder, entry.Name);
        int code = 0;
        if (entry.IsFolder && !entry.Name.starts_with('.'))
            code = Scan(path, extensions, registerFile, entered);
        else if (!entry.IsFolder && mvMatchFilePlugInExtension(mvCopyExtension(path), extensions))
            code = registerFile(path);
        if (code != 0)
            return code;
    }
    return 0;
}

} // namespace

int mvScanPlugInFolder(const std::string& folder, std::string_view extensions,
                       RegisterPlugIn registerFile)
{
    std::vector<FileStamp> entered;
    return folder.empty() ? 0 : Scan(AbsolutePath(folder), extensions, registerFile, entered);
}

bool mvMatchFilePlugInExtension(std::string_view extension, std::string_view list)
{
    return std::ranges::any_of(SplitText(list, ' '), [&](std::string_view listed) {
        return EqualsIgnoringCase(listed, extension);
    });
}

uint32_t mvGetPlugInVersion(const std::string& path)
{
    const std::string version = mvwGetFileVersion(path).value_or("");
    auto pieces = SplitText(version, '.');
    pieces.resize(3);
    const auto number = [&](int index) { return uint32_t(LeadingInteger(pieces[index])); };
    return (number(0) & 0xFF) << 24 | (number(1) & 0xFF) << 16 | (number(2) & 0xFFFF);
}

void AnnouncePlugIn(const PlugInHost& host, std::string_view name)
{
    const char* line =
        host.Language == MV_LANGUAGE_JAPANESE ? "%sプラグインを登録中..." : "Loading %s Plug-in...";
    mvDrawSplashWindowString(ReplaceAll(line, "%s", name).c_str());
}

void HoldToField(char (&field)[MV_TEXT_SIZE])
{
    // The cut leaves one char for the terminator, so a field filled to its last byte loses the end
    // of its text.
    field[CutText(FieldText(field), MV_TEXT_SIZE - 1).size()] = '\0';
}

} // namespace movra
