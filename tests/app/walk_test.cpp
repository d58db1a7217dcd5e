// A seeded walk of random commands, clicks, drags, keys and typed values through the program's
// windows, with several sheets open. Every edit is undone and done again, a menu that is cancelled
// leaves the sheet alone, and a sheet that is saved reads back equal.
// `app-tests --gtest_filter=Walk.* --steps=10000 --seed=7` walks longer.
#include "app/commands/menu_state.h"
#include "app/program.h"
#include "app/shell/window_opener.h"
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "platform/settings.h"
#include "tests/app/walk_answers.h"
#include "tests/support/fakes.h"
#include "tests/support/options.h"
#include "tests/support/user.h"
#include "ui/hub.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/file/score_files.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <filesystem>

namespace movra {
namespace {

// Leaves out what an undo carries over from the state that it leaves, and what only shows a sheet.
ScoreData Undoable(ScoreData score)
{
    ScoreHeader& header = score.Header;
    header.Name.clear();
    header.CurrentFrame = header.CurrentColumn = header.CurrentTap = header.CurrentCelBank = 0;
    score.Composite = {};
    score.Sound.IsColumnShown = false;
    for (CelBankRecord& bank : score.CelBanks)
        bank.TopRow = bank.CurrentCel = 0;
    return score;
}

std::string PlacementText(const Placement& row)
{
    std::string text;
    for (const double value : {row.PositionX, row.PositionY, row.PositionZ, row.ScaleX, row.ScaleY,
                               row.RotationZ, row.CenterX, row.CenterY})
        text += std::to_string(value) + " ";
    for (const KeyFlag key : {row.PositionXKey, row.PositionYKey, row.PositionZKey, row.ScaleXKey,
                              row.ScaleYKey, row.RotationZKey, row.CenterXKey, row.CenterYKey})
        text += std::to_string(static_cast<int>(key));
    return text;
}

// Which part of two sheets differs, for a failure to name.
std::string Difference(const ScoreData& a, const ScoreData& b)
{
    const std::pair<bool, const char*> parts[] = {
        {a.Header == b.Header, "header"}, {a.Composite == b.Composite, "rendering settings"},
        {a.Sound == b.Sound, "sound"},    {a.Camera == b.Camera, "camera"},
        {a.Layers == b.Layers, "layers"}, {a.CelBanks == b.CelBanks, "CelBanks"},
        {a.Taps == b.Taps, "taps"}};
    std::string differing;
    for (const auto& [isEqual, name] : parts) {
        if (!isEqual)
            differing += std::string(differing.empty() ? "" : ", ") + name;
    }
    // The first frame of a pegbar that differs, with its position.
    for (size_t tap = 0; tap < std::min(a.Taps.size(), b.Taps.size()); ++tap) {
        if (a.Taps[tap].Name != b.Taps[tap].Name || a.Taps[tap].Color != b.Taps[tap].Color)
            differing += " (pegbar " + std::to_string(tap) + ": " + a.Taps[tap].Name + " " +
                         std::to_string(a.Taps[tap].Color) + " and " + b.Taps[tap].Name + " " +
                         std::to_string(b.Taps[tap].Color) + ")";
        const auto& x = a.Taps[tap].Frames;
        const auto& y = b.Taps[tap].Frames;
        for (int frame = 0; frame < std::min(x.Size(), y.Size()); ++frame) {
            if (!(x[frame] == y[frame])) {
                differing += " (pegbar " + std::to_string(tap) + " at frame " +
                             std::to_string(frame) + ": " + PlacementText(x[frame]) + " and " +
                             PlacementText(y[frame]) + ")";
                break;
            }
        }
    }
    return differing;
}

// Commands that would end the walk, or leave the program.
bool EndsTheWalk(Command command)
{
    return command == Command::Quit || command == Command::SendToDDR ||
           command == Command::DDRControl || command == Command::DDRSetup;
}

void CollectCommands(std::span<const MenuItem> items, std::vector<Command>& commands)
{
    for (const MenuItem& item : items) {
        if (!item.Items.empty())
            CollectCommands(item.Items, commands);
        else if (item.Id != Command::None && !item.IsList() && !EndsTheWalk(item.Id))
            commands.push_back(item.Id);
    }
}

struct Walk : testing::Test {
    Walk()
    {
        // What the program keeps in the user's folders goes into the walk's own.
        qputenv("HOME", QByteArray::fromStdString(files / "home/"));
        // A relative folder typed into a dialog is made there too, not in the caller's folder.
        std::filesystem::current_path(files / "work/");
        QSettings("Drosel", "Movra").clear();
        SettingsKey("PlugIn").WriteText("PlugInDir", SHIPPED_PLUG_INS);
        const std::filesystem::path sample(SAMPLE_SHEET);
        std::filesystem::copy(sample.parent_path(), files / "Sample",
                              std::filesystem::copy_options::recursive);
        CollectCommands(GetMainMenu(), commands);
        for (int marker = 0; marker < 10; ++marker)
            commands.push_back(Command::SetFirstMarker + marker);
        for (Command key = Command::CelHotkey; key <= Command::RotationHotkey; key = key + 1)
            commands.push_back(key);
    }

