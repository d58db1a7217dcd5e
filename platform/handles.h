// Windows and menus as code without Qt passes them on. Plain C.
#pragma once

/// A QWidget, or null for none.
typedef struct MvWindowObject* MvWindow;

/// A QMenu.
typedef struct MvMenuObject* MvMenu;

#ifdef __cplusplus
class QMenu;
class QWidget;

namespace movra {

inline QWidget* ToWidget(MvWindow window)
{
    return reinterpret_cast<QWidget*>(window);
}

inline MvWindow ToWindowHandle(QWidget* widget)
{
    return reinterpret_cast<MvWindow>(widget);
}

inline QMenu* ToMenu(MvMenu menu)
{
    return reinterpret_cast<QMenu*>(menu);
}

inline MvMenu ToMenuHandle(QMenu* menu)
{
    return reinterpret_cast<MvMenu>(menu);
}

} // namespace movra
#endif
