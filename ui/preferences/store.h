// Between the preference records and the user's settings file.
#pragma once

#include "ui/preferences/records.h"

class QWidget;

namespace movra {

/// The windows of their own whose places are kept.
struct PlacedWindows {
    QWidget& Frame;
    QWidget& CelBank;
    QWidget& LayerSetting;
};

/// Whether the user has had the preferences cleared.
enum class PreferenceStart { Usual, Reset };

/// Fills the records. With Shift held it first offers to clear them. When any value is missing, all
/// but the plug-in folder take their defaults; a value that is out of range takes only its own.
PreferenceStart LoadPreferences();

/// Puts the windows where they were, or else in the default layout, and shows the frame.
void LoadWindowPlacements(const PlacedWindows& windows, PreferenceStart start);

/// Writes the records and the windows' places.
void SavePreferences(const PlacedWindows& windows);

/// The part of that which layout.cpp does.
void SaveWindowPlacements(const PlacedWindows& windows);

/// The client areas of the tool windows.
QSize CelBankClientSize(const CelBankWindowState& state);
inline constexpr QSize kLayerSettingClientSize(221, 160);

} // namespace movra
