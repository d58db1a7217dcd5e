/*
 * Runs the open dialog with as many extra controls as the mode asks for. A plain dialog gets none,
 * a preview gets the panel at the right, and the other modes also get a row of options below.
 * Pointers to controls that were not made stay null, and `StoreOptions` goes by them to write only
 * the arguments that the mode has. It is called after the dialog is confirmed, so cancelling
 * leaves the arguments alone.
 */
#include "resources/dialogs/file_dialog.h"
#include "resources/dialogs/preview.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace movra {
namespace {

class OpenDlg : public FileDlg {
public:
    OpenDlg(FileRequest& request, OpenDialogMode mode, const OpenFileParams& params)
        : FileDlg(request, AcceptOpen)
    {
        if (mode == OpenDialogMode::Plain)
            return;
        auto* preview = new PreviewPanel(params.Capabilities);
        AddAtRight(preview);
        WatchSelection([this, preview] { preview->Select(SelectedPath()); });
        if (mode == OpenDialogMode::Preview)
            return;

        auto* row = new QHBoxLayout;
        AddBelow(row);
        option_ = MakeNamed<QCheckBox>("optionCheck",
                                       mode == OpenDialogMode::SelectOne   ? "&Select One"
                                       : mode == OpenDialogMode::LineLayer ? "&Line Layer"
                                                                           : "&Full Color View");
        option_->setChecked(params.Option);
        row->addWidget(option_);
        if (mode == OpenDialogMode::ViewOptions)
            AddViewOptions(*row, params);
        row->addStretch();
    }

    void StoreOptions() const
    {
        if (option_)
            mv_g_nArguments[kArgumentOption] = option_->isChecked();
        // The size list is made together with this box, so one test covers both.
        if (grayLayerView_) {
            mv_g_nArguments[kArgumentGrayLayerView] = grayLayerView_->isChecked();
            mv_g_nArguments[kArgumentSizeIndex] = sizes_->currentIndex();
        }
    }

private:
    void AddViewOptions(QBoxLayout& row, const OpenFileParams& params)
    {
        // Grey layers are not seen in full colour, but that choice comes back with the colours.
        grayLayerView_ = MakeNamed<QCheckBox>("grayLayerCheck", "&Gray Layer View");
        // If full colour is ticked, ticking gray stores true, then clears and disables that box;
        // unticking gray ticks and enables it again.
        connect(grayLayerView_, &QCheckBox::toggled, this, [this](bool isGray) {
            if (isGray)
                wasFullColor_ = option_->isChecked();
            option_->setChecked(!isGray && wasFullColor_);
            option_->setEnabled(!isGray);
        });
        // Set after connecting, so that an initial tick also goes through the handler. An unticked
        // start sends no signal, and `option_` keeps the value it was given.
        grayLayerView_->setChecked(params.GrayLayerView);

        sizes_ = MakeNamed<QComboBox>("sizeCombo");
        sizes_->addItems({"X 4", "X 3", "X 2", "1/1", "1/2", "1/3", "1/4"});
        // With seven entries, -1 becomes 0 and 9 becomes 6.
        sizes_->setCurrentIndex(std::clamp(params.SizeIndex, 0, sizes_->count() - 1));
        auto* label = new QLabel("&Size");
        label->setBuddy(sizes_);
        row.addWidget(grayLayerView_);
        row.addSpacing(12);
        row.addWidget(label);
        row.addWidget(sizes_);
    }

    QCheckBox* option_ = nullptr;
    QCheckBox* grayLayerView_ = nullptr;
    QComboBox* sizes_ = nullptr;
    bool wasFullColor_ = false;
};

} // namespace

bool mvwGetOpenFileName(FileRequest& request, OpenDialogMode mode, const OpenFileParams& params)
{
    OpenDlg dialog(request, mode, params);
    if (!dialog.Run())
        return false;
    dialog.StoreOptions();
    return true;
}

} // namespace movra
