/*
 * Makes a row of three flat buttons in a tool window, an owner-drawn name between two arrows, and
 * passes their clicks to the callbacks given. Update sets the arrows' states and repaints the
 * name, which is looked up anew at each paint. The frame around the name belongs to no button, so
 * the window draws it with DrawFrame.
 */
#include "ui/windows/selector_row.h"

#include "core/edit/score_window.h"
#include "ui/hub.h"

#include <QPainter>

namespace movra {

SelectorRow::SelectorRow(QWidget& window, Selector what, const SelectorRowTexts& texts,
                         const std::function<void()>& onPick,
                         const std::function<void(int step)>& onStep)
    : pick_(CreateFlatButton(window, {.Name = "selectorButton",
                                      .Geometry = {kPickAt, QSize(43, 15)},
                                      .Kind = FlatButtonKind::OwnerDrawn,
                                      .Texts = {texts.Pick},
                                      .OnClick = onPick,
                                      .OnTooltipPopped = ResetStatusBarText,
                                      .OnDraw =
                                          [what](QPainter& painter, const QRect& rect) {
                                              // No sheet is kept here, so the name can't go stale;
                                              // with no sheet open nothing is drawn.
                                              if (const ScoreWindow* sheet = cmGetScoreWindow())
                                                  DrawSelectorName(painter,
                                                                   cmGetScoreWndInfo(*sheet).Score,
                                                                   rect, what);
                                          }})),
      previous_(MakeFlatButton(window, {3, 3}, {GetGlyphIcon(Glyph::PrevArrow)},
                               {.Name = "previousButton",
                                .Texts = {texts.Previous},
                                .OnClick = [onStep] { onStep(-1); }})),
      next_(MakeFlatButton(
          window, {65, 3}, {GetGlyphIcon(Glyph::NextArrow)},
          {.Name = "nextButton", .Texts = {texts.Next}, .OnClick = [onStep] { onStep(1); }}))
{}

void SelectorRow::Update(bool hasPrevious, bool hasNext)
{
    mvwSetFlatButtonState(*previous_, hasPrevious ? kButtonEnabled : kButtonDisabled);
    mvwSetFlatButtonState(*next_, hasNext ? kButtonEnabled : kButtonDisabled);
    // Repainting is enough, since the draw callback fetches the name itself.
    pick_->update();
}

void SelectorRow::DrawFrame(QPainter& painter, const QPalette& colors)
{
    // The name's button starts at (21, 3), so this frame begins one pixel further left and up;
    // move the two together.
    cmDrawRoundRect(painter, {20, 2, 65, 19}, ToColorRef(colors.color(QPalette::Dark)),
                    ToColorRef(colors.color(QPalette::Light)));
}

} // namespace movra
