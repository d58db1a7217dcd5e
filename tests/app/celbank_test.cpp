/*
 * Drives the CelBank window through its own buttons, keys and scroll bar, then checks the sheet,
 * the labels and the preferences. The fixture starts the application with a new sheet, writes
 * numbered cels into a temporary folder and answers the import dialog. A typical test writes cels,
 * imports them, acts on a widget and reads the current record again. Answers and expected messages
 * must be queued before the click or key that opens their dialog.
 */
#include "app/celbank/celbank_window.h"
#include "core/score/accessors.h"
#include "render/cels/cel_file.h"
#include "tests/app/fixture.h"
#include "tests/support/images.h"
#include "utility/file/tags.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <filesystem>

namespace movra {
namespace {

constexpr PixelValue kBlue = 0xFFFF0000;

struct CelBankWindow : AppTest {
    CelBankWindow()
    {
        Start();
        Issue(Command::NewScore);
    }

    QWidget& Window() { return Frame().CelBankWindow(); }
    QString Text(const char* name) { return Find<QLabel>(Window(), name).text(); }
    // Returned by value, so each call reads the sheet afresh; a record kept across a click would
    // still show the old state.
    CelBankRecord Current() { return cmGetCelBankRecord(Score(), Score().Header.CurrentCelBank); }
    static ScoreData& Score() { return Sheet().Score; }

    // Cels of 8 x 6 whose pixels tell their number.
    std::string WriteCels(int count, const char* subfolder = "cels/")
    {
        uint32_t plugIn = 0;
        EXPECT_TRUE(mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr));
        for (int i = 1; i <= count; ++i) {
            // The numbers are padded to four digits, so the order of names is the order of
            // numbers: cel 0 is 0001.drs and cel 24 is 0025.drs.
            const std::string path =
                cels / (subfolder + QString::asprintf("%04d.drs", i).toStdString());
            mvFilePlugInWriteImage(plugIn, path.c_str(),
                                   MakeImage(8, Pixels(48, kBlue + PixelValue(i))).Get(), 0,
                                   nullptr);
        }
        return cels / subfolder;
    }

    // Answers the import dialog with a file, one by itself or its whole folder.
    void Import(const std::string& path, bool selectOne = false, const QString& message = {})
    {
        // The answer runs later, when the dialog is open, so it captures copies of the path and
        // the option.
        user.WillAnswer([=](QWidget& dialog) {
            auto& edit = Find<QLineEdit>(dialog, "fileNameEdit");
            // Without a completer, the edit holds the typed path and nothing that a completion
            // would add.
            edit.setCompleter(nullptr);
            Type(edit, QString::fromStdString(path));
            auto& option = Find<QAbstractButton>(dialog, "optionCheck");
            // A click toggles the option, so it is made just when the dialog opens with the other
            // state.
            if (option.isChecked() != selectOne)
                option.click();
            Press(dialog, "Return");
        });
        // Queued after the dialog's answer, in the order in which the two come up.
        if (!message.isEmpty())
            user.WillRead(message);
        Click(Find(Window(), "importButton"));
        Settle();
    }

    TempFolder cels;
};

TEST_F(CelBankWindow, ImportsAFolderAndShowsWhatItHolds)
{
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Text("locationText"), "Location: None");
    const std::string folder = WriteCels(25);
    // Naming the third file still brings in the whole folder, starting with 0001.drs.
    Import(folder + "0003.drs");

    ASSERT_EQ(Current().Cels.Size(), 25U);
    EXPECT_EQ(Text("fileNameText"), "File Name: 0001.drs");
    EXPECT_EQ(Text("sizeText"), "Size: 8 * 6");
    EXPECT_EQ(Text("resolutionText"), "Resolution:  0.0");
    EXPECT_EQ(Text("locationText"), QString::fromStdString("Location: " + folder));
    EXPECT_EQ(Text("totalText"), "Total Cels:  25");
    EXPECT_TRUE(Sheet().IsModified && Sheet().IsUndoAvailable);
    // The preference holds the folder without its final slash.
    EXPECT_EQ(Preferences().FileDialogs.LoadCelBankInitialDir + "/", folder);
    EXPECT_NE(Current().Cels[0].Thumbnail.Image(), 0U);

