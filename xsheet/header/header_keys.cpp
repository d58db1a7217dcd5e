/*
 * Lets the keyboard focus and work the header band's controls through a set of FocusStandIn
 * objects, two for single controls and one for each row. Their callbacks ask for the focus frame,
 * step along a row or press. A row's callbacks find their control through Current, which picks
 * from the list that Places builds afresh from the sheet. The rows share column_, so moving in one
 * row moves the place in the others. A press scrolls the column into sight and then goes through
 * cmPressHeaderControl like a click.
 */
#include "xsheet/header/header_keys.h"

#include "xsheet/score_wnd.h"

#include "ui/windows/focus_stand_in.h"

#include <algorithm>

namespace movra {
namespace {

constexpr QRect kHeaderBand(0, 0, kPageWidth, kHeaderHeight);

// The focus goes round a box or a triangle, and inside a cell or a button.
QRect FocusFrame(const MvRect& control, bool isSmall)
{
    // A negative margin widens the frame: a box 10 wide gets one 14 wide, while a cell's frame
    // lies 2 inside each edge.
    const int margin = isSmall ? -2 : 2;
    return ToQRect(control).adjusted(margin, margin, -margin, -margin);
}

} // namespace

HeaderKeys::HeaderKeys(ScoreWnd& window) : window_(window)
{
    // The order of these entries is the order that TabRound gives out. The callbacks hold this, so
    // the object must stay where it is.
    standIns_.push_back(new FocusStandIn(
        window, "inputPanelKeys", kHeaderBand,
        {.Frame = [this] { return FocusFrame(window_.Layout().InputPanelButtonRect, false); },
         .OnPress = [this] { cmToggleInputPanel(window_); }}));
    standIns_.push_back(new FocusStandIn(
        window, "soundFoldKeys", kHeaderBand,
        {.Frame = [this] { return FocusFrame(window_.Layout().SoundFoldRect, true); },
         .OnPress = [this] { cmToggleSoundColumn(window_); }}));
    standIns_.push_back(MakeRow("nameKeys", Row::Names));
    standIns_.push_back(MakeRow("switchKeys", Row::Switches));
    standIns_.push_back(MakeRow("pegbarKeys", Row::Pegbars));
    standIns_.push_back(MakeRow("celBankKeys", Row::CelBanks));
    standIns_.push_back(MakeRow("parameterKeys", Row::Parameters));
}

HeaderKeys::~HeaderKeys()
{
    for (FocusStandIn* standIn : standIns_)
        delete standIn;
}

std::vector<QWidget*> HeaderKeys::TabRound() const
{
    return {standIns_.begin(), standIns_.end()};
}

FocusStandIn* HeaderKeys::MakeRow(const char* name, Row row)
{
    FocusStandIn::Actions actions = {.Frame = [this, row] { return Frame(row); },
                                     .OnArrow = [this, row](int step) { Step(row, step); },
                                     .OnPress = [this, row] { Press(row, false); }};
    // Only a name tells a double click from a click.
    if (row == Row::Names)
        actions.OnEnter = [this, row] { Press(row, true); };
    return new FocusStandIn(window_, name, kHeaderBand, std::move(actions));
}

std::vector<HeaderKeys::Place> HeaderKeys::Places(Row row) const
{
    std::vector<HeaderControl> controls;
    switch (row) {
    case Row::Names:
        controls = {HeaderControl::Name};
        break;
    case Row::Switches:
        // Listed from left to right, because Step walks the places in this order.
        controls = {HeaderControl::LowerFold, HeaderControl::Enable, HeaderControl::UpperFold,
                    HeaderControl::EffectsFold};
        break;
    case Row::Pegbars:
        controls = {HeaderControl::PegbarCell};
        break;
    case Row::CelBanks:
        controls = {HeaderControl::CelBankCell};
        break;
    case Row::Parameters:
        controls = {HeaderControl::ParameterCell};
        break;
    }
    const ScoreData& score = window_.Info().Score;
    std::vector<Place> places;
    for (int column = 0; column < cmCountColumns(score); ++column) {
        // The column is below the sheet's count, so the result is taken as present.
        const ScoreColumn shown = *cmColumnToLayer(score, column);
        for (const HeaderControl control : controls) {
            if (ShowsHeaderControl(score, shown, control))
                places.push_back({column, shown, control});
        }
    }
    return places;
}

// Falls back in stages: the remembered place, then the nearest column with such a control, and
// without a remembered column the first place from the left edge of the view. It is empty only
// when the row has no controls at all.
std::optional<HeaderKeys::Place> HeaderKeys::Current(Row row) const
{
    const std::vector<Place> places = Places(row);
    if (places.empty())
        return std::nullopt;
    const ScoreWndInfo& sheet = window_.Info();
    // Also empty when the remembered column no longer has a place in the sheet.
    const std::optional<int> at = column_ ? cmLayerToColumn(sheet.Score, *column_) : std::nullopt;
    if (!at) {
        const auto shown = std::ranges::find_if(
            places, [&](const Place& place) { return place.Column >= sheet.View.FirstColumn; });
        // With no control at or beyond the first visible column, the last one before it serves.
        return shown == places.end() ? places.back() : *shown;
    }
    const auto exact = std::ranges::find_if(places, [&](const Place& place) {
        return place.Column == *at && (row != Row::Switches || place.Control == switch_);
    });
    if (exact != places.end())
        return *exact;
    // The nearest column that has such a control, the one to the right of two as near.
    return *std::ranges::min_element(places, {}, [&](const Place& place) {
        // Doubling leaves room for a tie-break of 1. From column 5, column 4 scores 2 and column 6
        // scores 1, so the right one wins; column 7 scores 3 and loses to 4. If the column itself
        // lacks only the remembered switch, it scores 0 and its first switch is taken.
        return 2 * std::abs(place.Column - *at) - (place.Column > *at ? 1 : 0);
    });
}

void HeaderKeys::Step(Row row, int step)
{
    const std::optional<Place> current = Current(row);
    if (!current)
        return;
    const std::vector<Place> places = Places(row);
    const auto at = std::ranges::find_if(places, [&](const Place& place) {
        return place.Column == current->Column && place.Control == current->Control;
    });
    // Clamped, so the arrows stop at either end of the row instead of going round.
    const Place& next =
        places[size_t(std::clamp(int(at - places.begin()) + step, 0, int(places.size()) - 1))];
    // Keeps the column's identity rather than its number, so the place holds when columns before
    // it come or go.
    column_ = next.Shown;
    if (row == Row::Switches)
        switch_ = next.Control;
    BringIntoSight(next.Column);
}

void HeaderKeys::Press(Row row, bool isDouble)
{
    const std::optional<Place> current = Current(row);
    if (!current)
        return;
    // Stored before the press, which may change the sheet and with it the places.
    column_ = current->Shown;
    if (row == Row::Switches)
        switch_ = current->Control;
    BringIntoSight(current->Column);
    // Read after the scroll, which may have moved FirstColumn. With FirstColumn now 9, sheet
    // column 12 is visible column 3.
    const int c = current->Column - window_.Info().View.FirstColumn;
    if (c >= 0 && c < kMaxVisibleColumns)
        cmPressHeaderControl(window_, c, current->Control, isDouble);
}

QRect HeaderKeys::Frame(Row row) const
{
    const std::optional<Place> current = Current(row);
    if (!current)
        return {};
    const int c = current->Column - window_.Info().View.FirstColumn;
    // Allows one column beyond the visible count: with 6 visible, c may be 0 to 6. The other limit
    // keeps c inside the layout's arrays. An empty rectangle means no frame.
    if (c < 0 || c > std::min(window_.Client().VisibleColumns(), kMaxVisibleColumns - 1))
        return {};
    const auto control = HeaderControlRect(window_.Layout(), current->Shown, c, current->Control);
    // Names count as cells here, so their frame goes inside too.
    const bool isCell = row != Row::Switches;
    return control ? FocusFrame(*control, !isCell) : QRect();
}

void HeaderKeys::BringIntoSight(int column)
{
    const int first = window_.Info().View.FirstColumn;
    // At least 1, as with 0 the first column would count as out of sight and be scrolled away.
    const int visible = std::max(window_.Client().VisibleColumns(), 1);
    if (column < first)
        window_.cmScrollScore(column - first, Qt::Horizontal);
    else if (column >= first + visible)
        window_.cmScrollScore(column - first - visible + 1, Qt::Horizontal);
}

} // namespace movra
