/*
 * Tests the Layer Setup window: the settings of a layer on one tab, and the preview of its cels on
 * the other. The fixture opens a sheet of six frames and two layers; its helpers write cels of one
 * colour each, import them into a CelBank and expose them on frames. A test then selects a column,
 * clicks the window's controls, and compares the score or the colour in the middle of the preview.
 * Since each cel has its own colour, that one pixel tells which cel is shown, and white means
 * none.
 */
#include "app/preview/preview_player.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "render/cels/cel_bank.h"
#include "tests/app/fixture.h"
#include "tests/support/files.h"
#include "tests/support/images.h"
#include "utility/file/tags.h"
#include "utility/image/drawing.h"
#include "xsheet/file/score_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace movra {
namespace {

// Red is in the low byte and alpha in the high one. The fill colour 0xFF0000 further down is blue
// for the same reason.
constexpr PixelValue kRed = 0xFF0000FF;
constexpr PixelValue kGreen = 0xFF00FF00;

struct LayerSetup : AppTest {
    LayerSetup()
    {
        Start();
        ScoreSettings settings;
        settings.FrameCount = 6;
        settings.LayerCount = 2;
        sheet = OpenScoreWindow(cmNewScoreData(settings), "", {}, true);
    }

    QWidget& Window() { return Frame().LayerSettingWindow(); }
    ScoreData& Score() { return sheet->Info().Score; }
    LayerRecord Layer(int layer = 0) { return cmGetLayerRecord(Score(), layer); }

    void Expose(int frame, int cel)
    {
        LayerCell cell = cmGetLayerCell(Score(), 0, frame);
        // Cels count from 1. With 0 the frame is empty, and a number beyond the end of the CelBank
        // is accepted here too.
        cell.Cel = uint32_t(cel);
        cmSetLayerCell(Score(), 0, frame, cell);
    }

    // Cels of one colour each, named by their number.
    std::string WriteCels(const std::vector<PixelValue>& colours, const char* subfolder)
    {
        uint32_t plugIn = 0;
        // The name only serves to find the plug-in that writes this kind of file; no a.drs is
        // made.
        EXPECT_TRUE(mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr));
        // The number is appended directly, so `subfolder` has to end in a slash: "main/" gives
        // main/0.drs, main/1.drs and so on.
        for (size_t i = 0; i < colours.size(); ++i)
            mvFilePlugInWriteImage(plugIn,
                                   (cels / (subfolder + std::to_string(i) + ".drs")).c_str(),
                                   MakeImage(40, Pixels(40 * 30, colours[i])).Get(), 0, nullptr);
        return cels / subfolder;
    }

    // Imports a folder as the cels of a CelBank, with thumbnails made and stored.
    void Load(int celBank, const std::string& folder)
    {
        int err = 0;
        // One past the number of plug-ins that can read, so that the choice falls on none of them
        // in particular.
        const uint32_t anyImage = mvGetFilePlugInCountEx(FPCAP_READ) + 1;
        EXPECT_TRUE(cmLoadCelBank(*sheet, celBank, {folder + "0.drs", anyImage}, {}, err));
    }

    // A CelBank of such cels, which a track of the first layer shows in turn.
    std::string Fill(int celBank, const std::vector<PixelValue>& colours, const char* subfolder)
    {
        const std::string folder = WriteCels(colours, subfolder);
        Load(celBank, folder);
        return folder;
    }

    void SelectLayer(int column)
    {
        // Column 0 is the camera, so the layer that Layer(0) reads is column 1.
        sheet->cmSetCurrentLayer(column);
        Settle();
    }

    // The colour in the middle of the preview.
    QColor Shown() { return Window().grab().toImage().pixelColor(56 + 80, 26 + 60); }

    static void Choose(QComboBox& combo, int index)
    {
        // Qt emits activated() only when the user picks an entry, so it is emitted by hand, once
        // the index is in place.
        combo.setCurrentIndex(index);
        Q_EMIT combo.activated(index);
    }

