/*
 * Checks drawing code by what it leaves on a small white page. The shape and text cases paint
 * through Inked, which reduces the page to the box around its ink. Text and tab cases first
 * measure the font in use, so the expected places do not depend on one font.
 */
#include "ui/drawing/panels.h"

#include "tests/support/images.h"
#include "tests/support/user.h"
#include "utility/image/drawing.h"

#include <QPainter>

namespace movra {
namespace {

using testing::ElementsAre;

struct Drawing : testing::Test {
    // The box around what was drawn on white.
    QRect Inked(const std::function<void(QPainter&)>& draw)
    {
        // Wiped on each call, so the page holds the last drawing alone. White ink goes unseen, and
        // no ink gives an empty box.
        page.fill(Qt::white);
        QPainter painter(&page);
        draw(painter);
        QRect box;
        for (int i = 0; i < 200 * 30; ++i) {
            if (page.pixelColor(i % 200, i / 200) != Qt::white)
                box |= QRect(i % 200, i / 200, 1, 1);
        }
        return box;
    }

    User user;
    QImage page{200, 30, QImage::Format_RGB32};
};

TEST_F(Drawing, ShapesEndWhereTheirCallersExpect)
{
    // A line includes both ends, x = 2 to 5 being four pixels, yet one with equal ends draws
    // nothing.
    EXPECT_EQ(Inked([](QPainter& p) { cmDrawLine(p, {5, 2}, {2, 2}, 0); }), QRect(2, 2, 4, 1));
    EXPECT_EQ(Inked([](QPainter& p) { cmDrawLine(p, {5, 2}, {5, 2}, 0); }), QRect());
    EXPECT_EQ(Inked([](QPainter& p) { cmFillRect(p, {1, 1, 1, 1}, 0x0000FF); }), QRect(1, 1, 1, 1));
    EXPECT_EQ(page.pixelColor(1, 1), Qt::red);
    // Right and bottom are exclusive here: 1 to 4 by 1 to 3 inverts 3 by 2 pixels.
    EXPECT_EQ(Inked([](QPainter& p) { cmInvertRect(p, {1, 1, 4, 3}); }), QRect(1, 1, 3, 2));
    EXPECT_EQ(Inked([](QPainter& p) {
                  cmDrawRoundRect(p, {1, 1, 21, 15}, 0, 0, {6, 6});
              }),
              QRect(1, 1, 20, 14));
    EXPECT_EQ(Inked([](QPainter& p) {
                  cmDrawPolygon(p, QPolygon({{1, 4}, {9, 4}, {5, 8}}), 0, {});
              }),
              QRect(1, 4, 9, 5));
}

TEST_F(Drawing, TextIsCutToItsSlotAndFitsARow)
{
    const QFont font = GetCellFont();
    const int digit = QFontMetrics(font).horizontalAdvance('8');
    const auto inked = [&](const QString& text, TextAlign align) {
        return Inked([&](QPainter& p) {
            cmDrawTextClipped(p, {10, 0, 10 + 4 * digit, align}, text, font);
        });
    };
    const QRect three = inked("888", TextAlign::Left);
    EXPECT_EQ(inked("8888", TextAlign::Left).width(), three.width() + digit);
    // The slot holds four digits, yet five leave the ink of three, so overlong text loses more
    // than its overflow.
    EXPECT_EQ(inked("88888", TextAlign::Left), three);
    EXPECT_EQ(inked("888", TextAlign::Right), three.translated(digit, 0));
    EXPECT_EQ(inked("88", TextAlign::Center).left(), three.left() + digit);
    EXPECT_LT(inked("jÉ", TextAlign::Left).bottom(), 14);

    const OwnedHandle card(mvImageCreate(200, 30, 32, nullptr));
    cmDrawImageTextClipped(card.Get(), {10, 5, 10 + 3 * digit}, "88888", font, 0x0000FF);
    // Each pixel is either empty or opaque red, so the edges of the digits are not blended.
    EXPECT_THAT(PixelsOf(card.Get()), testing::Each(testing::AnyOf(MV_PIXEL_EMPTY, 0xFF0000FF)));
    EXPECT_EQ(Inked([&](QPainter& p) { p.drawImage(0, 0, mvwImageToDib(card.Get())); }),
              three.translated(0, 5));
}

TEST_F(Drawing, TheSelectedTabCoversItsNeighboursEdges)
{
    const int label = QFontMetrics(GetControlFont()).horizontalAdvance("Tab");
    const auto tabs = [&](int selected) {
        QPainter painter(&page);
        return DrawTabStrip(painter, {}, 10, 200, {"Tab", "Tab", "Tab"}, selected);
    };
    // A selected tab is 24 wider than its label and an unselected one 18, and the selected one
    // starts 2 higher.
    EXPECT_EQ(tabs(0)[0], (MvRect{12, 3, 36 + label, 20}));
    EXPECT_THAT(tabs(1), ElementsAre(MvRect{14, 5, 32 + label, 20},
                                     MvRect{32 + label, 3, 56 + 2 * label, 20},
                                     MvRect{56 + 2 * label, 5, 74 + 3 * label, 20}));

    // The strip is widest with its last tab selected.
    const int widest = TabStripWidth({"Tab", "Tab", "Tab"});
    for (const int selected : {0, 1})
        EXPECT_LT(tabs(selected).back().Right - 10, widest);
    EXPECT_EQ(tabs(2).back().Right - 10, widest);
}

TEST(Slider, ReportsEachNewPlaceOfItsKnob)
{
    std::vector<int> values;
    SliderDragInfo drag = {120, 376, -50000, 50000,
                           [&](int, int value) { values.push_back(value); }};
    // The track has 256 pixels for 100000 units: 248 is its middle, hence 0, and 249 gives 390.6,
    // cut to 390. The second 248 and 901 repeat a value and report nothing; 900 and -5 are held to
    // the ends.
    for (const int x : {248, 248, 249, 900, 901, -5})
        cmMoveSlider(drag, x);
    EXPECT_THAT(values, ElementsAre(0, 390, 50000, -50000));
}

} // namespace
} // namespace movra
