/*
 * Paints the sample's drawings with QPainter. Each public function sets up a Canvas, paints from
 * the back to the front, since later shapes cover earlier ones, and returns the image through
 * Finish. The random numbers of a canvas come from one sequence, so an added or removed call of
 * Between changes whatever is drawn after it on that canvas. The helpers use the brush or pen that
 * their caller has set, unless they set their own.
 */
#include "bench/sample/artwork.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <random>

namespace movra {
namespace {

// Held as doubles, so that divisions such as a ninth of the width keep their fraction.
constexpr double kWidth = kSceneSize.width();
constexpr double kHeight = kSceneSize.height();
constexpr double kHorizon = 860;
constexpr QPointF kSun(1560, 640);
constexpr double kTurn = 2 * std::numbers::pi;

// An image with a painter on it. Its chances fall the same way on every machine.
class Canvas : private QImage, public QPainter {
public:
    // The image is the first base, so it exists before the painter and outlives it. A white ground
    // marks a cel: smoothing is off there, because it would mix edge pixels with the white and
    // lose the hard edges.
    Canvas(QSize area, Qt::GlobalColor ground) : QImage(area, Format_ARGB32)
    {
        fill(ground);
        begin(this);
        setPen(Qt::NoPen);
        setRenderHint(Antialiasing, ground != Qt::white);
    }

    // Uses the engine's raw output, whose sequence the C++ standard fixes, while the results of
    // the standard distributions may differ between libraries. Both ends can occur.
    double Between(double low, double high)
    {
        return low + (high - low) * double(chance_()) / double(std::mt19937::max());
    }

    // A unit circle stretched into an ellipse, which stretches its gradient too. Alpha falls from
    // 220 to 88 at 0.45 of the radius and to 0 at the rim. The painter's transform is replaced and
    // then reset, so a caller's own would be lost, and the brush stays set to the gradient.
    void Glow(QPointF center, double radiusX, double radiusY, QColor color)
    {
        QRadialGradient light(0, 0, 1);
        light.setColorAt(0, color);
        color.setAlpha(color.alpha() * 2 / 5);
        light.setColorAt(0.45, color);
        color.setAlpha(0);
        light.setColorAt(1, color);
        setTransform(QTransform(radiusX, 0, 0, radiusY, center.x(), center.y()));
        setBrush(light);
        drawEllipse(QPointF(), 1, 1);
        resetTransform();
    }

