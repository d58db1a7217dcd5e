// The floating windows, which the frame owns for the whole run and only shows and hides.
#pragma once

#include "ui/hub.h"

#include <QWidget>

#include <vector>

namespace movra {

class ToolWnd : public QWidget, public SheetView {
public:
    /// `visible` is the preference that says whether the user wants it open.
    ToolWnd(QWidget& frame, const char* name, QSize clientSize, bool& visible);

    /// Shows it without activating it, or hides it, and notes which.
    void ToggleWindowVisible();

    /// Shows it if it is wanted and there is a sheet to show; else hides it.
    void FollowPreference();

protected:
    /// Lets Tab reach the picture buttons too, and takes it round the controls row by row as they
    /// stand. Called once all of them are made.
    void OrderTabByPlace();

    bool event(QEvent* event) override;

private:
    void closeEvent(QCloseEvent* event) override;

    bool& visible_;
};

/// Those of the frame, shown or not.
std::vector<ToolWnd*> EnumToolWindows();

} // namespace movra
