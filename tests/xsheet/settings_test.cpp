/*
 * Drives the settings, information and sound dialogs through the commands that open them, then
 * compares the score, the window and its drawn image with what was entered. A test makes a sheet,
 * queues an answer with user.WillAnswer or user.WillRead, and only then calls Issue, since the
 * answer must be waiting when the dialog appears. Expectations inside an answer run while its
 * dialog is open; those after Issue see the finished edit.
 */
#include "tests/xsheet/fixture.h"

#include "core/score/accessors.h"
#include "xsheet/settings/sheet_settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <fstream>

namespace movra {
namespace {

// Fills General Settings' edits, and confirms.
auto Answer(std::map<const char*, QString> values)
{
    // The values are captured by copy because the returned function runs after Answer has
    // returned. The map orders its keys by pointer, not by text, so the edits are filled in no
    // dependable order and must not rely on one another.
    return [values](QWidget& dialog) {
        for (const auto& [name, value] : values)
            Type(Find<QLineEdit>(dialog, name), value);
        Press(dialog, "Return");
    };
}

// A WAVE of 8-bit mono samples at 8000 per second.
std::string WriteWave(const std::string& path, const std::vector<uint8_t>& samples)
{
    // Writes the low byte first, as RIFF requires: word(8000, 2) is 0x1F40 and gives the bytes 40
    // 1F. The shift binds tighter than the mask, so no parentheses are needed.
    const auto word = [](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += char(value >> 8 * i & 0xFF);
        return text;
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's head make 36, plus the samples. With one byte per sample, the byte rate equals
    // the sample rate. The stream is a temporary, so the file is closed before its path is
    // returned.
    const auto size = uint32_t(samples.size());
    std::ofstream(path, std::ios::binary)
        << "RIFF" << word(36 + size, 4) << "WAVEfmt " << word(16, 4) << word(1, 2) << word(1, 2)
        << word(8000, 4) << word(8000, 4) << word(1, 2) << word(8, 2) << "data" << word(size, 4)
        << std::string(samples.begin(), samples.end());
    return path;
}

TEST_F(SheetTest, GeneralSettingsCutsTheSheetAndCanBeUndone)
{
    ScoreWnd& sheet = NewSheet(
        {.Name = "cut.tsf", .FrameCount = 48, .LayerCount = 2, .TapCount = 3, .CelBankCount = 2});
    ScoreHeader header = sheet.Info().Score.Header;
    // Frame 30 and the marker on it lie outside the 24 frames that remain, 0 to 23, while the
    // marker on frame 10 lies inside. The cut must therefore treat the two markers differently.
    header.CurrentFrame = 30;
    header.CurrentColumn = 2;
    header.Markers[3] = 10;
    header.Markers[5] = 30;
    sheet.Info().Score.Header = header;
    LayerRecord renamed = cmGetLayerRecord(sheet.Info().Score, 1);
    renamed.Name = "B";
    cmSetLayerRecord(sheet.Info().Score, 1, renamed);

    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "General Settings");
        EXPECT_EQ(Find<QLabel>(dialog, "nameLabel").text(), "cut.tsf");
        // Answer only builds a function, so it is called here on the dialog that is already open.
        Answer({{"framesEdit", "24"}, {"layersEdit", "3"}})(dialog);
    });
    Issue(Command::GeneralSettings);
    const ScoreData& cut = Score();
    EXPECT_EQ(cut.Header.FrameCount, 24);
    EXPECT_EQ(cut.Header.CurrentFrame, 0);
    EXPECT_EQ(cut.Header.CurrentColumn, 2) << "The last layer stays current.";
    EXPECT_EQ(cut.Header.Markers[3], 10);
    EXPECT_EQ(cut.Header.Markers[5], kNone);
    ASSERT_EQ(cut.Layers.size(), 3U);
    EXPECT_EQ(cut.Layers[2].Name, "C") << "Not the name that layer 1 has taken.";
    EXPECT_EQ(cut.Layers[2].Tap, 2) << "There are only three pegbars.";
    // Links count from zero, so 1 is the last of the two CelBanks, as 2 above is the last of the
    // three pegbars.
    EXPECT_EQ(cut.Layers[2].CelBank, 1);
    EXPECT_EQ(cut.Layers[2].Cells.Size(), 24);

    Issue(Command::Undo);
    EXPECT_EQ(Score().Header.FrameCount, 48);
    EXPECT_EQ(Score().Layers.size(), 2U);
}

