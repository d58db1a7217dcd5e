// What stands in for plug-ins and for the user.
#pragma once

#include "plugin-manager/ddr_plug_ins.h"
#include "plugin-manager/effect_plug_ins.h"
#include "plugin-manager/file_plug_ins.h"
#include "tests/support/files.h"
#include "tests/support/probe.h"
#include "utility/feedback.h"

#include <functional>
#include <memory>

class QApplication;

namespace movra {

inline constexpr uint32_t kTestHostId = 2000;

/// Makes sure that there is a QApplication, on the offscreen platform.
void StartApplication();

using ApplicationMaker = std::unique_ptr<QApplication> (*)(int& argc, char** argv);

/// Has StartApplication make its application so, when there is none yet.
void StartApplicationWith(ApplicationMaker maker);

/// Whether a module is mapped into this process.
bool IsLoaded(const std::string& path);

struct FakeEffect {
    uint32_t TypeId = 0;
    std::string Name = "Effect";
    std::string Category = "Other";
    bool SortsLast = false;
    bool UsesMask = false;
    std::vector<EffectVariableParam> Variables = {};
    Bytes FixedDefaults = {};
};

/// A folder of real plug-in files whose answers the test gives. It empties the registries when it
/// goes.
class PlugInFolder : public TempFolder {
public:
    using Behaviour = std::function<int(const ProbeCall&)>;

    ~PlugInFolder();

    /// Adds a file of version 2.5 and returns its path.
    std::string Add(std::string_view name, Behaviour behaviour, const char* probe = "probe.mpi");

    /// Adds a file plug-in that describes itself and leaves its other selectors to `rest`.
    std::string AddFormat(std::string_view name, const FileFormat& format, Behaviour rest = {});

    /// The same for an effect, which may be given another version.
    std::string AddEffect(std::string_view name, const FakeEffect& effect, Behaviour rest = {},
                          const char* probe = "probe.mpi");

    /// Register what the folder holds as the program does, and answer the code.
    int RegisterFormats(uint32_t required = 0) const;
    int RegisterEffects() const;
};

FileFormat MakeFormat(std::string_view name, std::string_view extensions, uint32_t capabilities,
                      uint32_t typeCode = FourCC("TEST"));

/// Keeps what the user would have seen and heard.
struct RecordedFeedback : Feedback {
    bool IsAbortRequested() override { return AbortsAfter >= 0 && AbortsAfter-- == 0; }
    void OpenBar(const char* caption, int stepCount, bool) override;
    void StepBar() override { --StepsLeft; }
    void CloseBar() override { --OpenBars; }
    void Beep() override { ++Beeps; }
    bool IsKeyHeld(MvKey key) override { return key == MV_KEY_SHIFT && IsShiftHeld; }
    void ShowSplashText(const char* text) override { SplashTexts.emplace_back(text); }

    int AbortsAfter = -1; ///< How often mvAbort answers no before it answers yes, once.
    bool IsShiftHeld = false;
    std::string BarCaption;
    int StepsLeft = 0;
    int OpenBars = 0;
    int Beeps = 0;
    std::vector<std::string> SplashTexts;
};

} // namespace movra
