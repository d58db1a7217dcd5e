#include "app/shell/window_opener.h"

#include "xsheet/file/score_files.h"

namespace movra {

bool OpenDocumentWindow(MDIChildKind kind, const std::string& path)
{
    switch (kind) {
    case MDIChildKind::Score:
        return path.empty() ? cmNewScore() : cmCreateNewScore({}, path, true);
    case MDIChildKind::Stage:
    case MDIChildKind::Composite:
    case MDIChildKind::ZView:
        break;
    }
    return false;
}

} // namespace movra
