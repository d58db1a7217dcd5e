// What the library's dialogs share.
#pragma once

#include "resources/dialogs.h"

#include <QFile>

namespace movra {

inline QString ToQPath(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

inline std::string FromQPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

/// Where a dialog opens: the caller's folder, or the program's current one when the caller has
/// none or it has gone. Never where another dialog was last used.
QString StartingFolder(const std::string& initialDir);

/// The name of the running program's file, up to its first dot.
QString GetHostName();

/// Shows a warning under that name.
void ResMessageBox(QWidget* owner, const char* text);

/// Makes a control that can be found by name.
template <class Control, class... Arguments>
Control* MakeNamed(const char* name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)...);
    control->setObjectName(name);
    return control;
}

} // namespace movra
