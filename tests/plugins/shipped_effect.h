// Calling a shipped effect's file as the host does.
#pragma once

#include "platform/module.h"
#include "plugin-manager/api/effect_plug_in.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace movra {

/// Where the build puts a shipped effect.
inline std::string ShippedEffectPath(const char* file)
{
    return std::string(SHIPPED_PLUG_INS) + file + ".mpf";
}

// One of the shipped files, called directly.
class ShippedEffect {
public:
    explicit ShippedEffect(const char* file)
    {
        int err = 0;
        module_ = Module::Load(ShippedEffectPath(file), err);
        EXPECT_TRUE(module_) << file;
        entry_ = reinterpret_cast<decltype(entry_)>(module_->FindExport("MVEFFECTENTRY"));
    }

    int Call(int32_t selector, EffectPlugInParam& block, int* err, uint32_t host = 1000) const
    {
        block.Header.Size = sizeof block;
        return entry_(host, selector, &block, err);
    }

    const EffectParameterMenu* Menus() const
    {
        return static_cast<const EffectParameterMenu*>(module_->FindExport("MVPARAMETERMENUS"));
    }

private:
    std::optional<Module> module_;
    int (*entry_)(uint32_t, int32_t, EffectPlugInParam*, int*) = nullptr;
};

} // namespace movra
