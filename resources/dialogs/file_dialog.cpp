#include "resources/dialogs/file_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>

#include <cstring>

namespace movra {

std::vector<FileType> ReadFileTypes(const char* filter)
{
    const auto take = [&filter] {
        return QString::fromUtf8(std::exchange(filter, filter + std::strlen(filter) + 1));
    };
    std::vector<FileType> types;
    while (filter && *filter) {
        const QString name = take();
        types.push_back({name, take().split(';', Qt::SkipEmptyParts)});
    }
    return types;
}

FileDlg::FileDlg(FileRequest& request, AcceptMode mode)
    : QFileDialog(request.Place.Owner), request_(request)
{
    setOption(DontUseNativeDialog);
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen ? ExistingFile : AnyFile);
    if (!request.Title.isEmpty())
        setWindowTitle(request.Title);
    if (!request.InitialDir.empty() && QFileInfo(ToQPath(request.InitialDir)).isDir())
        setDirectory(ToQPath(request.InitialDir));

    // Qt reads a type's patterns from its text, in a form of its own. The user sees the name.
    QStringList filters;
    for (const auto& type : request.Types)
        filters << QString("%1 (%2)").arg(filters.size()).arg(type.Patterns.join(' '));
    if (!filters.isEmpty()) {
        setNameFilters(filters);
        selectNameFilter(filters.value(request.FilterIndex - 1, filters.front()));
    }
    for (int i = 0; i < filters.size(); ++i)
        TypeList().setItemText(i, request.Types[i].Name);
    if (!request.File.empty())
        selectFile(ToQPath(request.File));

    // When the name is emptied Qt selects the folder itself, and may keep it so beside the file
    // that is typed next. The dialog could then not be confirmed.
    connect(&NameEdit(), &QLineEdit::textChanged, this, [this] {
        if (selectedFiles().size() > 1 || NameEdit().text().isEmpty())
            findChild<QListView*>("listView")->clearSelection();
    });
}

bool FileDlg::Run()
{
    if (mvwRunDialog(*this, request_.Place.Placement, request_.Place.DialogWindow) != kDialogOk)
        return false;
    request_.File = FromQPath(SelectedPath());
    request_.FilterIndex = TypeList().currentIndex() + 1;
    mv_g_nArguments[kArgumentTypeCount] = TypeList().count();
    mv_g_nArguments[kArgumentTypeIndex] = TypeList().currentIndex();
    return true;
}

QLineEdit& FileDlg::NameEdit() const
{
    return *findChild<QLineEdit*>("fileNameEdit");
}

QComboBox& FileDlg::TypeList() const
{
    return *findChild<QComboBox*>("fileTypeCombo");
}

QString FileDlg::SelectedPath() const
{
    return NameEdit().text().isEmpty() ? QString() : selectedFiles().value(0);
}

void FileDlg::WatchSelection(std::function<void()> listener)
{
    // Queued, so that the dialog has taken the change in before it is asked about it.
    connect(&NameEdit(), &QLineEdit::textChanged, this, std::move(listener), Qt::QueuedConnection);
}

void FileDlg::AddAtRight(QWidget* panel)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    resize(width() + panel->sizeHint().width(), height());
}

void FileDlg::AddBelow(QLayout* row)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addLayout(row, grid->rowCount(), 1, 1, -1);
}

} // namespace movra
