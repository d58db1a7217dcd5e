/*
 * Opens the real file, sound and folder dialogs, acts as the user in them, and checks what they
 * show and what they give back. A dialog call returns only when its dialog has closed, so the
 * answers are queued with the user object before the call, in the order in which dialogs and
 * messages will appear. One request is often used for several calls, and a file or filter index
 * chosen in one call is then still there in the next. The preview's scaling is tested on its own,
 * without a dialog.
 */
#include "resources/dialogs.h"
#include "resources/dialogs/preview.h"
#include "tests/support/fakes.h"
#include "tests/support/images.h"
#include "tests/support/user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

// Every test on this fixture starts with the shipped plug-ins registered, two file types to choose
// from, and a request that opens in the test's own folder.
struct FileDialogs : testing::Test {
    FileDialogs()
    {
        EXPECT_TRUE(mvInitializeFilePlugIn_ED(nullptr, 0, SHIPPED_PLUG_INS, kTestHostId, nullptr));
        // Titles and patterns alternate, each ended by a null character, and the literal's own
        // null after the last one ends the list. Filter indexes count from 1, so 2 stands for the
        // cel files.
        request.Types = ReadFileTypes("Text (*.txt)\0*.txt\0Cel (*.DRS;*.cel)\0*.DRS;*.cel\0");
        request.InitialDir = folder / "";
    }

    static void Name(QWidget& dialog, const QString& name)
    {
        // Offscreen, the list of completions would keep the focus for itself.
        auto& edit = Find<QLineEdit>(dialog, "fileNameEdit");
        edit.setCompleter(nullptr);
        Type(edit, name);
    }

    User user;
    PlugInFolder folder;
    FileRequest request;
};

TEST_F(FileDialogs, OpenShowsOneTypeInAnyCaseAndPreviewsWhatItCan)
{
    uint32_t plugIn = 0;
    mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr);
    mvFilePlugInWriteImage(plugIn, (folder / "red.drs").c_str(),
                           MakeImage(3, Pixels(6, 0xFF0000FF)).Get(), 0, nullptr);
    // An empty file matches the cel type, in capitals, but holds no picture, so it is listed and
    // yet has no preview.
    WriteText(folder / "bad.CEL", "");
    WriteText(folder / "notes.txt", "");
    MvWindow current = nullptr;
    request.Place.DialogWindow = &current;
    request.FilterIndex = 2;

    user.WillAnswer([&](QWidget& dialog) {
        EXPECT_EQ(ToWidget(current), &dialog);
        EXPECT_EQ(Find<QComboBox>(dialog, "fileTypeCombo").currentText(), "Cel (*.DRS;*.cel)");
        auto& files = Find<QAbstractItemView>(dialog, "listView");
        // Qt's file model reads the folder in the background, so the rows have to be waited for.
        // Two are right: the text file does not match the chosen type.
        EXPECT_TRUE(WaitUntil([&] { return files.model()->rowCount(files.rootIndex()) == 2; }));
        const auto shown = [&] {
            return Find<QLabel>(dialog, "previewSize").text() +
                   Find<QLabel>(dialog, "previewDepth").text();
        };
        Name(dialog, "red.drs");
        EXPECT_EQ(shown(), "");
        Click(Find(dialog, "previewCheck"), {8, 8});
        // Two labels are joined without a space: "3 x 2" for the size, as six pixels at width 3
        // make two rows, and "32bpp" for the depth.
        EXPECT_EQ(shown(), "3 x 232bpp");
        Name(dialog, "bad.CEL");
        EXPECT_EQ(shown(), "");
        Name(dialog, "red.drs");
        EXPECT_EQ(Find<QLabel>(dialog, "previewPicture").pixmap().toImage().pixelColor(99, 74),
                  Qt::red);
        Click(Find(dialog, "optionCheck"), {8, 8});
        Press(dialog, "Return");
    });
    ASSERT_TRUE(mvwGetOpenFileName(request, OpenDialogMode::SelectOne, {FPCAP_READ}));
    EXPECT_EQ(request.File, folder / "red.drs");
    EXPECT_THAT(std::span(mv_g_nArguments, 3), ElementsAre(2, 1, 1));
    // The window was stored here while the dialog was open, as checked in the answer above, and
    // must be cleared when it closes, or the caller would keep a pointer to a dialog that is gone.
    EXPECT_EQ(current, nullptr);
}

