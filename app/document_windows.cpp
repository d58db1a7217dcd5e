/*
 * Creates the composite window on request; the score, stage and Z view kinds create nothing and
 * answer false.
 */
#include "app/document_windows.h"

#include "app/rendering/composite_window.h"

namespace movra {

bool OpenDocumentWindow(MDIChildKind kind, const std::string& /*path*/)
{
    switch (kind) {
    case MDIChildKind::Composite:
        return CreateCompositeWnd();
    case MDIChildKind::Score:
    case MDIChildKind::Stage:
    case MDIChildKind::ZView:
        break;
    }
    return false;
}

} // namespace movra
