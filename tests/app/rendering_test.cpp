/*
 * Tests the window that shows a rendered image: its geometry, zoom, scrolling, pixel read-out and
 * stored place, and the commands that render, save, copy and set up effects. Most tests put an
 * image whose colours encode their own position on the sheet, so a colour on the screen tells
 * which pixel was drawn there. The sheet holds image, zoom and scroll position while the window
 * draws from them, so a test that writes them directly has to refresh the window before it asks
 * for geometry. The last tests compose a real sheet and compare the result with the same frame
 * composed without a window.
 */
#include "app/rendering/composite_window.h"
#include "core/edit/undo.h"
#include "core/file/score_file.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "platform/settings.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/compose/compositor.h"
#include "render/compose/fast/span_kernels.h"
#include "render/effects/effect_list.h"
#include "tests/app/fixture.h"
#include "tests/support/files.h"
#include "ui/preferences/records.h"
#include "ui/windows/zoom.h"
#include "utility/image/image.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWindow>

namespace movra {
namespace {

// Red holds x and green holds y, each modulo 256, with blue at 7 and alpha at 200. PixelAt(39, 29)
// is thus 0xC8071D27, and a pixel 256 further along looks the same.
constexpr PixelValue PixelAt(int x, int y)
{
    return uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | 7U << 16 | 200U << 24;
}

// Every pixel tells where it is.
OwnedHandle MakeImage(QSize size)
{
    OwnedHandle image(mvImageCreate(size.width(), size.height(), 32, nullptr));
    // Declared after the image, so the lock is released before the image's owner could be
    // destroyed.
    const LockedImage pixels(image.Get());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            mvImagePutPixel(pixels.Get(), x, y, PixelAt(x, y));
    }
    return image;
}

struct RenderingWindow : AppTest {
    RenderingWindow()
    {
        // Set before a test calls Start. The rendering window is the real one here, while the
        // other kinds stay bare windows that merely record what reaches them.
        opener = [](MDIChildKind kind, const std::string& path) {
            return kind == MDIChildKind::Composite ? CreateCompositeWnd()
                                                   : OpenBareWindow(kind, path);
        };
    }

    // Its image area is 396 x 243.
    CompositeWnd& Open(QSize image, int zoom = 1, QSize client = {412, 286})
    {
        Start();
        // Image and zoom are on the sheet before the window opens, so its first layout already
        // uses them.
        Sheet().RenderImage = MakeImage(image);
        Sheet().RenderZoom = zoom;
        Issue(Command::RenderingWindow);
        // Of the 412 x 286 client area the scroll bars take 16 each way and the panel at the top
        // 27, which leaves the 396 x 243.
        SetWindowClientSize(View(), client);
        Settle();
        return View();
    }

    // Valid only while the window is open, because the pointer is followed without a check.
    static CompositeWnd& View() { return *cmGetCompositeWindow(); }

    static void Hover(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        // No button is reported even in the middle of a drag, so the window has to remember the
        // drag from the press.
        QMouseEvent move(QEvent::MouseMove, at, View().mapToGlobal(at), Qt::NoButton, {}, keys);
        QCoreApplication::sendEvent(&View(), &move);
    }

    // Hides the free function of the same name, which is why key presses in these tests are
    // written movra::Press.
    static void Press(QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys = {})
    {
        // Qt reports the buttons that are down after the event, so a release carries none.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent press(type, at, View().mapToGlobal(at), Qt::LeftButton, held, keys);
        QCoreApplication::sendEvent(&View(), &press);
    }

    static QStringList ReadOut()
    {
        QStringList values;
        for (const char* name :
             {"redValue", "greenValue", "blueValue", "alphaValue", "xValue", "yValue"})
            values << Find<QLabel>(View(), name).text();
        return values;
    }

