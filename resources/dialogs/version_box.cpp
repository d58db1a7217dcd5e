/*
 * Shows the about box: the program's icon, name and version, a link to the read-me file and a
 * table of components. Versions, dates and sizes are read from the files while the box is being
 * built, and N/A stands where there is nothing to read. MakeComponentList finds the program's own
 * libraries through the address of a function in each, and AddComponent turns a path into a row.
 * AboutDlg then sets the parts one below the other in its form.
 */
#include "platform/module.h"
#include "plugin-manager/file_plug_ins.h"
#include "resources/dialogs/common.h"
#include "resources/pictures.h"
#include "utility/environment.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace movra {
namespace {

QString VersionOf(const std::string& path)
{
    return QString::fromStdString(mvwGetFileVersion(path).value_or("N/A"));
}

// The home page is the read-me file that is installed beside the program.
class LinkCtrl : public QLabel {
public:
    // The text is also the file name that mousePressEvent looks for, so changing the label changes
    // the file that opens.
    LinkCtrl() : QLabel("README.md")
    {
        setObjectName("homePageLink");
        setToolTip("Jump To Movra Home Page");
        setCursor(mvwLoadCursor(CursorId::Link));
        // The fixed size keeps the label as small as its text, so the blank space beside it
        // neither lights up nor reacts to clicks.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        SetColor(Qt::blue);
    }

private:
    void enterEvent(QEnterEvent* /*event*/) override { SetColor(Qt::red); }
    void leaveEvent(QEvent* /*event*/) override { SetColor(Qt::blue); }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The folder is taken from the program's own path, so the current directory does not
        // matter.
        const QString page = QFileInfo(ToQPath(GetProgramPath())).dir().filePath(text());
        if (event->button() == Qt::LeftButton &&
            !QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
            ResMessageBox(window(), qUtf8Printable("Unable to open " + page + '!'));
    }

    void SetColor(Qt::GlobalColor color)
    {
        // Only this one role is set; the other colours still come from the parent's palette.
        QPalette colors;
        colors.setColor(QPalette::WindowText, color);
        setPalette(colors);
    }
};

void AddComponent(QTreeWidget& list, const char* name, const std::string& path)
{
    const QFileInfo file(ToQPath(path));
    // The row is replaced as a whole only if the file can be read. An empty path therefore gives
    // the name and three times N/A.
    QStringList row = {name, "N/A", "N/A", "N/A"};
    if (file.isFile() && file.isReadable()) {
        // In UTC the same file shows the same date in whatever time zone the user is. Single
        // digits are padded with a blank, as in " 3/ 7/2024".
        const QDate date = file.lastModified().toUTC().date();
        row = {name, VersionOf(path),
               QString::asprintf("%2d/%2d/%4d", date.month(), date.day(), date.year()),
               QString::number(file.size())};
    }
    // The list given as parent owns the item and deletes it.
    new QTreeWidgetItem(&list, row);
}

QTreeWidget* MakeComponentList()
{
    auto* list = MakeNamed<QTreeWidget>("componentList");
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(false);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHeaderLabels({"Component", "Version", "Date", "Size"});
    // Asks for the module that holds the function, so a row describes the library that is really
    // loaded, wherever it lies.
    const auto fileOf = [](auto* function) {
        return GetModulePath(reinterpret_cast<void*>(function));
    };
    AddComponent(*list, "mvwUtl.DLL", fileOf(mvAlloc));
    AddComponent(*list, "mvwRes.DLL", fileOf(GetHostName));
    AddComponent(*list, "mvwPlugIn.DLL", fileOf(mvGetFilePlugInCount));
    // These programs can drive a disk recorder, whose SCSI drivers this system does not have.
    if (QStringList({"CoreMovra", "Linefox"}).contains(GetHostName(), Qt::CaseInsensitive)) {
        for (const char* driver : {"WNASPI32.DLL", "WINASPI.DLL", "ASPI32.SYS", "WOWPOST.EXE"})
            AddComponent(*list, driver, {});
    }

    int width = 2 * list->frameWidth();
    // A column gets its contents plus 12 pixels, but no less than its minimum: contents of 95 make
    // the first column 107 wide, contents of 60 leave it at 100.
    for (int column = 0; const int least : {100, 75, 75, 50}) {
        list->resizeColumnToContents(column);
        list->setColumnWidth(column, std::max(least, list->columnWidth(column) + 12));
        width += list->columnWidth(column++);
    }
    // The height is measured on row 0, so the rows must have been added by now. Nine row heights
    // hold the header and the seven rows there can be at most.
    list->setFixedSize(width, 9 * list->sizeHintForRow(0));
    return list;
}

class AboutDlg : public FormDlg {
public:
    explicit AboutDlg(QWidget* owner) : FormDlg(owner, "About " + GetHostName())
    {
        auto* icon = new QLabel;
        icon->setPixmap(QApplication::windowIcon().pixmap(48));
        auto* name = MakeNamed<QLabel>("nameLabel", GetHostName());
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(name);
        texts->addWidget(
            MakeNamed<QLabel>("versionLabel", "Version " + VersionOf(GetProgramPath())));
        texts->addWidget(new LinkCtrl);
        Form().addRow(icon, texts);
        Form().addRow(MakeComponentList());
        Buttons().button(QDialogButtonBox::Cancel)->hide();
    }
};

} // namespace

DialogResult mvwAboutDlgProc(const DialogPlace& place)
{
    return AboutDlg(place.Owner).Run(place.Placement, place.DialogWindow);
}

} // namespace movra
