/*
 * Gives the fuzz targets their plug-ins, a temporary folder with the sample scene, and a check
 * that aborts. Plug-ins and folder are function-local statics, made on the first call, shared by
 * later ones and torn down at normal exit. An abort skips that, so the folder then stays behind.
 */
#include "tests/fuzz/fuzz.h"

#include "core/services.h"
#include "plugin-manager/effect_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>

namespace movra {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() : Path((fs::temp_directory_path() / "movra-fuzz-XXXXXX").string())
    {
        // mkdtemp replaces the XXXXXX within Path itself, so Path holds the real name from here
        // on.
        if (!mkdtemp(Path.data()))
            std::abort();
        fs::copy(SAMPLE_FOLDER, Path, fs::copy_options::recursive);
    }
    ~Folder()
    {
        // With an error code, remove_all reports a failure instead of throwing, which out of a
        // destructor would end the process.
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }

    std::string Path;
};

// The plug-ins are loaded for each call and unloaded after it. The fuzzer counts what each of them
// runs, in counters that must outlive the call, so every plug-in stays loaded from here on.
void KeepPlugInsLoaded()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(PLUG_IN_FOLDER)) {
        if (!dlopen(entry.path().c_str(), RTLD_NOW | RTLD_NODELETE)) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::abort();
        }
    }
}

struct PlugIns {
    PlugIns()
    {
        KeepPlugInsLoaded();
        int err = 0;
        if (!mvInitializeFilePlugIn_ED(nullptr, 0, PLUG_IN_FOLDER, kFileHostId, &err) ||
            !mvInitializeEffectPlugIn_E(nullptr, PLUG_IN_FOLDER, kEffectHostId, &err)) {
            std::fprintf(stderr, "The plug-ins in %s do not load: %d\n", PLUG_IN_FOLDER, err);
            std::abort();
        }
    }
    ~PlugIns()
    {
        mvDestroyFilePlugIn();
        mvDestroyEffectPlugIn();
    }
};

} // namespace

void LoadPlugIns()
{
    static const PlugIns plugIns;
}

const std::string& WorkFolder()
{
    static const Folder folder;
    return folder.Path;
}

std::string WriteInput(ByteSpan input, std::string_view name)
{
    const std::string path = (fs::path(WorkFolder()) / name).string();
    // The stream is a temporary, closed at the end of the statement, so the file is written out
    // when its path is returned. An earlier input of the same name is replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    return path;
}

void Expect(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "Does not hold: %s\n", what);
        std::abort();
    }
}

} // namespace movra
