/*
 * Builds a zooming window's title from a sheet's name and a zoom code.
 */
#include "ui/windows/zoom.h"

#include "core/edit/score_window.h"
#include "utility/window/convert.h"

namespace movra {

QString MakeZoomTitle(int zoom)
{
    const ScoreWindow* sheet = cmGetScoreWindow();
    const QString name = sheet ? ToQString(cmGetScoreWndInfo(*sheet).Score.Header.Name) : QString();
    // A code of 3 gives "(3:1)", and -2 gives "(1:2)".
    return zoom > 0 ? QString("%1 (%2:1)").arg(name).arg(zoom)
                    : QString("%1 (1:%2)").arg(name).arg(-zoom);
}

} // namespace movra
