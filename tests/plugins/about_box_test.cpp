/*
 * Opens the settings dialog of the DRSL file plug-in in English and in Japanese and compares the
 * texts of its about box. The dialog call blocks until the box closes, so a zero timer queued
 * beforehand does the reading and the click on OK from inside the modal loop. What it read comes
 * back in variables captured by reference, and once the call returns the window handle must be
 * null and the module unloaded.
 */
#include "tests/support/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace movra {
namespace {

TEST(AboutBox, ShowsTheProductInTheHostsLanguageAndLeavesNothingLoaded)
{
    StartApplication();
    QWidget frame;
    frame.setGeometry(100, 50, 500, 400);
    const std::pair<decltype(&mvInitializeFilePlugIn_ED), const char*> cases[] = {
        {mvInitializeFilePlugIn_ED, "Movra DRSL Plug-in "},
        {mvInitializeFilePlugIn_JD, "Movra DRSL プラグイン "}};
    for (const auto& language : cases) {
        ASSERT_TRUE(
            language.first(ToWindowHandle(&frame), FPCAP_NATIVE, SHIPPED_PLUG_INS, 1000, nullptr));
        MvWindow current = nullptr;
        std::string shown;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            EXPECT_EQ(box, ToWidget(current));
            EXPECT_LT((box->frameGeometry().center() - frame.geometry().center()).manhattanLength(),
                      10);
            shown = (box->windowTitle() + "|" + box->findChild<QLabel*>("productLabel")->text() +
                     "|" + box->findChild<QLabel*>("versionLabel")->text())
                        .toStdString();
            box->findChild<QPushButton*>("okButton")->click();
        });
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int err = -1;
        EXPECT_EQ(mvFilePlugInSettingDialog(0, ToWindowHandle(&frame), &current, &err), 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(shown, "DRSL|" + std::string(language.second) + "|Version 1.0.0");
        EXPECT_EQ(current, nullptr);
        EXPECT_FALSE(IsLoaded(SHIPPED_PLUG_INS "mvDRSL.mpi"));
        QApplication::processEvents();
        mvDestroyFilePlugIn();
    }
}

} // namespace
} // namespace movra