    ~Walk() override
    {
        for (MDIChildWnd* window : EnumScoreWindows())
            GetMDIClientWindow()->Destroy(*window);
        Settle();
        program.reset();
        qputenv("HOME", home);
        std::filesystem::current_path(caller);
    }

    void Start()
    {
        StartApplication();
        answers.emplace(answering, files / "");
        ASSERT_TRUE(program.emplace(OpenDocumentWindow).Start({files / "Sample/Crane.tsf"}));
        for (const char* name : {"b.tsf", "c.tsf"})
            ASSERT_TRUE(cmCreateNewScore({.Name = name}, {}, true));
        program->Frame().activateWindow();
        Settle();
    }

    int Pick(int count) { return std::uniform_int_distribution(0, count - 1)(random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }

    std::vector<Command> EnabledCommands()
    {
        const MenuState state = ReadMenuState(program->Frame());
        std::vector<Command> enabled;
        for (const Command command : commands) {
            if (IsEnabled(command, state))
                enabled.push_back(command);
        }
        const int sheetCount = static_cast<int>(EnumScoreWindows().size());
        for (int i = 0; i < sheetCount; ++i)
            enabled.push_back(Command::FirstScoreWindow + i);
        if (state.Holds & kEffectPlugIns)
            enabled.push_back(Command::FirstEffect + Pick(4));
        return enabled;
    }

    // What a click or a drag may land on: the document windows and the tool windows that show.
    QWidget* PickWindow()
    {
        std::vector<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && !QApplication::activeModalWidget())
                windows.push_back(widget);
        }
        for (MDIChildWnd* child : GetMDIClientWindow()->findChildren<MDIChildWnd*>()) {
            if (child->isVisible())
                windows.push_back(child);
        }
        return windows.empty() ? nullptr : windows[Pick(static_cast<int>(windows.size()))];
    }

    QPoint PickPoint(const QWidget& window)
    {
        return {Pick(std::max(window.width(), 1)), Pick(std::max(window.height(), 1))};
    }

