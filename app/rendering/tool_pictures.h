// The pictures of the Rendering window's tool bar, 20 x 18 pixels each.
#pragma once

#include <QPixmap>

namespace movra {

enum class RenderTool {
    Render,
    RGBView,
    AlphaView,
    ZoomIn,
    ZoomOut,
    ZoomNormal,
    SaveImage,
    Clipboard,
    SendToDDR,
};

QPixmap GetRenderToolPicture(RenderTool tool);

} // namespace movra
