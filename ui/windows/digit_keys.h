// The digit keys by their place on the keyboard, whatever Shift and the keyboard's language have
// made of them.
#pragma once

#include <optional>

class QKeyEvent;

namespace movra {

/// The digit of a key of the row of digits above the letters.
std::optional<int> DigitOnRow(const QKeyEvent& key);

/// The digit of a key of that row or of the keypad, whose keys give navigation keys with Shift.
std::optional<int> DigitOfKey(const QKeyEvent& key);

} // namespace movra
