// The heading rows of the page: each column's cells above its frames, the names of the layers
// and the names of the effects.
#include "xsheet/draw/page.h"

#include "xsheet/draw/cell_text.h"
#include "xsheet/draw/marks.h"

#include "core/score/accessors.h"
#include "core/score/effects.h"
#include "ui/drawing/primitives.h"

namespace movra {
namespace {

// The name of a CelBank, or "=" for none.
QString CelBankName(const ScoreData& score, int celBank)
{
    // kNone is tested before the lookup because it is not an index into CelBanks.
    return celBank == kNone ? QString("=") : ToQString(score.CelBanks[celBank].Name);
}

// CurrentColumn counts the camera as 0 and a layer as its index plus one, so layer 2 is current
// when CurrentColumn is 3. The kind of track is not compared, so a layer's effect columns match
// along with its main one.
bool IsCurrentOwner(const ScoreHeader& header, const ScoreColumn& column)
{
    return header.CurrentColumn == (column.IsCamera() ? 0 : column.Layer + 1);
}

} // namespace

// Goes from right to left because a column's right border lies at x0 + kColumnWidth, on the left
// edge of its neighbour. In the other order the neighbour's fill would wipe that border out.
void PagePainter::cmDrawColumnHeaders()
{
    for (int c = kMaxVisibleColumns - 1; c >= 0; --c)
        cmDrawColumnHeader(c);
    // The names come last, since cmDrawColumnHeader fills the space they stand in.
    cmDrawColumnNames();
    cmDrawEffectNames();
}

// Clears and redraws the column over the full height of the page, not just its headings. Whoever
// calls it alone has to draw the names and the cells again afterwards.
void PagePainter::cmDrawColumnHeader(int column)
{
    const int x0 = source_.Layout.ColumnLeft(column);
    // One pixel wider than the column, to take in the right border.
    Note({x0, 0, kColumnWidth + 1, kPageHeight});
    // Past the sheet's last column there is just the left edge below the headings. Nothing is
    // filled here, so the background must already be in place.
    if (!columns_[column]) {
        Line({x0, 33}, {x0, kPageHeight}, kBlack);
        return;
    }
    const ScoreColumn& shown = *columns_[column];
    Fill({x0, 0, x0 + kColumnWidth, kPageHeight}, source_.Colors.Base);
    // A main column is coloured from the top, the others from 33 down, which leaves the base
    // colour above them.
    Fill({x0, shown.Kind == TrackKind::Main ? 1 : 33, x0 + kColumnWidth, kPageHeight},
         shown.IsEffect() ? kEffectColor : source_.Colors.Lighter);
    Line({x0 + 3, 67}, {x0 + 70, 67}, kBlack);
    DrawHeaderOf(column, shown);
}

// Draws through painter_ without calling Note, as ParameterCell does through it. Both rely on
// cmDrawColumnHeader having noted the whole column first.
void PagePainter::HeaderCell(const MvRect& rect, const QString& text)
{
    cmDrawHeaderCell(painter_, rect, text, source_.Colors);
}

void PagePainter::ParameterCell(int column, const ScoreColumn& shown)
{
    HeaderCell(source_.Layout.ParameterCellRects[column],
               ToQString(cmParameterName(source_.Score, shown)));
}

// Draws what the kinds share, then hands over to one of three methods. Effects are tested first,
// because the camera can own effects too and their columns need the effect heading.
void PagePainter::DrawHeaderOf(int column, const ScoreColumn& shown)
{
    const int x0 = source_.Layout.ColumnLeft(column);
    if (shown.Kind == TrackKind::Main) {
        Line({x0, 1}, {x0 + kColumnWidth, 1}, kBlack);
        Line({x0, 13}, {x0 + kColumnWidth, 13}, kBlack);
        Line({x0, 1}, {x0, 33}, kBlack);
        Line({x0 + kColumnWidth, 1}, {x0 + kColumnWidth, 33}, kBlack);
    }
    DrawEmptyGrid(x0 + 3);
    if (shown.IsEffect())
        DrawEffectHeader(column, shown);
    else if (shown.IsCamera())
        DrawCameraHeader(column, shown);
    else
        DrawLayerHeader(column, shown);
}

void PagePainter::DrawCameraHeader(int column, const ScoreColumn& shown)
{
    const ScoreData& score = source_.Score;
    const int x0 = source_.Layout.ColumnLeft(column);
    Line({x0, 33}, {x0, kPageHeight}, kBlack);
    // Tap is used as an index without a test for kNone, so it must name an existing entry of Taps.
    // The same holds for layers in DrawLayerHeader.
    HeaderCell(source_.Layout.PegbarCellRects[column],
               ToQString(score.Taps[score.Camera.Tap].Name));
    ParameterCell(column, shown);
    cmDrawFoldTriangle(painter_, source_.Layout.EffectFoldRects[column], FoldKind::Effects,
                       score.Camera.Effects.IsShown, score.Camera.Effects.Count() > 0,
                       source_.Colors);
}

void PagePainter::DrawEffectHeader(int column, const ScoreColumn& shown)
{
    const ScoreLayout& layout = source_.Layout;
    const int x0 = layout.ColumnLeft(column);
    const EffectLayerRecord effect = cmGetEffectLayerRecord(source_.Score, shown);
    // The top line stops short of both sides, and the sides start two pixels lower.
    // cmDrawEffectNames closes the gaps with slanted corners.
    Line({x0 + 2, 21}, {x0 + 71, 21}, kBlack);
    Line({x0, 23}, {x0, 33}, kBlack);
    Line({x0 + kColumnWidth, 23}, {x0 + kColumnWidth, 33}, kBlack);
    Line({x0, 33}, {x0 + kColumnWidth, 33}, kBlack);
    // Takes its left and right from the layout but has its own height, 37 to 47, where a layer's
    // box uses the layout's rectangle as it is.
    const MvRect& enable = layout.EnableRects[column];
    cmDrawEnableBox(painter_, {enable.Left, 37, enable.Right, 47}, effect.IsEnabled,
                    source_.Colors);
    // The mask and parameter cells appear just for effects that have something to show in them.
    if (EffectUsesMask(effect.PlugInId))
        HeaderCell(layout.CelBankCellRects[column], CelBankName(source_.Score, effect.MaskCelBank));
    if (effect.VariableCount > 0)
        ParameterCell(column, shown);
}

void PagePainter::DrawLayerHeader(int column, const ScoreColumn& shown)
{
    const ScoreData& score = source_.Score;
    const ScoreLayout& layout = source_.Layout;
    const int x0 = layout.ColumnLeft(column);
    const LayerRecord& layer = score.Layers[shown.Layer];
    // Lower and Upper tracks have a CelBank cell and nothing more, so they return early. What goes
    // on below the switch is the layer's main column.
    switch (shown.Kind) {
    case TrackKind::Lower:
        Line({x0, 33}, {x0, kPageHeight}, kBlack);
        Line({x0, 33}, {x0 + kColumnWidth, 33}, kBlack);
        HeaderCell(layout.CelBankCellRects[column], CelBankName(score, layer.Lower.CelBank));
        return;
    case TrackKind::Upper:
        Line({x0, 33}, {x0 + kColumnWidth, 33}, kBlack);
        Line({x0, 1}, {x0, 33}, kBlack);
        HeaderCell(layout.CelBankCellRects[column], CelBankName(score, layer.Upper.CelBank));
        return;
    default:
        break;
    }
    // When the Lower track is shown, its own column draws the long edge on its left. When it is
    // folded away, the main column has to do it.
    if (!layer.Lower.IsShown)
        Line({x0, 33}, {x0, kPageHeight}, kBlack);
    cmDrawEnableBox(painter_, layout.EnableRects[column], layer.IsVisible, source_.Colors);
    HeaderCell(layout.CelBankCellRects[column], CelBankName(score, layer.CelBank));
    HeaderCell(layout.PegbarCellRects[column], ToQString(score.Taps[layer.Tap].Name));
    ParameterCell(column, shown);
    cmDrawFoldTriangle(painter_, layout.LowerFoldRects[column], FoldKind::Lower,
                       layer.Lower.IsShown, false, source_.Colors);
    cmDrawFoldTriangle(painter_, layout.UpperFoldRects[column], FoldKind::Upper,
                       layer.Upper.IsShown, false, source_.Colors);
    cmDrawFoldTriangle(painter_, layout.EffectFoldRects[column], FoldKind::Effects,
                       layer.Effects.IsShown, layer.Effects.Count() > 0, source_.Colors);
}

// Paints its own background, so it can run by itself when the current column changes, as
// cmSetCurrentLayer does.
void PagePainter::cmDrawColumnNames()
{
    const ScoreData& score = source_.Score;
    for (int c = 0; c < kMaxVisibleColumns; ++c) {
        if (!columns_[c] || columns_[c]->Kind != TrackKind::Main)
            continue;
        const ScoreColumn& shown = *columns_[c];
        const int x0 = source_.Layout.ColumnLeft(c);
        const bool isCurrent = IsCurrentOwner(header_, shown);
        // Starts one pixel inside the left and top borders, so that the frame drawn by
        // DrawHeaderOf stays.
        Fill({x0 + 1, 2, x0 + kColumnWidth, 13},
             isCurrent ? source_.Colors.Light : source_.Colors.Lighter);
        const std::string& name =
            shown.IsCamera() ? score.Camera.Name : score.Layers[shown.Layer].Name;
        cmDrawTextClipped(painter_, {x0, 2, x0 + kColumnWidth, TextAlign::Center}, ToQString(name),
                          isCurrent ? GetHeaderEmphasisFont() : GetHeaderFont(),
                          isCurrent ? kBlack : kGreyColor);
        // QRect takes a width and a height where MvRect takes right and bottom, so this covers
        // rows 1 to 13.
        Note({x0, 1, kColumnWidth, 13});
    }
}

void PagePainter::cmDrawEffectNames()
{
    const ScoreData& score = source_.Score;
    for (int c = 0; c < kMaxVisibleColumns; ++c) {
        if (!columns_[c] || !columns_[c]->IsEffect())
            continue;
        const ScoreColumn& shown = *columns_[c];
        const int x0 = source_.Layout.ColumnLeft(c);
        // An effect is emphasised when its owner is current and it is also the current one in that
        // owner's list.
        const bool isCurrent =
            IsCurrentOwner(header_, shown) && cmGetEffectList(score, shown).Current == shown.Effect;
        Fill({x0 + 1, 22, x0 + kColumnWidth, 33},
             isCurrent ? source_.Colors.Light : source_.Colors.Lighter);
        // An effect whose plug-in is not found gets an empty name, and its field is still cleared.
        const auto plugIn = FindEffectPlugIn(cmGetEffectLayerRecord(score, shown).PlugInId);
        cmDrawTextClipped(painter_, {x0 + 1, 22, x0 + kColumnWidth, TextAlign::Center},
                          plugIn ? QString::fromUtf8(plugIn->Name) : QString(),
                          isCurrent ? GetHeaderEmphasisFont() : GetHeaderFont(),
                          isCurrent ? kBlack : kGreyColor);
        // The corners pass through row 22, which the fill above has just covered, so they are
        // drawn anew each time.
        Line({x0, 23}, {x0 + 2, 21}, kBlack);
        Line({x0 + 71, 21}, {x0 + 73, 23}, kBlack);
        Note({x0, 21, kColumnWidth + 1, 14});
    }
}

} // namespace movra
