// The cursors and small icons, drawn as one set: black on white, so that they show on any picture.
#pragma once

#include "utility/export.h"

#include <QCursor>
#include <QPixmap>

namespace movra {

enum class CursorId {
    Arrow = 0,
    Refused = 4,
    ZoomOut = 105,
    ZoomIn = 107,
    Hand = 109, ///< Drag to scroll.
    Delete = 110,
    ZoomLimit = 111,
    MoveColumn = 114,
    CopyColumn = 115,
    Scale = 139,
    Position = 140,
    Rotation = 141,
    Center = 142,
    Rotating = 143,
    Link = 508,
};

MV_EXPORT QCursor mvwLoadCursor(CursorId id);

enum class IconId { ImageSize = 101, ImageDepth = 102 };

/// 16 pixels square.
MV_EXPORT QPixmap mvwLoadIcon(IconId id);

} // namespace movra
