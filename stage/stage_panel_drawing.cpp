// Drawing the Stage's panel: its frame and labels, the fields' boxes with their keyframe marks,
// the tabs, the slider, and the buttons that show the current pegbar or layer and its colour.
#include "core/score/accessors.h"
#include "core/values/row_values.h"
#include "stage/panel_controls.h"
#include "stage/stage_fields.h"
#include "stage/stage_pictures.h"
#include "ui/drawing/glyphs.h"
#include "ui/drawing/panels.h"

#include <QPainter>

namespace movra {
namespace {

// The key of a field's parameter at the current frame, for its mark.
std::optional<KeyFlag> KeyOf(const ScoreData& score, ParameterID id)
{
    // A field with no parameter gives nullopt, so DrawFieldBoxes leaves its box without a mark.
    if (id == ParameterID::None)
        return std::nullopt;
    const ScoreHeader& header = score.Header;
    const ScoreColumn column = CurrentColumn(score);
    // Tap parameters are looked up on the sheet's current tap, the rest on the layer that the
    // current column shows.
    const int object = IsOfLevel(id, Level::Tap) ? header.CurrentTap : column.Layer;
    return GetParameter(score, object, header.CurrentFrame, id).Key;
}

} // namespace

// Looks the window up anew at each paint and draws nothing when there is none. The selector gets a
// name, pegbar or layer by the open tab; another id gets a box in the current tap's colour,
// whichever tab is open.
void StageWnd::DrawOwnerButton(int id, QPainter& painter, const QRect& area) const
{
    const ScoreWindow* window = cmGetScoreWindow();
    if (!window)
        return;
    const ScoreData& score = cmGetScoreWndInfo(*window).Score;
    if (id == kSelector)
        return DrawSelectorName(painter, score, area,
                                IsPegbarTab() ? Selector::Tap : Selector::Layer);
    const ColorRef color = cmGetTapRecord(score, score.Header.CurrentTap).Color;
    // QRect::right() and bottom() name the last pixel inside, hence the + 1: an area from 10 with
    // width 20 has right() 29, and 30 is passed.
    cmDrawRoundRect(painter, {area.left(), area.top(), area.right() + 1, area.bottom() + 1}, 0,
                    color);
}

// The boxes of the fields, each with its keyframe mark at the left.
void StageWnd::DrawFieldBoxes(QPainter& painter, const ScoreData* score, ColorRef shadow) const
{
    // Column 0 counts as the camera's, which changes the parameter a field stands for.
    const bool isCamera = score && score->Header.CurrentColumn == 0;
    for (const FieldPlace& place : kFieldPlaces) {
        // Z has a box on the pegbar tab only, in step with the "Z" label in cmDrawStagePanel.
        if (place.Field == StageField::PositionZ && !IsPegbarTab())
            continue;
        const QPoint m = place.Mark;
        painter.setPen(ToQColor(shadow));
        painter.setBrush(Qt::white);
        painter.drawRect(m.x() - 1, m.y() - 1, 76, 15);
        // The divider leaves the 15 columns from m.x() to m.x() + 14 for the mark; the value's
        // part begins to its right.
        painter.drawLine(m.x() + 15, m.y() - 1, m.x() + 15, m.y() + 14);
        if (score) {
            const auto key =
                KeyOf(*score, cmGetStageFieldParameter(place.Field, IsPegbarTab(), isCamera));
            if (key)
                DrawKeyMark(painter, m, *key, score->Header.CurrentFrame, score->Header.FrameCount);
        }
    }
}

// The face is filled first because it covers the whole panel, so whatever is drawn before it would
// be lost.
void StageWnd::cmDrawStagePanel(QPainter& painter) const
{
    const int w = width();
    const ColorRef face = ToColorRef(palette().color(QPalette::Button));
    const ColorRef shadow = ToColorRef(palette().color(QPalette::Mid));
    const ColorRef light = ToColorRef(palette().color(QPalette::Light));
    const ColorRef dark = ToColorRef(palette().color(QPalette::Shadow));
    cmFillRect(painter, {0, 0, w - 1, kStagePanelHeight - 1}, face);

    painter.drawPixmap(2, 43, GetGlyphIcon(Glyph::Move));
    painter.drawPixmap(2, 61, GetStagePicture(StagePicture::Scale));
    painter.drawPixmap(2, 79, GetStagePicture(StagePicture::Rotation));
    painter.drawPixmap(2, 97, GetStagePicture(StagePicture::Center));
    const QFont font = GetControlFont();
    // The tops match the move, scale and centre pictures; the rotation picture at 79 gets no axis
    // labels.
    for (const int y : {46, 64, 100}) {
        cmDrawTextClipped(painter, {34, y - 2, 43}, "X", font);
        cmDrawTextClipped(painter, {125, y - 2, 134}, "Y", font);
    }
    const ScoreWindow* window = cmGetScoreWindow();
    // Null without a window: the boxes are still drawn, but no marks and no slider.
    const ScoreData* score = window ? &cmGetScoreWndInfo(*window).Score : nullptr;
    DrawFieldBoxes(painter, score, shadow);
    if (IsPegbarTab())
        cmDrawTextClipped(painter, {216, 44, 225}, "Z", font);
    painter.setPen(ToQColor(shadow));
    painter.setBrush(Qt::white);
    painter.drawRect(322, 43, 46, 16);

    const std::vector<MvRect> tabs =
        DrawTabStrip(painter, palette(), 0, w, {"Pegbar", "Layer"}, IsPegbarTab() ? 0 : 1);
    // Painting is const, yet the rectangles of the tabs are known only once the strip is laid out,
    // so they are stored from here. The widget itself must therefore not be a const object.
    const_cast<StageWnd*>(this)->tabs_ = tabs;
    cmDrawLine(painter, {0, 21}, {0, kStagePanelHeight - 1}, light);
    cmDrawLine(painter, {w - 2, 22}, {w - 2, kStagePanelHeight - 2}, shadow);
    cmDrawLine(painter, {w - 1, 21}, {w - 1, kStagePanelHeight - 1}, dark);
    cmDrawLine(painter, {1, kStagePanelHeight - 2}, {w - 2, kStagePanelHeight - 2}, shadow);
    cmDrawLine(painter, {0, kStagePanelHeight - 1}, {w - 1, kStagePanelHeight - 1}, dark);
    // Each separator is a shadow line with a light one beside it, such as columns 109 and 110,
    // which looks like a groove.
    for (const int x : {109, 206, 267, 292}) {
        cmDrawLine(painter, {x, 25}, {x, 37}, shadow);
        cmDrawLine(painter, {x + 1, 25}, {x + 1, 37}, light);
    }
    if (score) {
        cmDrawStageSliderTrack(painter, score->Header, face, shadow, light);
        // The knob comes after the track, whose face fill covers the strip and would wipe it out.
        cmDrawStageSliderKnob(painter, SliderKnobX(score->Header), kSliderStrip.y() + 2);
    }
}

} // namespace movra
