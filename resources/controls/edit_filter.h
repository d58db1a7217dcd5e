// Keeping characters that cannot belong there from being typed into an edit.
#pragma once

#include "utility/export.h"

class QLineEdit;

namespace movra {

enum class EditFilter {
    Path = 1,
    FileName,
    SignedNumber,
    UnsignedNumber,
};

/// Gives an edit a filter in place of any that it had, or with `remove` none. A refused character
/// beeps. A kind that is none of the four changes nothing.
MV_EXPORT void mvwSubclassCtrl(QLineEdit& edit, EditFilter kind, bool remove = false);

} // namespace movra