TEST_F(FileDialogs, GrayLayerViewSetsFullColorAside)
{
    WriteText(folder / "a.txt", "");
    request.File = "a.txt";
    user.WillAnswer([](QWidget& dialog) {
        const auto& fullColor = Find<QCheckBox>(dialog, "optionCheck");
        // This looks at the box as the dialog opens it, before the click on the gray layer box
        // changes anything.
        EXPECT_FALSE(fullColor.isEnabled() || fullColor.isChecked());
        Click(Find(dialog, "grayLayerCheck"), {8, 8});
        Press(dialog, "Return");
    });
    ASSERT_TRUE(mvwGetOpenFileName(request, OpenDialogMode::ViewOptions, {0, true, true, 5}));
    EXPECT_THAT(mv_g_nArguments, ElementsAre(2, 0, 1, 0, 5));
}

TEST_F(FileDialogs, TheDetailViewShowsEveryHeadingAndEveryTextWhole)
{
    // A size in mebibytes, and a date with two-figure numbers in the longest month's name.
    WriteText(folder / "long.txt", std::string(1'234'567, ' '));
    // QFile can set a time only on an open file, and Append opens it for writing without emptying
    // it.
    QFile file(QString::fromStdString(folder / "long.txt"));
    ASSERT_TRUE(file.open(QIODevice::Append) &&
                file.setFileTime(QDateTime(QDate(2025, 9, 28), QTime(23, 58, 58)),
                                 QFileDevice::FileModificationTime));
    for (const bool isOpen : {true, false}) {
        user.WillAnswer([](QWidget& dialog) {
            dynamic_cast<QFileDialog&>(dialog).setViewMode(QFileDialog::Detail);
            auto& view = Find<QTreeView>(dialog, "treeView");
            // The model fills in its details later, so the index is fetched anew at each call.
            // Column 3 holds the date, and its text is empty until the file has been read.
            const auto row = [&] { return view.model()->index(0, 3, view.rootIndex()); };
            ASSERT_TRUE(WaitUntil([&] { return !row().data().toString().isEmpty(); }));
            const QHeaderView& header = *view.header();
            for (int column = 1; column <= 3; ++column) {
                const QModelIndex cell = row().siblingAtColumn(column);
                EXPECT_GE(header.sectionSize(column), std::max(header.sectionSizeHint(column),
                                                               view.sizeHintForIndex(cell).width()))
                    << cell.data().toString().toStdString();
            }
            // Columns 1 to 3 must be wide enough for heading and text, while all the columns
            // together still fit the view, so none of them is reached only by scrolling.
            EXPECT_LE(header.length(), view.viewport()->width());
            Press(dialog, "Esc");
        });
        EXPECT_FALSE(isOpen ? mvwGetOpenFileName(request) : mvwGetSaveFileName(request));
    }
}

TEST_F(FileDialogs, AFileOfAKindTheSystemDoesNotKnowIsCalledByItsExtension)
{
    // The length is given because the text contains a null character, where a string made from the
    // bare literal would end.
    for (const char* name : {"red.drs", "bad.CEL"})
        WriteText(folder / name, std::string("DRIM\0\x20", 6));
    request.FilterIndex = 2;
    user.WillAnswer([](QWidget& dialog) {
        dynamic_cast<QFileDialog&>(dialog).setViewMode(QFileDialog::Detail);
        auto& view = Find<QTreeView>(dialog, "treeView");
        const auto type = [&](const char* name) {
            const QAbstractItemModel& model = *view.model();
            for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
                if (model.index(row, 0, view.rootIndex()).data().toString() == name)
                    return model.index(row, 2, view.rootIndex()).data().toString();
            }
            // An empty text also stands for a row that is not there yet, so the wait below goes on
            // until the file is both listed and described.
            return QString();
        };
        ASSERT_TRUE(WaitUntil([&] { return !type("red.drs").isEmpty(); }));
        EXPECT_EQ(type("red.drs"), "DRS File");
        EXPECT_EQ(type("bad.CEL"), "CEL File");
        Press(dialog, "Esc");
    });
    EXPECT_FALSE(mvwGetOpenFileName(request));
}

