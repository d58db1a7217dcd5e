/*
 * Shows the topmost sheet's current CelBank and lets the user choose banks and cels, scroll, and
 * collapse the window. The score holds the selection and the top row, and the preferences hold the
 * window's state. Changes are made on a copy of the record, which is then stored back, and the
 * strip is repainted from the score. Scrolling goes through the scroll bar, whose signal reaches
 * OnScroll and sets TopRow, while Layout works the other way and sets the bar from TopRow. The
 * flag isLayingOut_ keeps these two from answering each other.
 */
#include "app/celbank/celbank_window.h"

#include "app/celbank/cel_strip.h"
#include "app/celbank/celbank_commands.h"
#include "core/score/accessors.h"
#include "render/cels/thumbnail.h"
#include "ui/preferences/store.h"
#include "ui/windows/focus_stand_in.h"
#include "ui/windows/mdi_client.h"
#include "xsheet/header/choosers.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>

namespace movra {
namespace {

constexpr int kControlRowHeight = 35;
// Ten columns of 65 pixels and the one-pixel margin at the left: 1 + 10 * 65 = 651. It must change
// along with kCelPitch or the number of thumbnails in a row.
constexpr int kStripWidth = 651;
constexpr int kLeastRows = 1;
constexpr int kMostRows = 18;

CelBankWindowState& State()
{
    return Preferences().Windows.CelBank;
}

// CurrentCelBankRecord hands out a copy, so a change to a record reaches the score only through
// this call.
void StoreCurrentCelBankRecord(ScoreData& score, CelBankRecord record)
{
    cmSetCelBankRecord(score, score.Header.CurrentCelBank, std::move(record));
}

// The rows that the cels of a CelBank fill; one for none, which fits any page.
int RowCount(const CelBankRecord& record)
{
    // Rounds up to whole rows: 21 cels at ten to a row give (21 + 9) / 10 = 3.
    return std::max(1, int((record.Cels.Size() + kThumbnailsPerRow - 1) / kThumbnailsPerRow));
}

} // namespace

CelBankWnd::CelBankWnd(QWidget& frame)
    : ToolWnd(frame, "CelBank", CelBankClientSize(State()), State().Visible)
{
    selector_.emplace(
        *this, Selector::CelBank,
        SelectorRowTexts{"Selects a celbank\nCelBank Select",
                         "Moves to previous celbank\nTo Previous CelBank",
                         "Moves to next celbank\nTo Next CelBank"},
        [this] { PickCelBank(); }, [this](int step) { OnCommand(step); });
    MakeButtons();
    MakeInfo();
    strip_ = new CelStrip(*this, [this](int index) { SelectCel(index); });
    celKeys_ = new FocusStandIn(*this, "celKeys", {},
                                {.Frame = [this] { return CurrentCelRect(); },
                                 .OnArrow = [this](int step) { StepCel(step); },
                                 .RowStep = kThumbnailsPerRow});
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName("celScrollBar");
    // One step of the bar is one row, because its values are pixels while TopRow counts rows.
    scrollBar_->setSingleStep(kCelRowHeight);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { OnScroll(value); });
    // Let go, the thumb rests at the top of a row.
    connect(scrollBar_, &QScrollBar::sliderReleased, this,
            [this] { scrollBar_->setValue(scrollBar_->value() / kCelRowHeight * kCelRowHeight); });
    // For example, a thumb let go at 130 moves back to 130 / 59 * 59 = 118, the top of row 2.
    grip_ = new QSizeGrip(this);
    grip_->resize(kScrollBarSize, kScrollBarSize);

    // Its height is always that of whole rows, and its width never changes.
    const int width = kStripWidth + kScrollBarSize;
    setMinimumSize(width, kControlRowHeight + kCelRowHeight * kLeastRows);
    setMaximumSize(width, kControlRowHeight + kCelRowHeight * kMostRows);
    // Resizing steps by one row from this base, so the base is the control row alone, without any
    // thumbnails.
    setBaseSize(width, kControlRowHeight);
    setSizeIncrement(0, kCelRowHeight);
    OrderTabByPlace();
    // ToggleReduce flips the flag, so it is cleared first. The call then sets it again and also
    // hides the widgets and fixes the size, which the stored flag alone would not do.
    if (State().IsReduce) {
        State().IsReduce = false;
        ToggleReduce();
    }
}