    // Three rows, of which two show.
    auto& bar = Find<QScrollBar>(Window(), "celScrollBar");
    EXPECT_TRUE(bar.isEnabled());
    // The bar counts pixels: three rows of 59 make 177, two rows show 118, and 59 remain to
    // scroll, which is one row.
    EXPECT_EQ(bar.maximum(), 59);
    bar.setValue(59);
    EXPECT_EQ(Current().TopRow, 1);
    // The click lands in the fifth column of the second visible row. With row 1 at the top that is
    // row 2, and 2 * 10 + 4 = 24, the last cel.
    Click(Find(Window(), "celStrip"), {1 + 65 * 4 + 30, 59 + 20});
    EXPECT_EQ(Current().CurrentCel, 24);
    EXPECT_EQ(Text("fileNameText"), "File Name: 0025.drs");

    // Another CelBank keeps its own place.
    Click(Find(Window(), "nextButton"));
    EXPECT_EQ(Score().Header.CurrentCelBank, 1);
    EXPECT_EQ(Text("totalText"), "Total Cels:");
    EXPECT_FALSE(bar.isEnabled());
    Click(Find(Window(), "previousButton"));
    EXPECT_EQ(std::tuple(Current().TopRow, Current().CurrentCel), std::tuple(1, 24));
    EXPECT_FALSE(Find(Window(), "previousButton").isEnabled());
}

TEST_F(CelBankWindow, TheSelectorsMenuPicksAnyCelBank)
{
    {
        // The pick has to exist before the click that opens the menu, and the block ends it before
        // the checks below.
        MenuPick pick(3);
        Click(Find(Window(), "selectorButton"));
        EXPECT_EQ(pick.checked, 0);
    }
    EXPECT_EQ(Score().Header.CurrentCelBank, 3);
    EXPECT_TRUE(Find(Window(), "previousButton").isEnabled());
    // Choosing a CelBank changes what is shown and is not an edit to be undone.
    EXPECT_FALSE(Sheet().IsUndoAvailable);
}

TEST_F(CelBankWindow, TagsLeaveTheCelsPixelsAsTheyWere)
{
    const std::string folder = WriteCels(12);
    const auto pixels = [&](int i) {
        int err = 0;
        uint32_t plugIn = 0;
        mvGetFilePlugInNumber("a.drs", FPCAP_READ, &plugIn, nullptr);
        const std::string path = folder + QString::asprintf("%04d.drs", i).toStdString();
        return PixelsOf(ReadImageFile(plugIn, {path}, 32, err).Get());
    };
    // The pixels are read before the import, because the import writes tags into these same files.
    std::vector<Pixels> before;
    for (int i = 1; i <= 12; ++i)
        before.push_back(pixels(i));
    Import(folder + "0001.drs");
    ASSERT_EQ(Current().Cels.Size(), 12U);
    for (int i = 1; i <= 12; ++i) {
        const std::string path = folder + QString::asprintf("%04d.drs", i).toStdString();
        // The tag proves that the import did write to the file; without it, equal pixels would
        // show nothing.
        EXPECT_TRUE(mvCheckMovraTag(path.c_str(), MV_TAG_THUMBNAIL, nullptr));
        EXPECT_EQ(pixels(i), before[i - 1]);
    }
}

TEST_F(CelBankWindow, AFailedOrCancelledImportKeepsTheCels)
{
    const std::string folder = WriteCels(6);
    Import(folder + "0001.drs");
    const ScoreData imported = Score();
    // Cleared so that the last check can tell whether either of the failing imports marks the
    // sheet as modified.
    Sheet().IsModified = false;

    WriteText(cels / "bad/x.drs", "not an image");
    Import(cels / "bad/x.drs", true,
           "Unable to find the required plug-in to import the file x.drs!");
    EXPECT_EQ(Score(), imported);

    {
        RecordedFeedback feedback;
        // Stops the import part way, so the comparison below would reveal cels that had already
        // been taken in.
        feedback.AbortsAfter = 2;
        Import(folder + "0001.drs");
        EXPECT_EQ(feedback.BarCaption, "CelBank importing...");
        // The progress bar must be closed on the cancelled path as well.
        EXPECT_EQ(feedback.OpenBars, 0);
    }
    EXPECT_EQ(Score(), imported);
    EXPECT_FALSE(Sheet().IsModified);
}

TEST_F(CelBankWindow, DeleteAsksFirstAndReloadDropsWhatIsGone)
{
    const std::string folder = WriteCels(3);
    Import(folder + "0001.drs");
    user.WillRead("Are you sure you want to delete the imported images from the celbank?", "No");
    Click(Find(Window(), "deleteButton"));
    EXPECT_EQ(Current().Cels.Size(), 3U);

    // The file goes from the disk while the CelBank still lists it; the reload is what notices.
    std::filesystem::remove(folder + "0002.drs");
    Click(Find(Window(), "reloadButton"));
    EXPECT_EQ(Current().Cels.Size(), 2U);
    // The count fills four places, hence three spaces before a single digit.
    EXPECT_EQ(Text("totalText"), "Total Cels:   2");

    user.WillRead("Are you sure you want to delete the imported images from the celbank?", "Yes");
    Click(Find(Window(), "deleteButton"));
    EXPECT_EQ(Current().Cels.Size(), 0U);
    EXPECT_EQ(Text("locationText"), "Location: None");
    // With nothing left, neither asks or changes anything.
    Click(Find(Window(), "deleteButton"));
    Click(Find(Window(), "reloadButton"));
}

