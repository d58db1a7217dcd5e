// The program from its start to its end.
#pragma once

#include "app/export/export_command.h"
#include "app/shell/frame_window.h"
#include "render/host.h"
#include "utility/feedback.h"

namespace movra {

/// Serves the document and the renderer while it lives, inside the life of the QApplication.
class Program : CoreHost, RenderHost, ProgramExportHost {
public:
    explicit Program(WindowOpener opener = {});
    ~Program() override;

    /// Goes from the splash window to the frame, which will open the X-sheets among the files or
    /// else offer a new one. A failure has been shown.
    bool Start(const std::vector<std::string>& files);

    /// There is one once it has started.
    FrameWnd& Frame() { return *frame_; }

private:
    MvWindow GetFrameWindow() override;
    ScoreWindow* GetScoreWindow() override;
    Answer ShowMessage(MvWindow owner, std::string_view title, std::string_view text,
                       MessageBox box) override;
    bool PurgeCelCache() override;
    EditPreferences GetEditPreferences() override;
    bool ImportCels(int celBank) override;
    CompositeView* GetCompositeView() override;
    bool IsUnattended() override;

    bool RunStartUpChain();

    WindowOpener opener_;
    std::unique_ptr<Feedback> feedback_;
    std::unique_ptr<FrameWnd> frame_;
};

} // namespace movra