void CelBankWnd::MakeButtons()
{
    // Wraps a command as a click handler that shows the pending message when the command answers
    // false. It takes a plain function pointer, so a lambda passed to it can capture nothing.
    const auto report = [](bool (*command)()) {
        return [command] {
            if (!command())
                ShowPendingError();
        };
    };
    MakeFlatButton(*this, {89, 3}, {MakeTextButtonPicture({52, 16}, "Reload")},
                   {.Name = "reloadButton",
                    .Texts = {"Reloads the images in the current celbank\nCelBank Reload"},
                    .OnClick = report(cmCelBankReload)});
    MakeFlatButton(*this, {145, 3}, {MakeTextButtonPicture({52, 16}, "Import...")},
                   {.Name = "importButton",
                    .Texts = {"Imports images into the current celbank\nCelBank Import"},
                    .OnClick = report([] {
                        const ScoreData* score = TopScore();
                        // With no sheet there is nothing to import into, and true keeps a message
                        // from being shown.
                        return !score || cmCelBankImport(score->Header.CurrentCelBank);
                    })});
    MakeFlatButton(*this, {201, 3}, {MakeTextButtonPicture({52, 16}, "Delete")},
                   {.Name = "deleteButton",
                    .Texts = {"Deletes the images in the current celbank\nImage Delete"},
                    .OnClick = report(cmCelBankDeleteImages)});
    reduce_ = MakeFlatButton(*this, {651, 6},
                             {GetGlyphIcon(Glyph::Collapse), GetGlyphIcon(Glyph::Expand)},
                             {.Name = "reduceButton",
                              .Texts = {"Collapses the celbank downward\nCollapse",
                                        "Expands the celbank to normal size\nExpand"},
                              .OnClick = [this] { ToggleReduce(); }});
}

void CelBankWnd::MakeInfo()
{
    const auto label = [this](const char* name, QRect geometry) {
        auto* text = new QLabel(this);
        text->setObjectName(name);
        text->setGeometry(geometry);
        text->setFont(GetControlFont());
        // Names and folders come from files, so plain text keeps Qt from reading any markup in
        // them.
        text->setTextFormat(Qt::PlainText);
        return text;
    };
    fileName_ = label("fileNameText", {262, 6, 202, 14});
    size_ = label("sizeText", {465, 6, 96, 14});
    resolution_ = label("resolutionText", {562, 6, 88, 14});
    location_ = label("locationText", {2, 22, 559, 12});
    total_ = label("totalText", {562, 22, 88, 12});
    ClearInfo();
}

void CelBankWnd::Refresh(SheetChange change)
{
    ScoreData* score = TopScore();
    // A change of frame leaves the CelBank as it is. With no sheet the window keeps what it last
    // showed.
    if (change == SheetChange::Frame || !score)
        return;
    setWindowTitle(ToQString(score->Header.Name));
    Layout();
    const CelBankRecord record = CurrentCelBankRecord(*score);
    // The stored selection may lie beyond the end once the CelBank has fewer cels. With 5 cels a
    // selection of 7 becomes 4, and SelectCel stores the corrected value.
    if (record.Cels.Size() > 0)
        SelectCel(std::clamp(record.CurrentCel, 0, int(record.Cels.Size()) - 1));
    else
        ClearInfo();
    const int current = score->Header.CurrentCelBank;
    // The first flag allows a step back and the second a step on. In the first of three banks,
    // current is 0 and the flags are false and true.
    selector_->Update(current > 0, current + 1 < score->Header.CelBankCount);
    update();
    // SelectCel repaints the strip only when the selection moves, but here the cels themselves may
    // have changed.
    strip_->update();
}

void CelBankWnd::OnCommand(int step)
{
    ScoreData* score = TopScore();
    if (!score)
        return;
    const int celBank = score->Header.CurrentCelBank + step;
    // A step past either end is ignored, not wrapped round to the other.
    if (celBank < 0 || celBank >= score->Header.CelBankCount)
        return;
    ScoreHeader header = cmGetScoreHeader(*score);
    header.CurrentCelBank = celBank;
    cmSetScoreHeader(*score, std::move(header));
    Refresh(SheetChange::Values);
}

