// The inside of the frame, where the document windows lie.
#pragma once

#include "ui/windows/mdi_child.h"

#include <QMdiArea>

#include <memory>
#include <vector>

namespace movra {

/// There is one at a time.
class MDIClientWnd : public QMdiArea {
public:
    MDIClientWnd();
    ~MDIClientWnd() override;

    /// Shows a window, with its frame at a rectangle, moved where it can be seen, and activates it.
    void Add(std::unique_ptr<MDIChildWnd> window, const QRect& frame);

    void Activate(MDIChildWnd& window);

    /// Asks a window whether it may close, and if so destroys it and notes that it is not wanted.
    bool Close(MDIChildWnd& window);

    /// Takes a window away without asking. It is deleted once the present event has been handled.
    void Destroy(MDIChildWnd& window);

    /// What a document window's frame adds to its client area.
    QMargins FrameMargins();

private:
    QRect WithinReach(const QRect& frame) const;
    void OnMDIActivate();

    const MDIChildWnd* topSheet_ = nullptr;
};

/// Null while there is none.
MDIClientWnd* GetMDIClientWindow();

/// The frontmost window of a kind, or null.
MDIChildWnd* FindTopMDIChild(MDIChildKind kind);

/// Sizes a document window, and its frame around it, so that its client area is of that size; its
/// place stays.
void SetWindowClientSize(MDIChildWnd& window, QSize size);

/// Closes an X-sheet window, asking first to save its changes; false when the user keeps it.
bool cmCloseScore(MDIChildWnd& window);

/// The active document window, also while a tool window or another program has the keyboard.
MDIChildWnd* GetActiveMDIChild();

/// The X-sheet windows, oldest first. A window's command in the Window menu counts in this order.
std::vector<MDIChildWnd*> EnumScoreWindows();

} // namespace movra
