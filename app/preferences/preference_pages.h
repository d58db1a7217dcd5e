// The pages of the Preferences dialog. Each shows a working copy of the preferences and puts its
// controls back into it when the user leaves it.
#pragma once

#include "ui/preferences/records.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace movra {

class PreferencePage : public QWidget {
public:
    /// Checks the controls and stores them in the copy. False, after telling the user, keeps the
    /// page in front; what was stored before the refused control stays stored.
    virtual bool Store() = 0;
};

struct PreferencePageEntry {
    QString Title;
    PreferencePage* Page;
};

/// General, Export, File, X-sheet, Stage and DDR, in that order. `live` is what is in force.
std::vector<PreferencePageEntry> MakePreferencePages(PreferenceInfo& copy,
                                                     const PreferenceInfo& live);

} // namespace movra
