/*
 * Lets the user choose a folder, in one of two modal forms. The first keeps the open folder in
 * `folder_` and rebuilds its list and drive box from it in `Enter`, whichever control the user
 * went through. The second keeps no folder of its own and reads it from the current item of a tree
 * over a file system model. The two functions at the end run the forms and write to the caller's
 * variables only when the form is confirmed.
 */
#include "platform/system_file.h"
#include "resources/controls/edit_filter.h"
#include "resources/dialogs/common.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace movra {
namespace {

constexpr QSize kListSize(340, 240);

// A label that shows the end of a path that is too long for it.
class PathLabel : public QLabel {
public:
    // The width is fixed to the one that `SetPath` shortens to, and plain text keeps a folder name
    // that looks like markup from being formatted.
    PathLabel()
    {
        setObjectName("folderText");
        setTextFormat(Qt::PlainText);
        setFixedWidth(kListSize.width());
    }

    void SetPath(const QString& path)
    {
        setText(fontMetrics().elidedText(path, Qt::ElideLeft, kListSize.width()));
    }
};

class NewFolderDlg : public FormDlg {
public:
    explicit NewFolderDlg(QWidget* owner)
        : FormDlg(owner, "Input New Folder Name"),
          name_(AddEdit("New Folder &Name :", "nameEdit", 256, {}))
    {
        mvwSubclassCtrl(name_, EditFilter::Path);
    }

    QString Name() const { return name_.text(); }

private:
    // An empty name has to stop here: `MakeFolder` would join it to the open folder and get that
    // same folder's path back.
    bool OnOk() override
    {
        if (!Name().isEmpty())
            return true;
        ResMessageBox(this, "Please input folder name.");
        name_.setFocus();
        return false;
    }

    QLineEdit& name_;
};

// What stands for drives: the root, the user's home, and the disks that have been mounted for use.
QStringList ListDrives()
{
    // The root must stay first, since `Enter` falls back on entry 0 when no other drive holds the
    // folder.
    QStringList drives = {QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        for (const char* place : {"/media/", "/mnt/", "/run/media/"}) {
            // The added slash lets a disk mounted at /mnt itself match "/mnt/", while one at /mnt2
            // still does not.
            if ((volume.rootPath() + '/').startsWith(place))
                drives << volume.rootPath();
        }
    }
    // A mount point may also be the home folder or be listed twice. The first of equal entries
    // stays, so the root keeps its place.
    drives.removeDuplicates();
    return drives;
}

// Draws each folder of the list as far in as it lies deep, so that its text is its name alone and
// typing the name's first letters finds it.
class IndentDelegate : public QStyledItemDelegate {
public:
    static constexpr int kDepthRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves, so the room for the text shrinks by the indent; `sizeHint`
        // asks for that much more.
        indented.rect.setLeft(option.rect.left() + Indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(option, index), 0);
    }

private:
    static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        // A folder at depth 3 is moved in by three times the width of two spaces. An item without
        // a depth reads as 0.
        return index.data(kDepthRole).toInt() * option.fontMetrics.horizontalAdvance("  ");
    }
};

class SelectFolderDlg : public FormDlg {
public:
    explicit SelectFolderDlg(const FileRequest& request)
        : FormDlg(request.Place.Owner, request.Title.isEmpty() ? "Select Folder" : request.Title),
          place_(request.Place), path_(new PathLabel), list_(MakeNamed<QListWidget>("folderList")),
          drives_(MakeNamed<QComboBox>("driveCombo"))
    {
        auto* label = new QLabel("Current &Folder:");
        label->setBuddy(list_);
        list_->setFixedSize(kListSize);
        list_->setItemDelegate(new IndentDelegate(list_));
        drives_->addItems(ListDrives());
        Form().addRow(label);
        Form().addRow(path_);
        Form().addRow(list_);
        Form().addRow("&Drive:", drives_);
        Buttons().button(QDialogButtonBox::Ok)->setText("Select");
        // The reset role neither accepts nor rejects the form, so it stays open while a folder is
        // made.
        QPushButton* newFolder = Buttons().addButton("&New Folder", QDialogButtonBox::ResetRole);
        newFolder->setObjectName("newFolderButton");

        connect(list_, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { Enter(item->data(Qt::UserRole).toString()); });
        // `textActivated` comes only from the user's choice. The index that `Enter` sets itself
        // therefore does not call `Enter` again.
        connect(drives_, &QComboBox::textActivated, this,
                [this](const QString& root) { Enter(root); });
        connect(newFolder, &QPushButton::clicked, this, [this] { MakeFolder(); });
        // This comes last because it fills the list, the label and the drive box made above.
        Enter(StartingFolder(request.InitialDir));
    }