    static QString Title(const char* zoom)
    {
        // Uses the sheet on top at the time of the call, so the expected title changes with the
        // active sheet.
        return QString::fromStdString(Sheet().Score.Header.Name) + " (" + zoom + ")";
    }
};

TEST(CompositeGeometry, MapsTheFirstPixelToTheImageOriginAtEveryZoomAndPlace)
{
    // A small image is centred: 40 x 30 in 396 x 243 gives (396 - 40) / 2 = 178 and (243 - 30) / 2
    // = 106, and the panel adds 27 to y. Scroll positions count image pixels, so 50 at 2:1 moves
    // the origin by 100 window pixels.
    const struct {
        QSize Image;
        int Zoom;
        QPoint Scroll;
        QPoint Origin; ///< Where image pixel 0, 0 is drawn.
    } kCases[] = {
        {{40, 30}, 1, {}, {178, 27 + 106}},          // centred both ways
        {{40, 30}, 3, {}, {138, 27 + 76}},           // each pixel 3 x 3
        {{400, 300}, -2, {}, {98, 27 + 46}},         // 200 x 150 on the screen
        {{2000, 1500}, 1, {300, 200}, {-300, -173}}, // scrolled both ways
        {{1000, 100}, 2, {50, 0}, {-100, 27 + 21}},  // scrolled across only
        {{792, 486}, -2, {}, {0, 27}},               // exactly as large as the view
    };
    for (const auto& c : kCases) {
        // An image exactly as large as the area needs no bar: 792 at 1:2 is 396, which is not more
        // than 396.
        const bool isWide = ZoomScale(c.Image.width(), c.Zoom) > 396;
        const bool isHigh = ZoomScale(c.Image.height(), c.Zoom) > 243;
        const CompositeGeometry geometry = {c.Image, {396, 243}, c.Zoom, c.Scroll, isWide, isHigh};
        EXPECT_EQ(geometry.ImageToWindow({0, 0}), c.Origin) << c.Image.width() << " " << c.Zoom;
        // At 1:2 only every other pixel has a place of its own.
        for (const QPoint pixel : {QPoint(0, 0), QPoint(2, 4), QPoint(c.Image.width() - 2, 10)}) {
            const QPoint at = geometry.ImageToWindow(pixel);
            EXPECT_EQ(geometry.WindowToImage(at), pixel);
        }
        EXPECT_EQ(geometry.ImageOnWindow().size(),
                  QSize(ZoomScale(c.Image.width(), c.Zoom), ZoomScale(c.Image.height(), c.Zoom)));
    }
}

TEST_F(RenderingWindow, ZoomsByStepsWithinItsLimits)
{
    Open({40, 30}, -2);
    EXPECT_EQ(View().windowTitle(), Title("1:2"));
    // A positive zoom n means n:1 and a negative one 1:n. There is no 0 or -1, so a step in from
    // -2 lands on 1, and a step out from 1 lands on -2. At 20 and at -10 a further step changes
    // nothing.
    const struct {
        int From;
        bool IsIn;
        int To;
        const char* Shown;
    } kSteps[] = {{-2, true, 1, "1:1"},     {1, false, -2, "1:2"},  {5, false, 4, "4:1"},
                  {-3, true, -2, "1:2"},    {19, true, 20, "20:1"}, {20, true, 20, "20:1"},
                  {-10, false, -10, "1:10"}};
    for (const auto& step : kSteps) {
        Sheet().RenderZoom = step.From;
        if (step.IsIn)
            View().ZoomIn({}, true);
        else
            View().ZoomOut({}, true);
        EXPECT_EQ(Sheet().RenderZoom, step.To) << step.From;
        EXPECT_EQ(View().windowTitle(), Title(step.Shown));
    }
    Issue(Command::RenderZoomNormal);
    EXPECT_EQ(View().windowTitle(), Title("1:1"));
    // At 1:1 the 40 pixels fit into the area, so there is nothing to scroll.
    EXPECT_FALSE(View().findChild<QScrollBar*>("horizontalBar")->isEnabled());
}

TEST_F(RenderingWindow, CentresASmallImageInAFrameAndReadsItsPixels)
{
    Open({40, 30});
    const QImage shown = View().grab().toImage();
    const QPoint origin(178, 133);
    // The colour appears in full although alpha is 200, so the colour view does not blend.
    EXPECT_EQ(shown.pixel(origin), qRgb(0, 0, 7));
    EXPECT_EQ(shown.pixel(origin + QPoint(39, 29)), qRgb(39, 29, 7));
    // A black frame one pixel wide lies directly around the image, and the grey ground begins one
    // pixel further out.
    EXPECT_EQ(shown.pixel(origin - QPoint(1, 1)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(origin + QPoint(40, 30)), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(origin - QPoint(2, 2)), QColor(Qt::lightGray).rgb());
    // The corner between the scroll bars is the window's own.
    const QPoint corner(View().width() - kScrollBarSize, View().height() - kScrollBarSize);
    EXPECT_EQ(shown.pixelColor(corner), View().palette().color(QPalette::Window));

    for (const int zoom : {1, 3, -2}) {
        Sheet().RenderZoom = zoom;
        // The zoom was written past the window, which has to take it up before its geometry is
        // read.
        View().Refresh(SheetChange::Everything);
        const QPoint first = View().GetDrawInfo().ImageToWindow({0, 0});
        // ZoomScale turns image distances into window distances: 6 pixels are 6, 18 and 3 at the
        // three zooms. The offsets are even, so they also land on a pixel of their own at 1:2.
        Hover(first + QPoint(ZoomScale(6, zoom), ZoomScale(4, zoom)));
        EXPECT_EQ(ReadOut(), QStringList({"6", "4", "7", "200", "6", "4"})) << zoom;
        Hover(first);
        EXPECT_EQ(ReadOut(), QStringList({"0", "0", "7", "200", "0", "0"})) << zoom;
        // Just outside the image the labels still show pixel 0, 0, so no negative position is
        // read.
        Hover(first - QPoint(1, 1));
        EXPECT_EQ(ReadOut(), QStringList({"0", "0", "7", "200", "0", "0"})) << zoom;
    }
}

TEST_F(RenderingWindow, ClickZoomKeepsTheClickedPixelAtTheCentre)
{
    Open({2000, 1500});
    const QPoint clicked(300, 200);
    // Has to be worked out before the click, while the old zoom still applies. At 1:1 and
    // unscrolled it is (300, 173).
    const QPoint pixel = View().GetDrawInfo().WindowToImage(clicked);
    Press(QEvent::MouseButtonPress, clicked);
    Press(QEvent::MouseButtonRelease, clicked);
    EXPECT_EQ(Sheet().RenderZoom, 2);
    const QPoint centre(396 / 2, 27 + 243 / 2);
    // Halving the area and dividing by the zoom both round, so a distance of one pixel is allowed.
    EXPECT_LE((View().GetDrawInfo().WindowToImage(centre) - pixel).manhattanLength(), 1);

    // With Alt the press zooms out, and the zoom has already changed before any release.
    Press(QEvent::MouseButtonPress, clicked, Qt::AltModifier);
    EXPECT_EQ(Sheet().RenderZoom, 1);
    // Near the top left corner the view stops at the image's edge.
    Sheet().RenderScroll = {0, 0};
    View().Refresh(SheetChange::Everything);
    // Centring the pixel under this click would need a negative scroll position, which is held at
    // 0.
    Press(QEvent::MouseButtonPress, {2, 29});
    EXPECT_EQ(Sheet().RenderScroll.X, 0);
    EXPECT_EQ(Sheet().RenderScroll.Y, 0);
}

TEST_F(RenderingWindow, CtrlDragScrollsAsFarAsTheImageGoes)
{
    Open({2000, 1500}, 2);
    Sheet().RenderScroll = {500, 500};
    View().Refresh(SheetChange::Everything);
    // Ctrl turns the press into the start of a drag, so no zoom follows.
    Press(QEvent::MouseButtonPress, {200, 100}, Qt::ControlModifier);
    // At 2:1 a move of one window pixel is half an image pixel, which is kept for the next.
    Hover({199, 100});
    Hover({198, 99});
    EXPECT_EQ(Sheet().RenderScroll.X, 501);
    // Measured from the press, the pointer has moved 100 to the left and 60 up. At 2:1 that is 50
    // and 30 image pixels, hence 550 and 530, with no rounding lost on the way.
    Hover({100, 40});
    EXPECT_EQ(Sheet().RenderScroll.X, 550);
    EXPECT_EQ(Sheet().RenderScroll.Y, 530);
    Hover({-5000, -5000});
    // At 2:1 the area shows 198 image pixels across, so scrolling ends at 1802. Downwards it ends
    // at 2757 / 2, rounded down to 1378.
    EXPECT_EQ(Sheet().RenderScroll.X, 2000 - 396 / 2);
    EXPECT_EQ(Sheet().RenderScroll.Y, (2 * 1500 - 243) / 2);
    EXPECT_EQ(View().findChild<QScrollBar*>("horizontalBar")->value(), Sheet().RenderScroll.X);
    Press(QEvent::MouseButtonRelease, {-5000, -5000});
    // The release has ended the drag, so this move must not scroll.
    Hover({300, 300});
    EXPECT_EQ(Sheet().RenderScroll.X, 2000 - 396 / 2);
}

TEST_F(RenderingWindow, AlphaViewShowsTheSameImageAgain)
{
    Open({40, 30});
    Issue(Command::AlphaView);
    EXPECT_TRUE(Item(Command::AlphaView).isChecked());
    // Alpha is shown as a grey of the same value. The read-out below still gives the stored
    // colours.
    EXPECT_EQ(View().grab().toImage().pixel(178, 133), qRgb(200, 200, 200));
    Hover({178 + 3, 133});
    EXPECT_EQ(ReadOut(), QStringList({"3", "0", "7", "200", "3", "0"}));
    Issue(Command::RGBView);
    EXPECT_EQ(View().grab().toImage().pixel(178, 133), qRgb(0, 0, 7));
    EXPECT_TRUE(Item(Command::RGBView).isChecked());
}

TEST_F(RenderingWindow, FollowsTheSheetThatComesToTheTop)
{
    Open({40, 30}, 3);
    Issue(Command::NewScore);
    Sheet().Score.Header.Name = "b.tsf";
    Sheet().RenderImage = MakeImage({2000, 1500});
    // This position lies far outside the image. It is corrected when the sheet comes to the top
    // again, which is why the test switches away and back.
    Sheet().RenderScroll = {5000, 7};
    MDIChildWnd& second = *FindTopMDIChild(MDIChildKind::Score);
    GetMDIClientWindow()->Activate(*EnumScoreWindows().front());
    GetMDIClientWindow()->Activate(second);
    EXPECT_EQ(View().windowTitle(), "b.tsf (1:1)");
    // At 1:1 the last 396 columns fill the area, so 5000 becomes 1604.
    EXPECT_EQ(Sheet().RenderScroll.X, 2000 - 396);
    EXPECT_TRUE(View().findChild<QScrollBar*>("horizontalBar")->isEnabled());

    GetMDIClientWindow()->Activate(*EnumScoreWindows().front());
    // Zoom belongs to the sheet, so the first one returns at 3:1 and its small image needs no bar.
    EXPECT_EQ(View().windowTitle(), Title("3:1"));
    EXPECT_FALSE(View().findChild<QScrollBar*>("horizontalBar")->isEnabled());
}

TEST_F(RenderingWindow, ClosingKeepsItsPlaceAndZoomForNextTime)
{
    Open({40, 30}, 3);
    // The place belongs to the frame around the view, so it is read from the parent, and before
    // the closing command destroys both.
    const QRect frame = View().parentWidget()->geometry();
    Issue(Command::RenderingWindow);
    ASSERT_FALSE(cmGetCompositeWindow());
    // A reference to the live record, so the last check sees the flag that reopening sets.
    const CompositeWindowState& state = Preferences().Windows.Composite;
    EXPECT_FALSE(state.Visible);
    EXPECT_EQ(state.Zoom, 3);
    EXPECT_EQ(state.NormalPosition, frame);
    Issue(Command::RenderingWindow);
    EXPECT_EQ(View().parentWidget()->geometry(), frame);
    EXPECT_TRUE(state.Visible);
}

TEST_F(RenderingWindow, RenderingSettingsWriteTheWholeRecordOnlyOnOk)
{
    Start();
    ScoreWindow& sheet = *cmGetScoreWindow();
    CompositeInfo before = cmGetCompositeInfo(Sheet().Score);
    // The dialog is never asked to change this flag, so it shows whether the record is written
    // whole with its other values kept.
    before.IsFieldRendering = true;
    // The list has no entry for three threads and falls back to its first. Its entries stand for
    // 1, 2 and 4, so index 2 below gives 4.
    before.ScoreThreads = 3;
    cmSetCompositeInfo(Sheet().Score, before);
    // Makes undo available, so the test can tell that Esc leaves it alone and that confirming the
    // dialog takes it away.
    cmChangeUndoBuffer(sheet);
    const auto edit = [&](const char* end) {
        user.WillAnswer([end](QWidget& dialog) {
            auto& threads = Find<QComboBox>(dialog, "threadList");
            EXPECT_EQ(threads.currentText(), "1 Thread");
            EXPECT_EQ(Find<QComboBox>(dialog, "stageResolutionList").currentText(), "Good");
            Find<QComboBox>(dialog, "resolutionList").setCurrentIndex(0);
            threads.setCurrentIndex(2);
            Find<QComboBox>(dialog, "stageResolutionList").setCurrentIndex(0);
            Find<QComboBox>(dialog, "stageThreadList").setCurrentIndex(1);
            Find<QComboBox>(dialog, "smoothingList").setCurrentIndex(3);
            Find<QCheckBox>(dialog, "convert24To30Box").click();
            Find<QCheckBox>(dialog, "doubleEdgeBox").click();
            movra::Press(dialog, end);
        });
        Issue(Command::RenderingSettings);
    };
    edit("Esc");
    // Three threads are still stored although the list showed one, so opening the dialog and
    // leaving it writes nothing.
    EXPECT_EQ(cmGetCompositeInfo(Sheet().Score), before);
    EXPECT_TRUE(Sheet().IsUndoAvailable);

    edit("Return");
    const CompositeInfo after = cmGetCompositeInfo(Sheet().Score);
    EXPECT_EQ(after.Resolution, RenderQuality::Lowest);
    EXPECT_EQ(after.ScoreThreads, 4);
    EXPECT_EQ(after.StageResolution, RenderQuality::Lowest);
    EXPECT_EQ(after.StageThreads, 2);
    EXPECT_EQ(after.SmoothingMode, Smoothing::Off);
    EXPECT_TRUE(after.IsConvert24To30 && after.IsDoubleEdgeSmoothing && after.IsFieldRendering);
    EXPECT_EQ(after.BackColor, before.BackColor);
    EXPECT_TRUE(Sheet().IsModified);
    EXPECT_FALSE(Sheet().IsUndoAvailable);
}

TEST_F(RenderingWindow, DeletingAnEffectAsksFirstAndCanBeUndone)
{
    Start();
    ScoreWindow& sheet = *cmGetScoreWindow();
    ASSERT_TRUE(cmAddEffect(sheet, FourCC("GLOW")));
    cmChangeUndoBuffer(sheet);
    const auto count = [] { return cmGetCameraRecord(Sheet().Score).Effects.Count(); };
    // The answer has to be waiting before the command asks. After No the effect stays, and the
    // same question comes again for the second attempt.
    user.WillRead("Are you sure you want to delete the effects layer Glow?", "No");
    Issue(Command::DeleteEffect);
    EXPECT_EQ(count(), 1);
    user.WillRead("Are you sure you want to delete the effects layer Glow?", "Yes");
    Issue(Command::DeleteEffect);
    EXPECT_EQ(count(), 0);
    Issue(Command::Undo);
    EXPECT_EQ(count(), 1);
}

TEST_F(RenderingWindow, SetupStoresWhatThePlugInsDialogConfirms)
{
    // Held by reference in the plug-in's callback, so changing it here changes what the next
    // dialog answers.
    int answer = 0;
    // Added before Start, when the program looks for its plug-ins. The parameter begins at 1 by
    // default.
    plugIns.AddEffect("halo.mpf", {.TypeId = FourCC("HALO"), .Name = "Halo", .FixedDefaults = {1}},
                      [&](const ProbeCall& call) {
                          auto& block = *static_cast<EffectPlugInParam*>(call.Block);
                          // Other calls just succeed. The dialog writes 99 in either case, so
                          // after an answer of 0 the program has to discard what the plug-in
                          // wrote.
                          if (call.Selector != EFFECT_SETTING_DIALOG)
                              return 1;
                          LockedHandle(block.FixedParams).Data()[0] = 99;
                          return answer;
                      });
    Start();
    ScoreWindow& sheet = *cmGetScoreWindow();
    ASSERT_TRUE(cmAddEffect(sheet, FourCC("HALO")));
    cmChangeUndoBuffer(sheet);
    const auto fixed = [] {
        return cmGetCameraRecord(Sheet().Score).Effects.Records.at(0).FixedParams.at(0);
    };
    Issue(Command::SetupEffect);
    EXPECT_EQ(fixed(), 1);
    answer = 1;
    Issue(Command::SetupEffect);
    EXPECT_EQ(fixed(), 99);
    Issue(Command::Undo);
    EXPECT_EQ(fixed(), 1);
}

TEST_F(RenderingWindow, SavesAndCopiesTheRenderedImage)
{
    Open({40, 30});
    Sheet().Score.Header.Name = "shot.tsf";
    const TempFolder folder;
    // Joining an empty name gives the folder with a separator at its end, the form in which the
    // preferences are compared afterwards.
    Preferences().FileDialogs.SaveImageInitialDir = folder / "";
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "fileNameEdit").text(), "shot");
        // The first Return shows the name with its extension, and the second takes it.
        movra::Press(dialog, "Return Return");
    });
    Issue(Command::SaveImage);
    // The format's own extension has replaced the sheet's, so nothing named after the sheet file
    // is left.
    ASSERT_EQ(folder.Names(), std::vector<std::string>{"shot.drs"});
    MemHandle saved = 0;
    ASSERT_TRUE(mvFilePlugInReadImage(0, (folder / "shot.drs").c_str(), &saved, 0, 0, 32, nullptr));
    // Takes over the handle that the reader returned, so it is freed even if a later check fails.
    const OwnedHandle owned(saved);
    // The file keeps alpha as well, since the whole pixel is compared. The clipboard image is
    // compared by colour.
    EXPECT_EQ(mvImageGetPixelDirect(saved, 39, 29), PixelAt(39, 29));
    EXPECT_EQ(Preferences().FileDialogs.SaveImageInitialDir, folder / "");

    Issue(Command::CaptureToClipboard);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(40, 30));
    EXPECT_EQ(copied.pixel(39, 29), qRgb(39, 29, 7));
}