    // Painting must end before the pixels are taken. The copy is a plain image that does not
    // depend on the canvas.
    QImage Finish()
    {
        end();
        return copy();
    }

private:
    // Each canvas starts from the same seed, so one drawing does not affect the chances of
    // another.
    std::mt19937 chance_{24};
};

QBrush Gradient(double top, double bottom, const QGradientStops& stops)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setStops(stops);
    return gradient;
}

// Mountains that stand on the horizon, and dip where the sun goes down.
QPainterPath Ridge(double height, double phase)
{
    QPainterPath ridge({0, kHorizon});
    for (int x = 0; x <= kSceneSize.width(); x += 8) {
        // Stays between 0.15 and 0.89, so the ridge never sinks below the horizon.
        const double peaks = 0.62 + 0.24 * std::sin(x / 210.0 + phase) -
                             0.2 * std::abs(std::sin(x / 130.0 + 2 * phase)) +
                             0.03 * std::sin(x / 23.0 + phase);
        // Lowers the ridge to 0.4 of its height right under the sun and to about 0.78 at 420
        // pixels to either side.
        const double valley = 1 - 0.6 * std::exp(-std::pow((x - kSun.x()) / 420, 2));
        ridge.lineTo(x, kHorizon - height * peaks * valley);
    }
    ridge.lineTo(kWidth, kHorizon);
    return ridge;
}

// Five overlapping triangles, each 0.16 of the height above the last and 0.36 tall, so the top one
// ends at 4 * 0.16 + 0.36 = 1, the full height.
void DrawPine(Canvas& canvas, QPointF foot, double height)
{
    for (int tier = 0; tier < 5; ++tier) {
        const double spread = height * (0.2 - 0.032 * tier);
        const QPointF base = foot - QPointF(0, height * 0.16 * tier);
        canvas.drawPolygon(QPolygonF({base - QPointF(spread, 0), base + QPointF(spread, 0),
                                      base - QPointF(0, height * 0.36)}));
    }
}

// From the shoulder, with its tip `lift` of the way up (1) or down (-1), and trailing by `drag`.
void DrawWing(Canvas& canvas, QPointF shoulder, double lift, double drag, const QColor& color)
{
    // `span` runs from 0 at the shoulder to 1 at the tip. y grows downwards, hence the minus: a
    // lift of 0.8 without drag puts the tip 200 above the shoulder. Drag grows with the square of
    // the span, which bends the wing.
    const auto at = [&](double x, double span) {
        return shoulder + QPointF(x - 30 * span, -span * (250 * lift + 60 * drag * span));
    };
    QPainterPath feathers(at(-90, 0));
    // Seven scallops run out along the trailing edge to the tip; the curve after the loop comes
    // back along the front.
    for (int i = 1; i <= 7; ++i) {
        const double span = i / 7.0;
        feathers.quadTo(at(-135 + 60 * span * span, span - 0.05), at(-95 + 75 * span * span, span));
    }
    feathers.quadTo(at(60, 0.6), at(40, 0));
    canvas.setBrush(QColor(0x2E2A45));
    canvas.drawPath(feathers);

    QPainterPath coverts(at(-70, 0));
    coverts.quadTo(at(-70, 0.55), at(8, 0.8));
    coverts.quadTo(at(56, 0.45), at(40, 0));
    canvas.setBrush(color);
    canvas.drawPath(coverts);
}

void DrawCraneBody(Canvas& canvas)
{
    // Two legs from one point; the second ends 1.6 * 14 = 22.4 lower.
    for (const double drop : {0.0, 14.0})
        canvas.drawPolyline(QPolygonF({{240, 300}, {140, 312 + drop}, {40, 308 + 1.6 * drop}}));
    QPainterPath body({165, 282});
    body.cubicTo(230, 245, 330, 240, 390, 262);
    body.cubicTo(440, 275, 480, 250, 520, 236);
    body.cubicTo(545, 226, 562, 240, 558, 252);
    body.cubicTo(500, 270, 460, 304, 395, 308);
    body.cubicTo(320, 335, 230, 320, 165, 282);
    canvas.setBrush(QColor(0xFFF4E6));
    canvas.drawPath(body);
    canvas.setBrush(QColor(0xF2B544));
    canvas.drawPolygon(QPolygonF({{556, 240}, {625, 250}, {556, 254}}));
    canvas.setBrush(QColor(0xD9413A));
    canvas.drawEllipse(QPointF(535, 234), 13, 6);
    // The outline, 4 wide, covers this tiny ellipse, so the eye comes out in the pen's dark colour
    // and not in red.
    canvas.drawEllipse(QPointF(543, 246), 1.5, 1.5);
}

} // namespace

QImage DrawLake()
{
    Canvas canvas(kSceneSize, Qt::black);
    canvas.fillRect(
        QRectF(0, 0, kWidth, kHorizon),
        Gradient(0, kHorizon, {{0, 0x28407A}, {0.4, 0x7C6AA6}, {0.72, 0xEE9A88}, {1, 0xFFD9A0}}));
    canvas.Glow(kSun, 900, 620, QColor(255, 214, 150, 220));
    canvas.setBrush(QColor(0xFFF3CF));
    canvas.drawEllipse(kSun, 96, 96);

    const QPainterPath far = Ridge(470, 0.7);
    const QPainterPath near = Ridge(250, 2.9);
    canvas.fillPath(far, Gradient(450, kHorizon, {{0, 0x7A69A0}, {1, 0xE3A097}}));
    canvas.fillPath(near, Gradient(640, kHorizon, {{0, 0x574F8A}, {1, 0xA8789A}}));

    canvas.fillRect(QRectF(0, kHorizon, kWidth, kHeight - kHorizon),
                    Gradient(kHorizon, kHeight, {{0, 0xF6B696}, {0.4, 0x9A78A4}, {1, 0x2F3F78}}));
    // Mirrors the ridges about the horizon at 0.6 of their height: y = 860 stays at 1376 - 516 =
    // 860, and a peak at 460 lands at 1100.
    canvas.setTransform(QTransform(1, 0, 0, -0.6, 0, 1.6 * kHorizon));
    for (const QPainterPath& ridge : {far, near})
        canvas.fillPath(ridge, QColor(70, 62, 120, 60));
    canvas.resetTransform();
    for (int i = 0; i < 260; ++i) {
        const double depth = canvas.Between(0.02, 1);
        const bool isGlitter = i % 2 == 0;
        const double x = isGlitter ? kSun.x() + canvas.Between(-1, 1) * (50 + 200 * depth)
                                   : canvas.Between(0, kWidth);
        // Squaring the depth gathers the streaks near the horizon: a depth of 0.5 lies only a
        // quarter of the way down the water. Nearer streaks are larger.
        canvas.Glow({x, kHorizon + depth * depth * (kHeight - kHorizon)}, 40 + 130 * depth,
                    2 + 4 * depth, QColor(255, 236, 196, isGlitter ? 230 : 70));
    }
    return canvas.Finish();
}

