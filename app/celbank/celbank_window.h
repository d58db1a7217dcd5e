// The CelBank window: the cels of the topmost sheet's current CelBank as thumbnails, ten to a row,
// with what is known of the selected one.
#pragma once

#include "ui/windows/selector_row.h"
#include "ui/windows/tool_window.h"

#include <optional>

class QLabel;
class QScrollBar;
class QSizeGrip;

namespace movra {

class CelStrip;

class CelBankWnd : public ToolWnd {
public:
    explicit CelBankWnd(QWidget& frame);

    /// Shows the topmost sheet's current CelBank again.
    void Refresh(SheetChange change) override;

private:
    void MakeButtons();
    void MakeInfo();
    void OnCommand(int step);
    void PickCelBank();
    void SelectCel(int index);
    /// Selects the cel so many places on, as far as there are cels, and scrolls it into sight.
    void StepCel(int step);
    QRect CurrentCelRect() const;
    void ClearInfo();
    void ToggleReduce();
    void Layout();
    void OnScroll(int position);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::optional<SelectorRow> selector_;
    FlatButton* reduce_;
    QLabel* fileName_;
    QLabel* size_;
    QLabel* resolution_;
    QLabel* location_;
    QLabel* total_;
    CelStrip* strip_;
    QWidget* celKeys_; ///< Where the keyboard chooses the cel.
    QScrollBar* scrollBar_;
    QSizeGrip* grip_;
    bool isLayingOut_ = false;
};

} // namespace movra