TEST_F(SheetTest, SheetInfoDrawsTheInformationCardWithTheNewTexts)
{
    ScoreWnd& sheet = NewSheet({.Name = "card.tsf", .FrameCount = 4, .LayerCount = 1});
    ASSERT_TRUE(sheet.Info().RenderImage);
    // Read before the command, as the edit draws the card over this corner.
    const PixelValue before = mvImageGetPixelDirect(sheet.Info().RenderImage.Get(), 0, 0);
    user.WillAnswer([](QWidget& dialog) {
        Type(Find<QLineEdit>(dialog, "titleEdit"), "Crane");
        Press(dialog, "Alt+2");
        EXPECT_TRUE(Find(dialog, "memo2Edit").hasFocus()) << "a label's key reaches its row";
        Press(dialog, "Return");
    });
    Issue(Command::SheetInformation);
    EXPECT_EQ(Score().Header.Info.Title, "Crane");
    EXPECT_NE(mvImageGetPixelDirect(sheet.Info().RenderImage.Get(), 0, 0), before)
        << "The card's ground covers the whole image.";
}

TEST_F(SheetTest, GeneralSettingsOfTheGuideAloneKeepsTheSelectionAndTheView)
{
    ScoreWnd& sheet = NewSheet({.Name = "guide.tsf", .FrameCount = 200, .LayerCount = 2});
    Click(sheet, CellPoint(1, 3));
    sheet.cmScrollScore(20, Qt::Vertical);
    // Copied after the click and the scroll, so that a view set back to its start would differ
    // from it.
    const ScoreView view = sheet.Info().View;
    user.WillAnswer(Answer({{"guideLineEdit", "8"}}));
    Issue(Command::GeneralSettings);
    EXPECT_EQ(Score().Header.GuideInterval, 8);
    EXPECT_EQ(sheet.Info().View, view);
}

TEST_F(SheetTest, NewSheetsAreOfferedTheSettingsLastEntered)
{
    NewSheet();
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New X-sheet");
        Type(Find<QLineEdit>(dialog, "nameEdit"), "");
        Press(dialog, "Return");
        // The refused dialog stays open, so the same answer goes on to enter a valid name.
        EXPECT_TRUE(dialog.isVisible()) << "An empty name is refused.";
        Type(Find<QLineEdit>(dialog, "nameEdit"), "scene.tsf");
        auto& preset = Find<QComboBox>(dialog, "sizePresetCombo");
        preset.setCurrentIndex(12);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        Q_EMIT preset.activated(12);
        EXPECT_EQ(Find<QLineEdit>(dialog, "cameraWidthEdit").text(), "1920");
        Answer({{"layersEdit", "3"}})(dialog);
    });
    Issue(Command::NewScore);
    EXPECT_EQ(Sheet().windowTitle(), "scene.tsf");
    EXPECT_EQ(Score().Header.CameraHeight, 1080);
    EXPECT_EQ(Score().Header.TapCount, 4);
    EXPECT_EQ(Score().Header.CelBankCount, 3);
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "layersEdit").text(), "3");
        // Esc leaves without making a sheet; this second dialog is opened only to read what it
        // offers.
        Press(dialog, "Esc");
    });
    Issue(Command::NewScore);
}

TEST_F(SheetTest, ASoundWidensTheWindowByItsColumnUntilItIsDeleted)
{
    ScoreWnd& sheet = NewSheet({.Name = "sound.tsf", .FrameCount = 24, .LayerCount = 2});
    const int width = sheet.width();
    // 128 is the middle of unsigned 8-bit samples, which is silence. 8000 of them at 8000 per
    // second last the 1.000 seconds expected below.
    const std::string wave = WriteWave(files / "a.wav", std::vector<uint8_t>(8000, 128));
    user.WillAnswer([&](QWidget& dialog) {
        auto& name = Find<QLineEdit>(dialog, "fileNameEdit");
        // Without its completer the edit opens no popup that could take the typing or the Return.
        name.setCompleter(nullptr);
        Type(name, QString::fromStdString(wave));
        Press(dialog, "Return");
    });
    Issue(Command::ImportSound);
    Settle();
    EXPECT_EQ(Score().Sound.Path, wave);
    EXPECT_TRUE(Score().Sound.IsColumnShown);
    EXPECT_EQ(sheet.width(), width + kLeftWidthWithSound - kLeftWidthWithoutSound);

    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(Find<QLabel>(dialog, "timeLabel").text(), "1.000 Seconds");
        EXPECT_EQ(Find<QLabel>(dialog, "formatLabel").text(), "8.000kHz, 8Bit, Mono");
        Press(dialog, "Return");
    });
    Issue(Command::ShowSoundInfo);

    user.WillRead("Are you sure you want to delete the sound imported in the x-sheet?", "Yes");
    Issue(Command::DeleteSound);
    Settle();
    EXPECT_FALSE(Score().Sound.IsColumnShown);
    EXPECT_EQ(sheet.width(), width);
}

} // namespace
} // namespace movra
