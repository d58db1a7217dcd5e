#include "resources/dialogs/file_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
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

namespace {

// The columns of the detail view.
enum { kSizeColumn = 1, kTypeColumn, kDateColumn };

// What the detail view calls a file's type: its kind, where the system knows it, and otherwise,
// as for the cels and sheets of this program, its extension.
QString FileTypeName(const QMimeType& kind, const QString& extension)
{
    if (!kind.isDefault())
        return kind.comment().isEmpty() ? kind.name() : kind.comment();
    return extension.isEmpty() ? QStringLiteral("File") : extension.toUpper() + " File";
}

class FileTypeNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        return FileTypeName(QMimeDatabase().mimeTypeForFile(info), info.suffix());
    }
};

// One for every dialog; it is never destroyed, since a dialog's model may still ask it as it goes.
QAbstractFileIconProvider& GetFileTypeNames()
{
    static auto* names = new FileTypeNames;
    return *names;
}

// What a column can show at its widest: sizes in each unit, the types of folders and of the files
// that the dialog offers, dates with two-figure days and hours in each month.
QStringList WidestTexts(int column, const QFileSystemModel& model,
                        const std::vector<FileType>& types)
{
    const QLocale locale = QLocale::system();
    QStringList texts;
    for (int power = 0; column == kSizeColumn && power <= 5; ++power)
        texts << locale.formattedDataSize((qint64(1024) << (10 * power)) - 1);
    if (column == kTypeColumn) {
        const QMimeDatabase kinds;
        texts << model.iconProvider()->type(QFileInfo(QCoreApplication::applicationDirPath()));
        for (const FileType& type : types) {
            for (const QString& pattern : type.Patterns)
                texts << FileTypeName(
                    kinds.mimeTypeForFile("name" + pattern.mid(1), QMimeDatabase::MatchExtension),
                    QFileInfo(pattern).suffix());
        }
    }
    for (int month = 1; column == kDateColumn && month <= 12; ++month)
        texts << locale.toString(QDateTime(QDate(2000, month, 28), QTime(23, 58, 58)),
                                 QLocale::ShortFormat);
    return texts;
}

// The width that the view gives an item showing `text`.
int ItemWidth(const QTreeView& view, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, &view).width();
}

// The side bar at most this many average characters wide, when it widens for its places' names.
constexpr int kMostSideBarCharacters = 24;

// Draws the side bar's places as its own drawing does, but no wider than the bar, where a long name
// loses its middle, and tells a place's whole path when the mouse rests on it.
class SideBarPlaces : public QAbstractItemDelegate {
public:
    SideBarPlaces(QFileDialog& dialog, QAbstractItemView& bar)
        : QAbstractItemDelegate(&bar), dialog_(dialog), bar_(bar), drawing_(*bar.itemDelegate())
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        drawing_.paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = drawing_.sizeHint(option, index);
        size.setWidth(std::min(size.width(), bar_.viewport()->width()));
        return size;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QList<QUrl> places = dialog_.sidebarUrls();
        const QString path = places.value(index.row()).toLocalFile();
        if (event->type() != QEvent::ToolTip || path.isEmpty())
            return QAbstractItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), QDir::toNativeSeparators(path), view);
        return true;
    }

    /// How wide the widest place would be drawn whole.
    int WidestPlace() const
    {
        QStyleOptionViewItem option;
        option.initFrom(&bar_);
        option.decorationSize = bar_.iconSize();
        int widest = 0;
        const QAbstractItemModel& places = *bar_.model();
        for (int row = 0; row < places.rowCount(bar_.rootIndex()); ++row)
            widest = std::max(
                widest, drawing_.sizeHint(option, places.index(row, 0, bar_.rootIndex())).width());
        return widest;
    }

private:
    QFileDialog& dialog_;
    QAbstractItemView& bar_;
    QAbstractItemDelegate& drawing_; ///< The bar's own, which it keeps.
};

} // namespace

FileDlg::FileDlg(FileRequest& request, AcceptMode mode)
    : QFileDialog(request.Place.Owner), request_(request)
{
    setOption(DontUseNativeDialog);
    setIconProvider(&GetFileTypeNames());
    setAcceptMode(mode);
    setFileMode(mode == AcceptOpen ? ExistingFile : AnyFile);
    if (!request.Title.isEmpty())
        setWindowTitle(request.Title);
    setDirectory(StartingFolder(request.InitialDir));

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
    FitDetailColumns();
    auto& sideBar = *findChild<QListView*>("sidebar");
    sideBar.setTextElideMode(Qt::ElideMiddle);
    sideBar.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideBar.setResizeMode(QListView::Adjust);
    sideBar.setItemDelegate(new SideBarPlaces(*this, sideBar));
}

void FileDlg::FitDetailColumns()
{
    // Qt sizes the columns for short sizes, types and dates, and cuts longer ones short. Each is
    // made as wide as its heading and its widest text.
    auto& view = *findChild<QTreeView*>("treeView");
    const auto& model = *static_cast<const QFileSystemModel*>(view.model());
    QHeaderView& header = *view.header();
    for (int column = kSizeColumn; column <= kDateColumn; ++column) {
        int width = std::max(header.sectionSize(column), header.sectionSizeHint(column));
        for (const QString& text : WidestTexts(column, model, request_.Types))
            width = std::max(width, ItemWidth(view, text));
        header.resizeSection(column, width);
    }
}

void FileDlg::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    // Wide enough for all the columns, beside a scroll bar. The views share the space of one.
    const auto& view = *findChild<QTreeView*>("treeView");
    const int shortfall = view.header()->length() + view.verticalScrollBar()->sizeHint().width() +
                          2 * view.frameWidth() -
                          findChild<QStackedWidget*>("stackedWidget")->width();
    if (shortfall > 0)
        resize(width() + shortfall, height());
    WidenSideBar();
}

void FileDlg::WidenSideBar()
{
    // As wide as the places' names, within reason; a longer name is shortened in the middle.
    auto& sideBar = *findChild<QListView*>("sidebar");
    auto& splitter = *findChild<QSplitter*>("splitter");
    const int most = kMostSideBarCharacters * sideBar.fontMetrics().averageCharWidth();
    const auto& places = dynamic_cast<const SideBarPlaces&>(*sideBar.itemDelegate());
    const int wanted = std::min(places.WidestPlace(), most) + 2 * sideBar.frameWidth() +
                       sideBar.verticalScrollBar()->sizeHint().width();
    const QList<int> sizes = splitter.sizes();
    const int extra = wanted - sizes.value(0);
    if (sizes.size() != 2 || extra <= 0)
        return;
    // The files keep their width: the dialog grows by what the bar takes.
    splitter.setSizes({wanted, sizes[0] + sizes[1] - wanted});
    resize(width() + extra, height());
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
