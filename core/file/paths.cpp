/*
 * Converts paths between the form stored in a sheet and the form held in memory. ResolveStoredPath
 * and cmResolveFolderPath lead from the first to the second, and ToStoredPath leads back. Foreign
 * paths, which begin with a drive or two separators, take their own branch in both directions:
 * they are neither joined to the sheet's folder nor normalized, so that they can be stored again
 * unchanged.
 */
#include "core/file/paths.h"

#include "platform/file_search.h"
#include "utility/file/path.h"
#include "utility/text.h"

namespace movra {
namespace {

using Names = std::vector<std::string_view>;

// For a path in either form: `separator` is ':' when it is stored and '/' when it is held.
bool HasDrive(std::string_view path, char separator)
{
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == separator;
}

bool IsForeign(std::string_view path, char separator)
{
    const auto separates = [&](size_t at) { return path[at] == separator || path[at] == '\\'; };
    return HasDrive(path, separator) || (path.size() >= 2 && separates(0) && separates(1));
}

// Exchanges the separators of a foreign path, whose backslashes and drive colon stay.
std::string ConvertForeign(std::string_view path, char from, char to)
{
    std::string converted(path);
    // In "C::cels:" the first colon belongs to the drive, so the exchange starts at index 2 and
    // gives "C:/cels/".
    std::replace(converted.begin() + (HasDrive(path, from) ? 2 : 0), converted.end(), from, to);
    return converted;
}

} // namespace

std::string cmConvertMacPath(std::string_view stored)
{
    if (IsForeign(stored, ':'))
        return ConvertForeign(stored, ':', '/');
    return ReplaceAll(ReplaceAll(stored, ":", "/"), "\\", "/");
}

std::string cmNormalizePath(std::string_view path)
{
    Names names;
    for (const std::string_view name : SplitText(path, '/')) {
        // A ".." at the root has nothing to remove and is dropped. So "/a/./b/../c/" gives
        // "/a/c/", and "/.." gives "/".
        if (name == ".." && !names.empty())
            names.pop_back();
        else if (name != "." && name != "..")
            names.push_back(name);
    }
    std::string normal;
    for (const std::string_view name : names)
        normal.append("/").append(name);
    return names.empty() || path.ends_with('/') ? normal + '/' : normal;
}

std::string SheetFolderOf(const std::string& sheetPath)
{
    return cmNormalizePath(mvGetFolderfromFullPath(AbsolutePath(sheetPath)));
}

std::string ResolveStoredPath(std::string_view stored, std::string_view sheetFolder)
{
    const std::string path = cmConvertMacPath(stored);
    return IsForeign(stored, ':') ? path : cmNormalizePath(JoinPath(sheetFolder, path));
}

std::string cmResolveFolderPath(std::string_view stored, std::string_view sheetFolder)
{
    const std::string folder = ResolveStoredPath(stored, sheetFolder);
    return IsForeign(stored, ':') ? folder : JoinPath(folder, "");
}

std::optional<std::string> ToStoredPath(const std::string& path, std::string_view sheetFolder)
{
    if (IsForeign(path, '/')) {
        const std::string stored = ConvertForeign(path, '/', ':');
        // Converting back shows whether a name contains the stored separator: "C:/a:b" would be
        // stored as "C::a:b" and come back as "C:/a/b", so it is refused.
        return cmConvertMacPath(stored) == path ? std::optional(stored) : std::nullopt;
    }

    const std::string absolute = cmNormalizePath(AbsolutePath(path));
    const Names target = SplitText(mvGetFolderfromFullPath(absolute), '/');
    const Names base = SplitText(sheetFolder, '/');
    const auto [firstDown, firstUp] = std::ranges::mismatch(target, base);

    // One ".." for each folder of the sheet below the common part, then the way down. From "/x/s/"
    // to "/x/cels/a.tga" this gives "..:cels:a.tga", once the last colon is taken off.
    Names steps(base.end() - firstUp, "..");
    steps.insert(steps.end(), firstDown, target.end());
    steps.push_back(mvGetFileNamefromFullPath(absolute));
    std::string stored;
    for (const std::string_view step : steps) {
        if (step.find_first_of(":\\") != std::string_view::npos)
            return std::nullopt;
        stored.append(step) += ':';
    }
    stored.pop_back();
    return stored;
}

std::string cmMakeCelPath(const CelRecord& cel, const CelBankRecord& celBank)
{
    // No separator is put in between, so Folder must already end in one.
    return celBank.Folder + cel.FileName;
}

bool cmIsScoreFile(std::string_view path)
{
    return HasExtension(path, "tsf");
}

} // namespace movra