    void ShowTab(int tab) { Click(Window(), {tab == 0 ? 115 : 190, 12}); }

    ScoreWnd* sheet = nullptr;
    TempFolder cels;
};

// However wide the font makes the labels, neither tab reaches the window's right edge.
TEST_F(LayerSetup, TheTabsKeepClearOfTheRightEdge)
{
    for (const int tab : {0, 1}) {
        ShowTab(tab);
        const QImage shown = Window().grab().toImage();
        // The outermost pixel gives the bare background, which the last 8 columns must match on
        // rows 3 to 20.
        const QRgb face = shown.pixel(shown.width() - 1, 10);
        for (int y = 3; y < 21; ++y)
            for (int x = shown.width() - 8; x < shown.width(); ++x)
                EXPECT_EQ(shown.pixel(x, y), face) << tab << ": " << x << ", " << y;
    }
}

TEST_F(LayerSetup, SetsTheCurrentLayersModesAndTakesASnapshot)
{
    SelectLayer(1);
    ASSERT_TRUE(Window().isVisible());
    auto& mode = Find<QComboBox>(Window(), "modeCombo");
    auto& mask = Find<QComboBox>(Window(), "maskCombo");
    EXPECT_EQ(mode.currentText(), "Normal");
    EXPECT_EQ(mode.count(), 11);
    EXPECT_EQ(mask.itemText(2), "Alpha Channel (Invert)");

    Choose(mode, 1);
    EXPECT_EQ(Layer().Blend, BlendMode::Add);
    EXPECT_TRUE(sheet->Info().IsUndoAvailable);
    // This choice changes two fields of the layer: the transparency goes to the alpha channel
    // along with the blend mode, and the mask list has to follow.
    Choose(mode, 10);
    EXPECT_EQ(std::pair(Layer().Blend, Layer().Transparency),
              std::pair(BlendMode::AlphaMask, TransparencyMode::AlphaChannel));
    EXPECT_EQ(mask.currentText(), "Alpha Channel");
    // The point lies on the box itself; the middle of a wide check box can fall beyond its label,
    // where Qt ignores clicks.
    Click(Find(Window(), "tilingYCheck"), {4, 6});
    Click(Find(Window(), "smoothingCheck"), {4, 6});
    EXPECT_TRUE(Layer().TilesY && Layer().IsSmoothed && !Layer().TilesX);

    // The next layer has its own, and the last has no next.
    Click(Find(Window(), "nextButton"));
    EXPECT_EQ(Score().Header.CurrentColumn, 2);
    EXPECT_EQ(mode.currentText(), "Normal");
    EXPECT_FALSE(Find(Window(), "nextButton").isEnabled());
    {
        // Set up before the click that opens the menu. The entries are numbered as the columns
        // are: 2 is checked because it is current, and picking 1 goes back to the first layer.
        MenuPick pick(1);
        Click(Find(Window(), "selectorButton"));
        EXPECT_EQ(pick.checked, 2);
        EXPECT_THAT(pick.bold, testing::ElementsAre(0)); // Those on the current pegbar.
    }
    EXPECT_EQ(Score().Header.CurrentColumn, 1);
    EXPECT_EQ(mode.currentText(), "Alpha Mask");
    Click(Find(Window(), "nextButton"));

    // The camera has only the smoothing of the whole frame.
    SelectLayer(0);
    EXPECT_FALSE(mode.isEnabled() || mask.isEnabled() ||
                 Find(Window(), "tilingXCheck").isEnabled());
    EXPECT_FALSE(Find(Window(), "previousButton").isEnabled());
    Click(Find(Window(), "smoothingCheck"), {4, 6});
    EXPECT_TRUE(cmGetCameraRecord(Score()).SmoothsWholeFrame);

    // A sheet that cannot be edited keeps its settings, and the controls show them.
    SelectLayer(1);
    sheet->Info().IsEditable = false;
    // Qt ticks the box by itself on a click, so the window has to set it back from the sheet.
    Click(Find(Window(), "tilingXCheck"), {4, 6});
    EXPECT_FALSE(Layer().TilesX);
    EXPECT_FALSE(Find<QCheckBox>(Window(), "tilingXCheck").isChecked());
}

