// The plug-ins that the program has found.
#pragma once

#include "resources/dialogs.h"

class QMenu;

namespace movra {

/// Registers the file and effect plug-ins of the preferences' folder, and lists the effects in a
/// menu. Finding none of a family is only shown; any other failure leaves the pending error.
bool InitializeMovraPlugIn(QWidget& frame, QMenu& effectMenu);

/// Where a plug-in folder of the preferences is: one that is relative begins at the program's.
std::string ResolvePlugInFolder(const std::string& folder);

bool IsFilePlugInReady();
bool IsEffectPlugInReady();

/// The program itself registers no recorder.
bool IsDDRPlugInReady();

/// The types of the file dialogs; none while there are no file plug-ins. Cels are imported from
/// images and from other sheets.
std::vector<FileType> GetImportFileOrScoreFilter();
std::vector<FileType> GetExportFileFilter();

} // namespace movra
