// What the document's tests share: a user, a window, some effects and a sheet.
#pragma once

#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "tests/support/fakes.h"

#include <gmock/gmock.h>

namespace movra {

inline constexpr uint32_t kGlow = FourCC("GLOW"); ///< Two variables, and four fixed bytes.
inline constexpr uint32_t kWarp = FourCC("WARP"); ///< A mask number and one more variable.
inline constexpr uint32_t kFlat = FourCC("FLAT"); ///< No parameters.

struct TestHost : CoreHost {
    ScoreWindow* GetScoreWindow() override { return Top; }
    EditPreferences GetEditPreferences() override { return Preferences; }
    bool PurgeCelCache() override { return Purge && Purge(); }
    Answer ShowMessage(MvWindow, std::string_view, std::string_view text, MessageBox box) override;

    ScoreWindow* Top = nullptr;
    EditPreferences Preferences;
    std::function<bool()> Purge;
    Answer Reply = Answer::Yes;
    std::vector<std::string> Shown;
    MessageBox LastBox = MessageBox::Warning;
};

/// Shows ten frames.
struct TestWindow : ScoreWindow {
    using ScoreWindow::ScoreWindow;

    void RefreshValues() override { ++Refreshes; }
    bool RefreshAll() override { return ++Refreshes != 0; }
    int CountVisibleFrames() const override { return 10; }
    void ScrollFrames(int count) override { cmGetScoreWndInfo(*this).View.FirstFrame += count; }

    int Refreshes = 0;
};

ScoreData NewSheet(int frameCount, int layerCount);

/// Appends a shown effect with its default values to a column's owner, and returns its column.
ScoreColumn AddEffect(ScoreData& score, const ScoreColumn& owner, uint32_t plugInId);

/// The text of the pending error, which is cleared.
std::string TakePendingText();

/// An open sheet of 26 frames and 3 layers, with the three effects registered.
struct CoreTest : testing::Test {
    CoreTest();

    void Select(const ScoreColumn& column, int anchorFrame, int endFrame)
    {
        window.SetSelection(ScoreSelection::Of(column, anchorFrame, endFrame));
    }

    /// Gives a track's frames, from the first, these cel numbers; or reads as many back.
    void Expose(const ScoreColumn& column, const std::vector<uint32_t>& cels);
    std::vector<uint32_t> Cels(const ScoreColumn& column, int count, int first = 0) const;

    PlugInFolder::Behaviour answerForEffects; ///< To the calls that do more than describe them.
    TestHost host;
    RecordedFeedback feedback;
    PlugInFolder plugIns;
    TempFolder folder;
    TestWindow window{NewSheet(26, 3)};
    ScoreWndInfo& sheet = cmGetScoreWndInfo(window);
    ScoreData& score = sheet.Score;
};

} // namespace movra