void CelBankWnd::PickCelBank()
{
    ScoreData* score = TopScore();
    if (!score)
        return;
    const int current = score->Header.CurrentCelBank;
    const auto chosen = cmPopupCelBankMenu(*this, *score, SelectorRow::kPickAt, current, false);
    // The topmost sheet may be another one by the time the menu has closed, and the choice belongs
    // to the sheet it was made for. OnCommand takes a distance, so going from bank 2 to bank 5 is
    // passed as 3.
    if (chosen && *chosen != current && TopScore() == score)
        OnCommand(*chosen - current);
}

// The index must be that of an existing cel, as it is used unchecked. Refresh and StepCel clamp it
// first, and a click passes only what CelAt has found.
void CelBankWnd::SelectCel(int index)
{
    ScoreData* score = TopScore();
    if (!score)
        return;
    CelBankRecord record = CurrentCelBankRecord(*score);
    // This refers into the record, so the labels must be filled before the record is moved away
    // below.
    const CelRecord& cel = record.Cels[index];
    fileName_->setText("File Name: " + ToQString(cel.FileName));
    size_->setText(QString("Size: %1 * %2").arg(cel.Width).arg(cel.Height));
    // One decimal and at least four characters, so a resolution of 72 reads 72.0.
    resolution_->setText(QString("Resolution: %1").arg(cel.Resolution, 4, 'f', 1));
    location_->setText("Location: " + ToQString(record.Folder));
    total_->setText(QString("Total Cels: %1").arg(record.Cels.Size(), 3));
    // An unchanged selection is not written back, which spares the score a needless change.
    if (record.CurrentCel != index) {
        record.CurrentCel = index;
        StoreCurrentCelBankRecord(*score, std::move(record));
        strip_->update();
    }
}

void CelBankWnd::StepCel(int step)
{
    ScoreData* score = TopScore();
    if (!score || CurrentCelBankRecord(*score).Cels.Size() == 0)
        return;
    const CelBankRecord record = CurrentCelBankRecord(*score);
    // Stops at the first and last cel. With 25 cels, a step of ten from cel 20 ends at 24.
    const int index = std::clamp(record.CurrentCel + step, 0, int(record.Cels.Size()) - 1);
    SelectCel(index);
    const int row = index / kThumbnailsPerRow;
    const int rows = State().VisibleLine;
    // Scrolls no further than needed: a row above the view becomes the top one, a row below it the
    // bottom one. With TopRow 1 and 3 rows in view, row 5 asks for top row 5 - 3 + 1 = 3. Setting
    // the bar calls OnScroll, which stores the new TopRow.
    if (row < record.TopRow || row >= record.TopRow + rows)
        scrollBar_->setValue((row < record.TopRow ? row : row - rows + 1) * kCelRowHeight);
}

QRect CelBankWnd::CurrentCelRect() const
{
    const ScoreData* score = TopScore();
    const CelBankRecord record = score ? CurrentCelBankRecord(*score) : CelBankRecord();
    // Without cels the frame goes round the first place, so the keyboard focus still has somewhere
    // to show.
    const int index = record.Cels.Size() > 0 ? record.CurrentCel : 0;
    const QRect cell =
        ThumbnailRect(index / kThumbnailsPerRow - record.TopRow, index % kThumbnailsPerRow);
    // The strip's coordinates become the window's, and the inset keeps the frame clear of the red
    // outline.
    return cell.translated(strip_->pos()).adjusted(2, 2, -2, -2);
}

void CelBankWnd::ClearInfo()
{
    fileName_->setText("File Name:");
    size_->setText("Size:");
    resolution_->setText("Resolution:");
    location_->setText("Location: None");
    total_->setText("Total Cels:");
}

