/*
 * Keeps a table of effect plug-ins, finds them by type id, and passes dialog and filter requests
 * on to them. Registration asks each module for its description, its variable parameters and its
 * default fixed parameters, so that later queries are answered from the record without loading the
 * plug-in. Sorting then groups the effects by category, and the menu is built in that order.
 * Command numbers are stored in the same records, so the menu has to be built after initialization
 * for a command to lead back to its effect.
 */
#include "plugin-manager/effect_plug_ins.h"

#include "platform/menu.h"
#include "plugin-manager/call.h"
#include "utility/bytes.h"

#include <map>

using namespace movra;

namespace {

struct EffectPlugInRecord {
    EffectPlugInInfo Info = {};
    std::string Path;
    // Parameter n, counted from 1, is at index n - 1.
    std::vector<EffectVariableParam> Variables;
    // Exactly Info.FixedSize bytes, or empty when the effect has no fixed parameters.
    Bytes FixedDefaults;
    // Set once at registration. This record has no KeepState, so a change that a plug-in makes to
    // the value in a later block is dropped.
    uint32_t PrivateValue = 0;

    void Fill(EffectPlugInParam& block) const { block.PrivateValue = PrivateValue; }
};

PlugInFamily<EffectPlugInParam, EffectPlugInRecord> effects = {"MVEFFECTENTRY", "mpf",
                                                               EFFECT_DESTROY};

// The position in the table; past its end for an unknown effect.
size_t NumberOf(uint32_t typeId)
{
    const auto typeOf = [](const EffectPlugInRecord& record) { return record.Info.TypeId; };
    return std::ranges::find(effects.Records, typeId, typeOf) - effects.Records.begin();
}

const EffectPlugInRecord* mvFindEffectPlugInRecord(uint32_t typeId, int* err)
{
    return effects.At(NumberOf(typeId), err);
}

// Finding nothing is the good outcome here, so the lookup gets no place to store its code.
bool mvIsNewEffectPlugInType(uint32_t typeId)
{
    return mvFindEffectPlugInRecord(typeId, nullptr) == nullptr;
}

EffectPlugInRecord NewRecord(const std::string& path, const EffectPlugInParam& description)
{
    EffectPlugInRecord record;
    record.Path = path;
    record.PrivateValue = description.PrivateValue;

    EffectPlugInInfo& info = record.Info;
    info.FileVersion = mvGetPlugInVersion(path);
    info.InterfaceVersion = description.Header.InterfaceVersion;
    info.TypeId = description.TypeId;
    info.Reserved = description.Reserved;
    info.VariableCount = description.VariableCount;
    info.UsesMask = description.UsesMask;
    SetFieldText(info.Category, FieldText(description.Category));
    SetFieldText(info.Name, FieldText(description.Name));
    info.FixedSize = description.FixedSize;
    info.MenuResource = description.MenuResource;
    info.SortsLast = description.SortsLast;
    return record;
}

// Expects the plug-in to be loaded already and record.Info to be filled, since VariableCount and
// FixedSize decide what is asked. On false the record may be half filled, and the caller drops it.
bool AskForParameters(const LoadedPlugIn<EffectPlugInParam>& plugIn, EffectPlugInParam& block,
                      EffectPlugInRecord& record, int* err)
{
    for (uint32_t number = 1; number <= record.Info.VariableCount; ++number) {
        // One block serves all these calls, so the private value is written afresh in case the
        // previous call changed it.
        record.Fill(block);
        block.VariableNumber = number;
        if (!plugIn.Call(EFFECT_GET_VARIABLE_PARAM, block, err))
            return false;
        HoldToField(record.Variables.emplace_back(block.Variable).Name);
    }
    if (record.Info.FixedSize == 0)
        return true;

    const OwnedHandle defaults(mvAlloc(record.Info.FixedSize, err));
    record.Fill(block);
    block.FixedParams = defaults.Get();
    if (!defaults || !plugIn.Call(EFFECT_INIT_FIXED_PARAM, block, err))
        return false;
    // Declared after defaults and so destroyed before it: the lock goes first, then the memory.
    const LockedHandle filled(defaults.Get());
    record.FixedDefaults.assign(filled.Data().begin(), filled.Data().end());
    // The handle's data need not be as long as was asked for; this cuts or extends the copy to
    // FixedSize, the length that mvEffectPlugInInitFixedParam relies on.
    record.FixedDefaults.resize(record.Info.FixedSize);
    return true;
}

int mvRegisterEffectPlugIn(const std::string& path)
{
    int err = 0;
    EffectPlugInParam block = effects.NewBlock({});
    // Loaded once and held until the function returns, because registration makes several calls in
    // a row.
    const auto plugIn = effects.Load(path, &err);
    // A type id that is already in the table is passed over, so the first plug-in to claim an id
    // keeps it. The result is whatever code the calls left, 0 if there was none.
    if (!plugIn || !plugIn->Call(EFFECT_GET_INFORMATION, block, &err) ||
        !mvIsNewEffectPlugInType(block.TypeId))
        return err;

    EffectPlugInRecord record = NewRecord(path, block);
    // Comes before the parameters are asked for, so an effect may be announced and still not enter
    // the table.
    AnnouncePlugIn(effects.Host, record.Info.Name);
    if (!AskForParameters(*plugIn, block, record, &err))
        return err;
    effects.Records.push_back(std::move(record));
    return 0;
}

// Sorts in two passes: the whole table by category, then each run of equal categories by name. The
// second pass needs the first, since it only finds neighbours.
void mvSortEffectPlugIn()
{
    auto& records = effects.Records;
    SortByText(records.begin(), records.end(), [](const EffectPlugInRecord& record) {
        // The byte 0xFF does not occur in UTF-8 text, so the prefix sets these categories apart
        // from ordinary ones and is meant to sort after them.
        return std::string(record.Info.SortsLast ? "\xFF\xFF" : "") + record.Info.Category;
    });
    for (auto first = records.begin(); first != records.end();) {
        // Finds the end of the run that begins at first. With the categories Blur, blur, Color the
        // first run is the two blurs, and the next begins at Color.
        const auto last = std::find_if(first, records.end(), [&](const EffectPlugInRecord& record) {
            return !EqualsIgnoringCase(record.Info.Category, first->Info.Category);
        });
        SortByText(first, last, [](const EffectPlugInRecord& record) { return record.Info.Name; });
        first = last;
    }
}

int mvInitEffectPlugInTable(const PlugInHost& host, const char* folder, int* err)
{
    return effects.Initialize(host, folder, mvRegisterEffectPlugIn, mvSortEffectPlugIn, err);
}

// What the host's records for the dialog and for the filter have in common.
template <class Param>
auto NewCall(uint32_t typeId, const Param& param, int* err)
{
    // For an unknown type NumberOf gives the table's size, which At turns down. The block can
    // still be filled, and running the call then answers 0.
    PlugInCall call(effects, NumberOf(typeId), err);
    call.Block.FixedParams = param.FixedParams;
    call.Block.MaskImage = param.MaskImage;
    call.Block.ThreadCount = param.ThreadCount;
    call.Block.Abort = param.Abort;
    return call;
}

} // namespace

