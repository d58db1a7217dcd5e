/*
 * Lets tests answer for plug-ins by way of one table that all folders share, from a module's path
 * to its behaviour. Add copies a probe module into the folder and enters its behaviour under the
 * path it returns. MovraProbeCall looks up the path that a call carries and hands the call to the
 * behaviour found there. AddFormat and AddEffect build behaviours that fill in the parameter block
 * themselves and pass what is left to `rest`.
 */
#include "tests/support/fakes.h"

#include "utility/text.h"

#include <filesystem>
#include <map>

namespace movra {
namespace {

std::map<std::string, PlugInFolder::Behaviour> behaviours;

bool AnswerForEffect(const FakeEffect& effect, int32_t selector, EffectPlugInParam& block)
{
    // Copying a name stops at the size of its field and adds no terminator, so the bytes after a
    // shorter name stay as they came.
    if (selector == EFFECT_GET_INFORMATION) {
        block.Header.InterfaceVersion = MV_INTERFACE_VERSION;
        block.TypeId = effect.TypeId;
        effect.Name.copy(block.Name, sizeof block.Name);
        effect.Category.copy(block.Category, sizeof block.Category);
        block.SortsLast = effect.SortsLast;
        block.UsesMask = effect.UsesMask;
        block.VariableCount = effect.Variables.size();
        block.FixedSize = effect.FixedDefaults.size();
        block.PrivateValue = ~effect.TypeId;
    } else if (selector == EFFECT_GET_VARIABLE_PARAM) {
        // Variables are numbered from 1, so number 1 reads element 0; number 0 or one past the
        // last makes at() throw.
        block.Variable = effect.Variables.at(block.VariableNumber - 1);
    } else if (selector == EFFECT_INIT_FIXED_PARAM) {
        // The temporary lock lasts until the end of this statement, and so covers the whole copy.
        std::ranges::copy(effect.FixedDefaults, LockedHandle(block.FixedParams).Data().begin());
    }
    // Any selector up to this one counts as answered, even when no branch above matched; only
    // higher ones reach `rest`.
    return selector <= EFFECT_INIT_FIXED_PARAM;
}

} // namespace

bool IsLoaded(const std::string& path)
{
    // Links are resolved first because the kernel lists mapped files by their real paths. A path
    // that does not exist throws.
    return ReadText("/proc/self/maps").find(std::filesystem::canonical(path)) != std::string::npos;
}

PlugInFolder::~PlugInFolder()
{
    // With the table emptied first, a probe call made while the registries are destroyed gets 0
    // and no longer reaches a test's callable. The base class removes the files only after this
    // body.
    behaviours.clear();
    mvDestroyFilePlugIn();
    mvDestroyEffectPlugIn();
    mvDestroyDDRPlugIn();
}

std::string PlugInFolder::Add(std::string_view name, Behaviour behaviour, const char* probe)
{
    const std::string path = *this / name;
    std::filesystem::copy_file(std::string(TEST_PLUG_INS) + probe, path);
    // The key must equal the path of the call character for character.
    behaviours[path] = std::move(behaviour);
    return path;
}

std::string PlugInFolder::AddFormat(std::string_view name, const FileFormat& format, Behaviour rest)
{
    // The format and `rest` are captured by copy, so they may go before the folder does.
    return Add(name, [=](const ProbeCall& call) {
        if (call.Selector != FILE_GET_INFORMATION)
            return rest ? rest(call) : 1;
        auto& block = *static_cast<FilePlugInParam*>(call.Block);
        block.Format = format;
        block.PlugInHandle = format.TypeCodes[0];
        return 1;
    });
}

std::string PlugInFolder::AddEffect(std::string_view name, const FakeEffect& effect, Behaviour rest,
                                    const char* probe)
{
    const auto answer = [=](const ProbeCall& call) {
        auto& block = *static_cast<EffectPlugInParam*>(call.Block);
        // `rest` is asked only about selectors left unanswered; without one, the answer is 1.
        return AnswerForEffect(effect, call.Selector, block) || !rest ? 1 : rest(call);
    };
    return Add(name, answer, probe);
}

int PlugInFolder::RegisterFormats(uint32_t required) const
{
    // Stays -1 if the call never sets a code.
    int err = -1;
    mvInitializeFilePlugIn_ED(nullptr, required, (*this / "").c_str(), kTestHostId, &err);
    return err;
}

int PlugInFolder::RegisterEffects() const
{
    int err = -1;
    mvInitializeEffectPlugIn_E(nullptr, (*this / "").c_str(), kTestHostId, &err);
    return err;
}

FileFormat MakeFormat(std::string_view name, std::string_view extensions, uint32_t capabilities,
                      uint32_t typeCode)
{
    FileFormat format = {};
    SetFieldText(format.Name, name);
    SetFieldText(format.Extensions, extensions);
    format.TypeCodes[0] = typeCode;
    format.TypeCodeCount = 1;
    format.Capabilities = capabilities;
    return format;
}

void RecordedFeedback::OpenBar(const char* caption, int stepCount, bool)
{
    // OpenBars returns to 0 once each bar is closed. StepsLeft may go below 0: a bar of 3 steps
    // that is stepped 4 times ends at -1.
    ++OpenBars;
    StepsLeft = stepCount;
    BarCaption = caption;
}

} // namespace movra

int MovraProbeCall(const ProbeCall* call)
{
    const auto found = movra::behaviours.find(call->Path);
    return found == movra::behaviours.end() ? 0 : found->second(*call);
}
