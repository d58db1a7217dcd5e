/*
 * Defines the globals that the dialogs share, and small helpers that pick a starting folder and
 * show warnings under the program's name.
 */
#include "resources/dialogs/common.h"

#include "platform/message_box.h"
#include "platform/module.h"

#include <QDir>
#include <QFileInfo>

int32_t mv_g_nArguments[5];
int32_t mv_g_nNewWidth;
int32_t mv_g_nNewHeight;
int32_t mv_g_nWinResizePos;
uint32_t mv_g_cr;

namespace movra {

QString StartingFolder(const std::string& initialDir)
{
    const QFileInfo folder(ToQPath(initialDir));
    // A relative folder comes back absolute, resolved against the current folder.
    return !initialDir.empty() && folder.isDir() ? folder.absoluteFilePath() : QDir::currentPath();
}

QString GetHostName()
{
    return QFileInfo(ToQPath(GetProgramPath())).baseName();
}

void ResMessageBox(QWidget* owner, const char* text)
{
    ShowMessageBox(ToWindowHandle(owner), GetHostName().toStdString(), text, MessageBox::Warning);
}

} // namespace movra
