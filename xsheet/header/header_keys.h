// The keyboard's way to the controls of an X-sheet's header band. Tab reaches the input panel's
// button, the sound column's triangle, and then each row of the columns' controls in turn: the
// names of the main and effect columns, the enable boxes with the fold triangles beside them, the
// pegbar cells, the CelBank cells and the parameter cells. In a row the arrows go from control to
// control, across the columns and on into those out of sight; Space or Enter works the control as
// a click on it does, but on a name Enter works as a double click.
#pragma once

#include "xsheet/header/header_controls.h"

#include <QWidget>

#include <vector>

namespace movra {

class FocusStandIn;

class HeaderKeys {
public:
    explicit HeaderKeys(ScoreWnd& window);
    ~HeaderKeys();
    HeaderKeys(const HeaderKeys&) = delete;
    HeaderKeys& operator=(const HeaderKeys&) = delete;

    /// In the order that Tab takes them.
    std::vector<QWidget*> TabRound() const;

private:
    enum class Row { Names, Switches, Pegbars, CelBanks, Parameters };

    /// A control that the keys can reach, of a column counted from the sheet's first.
    struct Place {
        int Column;
        ScoreColumn Shown;
        HeaderControl Control;
    };

    FocusStandIn* MakeRow(const char* name, Row row);
    /// The controls of a row over all the sheet's columns, from left to right.
    std::vector<Place> Places(Row row) const;
    /// Where the row's keys are: at the column of the last one pressed or stepped to, or nearest.
    std::optional<Place> Current(Row row) const;
    void Step(Row row, int step);
    void Press(Row row, bool isDouble);
    QRect Frame(Row row) const;
    /// Scrolls the sheet as far as it takes to show a column.
    void BringIntoSight(int column);

    ScoreWnd& window_;
    std::vector<FocusStandIn*> standIns_;
    std::optional<ScoreColumn> column_;            ///< Where the keys are, shared by the rows,
    HeaderControl switch_ = HeaderControl::Enable; ///< and the switch of that column.
};

} // namespace movra
