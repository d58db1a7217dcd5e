/*
 * Lets the user choose an inbetween mode, its strengths and switches, and draw, load, save,
 * reverse or reset a speed graph. The curve view, the spacing strip and the file buttons all work
 * on graph_, the dialog's own graph, while the other settings stay in their controls. OnOk checks
 * the input and puts everything into info_ in one assignment, so nothing reaches it earlier. Ask
 * then tells OK, Apply and Cancel apart through ending_.
 */
#include "xsheet/dialogs/inbetween_setup_dlg.h"
#include "xsheet/dialogs/speed_graph.h"

#include "core/messages/pending_error.h"
#include "resources/dialogs.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "utility/feedback.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

namespace movra {
namespace {

const std::vector<FileType> kGraphFiles = {{"InBetween Settings File (*.ibf)", {"*.ibf"}}};

QPushButton* AddButton(QGridLayout& grid, const char* text, const char* name, int row)
{
    QPushButton* button = MakeButton(text, name);
    grid.addWidget(button, row, 0);
    return button;
}

} // namespace

InbetweenSetupDlg::InbetweenSetupDlg(InbetweenInfo& info)
    : CommonDlg("InBetween Setup"), info_(info), graph_(info), modes_(new QButtonGroup(this))
{
    auto* columns = new QHBoxLayout;
    columns->addWidget(MakeModeGroup());
    columns->addWidget(MakeGraphGroup());
    Form().addRow(columns);
    // The order matters: OnOk reads the switches back by index, and the loop below needs an entry
    // for each element of switches_.
    const struct {
        const char* Text;
        const char* Name;
        bool Checked;
    } switches[] = {
        {"&Integer Only For Position InBetweening", "integerCheck", info.DoesInbetweenInteger},
        {"InBetween Same &Cel Number", "sameCelCheck", info.DoesInbetweenSameCelNumber},
        {"&Match Position And Speed InBetweening On Stage", "speedCheck", info.DoesInbetweenSpeed},
    };
    for (size_t i = 0; i < switches_.size(); ++i) {
        switches_[i] = MakeCheckBox(switches[i].Text, switches[i].Name, switches[i].Checked);
        Form().addRow(switches_[i]);
    }
    auto* apply = Buttons().addButton("&Apply", QDialogButtonBox::ApplyRole);
    apply->setObjectName("applyButton");
    connect(apply, &QPushButton::clicked, this, [this] {
        // Set before accept(), because Ask reads it once the dialog has closed.
        ending_ = Ending::Apply;
        accept();
    });
    // Sets the first state of the buttons. It uses the view, the strip and three buttons, so it
    // must follow MakeGraphGroup.
    OnGraphChanged();
}

QWidget* InbetweenSetupDlg::MakeModeGroup()
{
    const InbetweenInfo& info = info_;
    auto* modeGroup = new QGroupBox("Mode");
    auto* modeGrid = new QGridLayout(modeGroup);
    const char* modeTexts[] = {"Accelerate", "Decelerate",  "A >> D", "D >> A",
                               "Uniform",    "Graph Setup", "S&pline"};
    const int strengths[] = {info.AccelerateParam, info.DecelerateParam, info.AToDParam,
                             info.DToAParam};
    // The button ids are the numbers of InbetweenMode, so the texts must keep the order of that
    // enumeration. Only the first four modes have a strength, with a field and a bar that follow
    // each other.
    for (int mode = 0; mode < 7; ++mode) {
        auto* button = new QRadioButton(modeTexts[mode]);
        button->setObjectName(QString("mode%1Radio").arg(mode));
        modes_->addButton(button, mode);
        modeGrid->addWidget(button, mode, 0);
        if (mode >= 4)
            continue;
        strengths_[mode] = new QLineEdit(QString::number(strengths[mode]));
        strengths_[mode]->setObjectName(QString("strength%1Edit").arg(mode));
        strengths_[mode]->setMaxLength(2);
        strengths_[mode]->setFixedWidth(fontMetrics().horizontalAdvance('0') * 4);
        bars_[mode] = new QScrollBar(Qt::Horizontal);
        bars_[mode]->setObjectName(QString("strength%1Bar").arg(mode));
        bars_[mode]->setRange(0, kMaxEaseStrength);
        bars_[mode]->setPageStep(10);
        bars_[mode]->setValue(strengths[mode]);
        bars_[mode]->setMinimumWidth(120);
        modeGrid->addWidget(strengths_[mode], mode, 1);
        modeGrid->addWidget(bars_[mode], mode, 2);
        QLineEdit* edit = strengths_[mode];
        QScrollBar* bar = bars_[mode];
        connect(bar, &QScrollBar::valueChanged, edit, [edit](int value) {
            // Text that already means the value is left as typed, such as 05 for 5. An empty field
            // also reads as 0, so it needs its own test to be filled in when the bar moves to 0.
            if (edit->text().toInt() != value || edit->text().isEmpty())
                edit->setText(QString::number(value));
        });
        // textEdited comes from typing only, not from setText, so the two connections cannot chase
        // each other. A number out of range sends the bar to 0, which rewrites the field as 0; if
        // the bar was there already, no signal follows and the text stays for OnOk to check.
        connect(edit, &QLineEdit::textEdited, bar, [bar](const QString& text) {
            const int value = text.toInt();
            bar->setValue(value >= 0 && value <= kMaxEaseStrength ? value : 0);
        });
    }
    // A mode without a button leaves none checked.
    if (auto* mode = modes_->button(static_cast<int>(info.Mode)))
        mode->setChecked(true);
    return modeGroup;
}

QWidget* InbetweenSetupDlg::MakeGraphGroup()
{
    auto* curveGroup = new QGroupBox("Graph");
    auto* curveGrid = new QGridLayout(curveGroup);
    // The callback is for changes made in the view itself. Changes from the buttons go to
    // OnGraphChanged or redraw directly, and so keep the chosen mode.
    view_ = new SpeedGraphView(graph_, [this] { OnGraphEdited(); });
    strip_ = new SpacingStrip(graph_);
    curveGrid->addWidget(view_, 0, 1, 5, 1);
    curveGrid->addWidget(strip_, 5, 1);
    auto* load = AddButton(*curveGrid, "&Load...", "loadButton", 0);
    save_ = AddButton(*curveGrid, "&Save...", "saveButton", 1);
    reverse_ = AddButton(*curveGrid, "Re&verse", "reverseButton", 2);
    reset_ = AddButton(*curveGrid, "&Reset", "resetButton", 3);
    connect(load, &QPushButton::clicked, this, &InbetweenSetupDlg::Load);
    connect(save_, &QPushButton::clicked, this, &InbetweenSetupDlg::Save);
    connect(reverse_, &QPushButton::clicked, this, &InbetweenSetupDlg::Reverse);
    connect(reset_, &QPushButton::clicked, this, &InbetweenSetupDlg::Reset);
    return curveGroup;
}

InbetweenSetupDlg::Ending InbetweenSetupDlg::Ask()
{
    // Starts each round as OK; of the buttons, only Apply changes it.
    ending_ = Ending::Ok;
    return CommonDlg::Ask() ? ending_ : Ending::Cancel;
}

void InbetweenSetupDlg::OnGraphEdited()
{
    // Drawing on the curve selects the Graph mode, so that the graph just edited is the one put to
    // use.
    modes_->button(static_cast<int>(InbetweenMode::Graph))->setChecked(true);
    OnGraphChanged();
}

void InbetweenSetupDlg::OnGraphChanged()
{
    // With two points there are only the ends and nothing to save, reverse or reset.
    const bool curved = graph_.GraphPointCount > 2;
    for (QPushButton* button : {save_, reverse_, reset_})
        button->setEnabled(curved);
    view_->update();
    strip_->update();
}

bool InbetweenSetupDlg::OnOk()
{
    int strengths[4];
    for (int i = 0; i < 4; ++i) {
        // All four strengths are checked, whichever mode is chosen, and a bad one stops the dialog
        // before info_ changes.
        const auto value = mvwIntValueCheck(*strengths_[i], 0, kMaxEaseStrength, 0);
        if (!value) {
            // Takes back an Apply that was refused. Otherwise, after the value is corrected, a
            // click on OK would still be answered as Apply.
            ending_ = Ending::Ok;
            return false;
        }
        strengths[i] = *value;
    }
    // Starts from a copy, so that settings without a control here keep their values.
    InbetweenInfo read = info_;
    static_cast<SpeedGraph&>(read) = graph_;
    // checkedId is -1 when no button is checked; the first mode is then taken.
    read.Mode = static_cast<InbetweenMode>(std::max(0, modes_->checkedId()));
    read.AccelerateParam = strengths[0];
    read.DecelerateParam = strengths[1];
    read.AToDParam = strengths[2];
    read.DToAParam = strengths[3];
    read.DoesInbetweenInteger = switches_[0]->isChecked();
    read.DoesInbetweenSameCelNumber = switches_[1]->isChecked();
    read.DoesInbetweenSpeed = switches_[2]->isChecked();
    info_ = read;
    return true;
}

void InbetweenSetupDlg::Load()
{
    std::string& folder = Preferences().FileDialogs.OpenInbetweenInitialDir;
    FileRequest request = {
        .Place = {this, GetFrameWindow()}, .Types = kGraphFiles, .InitialDir = folder};
    if (!mvwGetOpenFileName(request))
        return;
    // The folder is a reference into the preferences, so it is remembered even if the file then
    // cannot be read.
    folder = std::filesystem::path(request.File).parent_path();
    int err = 0;
    const std::optional<SpeedGraph> graph = cmReadInbetweenFile(request.File, err);
    if (!graph) {
        cmSetErrorID(Message::CannotReadInbetweenFile, {.Text1 = request.File, .Force = true});
        cmShowErrorMessage(ToWindowHandle(this));
        return;
    }
    // Replaced only after a successful read; a failed one keeps the present graph.
    graph_ = *graph;
    OnGraphChanged();
}

void InbetweenSetupDlg::Save()
{
    std::string& folder = Preferences().FileDialogs.SaveInbetweenInitialDir;
    FileRequest request = {
        .Place = {this, GetFrameWindow()}, .Types = kGraphFiles, .InitialDir = folder};
    if (!mvwGetSaveFileName(request))
        return;
    folder = std::filesystem::path(request.File).parent_path();
    int err = 0;
    // Writes the graph as it stands in the dialog, confirmed or not.
    if (!cmWriteInbetweenFile(request.File, graph_, err)) {
        cmSetErrorID(Message::CannotSaveInbetweenFile, {.Text1 = request.File, .Force = true});
        cmShowErrorMessage(ToWindowHandle(this));
    }
}

// Turns the curve half a turn about its middle, while the end points stay. Two inner points also
// trade places, which keeps their X in order: if both maxima were 100, (20, 5) and (60, 30) would
// become (40, 70) and (80, 95). The number of points stays the same, so the buttons need no
// update, only the drawings.
void InbetweenSetupDlg::Reverse()
{
    const auto mirror = [](MvPoint point) {
        return MvPoint{kGraphMaxX - point.X, kGraphMaxY - point.Y};
    };
    auto& points = graph_.GraphPoints;
    if (graph_.GraphPointCount == 3)
        points[1] = mirror(points[1]);
    else if (graph_.GraphPointCount == 4)
        points = {points[0], mirror(points[2]), mirror(points[1]), points[3]};
    view_->update();
    strip_->update();
}

void InbetweenSetupDlg::Reset()
{
    graph_ = SpeedGraph();
    OnGraphChanged();
}

} // namespace movra
