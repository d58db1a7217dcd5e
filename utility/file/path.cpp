/*
 * Splits and joins paths as plain text, with the folder's end found first and the name and
 * extension derived from it.
 */
#include "utility/file/path.h"

#include "utility/text.h"

namespace movra {

std::string_view mvGetFileNamefromFullPath(std::string_view path)
{
    return path.substr(mvGetFolderfromFullPath(path).size());
}

std::string_view mvGetFolderfromFullPath(std::string_view path)
{
    const size_t separator = path.rfind('/');
    // The slash stays with the folder, so "a/b.txt" splits into "a/" and "b.txt".
    return path.substr(0, separator == std::string_view::npos ? 0 : separator + 1);
}

std::string_view mvCopyExtension(std::string_view path)
{
    // Searching the name alone keeps a dot in a folder, as in "a.b/c", from counting.
    const std::string_view name = mvGetFileNamefromFullPath(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    return EqualsIgnoringCase(mvCopyExtension(path), extension);
}

std::string mvwChangeFileType(std::string_view path, std::string_view extension)
{
    std::string changed(path.substr(0, path.size() - mvCopyExtension(path).size()));
    // The old dot is still there after "b.txt" is cut, but "b" has none.
    if (!changed.ends_with('.'))
        changed += '.';
    return changed.append(extension);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // An empty folder gets no slash, which would make the path absolute.
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    return path.append(name);
}

} // namespace movra
