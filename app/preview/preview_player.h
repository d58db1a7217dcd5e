// Playing one track of the topmost sheet's current layer as a small moving picture, with the
// sheet's sound. There is one preview at a time. It keeps a list of the track's CelBank's cels and
// of the cel that each frame shows, and makes each cel's picture the first time it is shown; a
// native file keeps that picture as a tag, which the next list reads in its place.
//
// All of it runs on the GUI thread, playback too: it takes a step of the event loop per frame.
#pragma once

#include "core/edit/score_window.h"
#include "core/score/columns.h"

#include <QImage>

#include <optional>

namespace movra {

/// Where the preview shows.
class PreviewScreen {
public:
    virtual ~PreviewScreen() = default;

    /// Shows a frame: a null picture leaves the area white, and an empty number shows none.
    virtual void ShowPreview(const QImage& picture, const QString& frameNumber) = 0;

    /// Whether the preview can be seen now; playback draws only then.
    virtual bool IsPreviewShown() const = 0;

    /// Playback has ended, whoever ended it.
    virtual void OnPreviewStopped() {}
};

/// Begins to play from the current frame, building the lists if they do not fit the track. False
/// when it is playing already, or there is nothing to play: the camera, a track without a
/// CelBank or a CelBank without cels. Want of memory throws, with playback stopped.
bool cmStartPreview(ScoreWindow& sheet, PreviewScreen& screen, std::optional<TrackKind> track);

/// Ends playback, and the sound that it began.
void cmStopPreview();
bool cmIsPreviewPlaying();

/// Stops, and makes the lists again from frame 0; false when there is nothing to play, and the
/// lists are then empty. Want of memory throws, and leaves them empty too.
bool cmRebuildPreviewList(ScoreWindow* sheet, std::optional<TrackKind> track);

/// Stops, and forgets the lists and their pictures.
void cmFreePreviewList();

/// Shows the current frame. False, showing nothing new, when its cel's picture cannot be made;
/// want of memory for it throws.
bool cmDrawPreviewFrame(PreviewScreen& screen);

/// Move the current frame on or back, round the ends; false when the lists are empty. Neither
/// draws.
bool cmPreviewNextFrame();
bool cmPreviewPrevFrame();

/// How a frame is numbered in the preview's small box, in the sheet's display mode.
QString PreviewFrameNumber(int frame, const ScoreSettings& sheet);

} // namespace movra