    Qt::KeyboardModifiers PickModifiers()
    {
        constexpr Qt::KeyboardModifiers kChoices[] = {
            {}, {}, {}, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
        return kChoices[Pick(std::size(kChoices))];
    }

    // The events come from timers, as a user's do from the display: a press that starts a loop of
    // its own still hears the release.
    void Mouse(QWidget& window, bool drags)
    {
        QPointer<QWindow> handle = window.window()->windowHandle();
        if (!handle)
            return;
        const QRect inside = window.window()->rect();
        const auto at = [&] {
            const QPoint point = window.mapTo(window.window(), PickPoint(window));
            return QPoint(std::clamp(point.x(), 0, inside.right()),
                          std::clamp(point.y(), 0, inside.bottom()));
        };
        const Qt::MouseButton button = Chance(0.15) ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers keys = PickModifiers();
        std::vector<std::function<void()>> events;
        const QPoint from = at();
        events.emplace_back([=] { QTest::mousePress(handle, button, keys, from); });
        for (int move = 0, moves = drags ? 1 + Pick(4) : 0; move < moves; ++move)
            events.emplace_back([=, to = at()] { QTest::mouseMove(handle, to); });
        const QPoint to = drags ? at() : from;
        events.emplace_back([=] { QTest::mouseRelease(handle, button, keys, to); });
        if (!drags && Chance(0.2)) {
            // Two clicks may be two edits, which one undo cannot show. The second click is posted,
            // its release after it, so that a loop begun by the double click still hears it.
            last += " twice";
            QPointer<QWidget> top = window.window();
            events.emplace_back([=] {
                QWidget* under = top ? top->childAt(from) : nullptr;
                if (!under)
                    under = top;
                if (!under)
                    return;
                const QPointF local = under->mapFrom(top, from);
                const QPointF global = top->mapToGlobal(from);
                for (const QEvent::Type type :
                     {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        under,
                        new QMouseEvent(type, local, global, button,
                                        type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                                        keys));
            });
        }

        int done = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            QTimer::singleShot(static_cast<int>(5 * i), &program->Frame(), [&, i, handle] {
                if (handle)
                    events[i]();
                ++done;
            });
        }
        EXPECT_TRUE(WaitUntil([&] { return done == std::ssize(events); })) << "Stuck in " << last;
        Settle();
    }

    void PressKey()
    {
        static const char* const kKeys[] = {
            "Left", "Right",     "Up",     "Down",   "PgUp", "PgDown", "Home",   "End",
            "Del",  "Backspace", "Return", "Tab",    "Esc",  "Space",  "1",      "5",
            "+",    "-",         "Ctrl+Z", "Ctrl+C", "F5",   "Insert", "Ctrl+V", "Shift+Down"};
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = &program->Frame();
        const char* name = kKeys[Pick(std::size(kKeys))];
        last = std::string("key ") + name;
        const QKeyCombination key = QKeySequence(name)[0];
        if (QWindow* handle = target->window()->windowHandle())
            QTest::keyClick(handle, key.key(), key.keyboardModifiers());
        Settle();
    }

    void TypeValue()
    {
        ScoreWnd* sheet = FindScoreWnd();
        if (!sheet || !sheet->ValueEdit().isVisible() || !sheet->ValueEdit().isEnabled())
            return;
        QLineEdit& box = sheet->ValueEdit();
        box.setFocus();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, WalkAnswers::PickText(random));
        QTest::keyClick(&box, Qt::Key_Return);
        Settle();
    }

    void Act()
    {
        const int kind = Pick(100);
        if (kind < 40) {
            const std::vector<Command> enabled = EnabledCommands();
            const Command command = enabled[Pick(static_cast<int>(enabled.size()))];
            last = "command " + std::to_string(static_cast<int>(command));
            PostCommand(command);
            return Settle();
        }
        QWidget* window = PickWindow();
        if (kind < 75 && window) {
            last = std::string(kind < 60 ? "click on " : "drag on ") +
                   window->metaObject()->className() + " " + window->objectName().toStdString();
            return Mouse(*window, kind >= 60);
        }
        if (kind < 90) {
            return PressKey();
        }
        last = "value";
        TypeValue();
    }

    /// What a step starts from: the sheet, and the copy that the last edit ended with.
    struct Before {
        QPointer<ScoreWnd> Sheet;
        ScoreData Score;
        ScoreData Snapshot;
    };

    static Before Remember()
    {
        ScoreWnd* sheet = FindScoreWnd();
        if (!sheet || !sheet->Info().Undo)
            return {sheet, {}, {}};
        return {sheet, sheet->Info().Score, sheet->Info().Undo->Mirror.Score};
    }

    // An edit ends with a copy of the sheet as it is, and two undos go back and forth. Showing a
    // parameter or a track is no edit and is not undone, so the camera and the layers go back to
    // the copy of the edit before.
    void CheckUndo(const Before& before)
    {
        const QPointer<ScoreWnd>& sheet = before.Sheet;
        if (last == "key Ctrl+Z" || last == "command " + std::to_string(int(Command::Undo)) ||
            last.ends_with(" twice"))
            return;
        if (!sheet || sheet != FindScoreWnd() || !sheet->Info().IsUndoAvailable ||
            !sheet->Info().Undo)
            return;
        if (sheet->Info().Undo->Mirror.Score == before.Snapshot) {
            // No edit: what is not only shown stays as the last edit left it.
            ScoreData shown = Undoable(sheet->Info().Score);
            shown.Camera = before.Snapshot.Camera;
            shown.Layers = before.Snapshot.Layers;
            EXPECT_EQ(Difference(shown, Undoable(before.Snapshot)), "")
                << "Changed without an edit by " << last;
            return;
        }
        ++undos;
        const ScoreData after = Undoable(sheet->Info().Score);
        EXPECT_EQ(Difference(Undoable(sheet->Info().Undo->Mirror.Score), after), "")
            << "Copy after " << last;
        EXPECT_EQ(Difference(sheet->Info().Undo->Previous.Score, before.Snapshot), "")
            << "More than one copy for " << last;
        ScoreData expected = before.Score;
        expected.Camera = before.Snapshot.Camera;
        expected.Layers = before.Snapshot.Layers;
        PostCommand(Command::Undo);
        Settle();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(Difference(Undoable(sheet->Info().Score), Undoable(expected)), "")
            << "Undo after " << last;
        PostCommand(Command::Undo);
        Settle();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(Difference(Undoable(sheet->Info().Score), after), "")
            << "Undo of undo after " << last;
    }

