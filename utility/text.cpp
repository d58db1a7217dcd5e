/*
 * Works on texts byte by byte, without a locale or a check for valid UTF-8. Case is folded for
 * ASCII letters alone, by the one ToLower that comparing and lowering share. CutText and SplitText
 * return views into the caller's text, which must outlive them; the rest return new strings or
 * numbers.
 */
#include "utility/text.h"

#include <bit>
#include <limits>

namespace movra {
namespace {

char ToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first byte of a UTF-8 sequence tells its length by its leading ones; the others have one.
size_t LeadingOnes(char c)
{
    return std::countl_one(static_cast<unsigned char>(c));
}

} // namespace

std::string_view CutText(std::string_view text, size_t limit)
{
    constexpr size_t kLongestSequence = 4;
    if (text.size() <= limit)
        return text;
    size_t start = limit;
    // Looks for the first byte of the character at the limit, at most 4 bytes back. With the bytes
    // C3 A9 and limit 1, start falls to 0, where the length is 2; as 0 + 2 > 1, the cut comes
    // before the character.
    while (start > 0 && limit - start < kLongestSequence && LeadingOnes(text[start]) == 1)
        --start;
    const size_t length = LeadingOnes(text[start]);
    const bool splitsCharacter = length <= kLongestSequence && start + length > limit;
    return text.substr(0, splitsCharacter ? start : limit);
}

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    const auto [inA, inB] = std::ranges::mismatch(a, b, {}, ToLower, ToLower);
    // A text that has ended counts as -1, below even a zero byte, so a prefix sorts first.
    const int byteOfA = inA == a.end() ? -1 : static_cast<unsigned char>(ToLower(*inA));
    const int byteOfB = inB == b.end() ? -1 : static_cast<unsigned char>(ToLower(*inB));
    return byteOfA - byteOfB;
}

std::string ToLowerCase(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ToLower);
    return lower;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // Only the remaining text is searched, so a `from` inside `to` is not replaced again. An empty
    // `from` would match at 0 for ever.
    for (size_t at = 0; (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

int32_t LeadingInteger(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    const bool isNegative = text.starts_with('-');
    if (isNegative || text.starts_with('+'))
        text.remove_prefix(1);

    int64_t value = 0;
    // The cap at each digit keeps the 64-bit value from overflowing, however long the number is.
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789")))
        value = std::min<int64_t>(value * 10 + (digit - '0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(isNegative ? -value : value);
}

std::string mvGetCelLayerName(int index)
{
    constexpr int kLetters = 26;
    if (index <= 0)
        return "BG";
    // Index 26 gives round 1 and Z; index 27 gives round 2 and A, so A2.
    const int round = (index - 1) / kLetters + 1;
    const char letter = static_cast<char>('A' + (index - 1) % kLetters);
    return letter + (round > 1 ? std::to_string(round) : "");
}

} // namespace movra
