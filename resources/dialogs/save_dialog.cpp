#include "plugin-manager/file_plug_ins.h"
#include "resources/dialogs/file_dialog.h"
#include "utility/file/path.h"

#include <QComboBox>
#include <QLineEdit>

namespace movra {
namespace {

class SaveDlg : public FileDlg {
public:
    SaveDlg(FileRequest& request, const SaveFileParams& params)
        : FileDlg(request, AcceptSave), params_(params)
    {
        connect(&TypeList(), &QComboBox::activated, this, [this] { CorrectExtension(); });
    }

private:
    // The name of a folder is not a file's, but a way to get there.
    bool NamesFile() const
    {
        return !SelectedPath().isEmpty() && !QFileInfo(SelectedPath()).isDir();
    }

    /// Gives the typed name the chosen type's extension; false when there was no need.
    bool CorrectExtension()
    {
        if (Request().Types.empty() || !NamesFile())
            return false;
        const QString pattern = Request().Types[TypeList().currentIndex()].Patterns.value(0);
        const std::string name = FromQPath(NameEdit().text());
        const std::string extension = FromQPath(pattern.mid(2));
        if (!pattern.startsWith("*.") || extension == "*" || HasExtension(name, extension))
            return false;
        NameEdit().setText(ToQPath(mvwChangeFileType(name, extension)));
        return true;
    }

    bool WouldLoseGrayLayers() const
    {
        uint32_t number = 0;
        FilePlugInInfo plugIn;
        return params_.HasGrayLayers && NamesFile() &&
               mvGetFilePlugInNumber(FromQPath(SelectedPath()).c_str(), params_.Capabilities,
                                     &number, nullptr) &&
               mvGetFilePlugInInformation(number, &plugIn, nullptr) &&
               !(plugIn.Format.WriteDataKinds & FPDATA_GREY_LAYER);
    }

    // A corrected name is shown, for the user to confirm.
    void accept() override
    {
        if (WouldLoseGrayLayers())
            ResMessageBox(this, "Gray Layer data can not be saved in this format!");
        else if (!CorrectExtension())
            FileDlg::accept();
    }

    SaveFileParams params_;
};

} // namespace

bool mvwGetSaveFileName(FileRequest& request, const SaveFileParams& params)
{
    return SaveDlg(request, params).Run();
}

} // namespace movra
