// The running program with its real X-sheet windows, for a test to use as a user would.
#pragma once

#include "app/program.h"
#include "tests/support/fakes.h"
#include "tests/support/user.h"
#include "xsheet/score_wnd.h"

namespace movra {

struct SheetTest : testing::Test {
    SheetTest();
    ~SheetTest() override;

    /// Starts the program with sheets to open; with none, it offers a new one, which the test
    /// answers.
    void Start(const std::vector<std::string>& files);

    /// Opens a new sheet of some settings, as File > New X-sheet does.
    ScoreWnd& NewSheet(const ScoreSettings& settings = {.Name = "test.tsf"});

    void Issue(Command command);

    /// The topmost X-sheet window, which must be open.
    static ScoreWnd& Sheet();
    static const ScoreData& Score() { return Sheet().Info().Score; }

    /// The middle of a cell of visible column c and row r.
    static QPoint CellPoint(int column, int row);

    /// Types a value into the value box and presses Enter.
    static void Enter(const QString& value);

    FrameWnd& Frame() { return program->Frame(); }

    User user;
    PlugInFolder plugIns;
    TempFolder files;
    std::optional<Program> program;
};

} // namespace movra