TEST_F(FileDialogs, TheSideBarWidensForALongFolderNameWithinReasonAndTellsItsPathOnTheMouse)
{
    // The bar shows the computer and the home folder, unless the dialog remembers other places.
    const QString home = QString::fromStdString(folder / std::string(120, 'f'));
    ASSERT_TRUE(QDir().mkpath(home));
    // The environment belongs to the whole process, so the old value is put back at the end for
    // the tests that follow.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    // Qt keeps the places that its file dialog remembers in these settings, and they would take
    // the place of the computer and the home folder.
    QSettings(QSettings::UserScope, "QtProject").remove("FileDialog");
    user.WillAnswer([&](QWidget& dialog) {
        auto& bar = Find<QListView>(dialog, "sidebar");
        const QModelIndex place = bar.model()->index(1, 0, bar.rootIndex());
        ASSERT_EQ(place.data().toString().size(), 120);
        // The limits are counted in average characters of the bar's font, so they hold for any
        // font. A name of 120 characters must widen the bar to at least 20 of them, but not beyond
        // 30.
        const int character = bar.fontMetrics().averageCharWidth();
        EXPECT_GE(bar.width(), 20 * character);
        EXPECT_LE(bar.width(), 30 * character);
        // The name is drawn within the bar, where it loses its middle, rather than cut.
        const QRect shown = bar.visualRect(place);
        EXPECT_LE(shown.right(), bar.viewport()->width());
        EXPECT_FALSE(bar.horizontalScrollBar()->isVisible());
        QHelpEvent tip(QEvent::ToolTip, shown.center(),
                       bar.viewport()->mapToGlobal(shown.center()));
        QCoreApplication::sendEvent(bar.viewport(), &tip);
        EXPECT_EQ(QToolTip::text(), home);
        Press(dialog, "Esc");
    });
    EXPECT_FALSE(mvwGetOpenFileName(request));
    qputenv("HOME", oldHome);
}

TEST(Preview, FitsAPictureOfAnyShapeWithoutEnlargingIt)
{
    // Each case pairs a picture's size with the rectangle it should fill in a preview of 150 by
    // 100. The smallest picture keeps its size and is centred: (150 - 10) / 2 is 70. A picture of
    // 4000 by 100 shrinks to 150 by 3.75, cut to 3. For 151 by 301 the width is 50.17, and the
    // left edge of 49 is (150 - 50.17) / 2 cut down. The last two would shrink to nothing on one
    // side, which is held at one pixel.
    const std::pair<QSize, QRect> cases[] = {{{10, 20}, {70, 40, 10, 20}},
                                             {{4000, 100}, {0, 48, 150, 3}},
                                             {{151, 301}, {49, 0, 50, 100}},
                                             {{20000, 1}, {0, 49, 150, 1}},
                                             {{1, 20000}, {74, 0, 1, 100}}};
    for (const auto& [size, expected] : cases) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QImage preview = ScaleIntoPreview(picture, {150, 100});
        for (int i = 0; i < 150 * 100; ++i) {
            const QPoint at(i % 150, i / 150);
            ASSERT_EQ(preview.pixel(at), expected.contains(at) ? 0xFFFF0000 : 0xFFBFBFBF)
                << size.width();
        }
    }
    // Columns of black and white are halved in size, so each new pixel covers two of either
    // colour. Their average is 127, or 7F; picking single pixels would give pure black or white.
    QImage stripes(4, 4, QImage::Format_RGB32);
    for (int i = 0; i < 16; ++i)
        stripes.setPixelColor(i % 4, i / 4, i % 2 ? Qt::white : Qt::black);
    EXPECT_EQ(ScaleIntoPreview(stripes, {2, 2}).pixel(1, 1), 0xFF7F7F7F);
}