TEST_F(RenderingWindow, SaveImageOffersOnlyStillFormatsAndSaysWhenAWriteFails)
{
    // This format can write but is meant for movies, so the list must leave it out.
    plugIns.AddFormat("reel.mpm", MakeFormat("Reel", "rel", FPCAP_WRITE | FPCAP_MOVIE));
    // Every call to this plug-in fails, which makes the write fail after the dialog has been
    // confirmed.
    plugIns.AddFormat("flat.mpi", MakeFormat("Flat", "flt", FPCAP_WRITE),
                      [](const ProbeCall& call) { return Fail(call.Err, MVERR_ACCESS_DENIED); });
    Open({40, 30});
    const TempFolder folder;
    Preferences().FileDialogs.SaveImageInitialDir = folder / "";
    user.WillAnswer([](QWidget& dialog) {
        auto& types = Find<QComboBox>(dialog, "fileTypeCombo");
        QStringList offered;
        for (int i = 0; i < types.count(); ++i)
            offered << types.itemText(i).section(' ', 0, 0);
        EXPECT_EQ(offered, QStringList({"DRSL", "Flat"}));
        types.setCurrentIndex(1);
        Type(Find(dialog, "fileNameEdit"), "shot");
        movra::Press(dialog, "Return Return");
    });
    user.WillRead("Failed to save the image!");
    Issue(Command::SaveImage);
    EXPECT_TRUE(folder.Names().empty());
    // The stored index counts from 1, so the second entry gives 2. It is remembered although the
    // write failed, and no half-written file is left behind.
    EXPECT_EQ(Preferences().FileDialogs.SaveImageFilterIndex, 2);
}

