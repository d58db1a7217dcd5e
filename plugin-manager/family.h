// What the three registries share: finding plug-in files, loading them and calling them.
// Like the rest of the manager, it belongs to the GUI thread.
#pragma once

#include "platform/module.h"
#include "plugin-manager/api/plug_in.h"
#include "utility/file/path.h"
#include "utility/text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra {

/// Who the plug-ins of a family work for.
struct PlugInHost {
    MvWindow MainWindow = nullptr;
    uint32_t Language = MV_LANGUAGE_ENGLISH;
    uint32_t Id = 0;
};

/// Registers one file, or skips it, and answers 0; any other code ends the scan.
using RegisterPlugIn = int (*)(const std::string& path);

/// Hands `registerFile` each file of a folder tree that has one of the blank-separated extensions,
/// and answers as it does. Folders whose names begin with a dot are not entered.
int mvScanPlugInFolder(const std::string& folder, std::string_view extensions,
                       RegisterPlugIn registerFile);

/// Whether an extension is one of a blank-separated list, in any letter case.
bool mvMatchFilePlugInExtension(std::string_view extension, std::string_view list);

/// The file's version a.b.c as a << 24 | b << 16 | c; 0 when it has none.
uint32_t mvGetPlugInVersion(const std::string& path);

/// Says in the splash window which plug-in is being registered.
void AnnouncePlugIn(const PlugInHost& host, std::string_view name);

/// Terminates a text field that a plug-in filled, perhaps to the brim.
void HoldToField(char (&field)[MV_TEXT_SIZE]);

/// Sorts by a text, ignoring letter case. It is a selection sort because the order that this gives
/// to equal texts decides plug-in numbers, which the preferences store.
template <class Iterator, class Key>
void SortByText(Iterator first, Iterator last, Key key)
{
    for (; first != last; ++first) {
        const auto least = std::min_element(first, last, [&](const auto& a, const auto& b) {
            return CompareIgnoringCase(key(a), key(b)) < 0;
        });
        if (least != first)
            std::iter_swap(first, least);
    }
}

/// Stores a code, even 0, and answers whether it means success.
inline int Report(int* err, int code)
{
    if (err)
        *err = code;
    return code == 0;
}

/// Copies out the public part of a record that may be null, and answers whether there was one.
template <class Record, class Info>
int Describe(const Record* record, Info* info)
{
    if (!record)
        return 0;
    *info = record->Info;
    info->Path = record->Path.c_str();
    return 1;
}

/// A plug-in for as long as it is loaded.
template <class Block>
class LoadedPlugIn {
public:
    LoadedPlugIn(Module module, void* entry, uint32_t hostId)
        : module_(std::move(module)), entry_(reinterpret_cast<Entry>(entry)), hostId_(hostId)
    {}

    /// Passes on the plug-in's answer and its code.
    int Call(int32_t selector, Block& block, int* err) const
    {
        int code = 0;
        const int answer = entry_(hostId_, selector, &block, &code);
        Report(err, code);
        return answer;
    }

private:
    using Entry = int (*)(uint32_t, int32_t, Block*, int*);

    Module module_;
    Entry entry_;
    uint32_t hostId_;
};

/// The registered plug-ins of one family. A Record has a public `Info`, a `Path`, and a
/// `Fill(Block&)` that puts back into a block what the plug-in left for its later calls.
template <class Block, class Record>
struct PlugInFamily {
    const char* EntryName;
    const char* Extensions;
    int32_t DestroySelector;
    PlugInHost Host = {};
    std::vector<Record> Records = {};
    /// The plug-in that is in the middle of a movie or a recording.
    std::optional<LoadedPlugIn<Block>> Engaged = {};

    /// Fills the table from a folder tree, in place of what it held. A failure leaves it empty.
    int Initialize(const PlugInHost& host, const char* folder, RegisterPlugIn registerFile,
                   void (*sort)(), int* err)
    {
        Destroy();
        Host = host;
        const int succeeded = Guarded(err, [&] {
            const int code = mvScanPlugInFolder(folder, Extensions, registerFile);
            sort();
            return Report(err, code == 0 && Records.empty() ? MVERR_NO_PLUGIN : code);
        });
        if (!succeeded)
            Records.clear();
        return succeeded;
    }

    /// Takes leave of every plug-in that still loads, and empties the table.
    void Destroy()
    {
        for (const Record& record : Records) {
            Block block = NewBlock(record);
            CallOnce(record.Path, DestroySelector, block, nullptr);
        }
        Records.clear();
        Engaged.reset();
    }

    /// The record at a position; null, with MVERR_NO_PLUGIN, past the last.
    Record* At(size_t number, int* err)
    {
        if (number < Records.size())
            return &Records[number];
        Fail(err, MVERR_NO_PLUGIN);
        return nullptr;
    }

    bool HasFileNamedLike(std::string_view path) const
    {
        return std::ranges::any_of(Records, [&](const Record& record) {
            return mvGetFileNamefromFullPath(record.Path) == mvGetFileNamefromFullPath(path);
        });
    }

    Block NewBlock(const Record& record) const
    {
        Block block = {};
        block.Header.Size = sizeof block;
        block.Header.MainWindow = Host.MainWindow;
        block.Header.Language = Host.Language;
        record.Fill(block);
        return block;
    }

    std::optional<LoadedPlugIn<Block>> Load(const std::string& path, int* err) const
    {
        return Guarded(err, [&]() -> std::optional<LoadedPlugIn<Block>> {
            int code = MVERR_ENTRY_NOT_FOUND;
            auto module = Module::Load(path, code);
            if (void* entry = module ? module->FindExport(EntryName) : nullptr)
                return LoadedPlugIn<Block>(std::move(*module), entry, Host.Id);
            Fail(err, code);
            return std::nullopt;
        });
    }

    /// Loads a plug-in, calls it and unloads it. Each call holds the module for itself, so one
    /// may be made while another is still running its dialog.
    int CallOnce(const std::string& path, int32_t selector, Block& block, int* err) const
    {
        const auto plugIn = Load(path, err);
        return plugIn ? plugIn->Call(selector, block, err) : 0;
    }
};

} // namespace movra