TEST_F(FileDialogs, SaveShowsACorrectedNameBeforeItTakesIt)
{
    WriteText(folder / "shot.DRS", "");
    user.WillAnswer([](QWidget& dialog) {
        const auto& name = Find<QLineEdit>(dialog, "fileNameEdit");
        Name(dialog, "shot.bmp");
        Press(dialog, "Return");
        // The first Return only corrects the name to the chosen type and leaves the dialog open,
        // so the user sees the new name before anything is saved.
        EXPECT_EQ(name.text(), "shot.txt");
        Name(dialog, "shot");
        // Down then moves the type box from text to cel files, and the name without an extension
        // gets the one of the new type. That file exists already, hence the question queued below.
        Find(dialog, "fileTypeCombo").setFocus();
        Press(dialog, "Down");
        EXPECT_EQ(name.text(), "shot.DRS");
        Press(dialog, "Return");
    });
    user.WillRead("shot.DRS already exists.\nDo you want to replace it?", "Yes");
    ASSERT_TRUE(mvwGetSaveFileName(request));
    EXPECT_EQ(std::pair(request.File, request.FilterIndex), std::pair(folder / "shot.DRS", 2));

    // The name from the first call is still in the request, so Return submits it without typing.
    // The format's refusal keeps the dialog open, and Esc is needed to leave it.
    user.WillAnswer([](QWidget& dialog) { Press(dialog, "Return Esc"); });
    user.WillRead("Gray Layer data can not be saved in this format!");
    mvDestroyFilePlugIn();
    // This replaces the shipped plug-ins with a format that can write the same extension but has
    // no other ability, so the request for Gray Layer data has to be turned down.
    folder.AddFormat("flat.mpi", MakeFormat("Flat", "drs", FPCAP_WRITE));
    folder.RegisterFormats();
    EXPECT_FALSE(mvwGetSaveFileName(request, {true, FPCAP_WRITE}));
}

TEST_F(FileDialogs, TheSoundDialogOffersToPlayOnlyAWaveAndRemembersItsFolder)
{
    WriteText(folder / "sounds/a.wav", "");
    WriteText(folder / "sounds/b.aif", "");
    std::string path = folder / "sounds/a.wav";
    // With no kind of sound file allowed the call fails at once, and no answer is queued for a
    // dialog.
    EXPECT_FALSE(mvwOpenWaveDlgProc({}, path, 0));
    user.WillAnswer([](QWidget& dialog) {
        QWidget& play = Find(dialog, "playButton");
        EXPECT_TRUE(play.isEnabled());
        Click(play);
        EXPECT_FALSE(play.isEnabled() || Find(dialog, "stopButton").isEnabled());
        Name(dialog, "b.aif");
        EXPECT_FALSE(play.isEnabled());
        Press(dialog, "Return");
    });
    ASSERT_TRUE(mvwOpenWaveDlgProc({}, path, kWaveFiles | kAiffFiles));
    EXPECT_EQ(path, folder / "sounds/b.aif");

    // With an empty path the dialog has to find the folder by itself. The result shows that it
    // went back to the last one used, and that the name "a" was given its extension.
    path.clear();
    user.WillAnswer([](QWidget& dialog) {
        Name(dialog, "a");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(mvwOpenWaveDlgProc({}, path, kWaveFiles));
    EXPECT_EQ(path, folder / "sounds/a.wav");
}

TEST_F(FileDialogs, ADialogWithoutAFolderOfItsOwnStartsInTheCurrentOneNotWhereAnotherWasUsed)
{
    // Qt would open the next dialog where this one ends.
    WriteText(folder / "elsewhere/a.txt", "");
    request.InitialDir = folder / "elsewhere";
    user.WillAnswer([](QWidget& dialog) {
        Name(dialog, "a.txt");
        Press(dialog, "Return");
    });
    ASSERT_TRUE(mvwGetOpenFileName(request));

    // The current folder is shared by the whole process, so it is noted here and restored after
    // the loop.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder / "current")));
    QDir::setCurrent(QString::fromStdString(folder / "current"));
    // Having no initial folder and having one that does not exist must both lead to the current
    // folder, in the open, save and folder dialogs alike.
    for (const std::string& initial : {std::string(), folder / "gone"}) {
        request.InitialDir = initial;
        // The calls before leave their result here: a file from the first dialog, and a folder
        // from the last round. Either could decide where the next dialog starts.
        request.File.clear();
        user.WillAnswer([](QWidget& dialog) {
            EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).directory().absolutePath(),
                      QDir::currentPath());
            Press(dialog, "Esc");
        });
        EXPECT_FALSE(mvwGetOpenFileName(request));
        user.WillAnswer([](QWidget& dialog) {
            EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).directory().absolutePath(),
                      QDir::currentPath());
            Press(dialog, "Esc");
        });
        EXPECT_FALSE(mvwGetSaveFileName(request));
        user.WillAnswer([](QWidget& dialog) { Click(Find(dialog, "okButton")); });
        ASSERT_TRUE(mvwSelectFolderDlg(request));
        EXPECT_EQ(request.File, folder / "current");
    }
    QDir::setCurrent(before);
}

