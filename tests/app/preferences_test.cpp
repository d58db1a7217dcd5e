/*
 * Stores changed preferences through one full run of the program, then alters the stored values
 * and sees what later starts make of them. The fixture takes a snapshot of the defaults and
 * another of its changes, and each later start is compared with both. Every test therefore begins
 * with the program ended and the changed values stored. `file` is the tests' own way to the same
 * settings.
 */
#include "tests/app/fixture.h"

#include <QSettings>

namespace movra {
namespace {

struct StoredPreferences : AppTest {
    // One value of every group is changed, the windows are moved, and the program is ended.
    StoredPreferences()
    {
        Start();
        // Has to come before the first change, as it is the measure for what counts as a default.
        defaults = Snapshot();
        PreferenceRecords& p = Preferences();
        p.General.StageWidth = 4000;
        // The comma, the blank and a byte that is not valid UTF-8 have to come back unchanged.
        p.FileDialogs.OpenProjectInitialDir = "/a, b/\xFF";
        p.Export.In.Hours = -1;
        p.BatchCompositeInfo.ScoreThreads = 4;
        p.Inbetween.GraphPointCount = 3;
        p.NewScore.Settings.Unit = LengthUnit::Inches;
        p.Windows.Composite.Zoom = 20;
        p.Windows.Stage.NormalPosition = {5, 6, 300, 200};
        p.Windows.Stage.Zoom = -2;
        p.Windows.CelBank = {.Visible = false, .IsOnlyOne = true};
        p.Windows.LayerSetting.TabMode = LayerSettingTab::Preview;
        Frame().setGeometry(40, 50, 600, 400);
        Click(Find(Frame().CelBankWindow(), "reduceButton"));
        Frame().CelBankWindow().setGeometry(30, 60, Frame().CelBankWindow().width(), 35);
        // Taken while the windows still exist, because the geometries are read from them.
        changed = Snapshot();
        Quit();
    }

    std::map<std::string, QVariant> Snapshot()
    {
        // Enumerations go in as integers and the folder as raw bytes, so that comparing them
        // involves no text conversion. The cel bank counts as visible only if both its window and
        // its record say so.
        const PreferenceRecords& p = Preferences();
        return {{"StageWidth", p.General.StageWidth},
                {"folder", QByteArray::fromStdString(p.FileDialogs.OpenProjectInitialDir)},
                {"InHour", p.Export.In.Hours},
                {"ScoreThreads", p.BatchCompositeInfo.ScoreThreads},
                {"GraphPointCount", p.Inbetween.GraphPointCount},
                {"Unit", static_cast<int>(p.NewScore.Settings.Unit)},
                {"rendering zoom", p.Windows.Composite.Zoom},
                {"stage", p.Windows.Stage.NormalPosition},
                {"stage zoom", p.Windows.Stage.Zoom},
                {"IsOnlyOne", p.Windows.CelBank.IsOnlyOne},
                {"TabMode", static_cast<int>(p.Windows.LayerSetting.TabMode)},
                {"frame", Frame().geometry()},
                {"CelBank",
                 QVariantList{Frame().CelBankWindow().geometry(),
                              Frame().CelBankWindow().isVisible() && p.Windows.CelBank.Visible}}};
    }

    // Starts the program, and names what has come back as its default and not as it was left.
    std::vector<std::string> StartAndListDefaults()
    {
        Start();
        std::vector<std::string> names;
        for (const auto& [name, value] : Snapshot()) {
            // A value that is neither the changed one nor the default is an error, such as a
            // number cut to fit.
            EXPECT_TRUE(value == changed[name] || value == defaults[name]) << name;
            if (value != changed[name])
                names.push_back(name);
        }
        // The run must end without storing its defaults, since the next start expects every other
        // value as the constructor left it.
        program.reset();
        return names;
    }

