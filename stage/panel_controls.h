// What the panels of the Stage and the Z-view share: their value edits, keyframe marks and the
// choice of the current pegbar or layer.
#pragma once

#include "core/entry/typed_values.h"
#include "ui/preferences/records.h"

#include <QLineEdit>

#include <functional>
#include <vector>

namespace movra {

class FlatButton;

// The ids of the buttons that both panels have.
inline constexpr int kSelector = 1010;
inline constexpr int kPrevious = 1011;
inline constexpr int kNext = 1012;
inline constexpr int kPlay = 1030;
inline constexpr int kStop = 1031;
inline constexpr int kPreviousFrame = 1032;
inline constexpr int kNextFrame = 1033;
inline constexpr int kFirstFrame = 1034;
inline constexpr int kLastFrame = 1035;
inline constexpr int kContinuousKey = 1040;
inline constexpr int kNoncontinuousKey = 1041;
inline constexpr int kUnsetKey = 1042;
inline constexpr int kInbetween = 1050;

/// The button of a panel that was made with that id, or null.
FlatButton* FindPanelButton(const std::vector<FlatButton*>& buttons, int id);

/// Lets Tab reach every button of a panel, and answers those of the row at that height from left to
/// right, where a panel's Tab round begins.
std::vector<FlatButton*> TabButtonRow(const std::vector<FlatButton*>& buttons, int rowTop);

/// Plays, stops, goes to another frame or switches in-betweening, as the buttons of that id in
/// either panel do; false for a button of another id.
bool cmPanelPlaybackButton(ScoreWindow& window, int id);

/// Writes a keyframe flag as a panel's key buttons do, and keeps it for undo. Want of memory on the
/// way, also in drawing the windows again, leaves the sheet as it was and ends in the message.
void cmApplyPanelKey(ScoreWindow& window, const char* diagnostic,
                     const std::function<bool()>& write);

/// A value edit: digits, '-' and '.', and also '+' in a frame edit; anything else beeps, typed or
/// pasted. Tab and Enter are the panel's.
class PanelEdit : public QLineEdit, public ValueEdit {
public:
    struct Actions {
        std::function<void(PanelEdit& edit)> OnEnter;
        std::function<void(bool isForward)> OnTab;
        std::function<void()> OnFocus;
    };

    PanelEdit(QWidget& panel, const QRect& geometry, bool isFrameEdit, Actions actions);

    void SetText(const std::string& text) override;
    void SelectText() override { SelectAll(); }

    /// Selects the whole text. An edit without the focus shows no selection: it takes it when the
    /// focus comes back.
    void SelectAll();

    /// Shows a value without taking the selection, which belongs to the focused edit.
    void Show(const std::string& text);

private:
    QLatin1String Allowed() const;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    bool isFrameEdit_;
    bool selectsOnFocus_ = false;
    Actions actions_;
};

/// A keyframe mark of 14 x 14 pixels on white, as the X-sheet draws it.
void DrawKeyMark(QPainter& painter, QPoint at, KeyFlag key, int frame, int frameCount);

/// How the current pegbar, or the camera or layer, is chosen.
enum class Choice { FromMenu, Previous, Next };

/// Makes a pegbar the current one, and shows it so in every window.
void cmSetCurrentTap(ScoreWindow& window, int tap);

/// Makes another pegbar current on the Pegbar tab, or another layer or the camera on the Layer
/// tab. The menu opens with the current entry under the point `at` of the owner.
void cmSelectTapOrLayer(QWidget& owner, ScoreWindow& window, QPoint at, StageTab tab,
                        Choice choice);

} // namespace movra