void CelBankWnd::ToggleReduce()
{
    // This is a reference into the preferences, so CelBankClientSize below already sees the new
    // state.
    bool& isReduced = State().IsReduce;
    isReduced = !isReduced;
    mvwChangeFlatButtonResIndex(*reduce_, {isReduced, isReduced, isReduced});
    scrollBar_->setVisible(!isReduced);
    grip_->setVisible(!isReduced);
    strip_->setVisible(!isReduced);
    celKeys_->setVisible(!isReduced);
    const QSize size = CelBankClientSize(State());
    if (isReduced)
        setFixedSize(size);
    else {
        // Collapsing fixed both the least and the greatest height. They must be widened again
        // before the resize, which would otherwise be held to the collapsed height.
        setMinimumHeight(kControlRowHeight + kCelRowHeight * kLeastRows);
        setMaximumHeight(kControlRowHeight + kCelRowHeight * kMostRows);
        resize(size);
    }
    // It goes to the bottom left of the frame's inside, and stays on the screen.
    if (const QWidget* client = GetMDIClientWindow(); client && isVisible()) {
        const QRect inside(client->mapToGlobal(QPoint()), client->size());
        const QRect framed = frameGeometry();
        // The frame's extra height is the difference between the framed and the inner height. If
        // these are 300 and 270, a new inner height of 35 needs 65 in all.
        const int height = framed.height() - geometry().height() + size.height();
        QPoint at(inside.left(), inside.bottom() + 1 - height);
        const QRect screen = this->screen()->availableGeometry();
        // A window wider than the screen would put the upper limit below the lower one, which
        // std::clamp does not allow. The inner maximum prevents that and leaves the window at the
        // left edge.
        at.setX(std::clamp(at.x(), screen.left(),
                           std::max(screen.left(), screen.right() + 1 - framed.width())));
        at.setY(
            std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height)));
        move(at);
    }
    update();
}

void CelBankWnd::Layout()
{
    // A collapsed window has no page, and returning here keeps VisibleLine as it was for the next
    // time it is expanded.
    if (State().IsReduce)
        return;
    const int page = height() - kControlRowHeight;
    State().VisibleLine = std::clamp(page / kCelRowHeight, kLeastRows, kMostRows);
    strip_->setGeometry(0, kControlRowHeight, kStripWidth, page);
    celKeys_->setGeometry(strip_->geometry());
    scrollBar_->setGeometry(width() - kScrollBarSize, kControlRowHeight, kScrollBarSize,
                            page - kScrollBarSize);
    grip_->move(width() - kScrollBarSize, height() - kScrollBarSize);

    ScoreData* score = TopScore();
    // Changing the range or the value makes the bar signal, and OnScroll would then store a
    // position that is only half worked out.
    isLayingOut_ = true;
    if (!score) {
        scrollBar_->setRange(0, 0);
    } else {
        CelBankRecord record = CurrentCelBankRecord(*score);
        const int content = RowCount(record) * kCelRowHeight;
        // The furthest position still fills the page. With 25 cels in 3 rows, 177 - 118 = 59 for a
        // page of two rows, so a TopRow of 2 comes back as 1 and is stored.
        const int last = std::max(0, content - page);
        scrollBar_->setRange(0, last);
        scrollBar_->setPageStep(page);
        scrollBar_->setValue(std::min(record.TopRow * kCelRowHeight, last));
        if (const int top = scrollBar_->value() / kCelRowHeight; top != record.TopRow) {
            record.TopRow = top;
            StoreCurrentCelBankRecord(*score, std::move(record));
        }
    }
    scrollBar_->setEnabled(scrollBar_->maximum() > 0);
    isLayingOut_ = false;
}

void CelBankWnd::OnScroll(int position)
{
    ScoreData* score = TopScore();
    if (isLayingOut_ || !score)
        return;
    CelBankRecord record = CurrentCelBankRecord(*score);
    // The strip moves by whole rows, so a thumb dragged to 100 gives row 1, and movement within a
    // row changes nothing.
    if (const int top = position / kCelRowHeight; top != record.TopRow) {
        record.TopRow = top;
        StoreCurrentCelBankRecord(*score, std::move(record));
        strip_->update();
    }
}

void CelBankWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    SelectorRow::DrawFrame(painter, palette());
    // The line closes off the control row at its lowest pixel. Collapsed, the window has no strip
    // to part it from.
    if (!State().IsReduce)
        cmDrawLine(painter, {0, kControlRowHeight - 1}, {width() - 1, kControlRowHeight - 1},
                   ToColorRef(palette().color(QPalette::Dark)));
}

void CelBankWnd::resizeEvent(QResizeEvent* /*event*/)
{
    Layout();
}

} // namespace movra
