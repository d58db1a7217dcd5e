/*
 * Draws the information card from fixed tables of rules, labels and places, all in the coordinates
 * of a 720 x 540 card. An image of just that size is drawn on directly; for another size the card
 * is drawn apart and stretched into the rectangle that cmFitRect finds. Texts go through the
 * newest ExportHost, so what they look like, or whether they appear, depends on the host.
 */
#include "render/export/info_card.h"

#include "core/messages/string_table.h"
#include "render/export/export_host.h"
#include "utility/image/drawing.h"
#include "utility/image/resample.h"

namespace movra {
namespace {

constexpr PixelValue kCardGrey = 0xFFEBEBEB;
constexpr PixelValue kInk = 0xFF000000;
constexpr int kRuleWidth = 2;

struct Line {
    int X0, Y0, X1, Y1;
};

// The first four lines are the outer frame, from 79, 59 to 641, 481; the other four are rules
// across it, which divide the rows of texts.
constexpr Line kLines[] = {{79, 59, 641, 59},   {79, 59, 79, 481},   {641, 59, 641, 481},
                           {79, 481, 641, 481}, {79, 113, 641, 113}, {79, 170, 641, 170},
                           {79, 311, 641, 311}, {79, 367, 641, 367}};

struct Item {
    int Left, Top, Right, Height;
    bool IsCentred;
};

// A text of the string table, or, with none, the literal.
struct Label {
    Item Place;
    StringID Id;
    const char* Literal = "";

    // A literal wins over the string number, so the labels for punctuation can leave Id at its
    // default.
    const char* Text() const { return Literal[0] != '\0' ? Literal : mvLoadString(Id); }
};

constexpr int kLabelHeight = 13;

constexpr Label kLabels[] = {
    {{86, 70, 634, kLabelHeight, false}, StringID::CardTitle},
    {{86, 124, 634, kLabelHeight, false}, StringID::CardEpisode},
    {{400, 124, 634, kLabelHeight, false}, StringID::CardSequence},
    {{86, 321, 634, kLabelHeight, false}, StringID::CardTake},
    {{86, 378, 634, kLabelHeight, false}, StringID::CardMemo},
    {{237, 294, 316, kLabelHeight, false}, {}, "("},
    {{355, 294, 381, kLabelHeight, false}, {}, "+"},
    {{475, 294, 497, kLabelHeight, false}, {}, ")"},
};

struct Value {
    Item Place;
    // A pointer to a member lets one table name the field of ScoreInfo that goes in each place; it
    // is read when the card is drawn.
    const std::string ScoreInfo::*Text;
};

const Value kValues[] = {
    {{86, 86, 634, 21, true}, &ScoreInfo::Title},
    {{136, 138, 634, 27, false}, &ScoreInfo::Episode},
    {{468, 138, 634, 27, false}, &ScoreInfo::Sequence},
    {{86, 186, 634, 64, true}, &ScoreInfo::Scene},
    {{86, 335, 634, 27, true}, &ScoreInfo::Take},
    {{237, 281, 355, 27, true}, &ScoreInfo::Seconds},
    {{365, 281, 475, 27, true}, &ScoreInfo::Frames},
};

// One place for each memo line: DrawCard indexes this table by the line's number, so it must be at
// least as long as MemoLines.
constexpr Item kMemoPlaces[] = {
    {86, 397, 634, 21, false}, {86, 424, 634, 21, false}, {86, 451, 634, 21, false}};

void DrawText(MemHandle card, const Item& place, bool isBold, std::string_view text)
{
    if (!text.empty()) {
        ExportHost::Newest().DrawCardText(card, {place.Left, place.Top, place.Right, place.Height,
                                                 isBold, place.IsCentred, text});
    }
}

void DrawCard(const ScoreInfo& info, MemHandle card)
{
    // The fill covers the whole card, so it has to come before the rules and texts.
    mvImageBoxFill(card, 0, 0, kCardWidth, kCardHeight, kCardGrey);
    for (const Line& line : kLines)
        mvImageLine(card, line.X0, line.Y0, line.X1, line.Y1, kRuleWidth, kInk);
    for (const Label& label : kLabels)
        DrawText(card, label.Place, true, label.Text());
    for (const Value& value : kValues)
        DrawText(card, value.Place, false, info.*value.Text);
    for (size_t i = 0; i < info.MemoLines.size(); ++i)
        DrawText(card, kMemoPlaces[i], false, info.MemoLines[i]);
}

} // namespace

MvRect cmFitRect(const MvRect& source, const MvRect& target)
{
    const int64_t w1 = source.Right - source.Left;
    const int64_t h1 = source.Bottom - source.Top;
    const int64_t w2 = target.Right - target.Left;
    const int64_t h2 = target.Bottom - target.Top;
    // Equal sizes need no fitting, and an empty side would lead to a division by zero below; both
    // answer the whole target, moved to the origin.
    if ((w1 == w2 && h1 == h2) || w1 <= 0 || h1 <= 0 || w2 <= 0 || h2 <= 0)
        return {0, 0, int32_t(w2), int32_t(h2)};
    // The target is wider than the source, so the height decides; compared without division.
    const bool isTargetWider = w2 * h1 > w1 * h2;
    // For a 720 x 540 source in a 1920 x 1080 target, 1920 * 540 exceeds 720 * 1080, so the height
    // is filled and the width becomes 720 * 1080 / 540 = 1440. The left margin is then 240, and
    // the result runs from 240 to 1680.
    const int64_t width = isTargetWider ? w1 * h2 / h1 : w2;
    const int64_t height = isTargetWider ? h2 : h1 * w2 / w1;
    const auto left = static_cast<int32_t>((w2 - width) / 2);
    const auto top = static_cast<int32_t>((h2 - height) / 2);
    return {left, top, int32_t(w2) - left, int32_t(h2) - top};
}

bool cmDrawBoldImage(const ScoreHeader& header, MemHandle image, int& err)
{
    err = 0;
    const int width = mvImageGetWidthDirect(image);
    const int height = mvImageGetHeightDirect(image);
    if (width == kCardWidth && height == kCardHeight) {
        DrawCard(header.Info, image);
        return true;
    }
    const OwnedHandle card(mvImageCreate(kCardWidth, kCardHeight, 24, &err));
    if (!card)
        return false;
    DrawCard(header.Info, card.Get());
    // The margins that the fitted card leaves get the card's own grey, so the ground looks
    // continuous.
    mvImageBoxFill(image, 0, 0, width, height, kCardGrey);
    const MvRect fit = cmFitRect({0, 0, kCardWidth, kCardHeight}, {0, 0, width, height});
    int ignored = 0;
    mvImageChangeResolution(image, fit.Left, fit.Top, fit.Right - fit.Left, fit.Bottom - fit.Top,
                            card.Get(), 0, 0, kCardWidth, kCardHeight, MV_RESAMPLE_SMOOTH,
                            &ignored);
    return true;
}

} // namespace movra