    std::map<std::string, QVariant> defaults;
    std::map<std::string, QVariant> changed;
    QSettings file{"Drosel", "Movra"};
};

TEST_F(StoredPreferences, SurviveARestartButForValuesThatAreOutOfRange)
{
    // An untouched file has to bring everything back, or the single cases below would prove
    // nothing.
    EXPECT_THAT(StartAndListDefaults(), testing::IsEmpty());
    // Most values lie close to a limit. 65537 would turn into 1 if cut to 16 bits, and 1 << 40
    // into 0 if cut to 32, so the range has to be checked on the full number. A right edge of 40
    // equals the left edge and leaves the frame no width.
    const std::tuple<QString, qlonglong, std::string> cases[] = {
        {"Data/Preference/StageWidth", 4001, "StageWidth"},
        {"Data/BatchCompositeInfo/ScoreThreads", 3, "ScoreThreads"},
        {"Data/InbetweenInfo/GraphPointCount", 9, "GraphPointCount"},
        {"Data/NewScore/Unit", 65537, "Unit"},
        {"Data/CompositeWindow/Zoom", 0, "rendering zoom"},
        {"Data/StageWindow/Zoom", -3, "stage zoom"},
        {"WindowPlacement/StageWindow/NormalPositionTop", -500, "stage"},
        {"WindowPlacement/FrameWindow/NormalPositionRight", 40, "frame"},
        {"WindowPlacement/FrameWindow/NormalPositionLeft", 1LL << 40, "frame"}};
    for (const auto& [name, value, affected] : cases) {
        // Put back after the case, so that each start meets a single wrong value.
        const QVariant before = file.value("CoreMovra/" + name);
        file.setValue("CoreMovra/" + name, value);
        EXPECT_THAT(StartAndListDefaults(), testing::ElementsAre(affected));
        file.setValue("CoreMovra/" + name, before);
    }
}

TEST_F(StoredPreferences, AMissingValueResetsAllOfItsKind)
{
    file.remove("CoreMovra/WindowPlacement/ZViewWindow/Visible Line");
    // The missing value belongs to another window, yet all the stored placements fall back
    // together. The names come in the order of the map, capitals first.
    EXPECT_THAT(StartAndListDefaults(), testing::ElementsAre("CelBank", "frame", "stage"));
    file.setValue("CoreMovra/Data/ExportInfo/DoesUseCompositeDlg", "yes");
    // The removal above still holds, so with the data values reset as well every name is back at
    // its default.
    EXPECT_EQ(StartAndListDefaults().size(), defaults.size());
}

TEST_F(StoredPreferences, ADamagedFileGivesTheDefaults)
{
    // Writes out what is pending before the bytes are read. The second sync makes this object take
    // notice of the file as changed.
    file.sync();
    const std::string path = file.fileName().toStdString();
    Bytes bytes = ReadBytes(path);
    std::reverse(bytes.begin(), bytes.end());
    WriteBytes(path, bytes);
    file.sync();
    // The plug-in folder is lost with the rest, so this start finds neither kind of plug-in.
    user.WillRead("Unable to find the file plug-in!");
    user.WillRead("Unable to find the effect plug-in!");
    EXPECT_EQ(StartAndListDefaults().size(), defaults.size());
}

TEST_F(StoredPreferences, ShiftOffersToClearAllButThePlugInFolder)
{
    const auto startWithShift = [&](const char* answer) {
        // The shifted start uses a program of its own, which ends with the call, so the results
        // are copied out first.
        Program shifted;
        RecordedFeedback keyboard;
        keyboard.IsShiftHeld = true;
        user.WillRead("Clear the preferences upon start?", answer);
        EXPECT_TRUE(shifted.Start({}));
        EXPECT_EQ(Preferences().General.PlugInDir, plugIns / "");
        return std::pair(Preferences().General.StageWidth, QVariant(shifted.Frame().geometry()));
    };
    // The refusal comes first because it needs the stored values that the second start clears.
    EXPECT_EQ(startWithShift("No"), std::pair(4000, changed["frame"]));
    EXPECT_EQ(startWithShift("Yes"), std::pair(3200, defaults["frame"]));
}

} // namespace
} // namespace movra
