// One operation on a registered plug-in.
#pragma once

#include "plugin-manager/family.h"

namespace movra {

/// Fill Block, make the call, then read Block. For a number that names no plug-in every call
/// answers 0, with MVERR_NO_PLUGIN. A record with a `KeepState` is shown each successful block.
template <class Param, class Record>
class PlugInCall {
public:
    PlugInCall(PlugInFamily<Param, Record>& family, size_t number, int* err)
        : family_(family), record_(family.At(number, err)), err_(err)
    {
        if (record_)
            Block = family.NewBlock(*record_);
    }

    /// Loads the plug-in for this call alone.
    int Run(int32_t selector)
    {
        return record_ ? Conclude(family_.CallOnce(record_->Path, selector, Block, err_)) : 0;
    }

    int RunDialog(int32_t selector, MvWindow parent, MvWindow* dialog)
    {
        Block.Header.ParentWindow = parent;
        Block.Header.DialogWindow = dialog;
        return Run(selector);
    }

    /// Begins a movie or a recording, which keeps the plug-in loaded; or has it clean up.
    int Begin(int32_t selector, int32_t cleanUpSelector)
    {
        auto plugIn = record_ ? family_.Load(record_->Path, err_) : std::nullopt;
        if (!plugIn)
            return 0;
        const int answer = Conclude(plugIn->Call(selector, Block, err_));
        if (answer != 0)
            family_.Engaged = std::move(plugIn);
        else
            plugIn->Call(cleanUpSelector, Block, nullptr);
        return answer;
    }

    /// Calls the plug-in that Begin left loaded; with none, answers 0 and no code.
    int Continue(int32_t selector)
    {
        return record_ && family_.Engaged ? Conclude(family_.Engaged->Call(selector, Block, err_))
                                          : 0;
    }

    /// Like Continue, and then unloads it.
    int End(int32_t selector)
    {
        const int answer = Continue(selector);
        if (record_)
            family_.Engaged.reset();
        return answer;
    }

    Param Block = {};

private:
    int Conclude(int answer)
    {
        if constexpr (requires { record_->KeepState(Block); }) {
            if (answer != 0)
                record_->KeepState(Block);
        }
        return answer;
    }

    PlugInFamily<Param, Record>& family_;
    Record* record_;
    int* err_;
};

} // namespace movra
