/*
 * Turns the text N or A-B into a pair of frame numbers, or prints what was expected and returns
 * nothing.
 */
#include "bench/verbs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace movra {
namespace {

// A whole number of digits only, from `text` up to `end`.
bool ReadNumber(const char* text, const char* end, int& number)
{
    const auto [stop, error] = std::from_chars(text, end, number);
    // std::from_chars accepts a minus sign, so signs are refused here: in 1--3 the second part
    // would read as -3.
    return text != end && *text != '-' && *text != '+' && error == std::errc() && stop == end;
}

} // namespace

std::optional<NumberedFrames> ReadFrameNumbers(const std::string& text)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // Without a dash this is `end`, so 5 gives frames 5 to 5, while 3-7 is split around the dash.
    const char* dash = std::find(begin, end, '-');
    NumberedFrames frames;
    const bool isRead = ReadNumber(begin, dash, frames.First) &&
                        (dash == end || ReadNumber(dash + 1, end, frames.Last));
    if (dash == end)
        frames.Last = frames.First;
    if (isRead && frames.First >= 1 && frames.First <= frames.Last)
        return frames;
    std::fprintf(stderr, "Frames are N or A-B, counted from 1 and with A up to B, not \"%s\".\n",
                 text.c_str());
    return std::nullopt;
}

} // namespace movra
