// CoreMovra: composites 2D cel animation from an exposure sheet.
#include "app/program.h"
#include "app/shell/window_opener.h"
#include "core/services.h"
#include "platform/file_search.h"
#include "platform/single_instance.h"
#include "ui/application.h"

#include <csignal>
#include <iostream>

using namespace movra;

int main(int argc, char** argv)
{
    // A limit on the size of files is then a full disk to report, not the end of the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                            qEnvironmentVariableIsEmpty)) {
        std::cerr << "CoreMovra needs a display, and there is none.\n";
        return 1;
    }

    const Application application(argc, argv);
    std::vector<std::string> files;
    std::transform(argv + 1, argv + argc, std::back_inserter(files), AbsolutePath);
    const auto instance = ClaimSingleInstance(std::string(kProgramName), files);
    if (!instance)
        return 0;

    Program program(OpenDocumentWindow);
    if (!program.Start(files))
        return 1;
    instance->Listen([&](const std::vector<std::string>& more) {
        program.Frame().BringToFront();
        program.Frame().OpenFiles(more);
    });
    return Application::exec();
}
