// movra-bench: drives the real libraries and plug-ins with no display, and times them.
#include "bench/verbs.h"
#include "core/messages/pending_error.h"
#include "core/services.h"
#include "platform/module.h"
#include "plugin-manager/effect_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"
#include "utility/file/path.h"

#include <csignal>
#include <iostream>
#include <vector>

using namespace movra;

namespace {

// One command of the program. Name is compared with the first word, and the entry with an empty
// name runs when there are no words. Run gets the words after the name, and Usage is printed
// behind the program's name.
struct Verb {
    std::string_view Name;
    Outcome (*Run)(Arguments);
    const char* Usage;
};

// The usage text follows this order. The names must differ, since main runs each entry that
// matches.
constexpr Verb kVerbs[] = {
    {"export", BenchExport,
     "export SHEET --format DRS|MOV|AVI --out DIR\n    exports every frame, with the sheet's "
     "sound"},
    {"", BenchTable,
     "\n    with no arguments, times the sample's pan, truck and blur with each kernel and beside "
     "pixman"},
    {"compare", BenchCompare, "compare SHEET...\n    the same for sheets as they are"},
    {"cels", BenchCels,
     "cels SHEET LAYER N|A-B\n    prints a layer's cel numbers on frame N or over frames A to B"},
    {"sizes", BenchSizes,
     "sizes [SHEET...]\n    times the sample, or the sheets, at 960 x 540, 1920 x 1080 and 3840 x "
     "2160"},
    {"occlusion", BenchOcclusion,
     "occlusion [SHEET...]\n    times them with twenty layers more behind the first one"},
    {"stage", BenchStage,
     "stage [SHEET...]\n    plays them on the Stage in Image mode at its default zoom"},
    {"render", BenchRender,
     "render SHEET --frames N|A-B [--out DIR] [--threads 1|2|4]\n    renders frame N or frames A "
     "to B, as DIR/NNNN.DRS"},
    {"sample", BenchSample, "sample DIR\n    draws the sample scene"},
    {"save", BenchSave, "save SHEET OUT\n    loads a sheet and writes it again"},
    {"undo", BenchUndo, "undo\n    edits the largest sheet, with undo"},
    {"xsheet", BenchXsheet,
     "xsheet\n    draws the X-sheet window of a small sheet and of the largest one"},
};

// Having none of a family is no failure, until a sheet needs one.
bool RegisterPlugIns()
{
    const std::string folder = JoinPath(mvGetFolderfromFullPath(GetProgramPath()), "PlugIn");
    int err = 0;
    // A family that is not found counts as registered. Any other error stops the chain, so `err`
    // still holds the code of the family that failed when it goes into the message.
    if ((mvInitializeFilePlugIn_ED(nullptr, 0, folder.c_str(), kFileHostId, &err) ||
         IsNotFound(err)) &&
        (mvInitializeEffectPlugIn_E(nullptr, folder.c_str(), kEffectHostId, &err) ||
         IsNotFound(err)))
        return true;
    cmSetErrorID(Message::CannotLaunch, {.Code = err});
    return false;
}

// Wraps a verb in the life of the plug-ins. The pending error is shown in one place, whether
// registering or the verb left it, and before the plug-ins are destroyed. They are destroyed after
// a failed registration too, as the first family may have been loaded by then.
Outcome Run(const Verb& verb, Arguments arguments)
{
    const Outcome outcome = RegisterPlugIns() ? verb.Run(arguments) : Outcome::Refused;
    cmShowErrorMessage(nullptr);
    mvDestroyFilePlugIn();
    mvDestroyEffectPlugIn();
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    // A limit on the size of files is then a full disk to report, not the end of the process.
    std::signal(SIGXFSZ, SIG_IGN);

    const std::vector<std::string> words(argv + 1, argv + argc);
    Outcome outcome = Outcome::Misused;
    // The verb's own name is cut off its arguments. With no words there is nothing to cut, and
    // subspan(1) of an empty span would be undefined, hence the minimum.
    for (const Verb& verb : kVerbs) {
        if (words.empty() ? verb.Name.empty() : words[0] == verb.Name)
            outcome = Run(verb, Arguments(words).subspan(std::min<size_t>(1, words.size())));
    }
    // Still Misused if no name matched, or set by a verb that could not read its arguments; both
    // print the whole usage.
    if (outcome == Outcome::Misused) {
        for (const Verb& verb : kVerbs)
            std::cerr << "movra-bench " << verb.Usage << '\n';
    }
    return static_cast<int>(outcome);
}