TEST_F(CelBankWindow, TheArrowKeysChooseACelAndBringItIntoSight)
{
    Import(WriteCels(25) + "0001.drs");
    // Keyboard focus needs an active window, so this comes before setFocus.
    QApplication::setActiveWindow(&Window());
    Find(Window(), "celKeys").setFocus();
    Press(Window(), "Right");
    EXPECT_EQ(Text("fileNameText"), "File Name: 0002.drs");
    // Two rows of ten show.
    Press(Window(), "Down Down");
    // From cel 1, two steps of ten lead to 11 and then 21. That lies in the third row, so the view
    // moves down by one row.
    EXPECT_EQ(Current().CurrentCel, 21);
    EXPECT_EQ(Current().TopRow, 1);
    Press(Window(), "Down Right");
    // Down from 21 would be 31, past the end, so it stops at the last cel, 24, and Right stays
    // there.
    EXPECT_EQ(Current().CurrentCel, 24);
    Press(Window(), "Up Up Up");
    // From 24 the steps are 14, 4 and then the first cel, since a full row up from 4 does not
    // exist.
    EXPECT_EQ(Current().CurrentCel, 0);
    EXPECT_EQ(Current().TopRow, 0);
    Press(Window(), "Left");
    EXPECT_EQ(Current().CurrentCel, 0);
    EXPECT_EQ(QApplication::focusWidget(), &Find(Window(), "celKeys"));
}

TEST_F(CelBankWindow, IsActiveAgainWithItsFocusOnceItsDialogOrQuestionHasClosed)
{
    Import(WriteCels(2) + "0001.drs");
    // Each entry pairs a button with a function that queues its answer, called once in its own
    // turn of the loop. Both answers decline, so the cels are still there for the delete question.
    const std::pair<const char*, std::function<void()>> asking[] = {
        {"importButton",
         [this] { user.WillAnswer([](QWidget& dialog) { Press(dialog, "Esc"); }); }},
        {"deleteButton", [this] {
             user.WillRead("Are you sure you want to delete the imported images from the celbank?",
                           "No");
         }}};
    for (const auto& [button, answer] : asking) {
        QApplication::setActiveWindow(&Window());
        Find(Window(), button).setFocus();
        answer();
        // Space presses the button that holds the focus, so the focus is known to be on it when
        // the dialog opens.
        Press(Window(), "Space");
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), &Window()) << button;
        EXPECT_EQ(QApplication::focusWidget(), &Find(Window(), button)) << button;
    }
}

TEST_F(CelBankWindow, ASheetThatCannotBeEditedIsLeftAlone)
{
    const std::string folder = WriteCels(2);
    Import(folder + "0001.drs");
    Sheet().IsEditable = false;
    const ScoreData before = Score();
    // No answer is queued for either button: on this sheet neither should open a dialog or ask.
    Click(Find(Window(), "importButton"));
    Click(Find(Window(), "deleteButton"));
    Settle();
    EXPECT_EQ(Score(), before);
}

TEST_F(CelBankWindow, CollapsesToItsButtonsAndKeepsWholeRows)
{
    const int expanded = Window().height();
    // The buttons take 35 pixels and each row 59, so two rows make 153.
    EXPECT_EQ(expanded, 35 + 59 * 2);
    Click(Find(Window(), "reduceButton"));
    EXPECT_EQ(Window().height(), 35);
    EXPECT_FALSE(Find(Window(), "celStrip").isVisible());
    EXPECT_TRUE(Preferences().Windows.CelBank.IsReduce);
    Click(Find(Window(), "reduceButton"));
    EXPECT_EQ(Window().height(), expanded);
    // The limits run from one row, 94 pixels, to eighteen rows, 1097 pixels.
    EXPECT_EQ(std::pair(Window().minimumHeight(), Window().maximumHeight()),
              std::pair(35 + 59, 35 + 59 * 18));
    // 35 + 59 * 5 = 330 holds exactly five rows, and that number is remembered.
    Window().resize(Window().width(), 35 + 59 * 5);
    EXPECT_EQ(Preferences().Windows.CelBank.VisibleLine, 5);
}

} // namespace
} // namespace movra
