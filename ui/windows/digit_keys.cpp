/*
 * Finds a digit from the scan code first, which Shift and the layout leave alone, and from Qt's
 * key code only when neither table knows the key.
 */
#include "ui/windows/digit_keys.h"

#include <QKeyEvent>

#include <algorithm>

namespace movra {

std::optional<int> DigitOnRow(const QKeyEvent& key)
{
    // The row has these scan codes under X11 and Wayland, from 1 to 9 and then 0.
    constexpr quint32 kScanCodeOfOne = 10;
    // The subtraction is unsigned, so a code below 10 wraps to a huge place and fails the same
    // test. Code 10 gives 1, and code 19 gives 10 % 10 = 0.
    if (const quint32 place = key.nativeScanCode() - kScanCodeOfOne; place < 10)
        return int(place + 1) % 10;
    return std::nullopt;
}

std::optional<int> DigitOfKey(const QKeyEvent& key)
{
    // The index is the digit: 90 stands first and gives 0.
    constexpr quint32 kKeypadScanCodes[] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
    if (const auto digit = DigitOnRow(key))
        return digit;
    if (const auto* keypad = std::ranges::find(kKeypadScanCodes, key.nativeScanCode());
        keypad != std::end(kKeypadScanCodes))
        return int(keypad - std::begin(kKeypadScanCodes));
    if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9)
        return key.key() - Qt::Key_0;
    return std::nullopt;
}

} // namespace movra
