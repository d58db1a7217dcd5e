/*
 * Starts the real program on a temporary plug-in folder, steers it by posted commands and typed
 * keys, and closes it without saving. Settle follows each action so that its effects are in place
 * before a test looks.
 */
#include "tests/xsheet/fixture.h"

#include "app/shell/window_opener.h"
#include "platform/settings.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/file/score_files.h"

#include <QLineEdit>
#include <QSettings>

#include <filesystem>

namespace movra {

SheetTest::SheetTest()
{
    // Stored settings outlive a process, so those of an earlier run are wiped before this test
    // writes its own.
    QSettings("Drosel", "Movra").clear();
    SettingsKey("PlugIn").WriteText("PlugInDir", plugIns / "");
    std::filesystem::copy_file(SHIPPED_PLUG_INS "mvDRSL.mpi", plugIns / "mvDRSL.mpi");
    plugIns.AddEffect("glow.mpf", {.TypeId = FourCC("GLOW"), .Name = "Glow"});
}

SheetTest::~SheetTest()
{
    if (!program)
        return;
    // What is left open goes without being saved.
    for (MDIChildWnd* window : EnumScoreWindows())
        GetMDIClientWindow()->Destroy(*window);
    // The windows' closing is finished while the program still exists.
    Settle();
    program.reset();
}

void SheetTest::Start(const std::vector<std::string>& sheets)
{
    ASSERT_TRUE(program.emplace(OpenDocumentWindow).Start(sheets));
    Frame().activateWindow();
    Settle();
}

ScoreWnd& SheetTest::NewSheet(const ScoreSettings& settings)
{
    // Only the first sheet starts the program. The answer is queued beforehand because the offer
    // appears during Start.
    if (!program) {
        // The program offers a new sheet as it starts.
        user.WillAnswer([](QWidget& dialog) { Press(dialog, "Esc"); });
        Start({});
    }
    EXPECT_TRUE(cmCreateNewScore(settings, {}, true));
    Settle();
    return Sheet();
}

void SheetTest::Issue(Command command)
{
    PostCommand(command);
    Settle();
}

ScoreWnd& SheetTest::Sheet()
{
    ScoreWnd* sheet = FindScoreWnd();
    if (!sheet)
        throw std::runtime_error("No X-sheet is open.");
    return *sheet;
}

QPoint SheetTest::CellPoint(int column, int row)
{
    return {Sheet().Layout().ColumnLeft(column) + 40, RowTop(row) + 7};
}

void SheetTest::Enter(const QString& value)
{
    QLineEdit& box = Sheet().ValueEdit();
    Type(box, value);
    Press(box, "Return");
    Settle();
}

} // namespace movra
