/*
 * Turns frames and stored values into the text that the user sees, and typed text back into
 * frames. Both frame functions take group length and origin from CountingOf, so that they undo
 * each other. ValueToText converts lengths from pixels before it formats them.
 */
#include "core/values/value_text.h"

#include "core/messages/string_table.h"

#include "utility/text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace movra {
namespace {

constexpr int kFramesPerFoot = 16;
constexpr size_t kLongestFrameText = 31;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937007874015748;

// How a mode of two numbers counts: so many frames to the first, and both from 0 or from 1.
struct Counting {
    int GroupLength;
    int Origin;
};

Counting CountingOf(const ScoreSettings& sheet)
{
    if (sheet.FrameDisplay == FrameMode::PageAndFrame)
        return {sheet.PageLength, 1};
    return {sheet.FrameDisplay == FrameMode::FeetAndFrames ? kFramesPerFoot : sheet.FrameRate, 0};
}

} // namespace

std::string cmFrameToText(int frame, const ScoreSettings& sheet)
{
    if (sheet.FrameDisplay == FrameMode::FrameNumber)
        return std::to_string(frame + 1);
    const auto [length, origin] = CountingOf(sheet);
    // Frame 5 on pages of 72 gives "1+6", and frame 37 in feet gives "2+5". The length must not be
    // 0.
    return std::to_string(frame / length + origin) + '+' + std::to_string(frame % length + origin);
}

std::optional<int> cmTextToFrame(std::string_view text, const ScoreSettings& sheet)
{
    if (sheet.FrameDisplay == FrameMode::FrameNumber)
        return LeadingInteger(text) - 1;

    // Leading plus signs are skipped, so "+2+5" reads as "2+5". An empty text, or one of plus
    // signs alone, finds no separator and returns before substr could throw.
    const size_t start = text.find_first_not_of('+');
    const size_t plus = text.find('+', start);
    if (text.size() > kLongestFrameText || plus == std::string_view::npos ||
        plus + 1 == text.size())
        return std::nullopt;
    const auto [length, origin] = CountingOf(sheet);
    const int64_t group = LeadingInteger(text.substr(start));
    const int64_t inGroup = LeadingInteger(text.substr(plus + 1));
    using Limits = std::numeric_limits<int>;
    // Counted in 64 bits and then clamped, so 200000000+0 feet gives the greatest int. The second
    // number may exceed the group: "1+20" in feet is frame 36.
    return std::clamp<int64_t>((group - origin) * length + inGroup - origin, Limits::min(),
                               Limits::max());
}

double cmConvertUnit(double length, int resolution, LengthUnit unit, Conversion conversion)
{
    const bool toPixels = conversion == Conversion::UnitToPixels;
    switch (unit) {
    case LengthUnit::Millimetres:
        return toPixels ? length * resolution * kInchesPerMillimetre
                        : length * kMillimetresPerInch / resolution;
    case LengthUnit::Inches:
        return toPixels ? length * resolution : length / resolution;
    default:
        return length;
    }
}

const char* UnitName(LengthUnit unit)
{
    // The unit of value 1 gets FirstUnit, so the strings must follow the order of LengthUnit.
    return mvLoadString(StringID::FirstUnit + (static_cast<int>(unit) - 1));
}

std::string ValueToText(double value, ParameterClass kind, const ScoreSettings& sheet)
{
    if (kind == ParameterClass::Length)
        value = cmConvertUnit(value, sheet.Resolution, sheet.Unit, Conversion::PixelsToUnit);
    // Adding zero turns the -0 of a small negative number into 0.
    const bool isWhole = kind == ParameterClass::Integer;
    // Cut here because to_chars would round: a cel number of 2.7 shows as 2, not 3.
    if (isWhole)
        value = std::trunc(value) + 0.0;

    // Holds the longest double in fixed notation: a sign, 309 digits, the point and two decimals.
    char text[std::numeric_limits<double>::max_exponent10 + 8];
    return {
        text,
        std::to_chars(text, std::end(text), value, std::chars_format::fixed, isWhole ? 0 : 2).ptr};
}

} // namespace movra