// The sample is large enough for tiles to show while the rest is being composed.
struct RenderingSample : RenderingWindow {
    void SetUp() override
    {
        Start();
        // Reads the sample straight into the open sheet before the rendering window exists, so
        // that window opens with the sample's data.
        auto score = cmReadScoreFile(SAMPLE_SHEET, nullptr, OpenMode::Batch);
        ASSERT_TRUE(score);
        Sheet().Score = std::move(*score);
        Sheet().RenderZoom = -2;
        Issue(Command::RenderingWindow);
        SetWindowClientSize(View(), {1000, 600});
        Settle();
    }

    // The same frame, composed with no window.
    static OwnedHandle Expected()
    {
        // Takes score, frame and settings from the open sheet, so the two images can differ only
        // in the way they were composed.
        const ScoreData& score = Sheet().Score;
        OwnedHandle image(
            mvImageCreate(score.Header.CameraWidth, score.Header.CameraHeight, 32, nullptr));
        int err = 0;
        EXPECT_TRUE(cmCompositeFrame(score, score.Header.CurrentFrame, cmGetCompositeInfo(score),
                                     {.Image = image.Get()}, err));
        return image;
    }

    static bool IsSame(MemHandle a, MemHandle b)
    {
        const LockedImage left(a);
        const LockedImage right(b);
        // The sizes are compared first because the comparison of the bytes runs over both images
        // for the length of the left one. It goes from the first row to the end of the last in one
        // run, so it relies on rows that follow one another in memory.
        return left.Width() == right.Width() && left.Height() == right.Height() &&
               std::equal(left.Row(0), left.Row(left.Height()), right.Row(0));
    }
};

