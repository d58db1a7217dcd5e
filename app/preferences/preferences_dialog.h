// Edit > Preferences.
#pragma once

namespace movra {

/// Runs the Preferences dialog on a copy of the preferences, which OK puts in their place, and
/// then brings the Stage in line with what changed of it. The preferences reach the settings file
/// when the program ends.
void cmSettingPreference();

} // namespace movra