TEST_F(FileDialogs, AFolderCanBeMadeEnteredAndSelected)
{
    const QString before = QDir::currentPath();
    // The first click on the button leads to an empty name, its message, and then a proper name.
    // The second click gives the same name again and runs into the folder just made. Return in the
    // list then enters that folder, and OK selects it.
    user.WillAnswer([](QWidget& dialog) {
        Click(Find(dialog, "newFolderButton"));
        Click(Find(dialog, "newFolderButton"));
        Find(dialog, "folderList").setFocus();
        Press(dialog, "Return");
        Click(Find(dialog, "okButton"));
    });
    const auto name = [](QWidget& dialog) {
        // The asterisk cannot be part of a folder name and is dropped while typing, so the folder
        // becomes "take2".
        Type(Find(dialog, "nameEdit"), "take*2");
        Press(dialog, "Return");
    };
    user.WillAnswer([&](QWidget& dialog) {
        Press(dialog, "Return");
        name(dialog);
    });
    user.WillRead("Please input folder name.");
    user.WillAnswer(name);
    user.WillRead("File exists");
    ASSERT_TRUE(mvwSelectFolderDlg(request));
    EXPECT_EQ(request.File, folder / "take2");
    EXPECT_EQ(QDir::currentPath(), before);

    user.WillAnswer([](QWidget& dialog) {
        Press(dialog, "Left Left");
        Click(Find(dialog, "okButton"));
    });
    ASSERT_TRUE(mvwBrowseForFolder(nullptr, request.File, {}));
    // The two Left keys lead up from "take2", so the result must be the test's folder or one above
    // it. The added slash makes the match end at a whole name; without it "/tmp/ab" would seem to
    // lie within "/tmp/a".
    EXPECT_TRUE((folder / "").starts_with(request.File + '/'));
}

TEST_F(FileDialogs, TypingAFoldersFirstLettersFindsItInTheList)
{
    for (const char* name : {"cels", "sheets", "sounds"})
        std::filesystem::create_directory(folder / name);
    user.WillAnswer([](QWidget& dialog) {
        auto& list = Find<QListWidget>(dialog, "folderList");
        list.setFocus();
        // The two letters have to count as one search: "s" alone fits "sheets" too, and only "so"
        // leads to "sounds".
        QTest::keyClicks(&list, "so");
        EXPECT_EQ(list.currentItem()->text(), "sounds");
        Press(dialog, "Return");
        Click(Find(dialog, "okButton"));
    });
    ASSERT_TRUE(mvwSelectFolderDlg(request));
    EXPECT_EQ(request.File, folder / "sounds");
}

} // namespace
} // namespace movra
