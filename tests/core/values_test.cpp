/*
 * Checks the layer beneath typing: how a parameter id reaches its field, how a new centre shifts
 * the position, which range and class a parameter has, and how frames and lengths turn into text
 * and back. Most tests run through a table of cases, and the score tests set the preferences they
 * depend on first.
 */
#include "core/values/row_values.h"
#include "core/values/value_text.h"
#include "tests/core/fixture.h"

namespace movra {
namespace {

using Values = CoreTest;
using enum ParameterID;

TEST_F(Values, EachIdReachesItsOwnField)
{
    // With correction on, setting a centre would also move the position and spoil the numbers
    // compared below.
    host.Preferences.IsCorrectionPosition = false;
    for (uint16_t number = 0; number < 80; ++number) {
        // The value stored is the id's own number, so a field that holds 64 was reached by id 64.
        // The flag alternates with the number: LayerMotionBlur is 71, which is odd and gets 3,
        // read back as Noncontinuous.
        SetParameter(score, 1, 2, ParameterID{number}, double(number));
        SetParameter(score, 1, 2, ParameterID{number}, KeyFlag(2 + number % 2));
    }
    const auto fieldsOf = [](const Placement& row) {
        return std::vector{row.PositionX, row.PositionY, row.PositionZ, row.ScaleX,
                           row.ScaleY,    row.RotationZ, row.CenterX,   row.CenterY};
    };
    const LayerCell cell = cmGetLayerCell(score, 1, 2);
    const CameraFrame camera = cmGetCameraFrame(score, 2);
    EXPECT_THAT(fieldsOf(cmGetTapFrame(score, 1, 2)), testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_THAT(fieldsOf(camera), testing::ElementsAre(10, 11, 0, 12, 13, 14, 15, 16));
    EXPECT_THAT(fieldsOf(cell), testing::ElementsAre(62, 63, 0, 64, 65, 66, 67, 68));
    EXPECT_TRUE(camera.MotionBlur == 18 && cell.Transparency == 70 && cell.MotionBlur == 71 &&
                cell.Cel == 0);
    EXPECT_EQ(cmGetLayerKeyFlag(LayerMotionBlur, cell), KeyFlag::Noncontinuous);
    EXPECT_EQ(cmGetLayerValue(CameraScaleX, cell), 0);

    EXPECT_EQ(cmNormalizeParameterID(LayerTapCenterY), TapCenterY);
    EXPECT_EQ(cmNormalizeParameterID(ParameterID{61}), None);
}

TEST_F(Values, ANewCentreLeavesThePictureWhereItIs)
{
    const struct {
        ParameterID Id;
        double Rotation, Centre;
        bool Corrects;
        double X, Y;
    } cases[] = {{TapCenterX, 0, 10, true, 20, 0},
                 {TapCenterX, 0, 10, false, 0, 0},
                 {TapCenterX, 90, 10, true, 0, 20},
                 {TapCenterY, 90, 10, true, -5, 0},
                 {TapCenterX, 0, 4e4, true, 5e4, 0}};
    // The position moves by the centre after scale and rotation: 10 at 200% is 20 along X, and 90
    // degrees turns that onto Y. For CenterY, 10 at 50% is 5, turned to -5 on X. A shift of 80000
    // is held at 50000.
    for (const auto& [id, rotation, centre, corrects, x, y] : cases) {
        host.Preferences.IsCorrectionPosition = corrects;
        TapFrame row;
        row.ScaleX = 200;
        row.ScaleY = 50;
        row.RotationZ = rotation;
        cmSetTapValue(id, row, KeyFlag::Continuous);
        cmSetTapValue(id, row, centre);
        EXPECT_NEAR(row.PositionX, x, 1e-4);
        EXPECT_NEAR(row.PositionY, y, 1e-4);
        EXPECT_EQ(cmGetTapValue(id, row), centre);
    }
}

TEST_F(Values, RangesAndClasses)
{
    using enum ParameterClass;
    const struct {
        Parameter Of;
        double Value, Held;
        bool IsInside;
        ParameterClass Class;
    } cases[] = {{TapPositionX, 60000, 50000, false, Length},
                 {CameraScaleX, -1, 0, false, Plain},
                 {LayerRotation, -10000, -10000, true, Plain},
                 {LayerMotionBlur, 50, 50, true, Plain},
                 {Cel, 6001, 6000, false, Integer},
                 {LayerTapPositionZ, 1e6, 1e6, false, Length},
                 {EffectVariable{kGlow, 2}, -11, -10, false, Plain},
                 {EffectVariable{kWarp, 1}, 12, 12, true, Integer},
                 {EffectVariable{FourCC("NONE"), 1}, 12, 12, false, Plain}};
    // The value is a copy because cmCheckParameterRange moves it to the nearest limit in place.
    // For LayerTapPositionZ and the effect NONE it answers false yet leaves the number as it is.
    for (auto [parameter, value, held, isInside, kind] : cases) {
        EXPECT_EQ(cmCheckParameterRange(value, parameter), isInside) << held;
        EXPECT_EQ(value, held);
        EXPECT_EQ(cmGetParameterClass(parameter), kind) << held;
    }
}

TEST(FrameText, GoesBothWaysInEachMode)
{
    // Seconds hold 24 frames and feet 16, both counted from 0, so 30 is 1+6. Frame numbers and
    // pages count from 1 and a page has 144 frames, so 150 is frame 7 of page 2.
    const std::tuple<FrameMode, int, const char*> cases[] = {
        {FrameMode::SecondsAndFrames, 30, "1+6"},
        {FrameMode::FeetAndFrames, 20, "1+4"},
        {FrameMode::FrameNumber, 0, "1"},
        {FrameMode::PageAndFrame, 150, "2+7"}};
    ScoreSettings sheet;
    for (const auto& [mode, frame, text] : cases) {
        sheet.FrameDisplay = mode;
        EXPECT_EQ(cmFrameToText(frame, sheet), text);
        EXPECT_EQ(cmTextToFrame(text, sheet), frame);
        EXPECT_EQ(cmTextToFrame("12", sheet),
                  mode == FrameMode::FrameNumber ? std::optional(11) : std::nullopt);
    }
    for (const char* text : {"", "+", "++3", "3+", "0000000000000000000000000000001+1"})
        EXPECT_EQ(cmTextToFrame(text, sheet), std::nullopt) << text;
    // The loop above leaves the sheet in PageAndFrame, so this is page 1, frame 3, which is index
    // 2. A number too big is held at INT32_MAX.
    EXPECT_EQ(cmTextToFrame("+1+ 3x", sheet), 2);
    EXPECT_EQ(cmTextToFrame("99999999999+1", sheet), INT32_MAX);
}

TEST(Lengths, AreShownInTheSheetsUnit)
{
    EXPECT_DOUBLE_EQ(cmConvertUnit(25.4, 72, LengthUnit::Millimetres, Conversion::UnitToPixels),
                     72);
    ScoreSettings sheet;
    sheet.Unit = LengthUnit::Millimetres;
    EXPECT_EQ(ValueToText(72, ParameterClass::Length, sheet), "25.40");
    EXPECT_EQ(ValueToText(72, ParameterClass::Plain, sheet), "72.00");
    // The fraction is cut towards zero, and no minus sign is left.
    EXPECT_EQ(ValueToText(-0.9, ParameterClass::Integer, sheet), "0");
    sheet.Unit = LengthUnit::Inches;
    EXPECT_EQ(ValueToText(-36, ParameterClass::Length, sheet), "-0.50");
}

} // namespace
} // namespace movra
