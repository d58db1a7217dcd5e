/*
 * Checks the single pending error through which commands report failure: when a message is
 * accepted, how its texts are filled in, and that showing or logging it clears it. The fake host
 * records what would have been shown. A number reader, which needs no fixture, is tested at the
 * end.
 */
#include "core/services.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

using PendingErrors = CoreTest;
using testing::ElementsAre;

TEST_F(PendingErrors, AMessageIsKeptOnlyWithACodeThatItIsTrueOf)
{
    const struct {
        Message Id;
        int Code;
        bool IsKept;
    } cases[] = {{Message::NoMemoryForCommand, 8, true},
                 {Message::NoMemoryForScore, 1455, true},
                 {Message::NoMemoryForCommand, 0, true},
                 {Message::NoMemoryForCommand, 2, false},
                 {Message::PlugInNotFound, MVERR_NO_PLUGIN, true},
                 {Message::PlugInNotFound, 5, false},
                 {Message::CannotCreateLog, 112, true},
                 {Message::CannotCreateLog, 2, false},
                 {Message::CannotOpenScore, 12345, true},
                 {Message::CannotOpenScore, MVERR_ABORT, false}};
    for (const auto& [id, code, isKept] : cases) {
        // Force is needed because the message of the case before may still be pending. A code that
        // does not fit drops the new message and the pending one too, which is why None is
        // expected. CannotOpenScore fits an unknown code, but not an abort.
        cmSetErrorID(id, {.Code = code, .Force = true});
        EXPECT_EQ(cmGetErrorID(), isKept ? id : Message::None) << int(id) << " " << code;
    }

    EXPECT_TRUE(cmSetDDRErrorID(0));
    EXPECT_FALSE(cmSetDDRErrorID(126));
    EXPECT_EQ(TakePendingText(), "ASPI not installed!");
    EXPECT_FALSE(cmSetDDRErrorID(MVERR_NO_PLUGIN));
    EXPECT_EQ(TakePendingText(), "DDR not connected!");
}

TEST_F(PendingErrors, TheFirstWinsUnlessALaterIsForced)
{
    cmSetErrorID(Message::WrongVersion);
    cmSetErrorID(Message::CannotOpenScore);
    cmSetErrorID(Message::CannotOpenScore, {.Code = MVERR_ABORT});
    EXPECT_EQ(cmGetErrorID(), Message::WrongVersion);
    // Forcing an abort replaces the earlier error with nothing, so no box appears.
    cmSetErrorID(Message::CannotOpenScore, {.Code = MVERR_ABORT, .Force = true});
    EXPECT_EQ(cmShowErrorMessage(nullptr), Answer::None);
    EXPECT_THAT(host.Shown, ElementsAre());
}

TEST_F(PendingErrors, AreShownOnceWithTheirTextsTakenLiterally)
{
    const std::string longest(255, 'n');
    // The message puts Text2 before Text1. A text that looks like a placeholder must come out as
    // it is and not be filled in again.
    cmSetErrorID(Message::AskDeleteLinkedTap, {.Text1 = "%s%2", .Text2 = "A"});
    EXPECT_EQ(cmShowErrorMessage(nullptr), Answer::Yes);
    EXPECT_EQ(host.LastBox, MessageBox::YesNo);
    cmSetErrorID(Message::UserAbort, {.Text1 = "Scene 1: "});
    cmShowErrorMessage(nullptr);
    // Texts are cut at 255 characters, so "cut" is lost.
    cmSetErrorID(Message::AskSaveChanges, {.Text1 = longest + "cut"});
    cmShowErrorMessage(nullptr);
    EXPECT_EQ(host.LastBox, MessageBox::YesNoCancel);
    // Nothing is pending any more, so this adds no fourth message.
    cmShowErrorMessage(nullptr);
    EXPECT_THAT(host.Shown,
                ElementsAre("Layer A is linked to the current pegbar %s%2. Are you sure "
                            "you want to delete the current pegbar?",
                            "Scene 1: User Abort!", "Save changes to " + longest + "?"));
}

TEST_F(PendingErrors, GoToTheLog)
{
    const OwnedFile log(mvOpenFile((folder / "log").c_str(), MV_FILE_CREATE_NEW, nullptr));
    cmSetErrorID(Message::ExportFolder, {.Text1 = "/out"});
    cmWriteErrorLog(log.get(), std::nullopt);
    cmSetErrorID(Message::CannotSaveImage);
    // The number counts from 0 but is written from 1, and nullopt leaves it out. That this second
    // message is accepted without Force shows that logging cleared the first. The file is read
    // while still open, so entries must have reached it by then.
    cmWriteErrorLog(log.get(), 0);
    EXPECT_EQ(ReadText(folder / "log"),
              "Export folder \"/out\"\r\n\r\n    1 : Failed to save the image!\r\n\r\n");
    EXPECT_EQ(cmGetErrorID(), Message::None);
}

TEST(Services, ReadNumbers)
{
    const std::optional<double> none;
    // Blanks around a number are allowed, but the whole text must be one finite decimal number:
    // 1e999 is too large for a double, and a comma does not serve as the point.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {" -1.5e2 ", -150}, {"+.5", 0.5},   {"3.", 3},       {"1.2.3", none},
        {"1,5", none},      {"0x10", none}, {"-", none},     {"", none},
        {"inf", none},      {"nan", none},  {"1e999", none}, {"+-1", none}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(cmTextToDouble(text), number) << text;
    EXPECT_EQ(cmGetProgramVersion(), 5102);
}

} // namespace
} // namespace movra