TEST_F(LayerSetup, StepsThroughATrackAndKeepsThePicturesInTheFiles)
{
    const std::string folder = Fill(0, {kRed, kGreen}, "main/");
    for (const auto& [frame, cel] : {std::pair(0, 1), {1, 2}, {2, 0}, {3, 9}})
        Expose(frame, cel);
    SelectLayer(1);
    ShowTab(0);
    EXPECT_EQ(Preferences().Windows.LayerSetting.TabMode, LayerSettingTab::Preview);
    EXPECT_TRUE(Find(Window(), "playButton").isVisible());
    EXPECT_EQ(Shown(), QColor(Qt::red));
    EXPECT_TRUE(mvCheckMovraTag((folder + "0.drs").c_str(), MV_TAG_PREVIEW, nullptr));

    Click(Find(Window(), "nextFrameButton"));
    EXPECT_EQ(Shown(), QColor(Qt::green));
    Click(Find(Window(), "nextFrameButton"));
    EXPECT_EQ(Shown(), QColor(Qt::white));
    Click(Find(Window(), "previousFrameButton"));
    Click(Find(Window(), "previousFrameButton"));
    // From frame 2 the three steps go to 1, to 0, and round to 5.
    Click(Find(Window(), "previousFrameButton"));
    EXPECT_EQ(Shown(), QColor(Qt::white)); // The last frame, which has no cel.

    // A tag that is there is used as it is: here one of another colour.
    OwnedHandle blue(mvImageCreate(160, 120, 24, nullptr));
    mvImageBoxFill(blue.Get(), 0, 0, 160, 120, 0xFF0000);
    // The tag is written into the cel's own file, between this call and the closing one.
    ASSERT_TRUE(mvAddStartMovraFile((folder + "0.drs").c_str(), nullptr));
    mvSetMovraTag(blue.Get(), MV_TAG_PREVIEW, nullptr);
    ASSERT_TRUE(mvCloseMovraTag(1, nullptr));
    Click(Find(Window(), "reloadButton"));
    // The preview stood on the empty frame 5, so blue also shows that reloading goes back to frame
    // 0, whose cel is 0.drs.
    EXPECT_EQ(Shown(), QColor(Qt::blue));

    // One of another size is made again from the cel.
    OwnedHandle small(mvImageCreate(64, 48, 24, nullptr));
    ASSERT_TRUE(mvAddStartMovraFile((folder + "0.drs").c_str(), nullptr));
    mvSetMovraTag(small.Get(), MV_TAG_PREVIEW, nullptr);
    ASSERT_TRUE(mvCloseMovraTag(1, nullptr));
    Click(Find(Window(), "reloadButton"));
    EXPECT_EQ(Shown(), QColor(Qt::red));
    // The picture made again has also replaced the 64 pixel wide one in the file.
    const OwnedHandle tag(mvGetMovraTag((folder + "0.drs").c_str(), MV_TAG_PREVIEW, nullptr));
    EXPECT_EQ(mvImageGetWidthDirect(tag.Get()), 160);

    // The Upper track has a CelBank of its own.
    Fill(1, {kGreen}, "upper/");
    LayerRecord layer = Layer();
    layer.Upper.CelBank = 1;
    // Layer() returns a copy, so the change counts only once it is put back. Cel 1 is red in
    // CelBank 0 and green in CelBank 1, which tells the tracks apart.
    cmSetLayerRecord(Score(), 0, std::move(layer));
    cmSetSubLayerCell(Score(), 0, TrackKind::Upper, 0, {1});
    Click(Find(Window(), "upperRadio"), {4, 7});
    EXPECT_EQ(Shown(), QColor(Qt::green));
}

