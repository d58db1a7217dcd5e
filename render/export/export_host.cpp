/*
 * Keeps the sheets of a batch in a std::list, whose elements never move, so a pointer from
 * OpenScore stays valid until CloseScore removes that window.
 */
#include "render/export/export_host.h"

#include "core/file/nesting_check.h"
#include "core/file/score_file.h"

namespace movra {

ScoreWindow* ExportHost::OpenScore(const std::string& path)
{
    auto score = cmReadScoreFile(path, nullptr, OpenMode::Batch);
    if (!score)
        return nullptr;
    ScoreWindow& window = opened_.emplace_back(std::move(*score), path);
    return &window;
}

void ExportHost::CloseScore(ScoreWindow& window)
{
    // Windows are matched by address, so another window on the same path stays.
    opened_.remove_if([&](const ScoreWindow& open) { return &open == &window; });
}

bool ExportHost::IsScoreOpen(const ScoreWindow& window)
{
    return std::ranges::any_of(opened_,
                               [&](const ScoreWindow& open) { return &open == &window; }) ||
           &window == Host().GetScoreWindow();
}

} // namespace movra
