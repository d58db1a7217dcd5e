// How an edit is made all or nothing.
#pragma once

#include "core/host.h"
#include "core/messages/pending_error.h"
#include "core/score/records.h"

namespace movra {

/// Has `change` edit a copy of the sheet, which takes the sheet's place if it answers true.
/// It may be run more than once; when memory cannot be found for it, that is the pending error.
/// References into the sheet do not outlast it.
template <class Change>
bool ChangeScore(ScoreData& score, const char* diagnostic, Change change)
{
    bool succeeded = false;
    const bool hadMemory = RetryWithMoreMemory([&] {
        ScoreData draft = score;
        succeeded = change(draft);
        if (succeeded)
            score = std::move(draft);
    });
    return hadMemory ? succeeded : FailForWantOfMemory(diagnostic);
}

} // namespace movra
