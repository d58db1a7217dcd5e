#include "utility/window/dialog.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace movra {

void mvwMoveDlg(const QWidget* placement, QWidget& dialog)
{
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    const QRect screen = (placement ? placement : &dialog)->screen()->availableGeometry();

    QRect frame = dialog.frameGeometry();
    frame.moveCenter(placement ? placement->mapToGlobal(placement->rect().center())
                               : screen.center());
    // The top left corner wins, so that the title bar of a dialog that is too large can be reached.
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    dialog.move(std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top()));
}

} // namespace movra