// Counts the paints of a widget.
struct PaintCounter : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint ? 1 : 0;
        // The event is counted but not held back, so the widget still paints.
        return false;
    }

    int Paints = 0;
};

TEST_F(RenderingSample, CtrlRBuildsTheFrameTileByTile)
{
    // The fast kernel may finish the frame before the view is painted twice; the plain one gives
    // the same bytes, slowly enough to be watched.
    SetFrameKernel(BlendFrameSpan);
    PaintCounter counter;
    View().installEventFilter(&counter);
    movra::Press(Frame(), "Ctrl+R");
    Settle();
    // The kernel is set for the whole program, so it is put back before Expected composes. The
    // comparison then also shows that both kernels agree.
    SetFrameKernel(nullptr);
    // How often the view is painted meanwhile depends on the machine; once before the end shows
    // that it grows.
    EXPECT_GE(counter.Paints, 2);
    EXPECT_TRUE(IsSame(Sheet().RenderImage.Get(), Expected().Get()));
    EXPECT_THAT(View().windowTitle().toStdString(),
                testing::MatchesRegex(".*Crane.tsf \\(1:2\\) <[0-9]+ secs>"));
    const QImage shown = View().grab().toImage();
    // Both coordinates are even, so at 1:2 this pixel has a window place of its own.
    const QPoint at = View().GetDrawInfo().ImageToWindow({960, 540});
    const PixelValue pixel = mvImageGetPixelDirect(Sheet().RenderImage.Get(), 960, 540);
    EXPECT_EQ(shown.pixel(at),
              qRgb(int(pixel & 0xFF), int(pixel >> 8 & 0xFF), int(pixel >> 16 & 0xFF)));

    // The title loses the time of the render once the zoom changes.
    View().ZoomOut({}, true);
    EXPECT_EQ(View().windowTitle(), Title("1:3"));
}

TEST_F(RenderingSample, EscCancelsTheRenderAndKeepsWhatIsDone)
{
    // Queued before the render begins, so the key is found as soon as the render looks for events.
    // The render must do so while it runs, or the frame would be finished. Qt deletes the posted
    // event itself.
    QCoreApplication::postEvent(Frame().windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    Frame().OnCommand(Command::RenderCurrentFrame);
    // The image differs from the complete frame, which shows that the render stopped early.
    // Stopping it this way leaves no error pending.
    EXPECT_FALSE(IsSame(Sheet().RenderImage.Get(), Expected().Get()));
    EXPECT_EQ(cmGetErrorID(), Message::None);
}

} // namespace
} // namespace movra