int mvInitializeEffectPlugIn_J(MvWindow mainWindow, const char* folder, uint32_t hostId, int* err)
{
    return mvInitEffectPlugInTable({mainWindow, MV_LANGUAGE_JAPANESE, hostId}, folder, err);
}

int mvInitializeEffectPlugIn_E(MvWindow mainWindow, const char* folder, uint32_t hostId, int* err)
{
    return mvInitEffectPlugInTable({mainWindow, MV_LANGUAGE_ENGLISH, hostId}, folder, err);
}

void mvDestroyEffectPlugIn()
{
    effects.Destroy();
}

uint32_t mvGetEffectPlugInCount()
{
    return effects.Records.size();
}

int mvGetEffectPlugInInformation(uint32_t typeId, EffectPlugInInfo* info, int* err)
{
    return Describe(mvFindEffectPlugInRecord(typeId, err), info);
}

int mvGetEffectPlugInVariableParam(uint32_t typeId, uint32_t number, EffectVariableParam* variable,
                                   int* err)
{
    const EffectPlugInRecord* record = mvFindEffectPlugInRecord(typeId, err);
    // Zero must be ruled out before the subtraction below, which would wrap around in unsigned
    // arithmetic.
    if (!record || number < 1 || number > record->Variables.size())
        return 0;
    *variable = record->Variables[number - 1];
    return 1;
}

