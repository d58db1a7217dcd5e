// The pictures of the Stage's and the Z-view's own buttons, 17 x 15 pixels each.
#pragma once

#include <QPixmap>

namespace movra {

enum class StagePicture {
    Scale,
    Rotation,
    Center,
    Zoom,
    ContinuousKey,
    NoncontinuousKey,
    UnsetKey,
    Inbetween,
    Image,
    Outline,
    AllKeyframes,
    AllFrames,
    Path,
    PegbarView,
};

QPixmap GetStagePicture(StagePicture picture);

} // namespace movra
