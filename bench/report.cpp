/*
 * Prints figures to standard output, and saves images under numbered names through the DRS
 * plug-in.
 */
#include "bench/report.h"

#include "core/messages/pending_error.h"
#include "platform/system_file.h"
#include "plugin-manager/file_plug_ins.h"
#include "utility/file/path.h"

#include <cstdio>
#include <iostream>

namespace movra {

void PrintFigures(std::initializer_list<std::pair<const char*, double>> figures)
{
    // The first figure takes the brace and the later ones a comma, as in
    // {"frames":96,"ms_per_frame":2.5}.
    char before = '{';
    for (const auto& [name, value] : figures)
        std::cout << std::exchange(before, ',') << '"' << name << "\":" << value;
    std::cout << "}\n";
}

bool WriteNumberedImage(const std::string& folder, int number, MemHandle image)
{
    // Room for the longest int, its sign, the extension and the final null. Number 7 gives
    // 0007.DRS.
    char name[16];
    std::snprintf(name, sizeof name, "%04d.DRS", number);
    uint32_t plugIn = 0;
    int err = 0;
    // The steps stop at the first failure, which leaves its code in `err`.
    if (CreateFolders(folder, err) && mvGetFilePlugInNumber(name, FPCAP_WRITE, &plugIn, &err) &&
        mvFilePlugInWriteImage(plugIn, JoinPath(folder, name).c_str(), image, 0, &err))
        return true;
    cmSetErrorID(Message::CannotSaveImage, {.Code = err});
    return false;
}

} // namespace movra