int mvEffectPlugInInitFixedParam(uint32_t typeId, MemHandle fixedParams, int* err)
{
    const EffectPlugInRecord* record = mvFindEffectPlugInRecord(typeId, err);
    if (!record || record->FixedDefaults.empty())
        return 0;
    const LockedHandle destination(fixedParams);
    // A larger destination is accepted, and the bytes past the defaults are left as they were.
    if (destination.Data().size() < record->FixedDefaults.size())
        return Fail(err, MVERR_INVALID_PARAMETER);
    std::ranges::copy(record->FixedDefaults, destination.Data().begin());
    return 1;
}

int mvEffectPlugInSettingDialog(uint32_t typeId, EffectSettingDialogParam param, int* err)
{
    // The parent and the dialog pointer are not set here, because RunDialog puts them into the
    // header.
    auto call = NewCall(typeId, param, err);
    call.Block.PreviewImage = param.PreviewImage;
    call.Block.PreviewWindow = param.PreviewWindow;
    call.Block.Context = param.Context;
    call.Block.DrawImage = param.DrawImage;
    call.Block.Host = param.Host;
    return call.RunDialog(EFFECT_SETTING_DIALOG, param.ParentWindow, param.DialogWindow);
}

int mvEffectPlugInDoFilter(uint32_t typeId, EffectDoFilterParam param, int* err)
{
    auto call = NewCall(typeId, param, err);
    call.Block.Image = param.Image;
    call.Block.Values = param.Values;
    call.Block.Progress = param.Progress;
    return call.Run(EFFECT_DO_FILTER);
}

int mvInsertMenuEffectPlugIn(MvMenu menu, uint32_t firstCommand)
{
    if (effects.Records.empty())
        return 0;
    return Guarded(nullptr, [&] {
        DeleteFirstMenuItem(menu);
        // The keys are views of the text in the records, so the table must not change while the
        // map is in use.
        std::map<std::string_view, MvMenu> subMenus;
        uint32_t command = firstCommand;
        for (EffectPlugInRecord& record : effects.Records) {
            MvMenu& subMenu = subMenus[record.Info.Category];
            // The map already counts the new entry, hence the - 1. For Blur, Blur, Color the first
            // effect puts a submenu at position 0, the second reuses it, and Color goes to
            // position 1.
            if (!subMenu)
                subMenu = InsertSubMenu(menu, int(subMenus.size()) - 1, record.Info.Category);
            // Numbers run through the whole table without restarting at a submenu: from 500, three
            // effects get 500, 501 and 502.
            record.Info.MenuCommand = command++;
            AppendMenuItem(subMenu, record.Info.Name, record.Info.MenuCommand);
        }
        return 1;
    });
}

int mvMenuIDToEffectPlugInType(uint32_t command, uint32_t /*ignored*/, uint32_t* typeId)
{
    for (const EffectPlugInRecord& record : effects.Records) {
        // Effects that are not in a menu yet have MenuCommand 0, so a command of 0 must not match
        // them.
        if (command != 0 && record.Info.MenuCommand == command) {
            *typeId = record.Info.TypeId;
            return 1;
        }
    }
    // Here typeId has not been written to.
    return 0;
}
