/*
 * Builds popup menus from the sheet, the parameter table or a plug-in, runs them and turns the
 * picked entry back into a number. AddEntry stores that number as the action's data and Choose
 * reads it back, so the order of entries and the separators between them do not affect the answer.
 * Choose blocks until the menu closes.
 */
#include "xsheet/header/choosers.h"

#include "core/messages/pending_error.h"
#include "core/values/parameters.h"
#include "platform/module.h"
#include "plugin-manager/effect_plug_ins.h"
#include "ui/hub.h"

#include <QMenu>

#include <string_view>

namespace movra {
namespace {

QString MenuText(const std::string& name)
{
    // An ampersand in a name is no shortcut.
    return QString::fromStdString(name).replace('&', "&&");
}

// Runs a menu whose entries carry their answer as data.
std::optional<int> Choose(QMenu& menu, QWidget& owner, QPoint at, int checked)
{
    QAction* under = nullptr;
    for (QAction* action : menu.actions()) {
        // A separator has no data, which reads as 0 and would otherwise match a checked entry of
        // 0, such as the camera.
        if (!action->isSeparator() && action->data().toInt() == checked) {
            action->setCheckable(true);
            action->setChecked(true);
            under = action;
        }
    }
    // Qt places the menu so that `under` lies at the point. When no entry matched it is null, and
    // the menu simply opens there.
    const QAction* chosen = menu.exec(owner.mapToGlobal(at), under);
    return chosen ? std::optional(chosen->data().toInt()) : std::nullopt;
}

QAction* AddEntry(QMenu& menu, const QString& text, int answer)
{
    QAction* action = menu.addAction(text);
    action->setData(answer);
    return action;
}

// The plug-in's menu of its parameters' names that the registration's language chose, or null.
const EffectParameterMenu* FindParameterMenu(const Module& plugIn, uint32_t resource)
{
    // The table belongs to the plug-in and ends at an Id of 0, so the result holds only while the
    // module stays loaded. A resource of 0, an absent table or an entry without items gives null,
    // which the caller takes as no names.
    const auto* menus =
        static_cast<const EffectParameterMenu*>(plugIn.FindExport("MVPARAMETERMENUS"));
    for (; resource != 0 && menus && menus->Id != 0; ++menus) {
        if (menus->Id == resource)
            return menus->Items ? menus : nullptr;
    }
    return nullptr;
}

// One entry for each line, numbered from 1 up to `count`, with a separator for each empty line.
// The texts are copied, so they outlive the plug-in.
void AddParameterNames(QMenu& menu, std::string_view items, int count)
{
    int number = 0;
    // A line counts only if a newline ends it, so text after the last newline is dropped.
    // Separators use up no number: with a count of 2, the lines Size, empty and Angle give Size as
    // 1, a separator, and Angle as 2.
    for (size_t end = items.find('\n'); end != std::string_view::npos && number < count;
         end = items.find('\n')) {
        const std::string_view line = items.substr(0, end);
        if (line.empty())
            menu.addSeparator();
        else
            AddEntry(menu, QString::fromUtf8(line.data(), qsizetype(line.size())), ++number);
        items.remove_prefix(end + 1);
    }
}

} // namespace

std::optional<int> cmPopupLayerMenu(QWidget& owner, const ScoreData& score, QPoint at)
{
    QMenu menu(&owner);
    const int tap = score.Header.CurrentTap;
    // Bold follows the tap alone and is independent of the check mark, which Choose sets for the
    // current column. Several entries can therefore be bold at once.
    const auto add = [&](const std::string& name, int column, int onTap) {
        QAction* action = AddEntry(menu, MenuText(name), column);
        if (onTap == tap) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    };
    add(score.Camera.Name, 0, score.Camera.Tap);
    for (int layer = 0; layer < std::ssize(score.Layers); ++layer)
        add(score.Layers[layer].Name, layer + 1, score.Layers[layer].Tap);
    return Choose(menu, owner, at, score.Header.CurrentColumn);
}

std::optional<int> cmPopupTapMenu(QWidget& owner, const ScoreData& score, QPoint at, int checked)
{
    QMenu menu(&owner);
    for (int tap = 0; tap < std::ssize(score.Taps); ++tap)
        AddEntry(menu, MenuText(score.Taps[tap].Name), tap);
    return Choose(menu, owner, at, checked);
}

std::optional<int> cmPopupCelBankMenu(QWidget& owner, const ScoreData& score, QPoint at,
                                      int checked, bool withNone)
{
    QMenu menu(&owner);
    if (withNone)
        AddEntry(menu, "=", kNone);
    for (int celBank = 0; celBank < std::ssize(score.CelBanks); ++celBank)
        AddEntry(menu, MenuText(score.CelBanks[celBank].Name), celBank);
    return Choose(menu, owner, at, checked);
}

std::optional<ParameterID> cmParameterPopup(QWidget& owner, QPoint at, ParameterID checked)
{
    using enum ParameterID;
    // Relies on the order of the enum: the camera's parameters come before Cel, and each group is
    // walked from its first id to its last. An id that FindParameter does not know is a gap.
    const bool isCamera = static_cast<int>(checked) < static_cast<int>(Cel);
    const auto first = static_cast<int>(isCamera ? TapPositionX : Cel);
    const auto last = static_cast<int>(isCamera ? CameraMotionBlur : LayerMotionBlur);
    QMenu menu(&owner);
    // Starts true so that a gap at the front adds no separator. A run of gaps adds just one:
    // known, gap, gap, known gives a single line between the two entries.
    bool separated = true;
    for (int id = first; id <= last; ++id) {
        const ParameterInfo* info = FindParameter(static_cast<ParameterID>(id));
        if (!info) {
            if (!separated)
                menu.addSeparator();
            separated = true;
            continue;
        }
        AddEntry(menu, info->Name, id);
        separated = false;
    }
    const auto chosen = Choose(menu, owner, at, static_cast<int>(checked));
    return chosen ? std::optional(static_cast<ParameterID>(*chosen)) : std::nullopt;
}

std::optional<int> cmPopupEffectValueSelect(QWidget& owner, QPoint at,
                                            const EffectLayerRecord& effect)
{
    EffectPlugInInfo info = {};
    int err = 0;
    std::optional<Module> plugIn;
    // The load is tried only if the lookup succeeds. `err` comes from whichever step failed, and
    // both failures end in the same message.
    if (mvGetEffectPlugInInformation(effect.PlugInId, &info, &err))
        plugIn = Module::Load(info.Path, err);
    if (!plugIn) {
        cmSetErrorID(Message::PlugInNotFound,
                     {.Text1 = effect.Name,
                      .Diagnostic = "cmPopupEffectValueSelect LoadLibrary failure :",
                      .Code = err,
                      .Force = true});
        ShowPendingError();
        return std::nullopt;
    }
    QMenu menu(&owner);
    if (const EffectParameterMenu* names = FindParameterMenu(*plugIn, info.MenuResource))
        AddParameterNames(menu, names->Items, effect.VariableCount);
    // Without a matching menu, or with a VariableCount of 0, no entry was added. The menu is then
    // not run and no error is set.
    return menu.isEmpty() ? std::nullopt : Choose(menu, owner, at, effect.ShownVariable);
}

} // namespace movra
