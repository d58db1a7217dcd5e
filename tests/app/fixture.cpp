/*
 * Runs the real program inside a test, with cleared settings and a temporary plug-in folder. The
 * constructor prepares both before Start creates the Program, which opens its windows through
 * opener. Commands are posted and then settled, so their effects can be checked as soon as Issue
 * returns. Quit closes the frame as a user would and then destroys the Program, and Start calls it
 * first when one is already running.
 */
#include "tests/app/fixture.h"

#include "core/edit/undo.h"
#include "core/score/defaults.h"
#include "platform/module.h"
#include "platform/settings.h"
#include "tests/support/files.h"
#include "ui/application.h"
#include "utility/file/path.h"

#include <QKeyEvent>
#include <QSettings>

#include <filesystem>

namespace movra {
namespace {

// The windows live in the program's own application, which keeps want of memory out of Qt.
const bool startsProgramsApplication = [] {
    // Runs while static variables are initialized, before any test; the bool exists to give the
    // call a place to happen.
    StartApplicationWith([](int& argc, char** argv) -> std::unique_ptr<QApplication> {
        return std::make_unique<Application>(argc, argv);
    });
    return true;
}();

} // namespace

std::string BatchLogFolder()
{
    return JoinPath(std::string(mvGetFolderfromFullPath(GetProgramPath())),
                    "Batch Export Log Folder");
}

std::string TakeBatchLog(const std::string& sheetName)
{
    std::filesystem::path newest;
    std::string text;
    std::error_code error;
    // With an error code given, a missing folder yields an empty range instead of an exception,
    // and the answer is then an empty string.
    for (const auto& entry : std::filesystem::directory_iterator(BatchLogFolder(), error)) {
        std::string log = ReadText(entry.path().string());
        // The line end is part of the search, so "b.tsf" does not match a longer name that starts
        // the same way. Testing for an empty path first keeps last_write_time from throwing on it.
        if (log.find("Open Score : " + sheetName + "\r\n") != std::string::npos &&
            (newest.empty() || entry.last_write_time() > std::filesystem::last_write_time(newest)))
            newest = entry.path(), text = std::move(log);
    }
    if (!newest.empty())
        std::filesystem::remove(newest);
    return text;
}

bool AppTest::OpenBareWindow(MDIChildKind kind, const std::string& path)
{
    // Windows are laid out in steps of 150 by kind, so a kind of value 1 starts at 0 and one of
    // value 2 at 150. The path matters to a sheet alone.
    GetMDIClientWindow()->Add(kind == MDIChildKind::Score ? std::make_unique<BareSheet>(path)
                                                          : std::make_unique<BareWindow>(kind),
                              {150 * static_cast<int>(kind) - 150, 10, 140, 200});
    return true;
}

void BareWindow::OnOtherKey(const QKeyEvent& event)
{
    Keys.push_back(event.key());
}

BareSheet::BareSheet(const std::string& path)
    : BareWindow(MDIChildKind::Score), ScoreWindow(cmNewScoreData({}), path)
{
    setWindowTitle(QString::fromStdString(path));
    cmCreateUndoBuffers(*this);
}

AppTest::AppTest()
{
    // Clearing comes first, so nothing an earlier test stored can reach this one.
    QSettings("Drosel", "Movra").clear();
    SettingsKey("PlugIn").WriteText("PlugInDir", plugIns / "");
    std::filesystem::copy_file(SHIPPED_PLUG_INS "mvDRSL.mpi", plugIns / "mvDRSL.mpi");
    plugIns.AddEffect("glow.mpf", {.TypeId = FourCC("GLOW"), .Name = "Glow"});
}

void AppTest::Start(const std::vector<std::string>& files)
{
    if (program)
        Quit();
    ASSERT_TRUE(program.emplace(opener).Start(files));
    Frame().activateWindow();
    Settle();
}

void AppTest::Quit()
{
    // A refused close is recorded but does not stop here, so the program is still destroyed.
    // Events settle before that, while the windows they concern exist.
    EXPECT_TRUE(Frame().close());
    Settle();
    program.reset();
}

void AppTest::Issue(Command command)
{
    PostCommand(command);
    Settle();
}

BareWindow& AppTest::Top(MDIChildKind kind)
{
    if (!FindTopMDIChild(kind))
        throw std::runtime_error("That window is not open.");
    // The cast throws for a window that is not a BareWindow, as when a fixture uses another
    // opener.
    return dynamic_cast<BareWindow&>(*FindTopMDIChild(kind));
}

QAction& AppTest::Item(Command command)
{
    // Brings the items up to date first, so that their enabled and checked states fit the present
    // moment.
    Frame().Menus().cmUpdateMenu();
    for (QAction* action : Frame().Menus().findChildren<QAction*>()) {
        if (action->data() == static_cast<int>(command))
            return *action;
    }
    throw std::runtime_error("That command has no menu item.");
}

} // namespace movra
