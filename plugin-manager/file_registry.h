// The table of file plug-ins, as their operations need it.
#pragma once

#include "plugin-manager/family.h"
#include "plugin-manager/file_plug_ins.h"

namespace movra {

struct FilePlugInRecord {
    FilePlugInInfo Info = {};
    std::string Path;
    MemHandle PlugInHandle = 0;

    void Fill(FilePlugInParam& block) const { block.PlugInHandle = PlugInHandle; }
};

extern PlugInFamily<FilePlugInParam, FilePlugInRecord> filePlugIns;

} // namespace movra
