/*
 * Reads numbers out of text, tells the running program's version, and hands progress bar calls to
 * the platform layer.
 */
#include "core/services.h"

#include "platform/module.h"
#include "utility/environment.h"
#include "utility/feedback.h"
#include "utility/text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace movra {
namespace {

std::string_view SkipBlanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

// Takes a finite number off the front of the text.
std::optional<double> TakeNumber(std::string_view& text)
{
    text = SkipBlanks(text);
    // from_chars takes no leading plus, so one is dropped here. "+-5" keeps its plus and fails
    // instead of reading as -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    text.remove_prefix(end - text.data());
    return failure == std::errc() && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

int16_t cmGetProgramVersion()
{
    static int16_t known = -1;
    // The version is read from the file once; a failed read leaves -1, so the next call tries
    // again.
    if (known != -1)
        return known;
    if (const auto text = mvwGetFileVersion(GetProgramPath())) {
        auto pieces = SplitText(*text, '.');
        pieces.resize(3);
        const auto number = [&](int index) { return int64_t{LeadingInteger(pieces[index])}; };
        // Version 2.5.3 gives (2 * 10 + 5) * 100 + 3 = 2503.
        known = static_cast<int16_t>((number(0) * 10 + number(1)) * 100 + number(2));
    }
    return known;
}

void cmCreateProgressBar(const char* caption, int stepCount, bool canCancel)
{
    mvCreateBar_E(caption, stepCount, canCancel);
}

void cmDeleteProgressBar()
{
    mvDeleteBar();
}

std::optional<double> cmTextToDouble(std::string_view text)
{
    // TakeNumber moves the text past the number, so the next line sees just what follows it: "12 "
    // is 12, "12 px" is nothing.
    const auto value = TakeNumber(text);
    return SkipBlanks(text).empty() ? value : std::nullopt;
}

} // namespace movra
