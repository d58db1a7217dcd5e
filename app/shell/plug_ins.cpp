/*
 * Finds the file and effect plug-ins at startup and afterwards answers what they offer.
 * InitializeMovraPlugIn registers the files first and then the effects, both through
 * RegisterFamily, which decides whether a failure stops the startup. The readiness checks ask the
 * plug-in manager for its counts on every call and keep no state here.
 */
#include "app/shell/plug_ins.h"

#include "core/messages/pending_error.h"
#include "core/services.h"
#include "platform/module.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/effect_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"
#include "ui/command.h"
#include "ui/preferences/records.h"
#include "utility/file/path.h"
#include "utility/window/splash.h"

namespace movra {
namespace {

// True means that the startup may go on, even with no plug-in found: that is shown at once over
// the splash window. Any other error code is left pending for the caller, and the result is false.
template <class Initialize>
bool RegisterFamily(Message noneFound, const char* diagnostic, Initialize initialize)
{
    const std::string& folder = Preferences().General.PlugInDir;
    // The code that stands when the folder is empty and initialize is never called.
    int err = MVERR_NO_PLUGIN;
    if (!folder.empty() && initialize(ResolvePlugInFolder(folder).c_str(), &err))
        return true;
    if (!IsNotFound(err)) {
        cmSetErrorID(Message::CannotLaunch, {.Diagnostic = diagnostic, .Code = err});
        return false;
    }
    cmSetErrorID(noneFound, {.Force = true});
    cmShowErrorMessage(ToWindowHandle(GetSplashWindow()));
    return true;
}

std::vector<FileType> MakeFilter(uint32_t mask, bool withAll, const char* more = nullptr)
{
    // The manager allocates the filter string, so mvFreePtr must release it; with no file plug-ins
    // the pointer stays null.
    const std::unique_ptr<char, decltype(&mvFreePtr)> filter(
        IsFilePlugInReady() ? mvwFilePlugInMakeFilter(mask, withAll, more, nullptr) : nullptr,
        mvFreePtr);
    return ReadFileTypes(filter.get());
}

} // namespace

std::string ResolvePlugInFolder(const std::string& folder)
{
    if (folder.empty() || folder.starts_with('/'))
        return folder;
    return JoinPath(mvGetFolderfromFullPath(GetProgramPath()), folder);
}

bool InitializeMovraPlugIn(QWidget& frame, QMenu& effectMenu)
{
    MvWindow window = ToWindowHandle(&frame);
    const auto files = [&](const char* folder, int* err) {
        return mvInitializeFilePlugIn_ED(window, 0, folder, kFileHostId, err);
    };
    const auto effects = [&](const char* folder, int* err) {
        return mvInitializeEffectPlugIn_E(window, folder, kEffectHostId, err);
    };
    // A failure of the files ends it here, before the effects are tried or the menu is filled.
    if (!RegisterFamily(Message::NoFilePlugIns,
                        "InitializeMovraPlugIn mvInitializePlugIn failure :", files) ||
        !RegisterFamily(Message::NoEffectPlugIns,
                        "InitializeMovraPlugIn mvInitializeEffectPlugIn failure :", effects))
        return false;
    mvInsertMenuEffectPlugIn(ToMenuHandle(&effectMenu),
                             static_cast<uint32_t>(Command::FirstEffect));
    return true;
}

bool IsFilePlugInReady()
{
    return mvGetFilePlugInCount() > 0;
}

bool IsEffectPlugInReady()
{
    return mvGetEffectPlugInCount() > 0;
}

bool IsDDRPlugInReady()
{
    return mvGetDDRPlugInCount() > 0;
}

std::vector<FileType> GetImportFileOrScoreFilter()
{
    return MakeFilter(FPCAP_READ, true, "X-sheet (*.tsf)|*.tsf|");
}

std::vector<FileType> GetExportFileFilter()
{
    return MakeFilter(FPCAP_WRITE, false);
}

} // namespace movra
