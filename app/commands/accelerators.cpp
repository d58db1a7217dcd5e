/*
 * Turns a key press into a canonical name and looks for the command it stands for. FindAccelerator
 * tries the single-letter hotkeys, then the marker digits, then the keys listed in the menu table,
 * and the first match wins. All three compare whole names, so the table's texts must be spelled
 * exactly as KeyName builds them. Whether the command can be used at the moment is not asked here.
 */
#include "app/commands/accelerators.h"

#include "app/commands/command_table.h"
#include "ui/windows/digit_keys.h"
#include "utility/text.h"

#include <QKeyEvent>

namespace movra {
namespace {

constexpr struct {
    std::string_view Key;
    Command Id;
} kHotkeys[] = {
    {"T", Command::TransparencyHotkey}, {"M", Command::MotionBlurHotkey},
    {"C", Command::CelHotkey},          {"X", Command::PositionXHotkey},
    {"Y", Command::PositionYHotkey},    {"Z", Command::PositionZHotkey},
    {"H", Command::ScaleXHotkey},       {"V", Command::ScaleYHotkey},
    {"R", Command::RotationHotkey},
};

// The key that was pressed, whatever Shift and the keyboard's language have made of it.
int Unshifted(const QKeyEvent& key)
{
    if (const auto digit = DigitOnRow(key))
        return Qt::Key_0 + *digit;
    // The table writes a shifted full stop as a full stop, so the symbols that Shift may make of
    // it are turned back. Otherwise Alt+Shift+. would never match.
    const bool isShiftedStop = key.modifiers().testFlag(Qt::ShiftModifier) &&
                               (key.key() == Qt::Key_Greater || key.key() == Qt::Key_Colon);
    return isShiftedStop ? Qt::Key_Period : key.key();
}

} // namespace

std::string KeyName(const QKeyEvent& key)
{
    std::string name;
    // The order of the prefixes is part of the name: the table must say Ctrl+Shift+S, not
    // Shift+Ctrl+S.
    for (const auto& [modifier, prefix] : {std::pair(Qt::MetaModifier, "Meta+"),
                                           {Qt::ControlModifier, "Ctrl+"},
                                           {Qt::AltModifier, "Alt+"},
                                           {Qt::ShiftModifier, "Shift+"},
                                           {Qt::KeypadModifier, "Num"}}) {
        if (key.modifiers().testFlag(modifier))
            name += prefix;
    }
    return name + QKeySequence(Unshifted(key)).toString().toStdString();
}

Command FindAccelerator(const QKeyEvent& key)
{
    const std::string name = KeyName(key);
    for (const auto& hotkey : kHotkeys) {
        if (hotkey.Key == name)
            return hotkey.Id;
    }
    for (int marker = 0; marker <= 9; ++marker) {
        const std::string digit = std::to_string(marker);
        // Alt+3 and Alt+Num3 both give SetFirstMarker + 3, so the ten marker commands must follow
        // one another in the enumeration.
        if (name == "Alt+" + digit || name == "Alt+Num" + digit)
            return Command::SetFirstMarker + marker;
        if (name == "Alt+Shift+" + digit)
            return Command::ClearFirstMarker + marker;
    }
    const MenuItem* item = FindMenuItem([&](const MenuItem& candidate) {
        // An item may list several keys with spaces between them, as in Ctrl+8 Ctrl+Num8, and each
        // counts on its own.
        return std::ranges::count(SplitText(candidate.Keys, ' '), name) > 0;
    });
    return item ? item->Id : Command::None;
}

} // namespace movra
