/*
 * Runs the preference pages as tabs over one working copy, so that what is in force does not
 * change before OK. Leaving a tab, or pressing OK, makes the front page store its controls in that
 * copy, and a page that refuses keeps the dialog where it is. Once OK has gone through, the
 * command compares the old values with the new and has the Stage window resized or redrawn.
 */
#include "app/preferences/preferences_dialog.h"

#include "app/preferences/preference_pages.h"
#include "stage/stage_window.h"
#include "ui/common_dialog.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"

#include <QFormLayout>
#include <QTabWidget>

namespace movra {
namespace {

class PreferenceDlg : public CommonDlg {
public:
    explicit PreferenceDlg(PreferenceInfo& live)
        : CommonDlg("Preferences"), live_(live), copy_(live), tabs_(new QTabWidget)
    {
        tabs_->setObjectName("preferenceTabs");
        for (const PreferencePageEntry& entry : MakePreferencePages(copy_, live_))
            tabs_->addTab(entry.Page, entry.Title);
        Form().addRow(tabs_);
        // A page that refuses its controls stays in front.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
            // The signal comes when the new tab is already in front, so front_ still names the
            // page being left.
            if (index == front_ || isTurningBack_)
                return;
            if (Page(front_).Store()) {
                front_ = index;
                return;
            }
            isTurningBack_ = true;
            tabs_->setCurrentIndex(front_);
            isTurningBack_ = false;
        });
    }

private:
    PreferencePage& Page(int index) const
    {
        return static_cast<PreferencePage&>(*tabs_->widget(index));
    }

    bool OnOk() override
    {
        // The other pages stored themselves when they were left, or were never shown, so only the
        // front one remains.
        if (!Page(front_).Store())
            return false;
        live_ = copy_;
        return true;
    }

    PreferenceInfo& live_;
    PreferenceInfo copy_;
    QTabWidget* tabs_;
    int front_ = 0;
    bool isTurningBack_ = false;
};

bool HasStageChanged(const PreferenceInfo& before, const PreferenceInfo& after)
{
    return before.StageWidth != after.StageWidth || before.StageHeight != after.StageHeight ||
           before.StageCenterX != after.StageCenterX || before.StageCenterY != after.StageCenterY ||
           before.StageBackColor != after.StageBackColor ||
           before.DoesEffectWhenDrawStage != after.DoesEffectWhenDrawStage;
}

} // namespace

void cmSettingPreference()
{
    PreferenceInfo& live = Preferences().General;
    // Taken by value, since OK overwrites live through the dialog's reference.
    const PreferenceInfo before = live;
    PreferenceDlg dialog(live);
    if (!dialog.Ask())
        return;
    auto* stage = dynamic_cast<StageWnd*>(FindTopMDIChild(MDIChildKind::Stage));
    if (!stage || !HasStageChanged(before, live))
        return;
    mvTimeCursor();
    // A new size goes through OnStageResized with the old one: 640 x 480 made 720 x 480 passes
    // {640, 480}.
    if (before.StageWidth != live.StageWidth || before.StageHeight != live.StageHeight)
        stage->OnStageResized({before.StageWidth, before.StageHeight});
    else
        stage->Refresh(SheetChange::Everything);
}

} // namespace movra
