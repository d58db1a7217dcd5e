// The picture button of every tool bar and panel. It lies flat, rises under the mouse and sinks
// when pressed. Moving off it cancels a click.
#pragma once

#include "utility/export.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <vector>

namespace movra {

enum class FlatButtonKind { Push, Toggle, OwnerDrawn };

/// The bits of a state, and the operations that change it. A new button's state has no bit set.
enum FlatButtonState { kButtonUp = 0, kButtonDown = 1, kButtonEnabled = 2, kButtonDisabled = 4 };

struct FlatButtonData {
    const char* Name = "";
    QRect Geometry = {};
    FlatButtonKind Kind = FlatButtonKind::Push;
    /// Each holds the normal picture, and the pressed one at PressedOffset. Their alpha is the
    /// mask.
    std::vector<QPixmap> Bitmaps = {};
    std::vector<QPixmap> Icons = {}; ///< Embossed while it is disabled; with none it is blank then.
    int PressedOffset = 0;
    int StatusPart = 0; ///< Negative for none.
    /// Each is a text for the status bar, a line feed and a tooltip.
    std::vector<QString> Texts = {};

    std::function<void()> OnClick = {}; ///< A toggle has its new state by then.
    std::function<void()> OnTooltipPopped = {};
    std::function<void(QPainter&, const QRect&)> OnDraw = {}; ///< For an owner-drawn button.
};

/// Which of a button's pictures and texts are in use.
struct FlatButtonIndexes {
    int Bitmap = 0;
    int Icon = 0;
    int Text = 0;
};

enum class FlatButtonResource { Bitmap, Mask, Icon, Text };

class FlatButton;

/// The button belongs to its parent.
MV_EXPORT FlatButton* mvwCreateFlatButton(QWidget& parent, FlatButtonData data);
MV_EXPORT void mvwDestroyFlatButton(FlatButton* button);

MV_EXPORT int mvwGetFlatButtonState(const FlatButton& button);
MV_EXPORT void mvwSetFlatButtonState(FlatButton& button, FlatButtonState operation);

/// A QPixmap, a QBitmap or a QString; nothing when the button has no such entry.
MV_EXPORT QVariant mvwGetFlatButtonResource(const FlatButton& button, int index,
                                            FlatButtonResource which);

/// Takes effect when the button is next painted.
MV_EXPORT void mvwChangeFlatButtonResIndex(FlatButton& button, FlatButtonIndexes indexes);

class MV_EXPORT FlatButton : public QAbstractButton {
public:
    FlatButton(QWidget& parent, FlatButtonData description);

private:
    friend int mvwGetFlatButtonState(const FlatButton& button);
    friend void mvwSetFlatButtonState(FlatButton& button, FlatButtonState operation);
    friend QVariant mvwGetFlatButtonResource(const FlatButton& button, int index,
                                             FlatButtonResource which);
    friend void mvwChangeFlatButtonResIndex(FlatButton& button, FlatButtonIndexes indexes);

    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

    void ShowTooltip(QPoint at);
    void PaintFocus(QPainter& painter) const;
    void PaintDisabled(QPainter& painter) const;

    FlatButtonData data_;
    FlatButtonIndexes indexes_;
    int state_ = 0;
    QTimer tooltipWatch_;
};

} // namespace movra
