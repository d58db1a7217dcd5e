// Keeping characters that cannot belong there from being typed or pasted into an edit.
#pragma once

#include "utility/export.h"

#include <functional>

class QChar;
class QLineEdit;

namespace movra {

enum class EditFilter {
    Path = 1,
    FileName,
    SignedNumber,
    UnsignedNumber,
};

/// Gives an edit a filter in place of any that it had, or with `remove` none. A refused character
/// beeps, as does a paste or a drop that holds one, which then brings nothing. Keys that type no
/// character, such as Ctrl+A and Ctrl+C, pass. A kind that is none of the four changes nothing.
MV_EXPORT void mvwSubclassCtrl(QLineEdit& edit, EditFilter kind, bool remove = false);

/// Keeps an edit from taking in, by paste or drop, text with a character that `refuses` names;
/// such a paste beeps and brings nothing. What is typed stays the edit's own to check.
MV_EXPORT void mvwGuardPaste(QLineEdit& edit, std::function<bool(QChar)> refuses);

} // namespace movra