TEST_F(LayerSetup, PlaysUntilItIsStoppedOrLeft)
{
    Fill(0, {kRed, kGreen}, "cels/");
    // Cels 1 and 2 take turns, so seeing both colours below proves that the frame has advanced.
    for (int frame = 0; frame < 6; ++frame)
        Expose(frame, frame % 2 + 1);
    SelectLayer(1);
    ShowTab(0);
    auto& play = Find(Window(), "playButton");
    auto& stop = Find(Window(), "stopButton");
    EXPECT_FALSE(stop.isEnabled());
    Click(play);
    EXPECT_TRUE(cmIsPreviewPlaying());
    EXPECT_TRUE(!play.isEnabled() && stop.isEnabled());
    std::set<QRgb> seen;
    EXPECT_TRUE(WaitUntil([&] {
        seen.insert(Shown().rgb());
        return seen.size() == 2;
    }));
    Click(stop);
    EXPECT_FALSE(cmIsPreviewPlaying());
    EXPECT_TRUE(play.isEnabled() && !stop.isEnabled());

    // Leaving for the Setup tab, or an edit elsewhere, stops it too.
    Click(play);
    ShowTab(1);
    EXPECT_FALSE(cmIsPreviewPlaying());
    ShowTab(0);
    Click(play);
    EXPECT_TRUE(cmIsPreviewPlaying());
    RefreshViews(SheetChange::Values);
    EXPECT_FALSE(cmIsPreviewPlaying());
    EXPECT_TRUE(play.isEnabled());

    // The camera has nothing to play.
    SelectLayer(0);
    Click(play);
    EXPECT_FALSE(cmIsPreviewPlaying());
}

TEST_F(LayerSetup, CelsInAReadOnlyFolderImportAndPreviewWithoutTags)
{
    const std::string folder = WriteCels({kRed, kGreen}, "locked/");
    // Read before the import, so that a tag written by the import or by the preview would show as
    // a difference at the end.
    const Bytes untagged = ReadBytes(folder + "0.drs");
    {
        const ReadOnlyFolder locked(folder);
        Load(0, folder);
        // Thumbnails that cannot be stored are no error: the import reports nothing and holds them
        // in memory.
        EXPECT_EQ(cmGetErrorID(), Message::None);
        const CelBankRecord celBank = cmGetCelBankRecord(Score(), 0);
        ASSERT_EQ(celBank.Cels.Size(), 2U);
        EXPECT_NE(celBank.Cels[0].Thumbnail.Image(), 0U);
        Expose(0, 1);
        SelectLayer(1);
        ShowTab(0);
        EXPECT_EQ(Shown(), QColor(Qt::red));
    }
    EXPECT_EQ(ReadBytes(folder + "0.drs"), untagged);
    EXPECT_THAT(TempFolder::List(folder), testing::ElementsAre("0.drs", "1.drs"));
}

TEST(PreviewFrameNumber, FitsTheSmallBox)
{
    // Frames count from 0. Frame 30 is 1:06, a second of 24 frames and 6 more, while pages and
    // plain frame numbers are shown from 1, so 47 becomes 48.
    const std::tuple<int, FrameMode, const char*> cases[] = {
        {30, FrameMode::SecondsAndFrames, "1:06"},
        {0, FrameMode::PageAndFrame, "1:001"},
        {0, FrameMode::FrameNumber, "1"},
        {47, FrameMode::FrameNumber, "48"},
    };
    for (const auto& [frame, mode, expected] : cases) {
        ScoreSettings sheet;
        sheet.FrameDisplay = mode;
        EXPECT_EQ(PreviewFrameNumber(frame, sheet), expected);
    }
}

} // namespace
} // namespace movra