    QString Folder() const { return folder_; }

private:
    // Enter in the list opens a folder, and must not also choose it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!list_->hasFocus() || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
            FormDlg::keyPressEvent(event);
    }

    void AddItem(const QString& path, bool isOpen)
    {
        // The root needs its own case twice: its file name is empty, so its path is shown, and its
        // one slash would count as depth 1 instead of 0. Below it the slashes give the depth:
        // /home is 1 and /home/ann is 2.
        const bool isRoot = path == QDir::rootPath();
        auto* item = new QListWidgetItem(
            style()->standardIcon(isOpen ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
            isRoot ? path : QFileInfo(path).fileName(), list_);
        item->setData(Qt::UserRole, path);
        item->setData(IndentDelegate::kDepthRole, isRoot ? 0 : int(path.count('/')));
    }

    // The list shows the way down to the folder, and then what it holds.
    void Enter(const QString& path)
    {
        // The cleaned path has no trailing slash, except for the root, and no doubled ones; the
        // joins and prefix tests below count on that.
        folder_ = QDir::cleanPath(path);
        path_->SetPath(folder_);
        list_->clear();
        AddItem(QDir::rootPath(), true);
        // For /home/ann this grows to "/home" and then "/home/ann". At the root it stays empty, so
        // that a folder inside becomes "/usr" and not "//usr".
        QString above;
        for (const QString& name : folder_.split('/', Qt::SkipEmptyParts))
            AddItem(above += '/' + name, true);
        // Done before the contents are added, while the last row is still the open folder.
        list_->setCurrentRow(list_->count() - 1);
        // Hidden folders are left out, as the filter does not ask for them. A folder that cannot
        // be read adds no rows.
        for (const QString& name : QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            AddItem(above + '/' + name, false);

        // The last match wins, and entry 0 always matches. With the drives "/" and "/home/ann",
        // the folder /home/ann/pics selects entry 1, but /home/annex stays at 0, because the slash
        // makes whole names match.
        for (int i = 0; i < drives_->count(); ++i) {
            if (i == 0 || (folder_ + '/').startsWith(drives_->itemText(i) + '/'))
                drives_->setCurrentIndex(i);
        }
    }

    void MakeFolder()
    {
        NewFolderDlg question(this);
        if (question.Run(place_.Placement, place_.DialogWindow) != kDialogOk)
            return;
        // Cleaning also removes the doubled slash that the join gives when the open folder is the
        // root.
        const QString path = QDir::cleanPath(folder_ + '/' + question.Name());
        if (int err = 0; !CreateFolder(FromQPath(path), err))
            return ResMessageBox(this, SystemErrorText(err));
        // The new folder goes to the end, whatever its name, until the next `Enter` lists the
        // contents afresh. It is selected but not opened, so `Folder` still gives the folder that
        // was open before.
        AddItem(path, false);
        list_->setCurrentRow(list_->count() - 1);
    }

    DialogPlace place_;
    PathLabel* path_;
    QListWidget* list_;
    QComboBox* drives_;
    QString folder_;
};

class BrowseFolderDlg : public FormDlg {
public:
    BrowseFolderDlg(QWidget* owner, const QString& path, const BrowseFolderParams& params)
        : FormDlg(owner, "Browse For Folder"), tree_(MakeNamed<QTreeView>("folderTree"))
    {
        // Left empty for any other choice, which makes the tree start at the top of the file
        // system.
        QString root;
        if (params.Root == FolderRoot::Home)
            root = QDir::homePath();
        else if (params.Root == FolderRoot::Documents)
            root = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        model_.setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
        model_.setIconProvider(&icons_);
        tree_->setModel(&model_);
        tree_->setRootIndex(model_.setRootPath(root));
        tree_->setFixedSize(kListSize);
        tree_->setHeaderHidden(true);
        for (int column = 1; column < model_.columnCount(); ++column)
            tree_->hideColumn(column);

        auto* title = new QLabel(params.Title);
        title->setTextFormat(Qt::PlainText);
        auto* status = new PathLabel;
        Form().addRow(title);
        Form().addRow(status);
        Form().addRow(tree_);
        // `setModel` gives the tree its selection model, so it must come before this; the first
        // selection must come after, or the label would miss it.
        connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, status] { status->SetPath(Folder()); });
        // The folders above the first selection fill in just after it, and push it out of sight.
        const auto keepInSight = [this, opening = QDeadlineTimer(1000)] {
            // The time runs from the form's construction. After one second, folders that load late
            // no longer move what the user has scrolled to.
            if (!opening.hasExpired())
                tree_->scrollTo(tree_->currentIndex(), QTreeView::PositionAtCenter);
        };
        connect(&model_, &QFileSystemModel::layoutChanged, this, keepInSight, Qt::QueuedConnection);
        // A path that the model cannot find gives an invalid index, and then nothing is selected.
        tree_->setCurrentIndex(model_.index(path));
    }

    QString Folder() const { return model_.filePath(tree_->currentIndex()); }

private:
    // Without a current item the path is empty, and there is nothing to hand back.
    bool OnOk() override { return !Folder().isEmpty(); }

    // Declared before the model, and so destroyed after it, because the model keeps only a pointer
    // to it.
    QFileIconProvider icons_;
    QFileSystemModel model_;
    QTreeView* tree_;
};

} // namespace

// The folder comes back in `File`; `InitialDir` is read but not changed.
bool mvwSelectFolderDlg(FileRequest& request)
{
    SelectFolderDlg dialog(request);
    if (dialog.Run(request.Place.Placement, request.Place.DialogWindow) != kDialogOk)
        return false;
    request.File = FromQPath(dialog.Folder());
    return true;
}

// `path` is both the folder selected at first and the result. It is left as it was if the form is
// cancelled.
bool mvwBrowseForFolder(QWidget* owner, std::string& path, const BrowseFolderParams& params)
{
    BrowseFolderDlg dialog(owner, ToQPath(path), params);
    if (dialog.Run(owner, params.DialogWindow) != kDialogOk)
        return false;
    path = FromQPath(dialog.Folder());
    return true;
}

} // namespace movra