QImage DrawClouds()
{
    Canvas canvas(QSize(kSceneSize.width(), 700), Qt::transparent);
    for (int cloud = 0; cloud < 9; ++cloud) {
        const QPointF center(cloud * kWidth / 9, canvas.Between(190, 560));
        for (int puff = 0; puff < 16; ++puff) {
            const QPointF at = center + QPointF(canvas.Between(-210, 210), canvas.Between(-22, 22));
            const double size = canvas.Between(90, 200);
            // Each puff is repeated one width to either side, so what runs over one end comes in
            // at the other. A puff at 2380 with a radius of 150 also appears at -20. The chances
            // are drawn before this loop to keep the three alike.
            for (const double wrap : {-kWidth, 0.0, kWidth})
                canvas.Glow(at + QPointF(wrap, 0), size, size / 7, QColor(255, 205, 190, 120));
        }
    }
    return canvas.Finish();
}

QImage DrawSunbeams()
{
    Canvas canvas(QSize(1400, 1400), Qt::transparent);
    QRadialGradient light(700, 700, 700);
    light.setStops({{0, QColor(255, 226, 170, 110)}, {1, QColor(255, 226, 170, 0)}});
    canvas.setBrush(light);
    // Qt counts these angles in sixteenths of a degree. The beams start 20 degrees apart and are
    // at most 12 wide, so they do not overlap.
    for (int beam = 0; beam < 18; ++beam)
        canvas.drawPie(0, 0, 1400, 1400, beam * 20 * 16, int(canvas.Between(5, 12) * 16));
    return canvas.Finish();
}

QImage DrawShore()
{
    Canvas canvas(kSceneSize, Qt::white);
    const auto bank = [](double x) { return 905 + 130 * std::pow(x / 1100, 2); };
    canvas.setBrush(QColor(0x39386B));
    QPolygonF land({{1130, 1045}, {700, 1062}, {0, 1085}});
    for (int x = 0; x <= 1100; x += 20)
        land << QPointF(x, bank(x));
    canvas.drawPolygon(land);
    // The lighter row of pines goes first and the darker one in front of it. Trees shrink along
    // the bank, from at most 400 at its left end, and their feet are sunk 16 pixels into it.
    for (const QRgb shade : {0x444178, 0x2D2F5C}) {
        canvas.setBrush(QColor(shade));
        for (double x = 0; x < 960;) {
            DrawPine(canvas, {x, bank(x) + 16}, canvas.Between(0.6, 1) * (400 - 0.3 * x));
            x += canvas.Between(45, 130);
        }
    }
    return canvas.Finish();
}

QImage DrawReeds()
{
    Canvas canvas(QSize(3000, 520), Qt::white);
    for (int i = 0; i < 330; ++i) {
        const QColor shade(i < 160 ? 0x232A52 : 0x141A38);
        const double x = canvas.Between(0, 3000);
        // At most 480, so that the blades fit into the 520 rows.
        const double height = canvas.Between(0.4, 1) * (300 + 180 * std::cos(x / 330));
        const QPointF tip(x + canvas.Between(-0.15, 0.4) * height, 520 - height);
        QPainterPath blade({x - 9, 520});
        blade.quadTo({x, 520 - height * 0.65}, tip);
        blade.quadTo({x + 8, 520 - height * 0.6}, {x + 9, 520});
        canvas.fillPath(blade, shade);
        // The outline runs up to the tip and down again, so these points lie a little below the
        // tip. fillPath draws no outline, so the pen left set here does not affect later blades.
        if (i % 9 == 0) {
            canvas.setPen(QPen(shade, 17, Qt::SolidLine, Qt::RoundCap));
            canvas.drawLine(blade.pointAtPercent(0.41), blade.pointAtPercent(0.47));
        }
    }
    return canvas.Finish();
}

QImage DrawCrane(int pose)
{
    Canvas canvas(kCraneSize, Qt::white);
    // The half step keeps the poses off the ends of the beat. Poses 0 and 7 have the same lift, as
    // cos(22.5°) = cos(337.5°), but opposite drag, which tells the upstroke from the downstroke.
    const double phase = kTurn * (pose + 0.5) / kWingPoseCount;
    canvas.translate(0, 10 * std::cos(phase));
    canvas.setPen(QPen(QColor(0x2E2A45), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The far wing, the body and the near wing, in this order so that each covers the one behind.
    DrawWing(canvas, {350, 266}, 0.8 * std::cos(phase), 0.6 * std::sin(phase), QColor(0xD9C2CE));
    DrawCraneBody(canvas);
    DrawWing(canvas, {320, 278}, 0.92 * std::cos(phase), 0.6 * std::sin(phase), QColor(0xFFF4E6));
    return canvas.Finish();
}

} // namespace movra