    // A menu cancelled with Esc leaves the sheet as it was while it was open, the camera and the
    // layers too, and makes no edit. Only a step with no other menu, drag or second click says so.
    void CheckCancelled(int menusBefore, int cancelsBefore)
    {
        const std::optional<Before> over = std::exchange(cancelledOver, std::nullopt);
        if (!over || answers->MenusChosen() + answers->MenusCancelled() != menusBefore + 1 ||
            answers->MenusCancelled() != cancelsBefore + 1 || last.starts_with("drag") ||
            last.ends_with(" twice"))
            return;
        const QPointer<ScoreWnd>& sheet = over->Sheet;
        if (!sheet || sheet != FindScoreWnd() || !sheet->Info().Undo)
            return;
        ++cancels;
        EXPECT_EQ(Difference(Undoable(sheet->Info().Score), Undoable(over->Score)), "")
            << "Changed by a cancelled menu of " << last;
        EXPECT_EQ(Difference(sheet->Info().Undo->Mirror.Score, over->Snapshot), "")
            << "An edit from a cancelled menu of " << last;
    }

    void CheckSaving(const ScoreWnd& sheet)
    {
        const std::string path =
            sheet.Info().Path.empty()
                ? files / "check.tsf"
                : std::filesystem::path(sheet.Info().Path).replace_filename(".check.tsf").string();
        const Feedback silent;
        if (!cmWriteScoreFile(sheet.Info().Score, path, {})) {
            cmClearErrorID();
            return;
        }
        const std::optional<ScoreData> read = cmReadScoreFile(path, nullptr, OpenMode::Batch);
        cmClearErrorID();
        ASSERT_TRUE(read) << last;
        ScoreData expected = sheet.Info().Score;
        expected.Header.Name = read->Header.Name;
        expected.Composite = read->Composite;
        EXPECT_EQ(Difference(*read, expected), "") << "Saved after " << last;
        ++saves;
        std::filesystem::remove(path);
    }

    void Run(int steps, int seed)
    {
        random.seed(seed);
        answering.seed(seed + 1);
        Start();
        answers->WhenCancelling([this] {
            if (Before over = Remember(); over.Sheet && over.Sheet->Info().Undo)
                cancelledOver = std::move(over);
        });
        for (int step = 0; step < steps && !HasFailure(); ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            if (EnumScoreWindows().size() < 2)
                cmCreateNewScore({.Name = "again.tsf"}, {}, true);
            const Before before = Remember();
            const int menus = answers->MenusChosen() + answers->MenusCancelled();
            const int cancelled = answers->MenusCancelled();
            answers->BeginStep();
            Act();
            answers->EndStep();
            cmClearErrorID();
            CheckCancelled(menus, cancelled);
            CheckUndo(before);
            if (step % 25 == 24 && FindScoreWnd())
                CheckSaving(*FindScoreWnd());
        }
        std::cout << "Walked " << steps << " steps from seed " << seed << ", undid " << undos
                  << " edits, read " << saves << " saved sheets, chose from "
                  << answers->MenusChosen() << " menus and cancelled " << answers->MenusCancelled()
                  << ", " << cancels << " of them in steps of their own\n";
    }

    QByteArray home = qgetenv("HOME");
    std::filesystem::path caller = std::filesystem::current_path();
    std::mt19937 random;
    std::mt19937 answering; ///< Apart, so that what the dialogs do leaves the steps as they were.
    TempFolder files;
    std::vector<Command> commands;
    std::string last; ///< What the step did.
    int undos = 0;
    int saves = 0;
    int cancels = 0;                     ///< Steps that were a cancelled menu alone.
    std::optional<Before> cancelledOver; ///< The sheet as a menu was cancelled over it.
    std::optional<WalkAnswers> answers;
    std::optional<Program> program;
};

TEST_F(Walk, NothingBreaksTheProgram)
{
    Run(CommandLineNumber("steps", 300), CommandLineNumber("seed", 1));
}

} // namespace
} // namespace movra
