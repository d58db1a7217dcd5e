// Texts. They are UTF-8, but bytes that are not pass through everything here unchanged.
#pragma once

#include "utility/export.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace movra {

/// The longest start of a text that has at most `limit` bytes and does not split a character.
MV_EXPORT std::string_view CutText(std::string_view text, size_t limit);

/// Orders texts by their bytes, with A to Z taken as a to z: below, at or above zero.
MV_EXPORT int CompareIgnoringCase(std::string_view a, std::string_view b);

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return CompareIgnoringCase(a, b) == 0;
}

/// The text with A to Z turned into a to z.
MV_EXPORT std::string ToLowerCase(std::string_view text);

/// The pieces between the separators, empty ones left out.
MV_EXPORT std::vector<std::string_view> SplitText(std::string_view text, char separator);

/// The text with every `from`, which must not be empty, replaced.
MV_EXPORT std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The integer that a text begins with, after blanks and a sign, held to the type's range;
/// 0 when there are no digits.
MV_EXPORT int32_t LeadingInteger(std::string_view text);

/// The text in a character field, even if whoever filled the field left out the terminator.
template <size_t Size>
std::string_view FieldText(const char (&field)[Size])
{
    const std::string_view whole(field, Size);
    return whole.substr(0, whole.find('\0'));
}

/// Fills a character field with as much of a text as fits, and zeros after it.
template <size_t Size>
void SetFieldText(char (&field)[Size], std::string_view text)
{
    const std::string_view kept = CutText(text, Size - 1);
    std::fill(std::ranges::copy(kept, field).out, field + Size, '\0');
}

/// The default name of the layer or CelBank at an index: BG, then A to Z, A2 to Z2, and so on.
MV_EXPORT std::string mvGetCelLayerName(int index);

} // namespace movra
