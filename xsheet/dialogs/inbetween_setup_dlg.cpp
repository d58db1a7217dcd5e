#include "xsheet/dialogs/inbetween_setup_dlg.h"

#include "core/inbetween/curves.h"
#include "core/messages/pending_error.h"
#include "resources/dialogs.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "utility/feedback.h"
#include "utility/geometry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

namespace movra {
namespace {

constexpr int kGraphWidth = kGraphMaxX + 1;
constexpr int kGraphHeight = kGraphMaxY + 1;
constexpr int kStripHeight = 20;
constexpr int kFrames = 50;
constexpr int kHandle = 4;

const std::vector<FileType> kGraphFiles = {{"InBetween Settings File (*.ibf)", {"*.ibf"}}};

std::span<const MvPoint> PointsOf(const SpeedGraph& graph)
{
    return std::span(graph.GraphPoints).first(graph.GraphPointCount);
}

bool IsOnHandle(MvPoint point, QPoint at)
{
    return std::abs(at.x() - point.X) <= kHandle / 2 && std::abs(at.y() - point.Y) <= kHandle / 2;
}

} // namespace

std::array<int, kFrames> SpacingOf(const SpeedGraph& graph)
{
    constexpr double kLastFrame = kFrames - 1;
    constexpr double kPath = 256;
    std::vector<CurvePoint> controls;
    for (MvPoint point : PointsOf(graph))
        controls.push_back({point.X * (1.0 / kGraphMaxX) * kLastFrame,
                            (kGraphMaxY - point.Y) * (1.0 / kGraphMaxY) * kPath});
    controls.front() = {0, 0};
    controls.back() = {kLastFrame, kPath};

    constexpr int kSamples = 490;
    std::array<int, kFrames> places = {};
    int frame = 0;
    double lastX = 0;
    for (int i = 0; i < kSamples && frame < kFrames; ++i) {
        CurvePoint sample = cmBezierPoint(double(i) / kSamples, controls);
        sample.X = std::clamp(sample.X, lastX, kLastFrame);
        lastX = sample.X;
        places[frame] = mvDouble2Short(sample.Y);
        if (sample.X >= frame)
            ++frame;
    }
    for (; frame < kFrames; ++frame)
        places[frame] = int(kPath);
    return places;
}

/// The graph, on which points are added, dragged and dropped onto a neighbour to go.
class SpeedGraphView : public QWidget {
public:
    explicit SpeedGraphView(InbetweenSetupDlg& dialog, SpeedGraph& graph)
        : dialog_(dialog), graph_(graph)
    {
        setObjectName("graphView");
        setFixedSize(kGraphWidth + 2, kGraphHeight + 2);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, kGraphWidth + 1, kGraphHeight + 1);
        painter.translate(1, 1);
        painter.fillRect(0, 0, kGraphWidth, kGraphHeight, Qt::white);
        painter.setPen(QColor(0x18, 0xB5, 0x10));
        for (int x : {63, 127, 191})
            painter.drawLine(x, 0, x, kGraphMaxY);
        for (int y : {31, 63, 95})
            painter.drawLine(0, y, kGraphMaxX, y);

        const std::span<const MvPoint> points = PointsOf(graph_);
        const auto at = [](MvPoint point) { return QPoint(point.X, point.Y); };
        if (points.size() == 2) {
            painter.setPen(Qt::black);
            painter.drawLine(at(points[0]), at(points[1]));
        } else {
            painter.setPen(Qt::red);
            painter.drawLine(at(points[0]), at(points[1]));
            painter.drawLine(at(points[points.size() - 2]), at(points.back()));
            painter.setPen(Qt::black);
            QPoint last = at(points[0]);
            for (int i = 1; i <= 40; ++i) {
                MvPoint next = cmBezierPointInt(i * 0.025, points);
                next.X = std::clamp(next.X, std::max<int>(last.x(), points[0].X), points.back().X);
                painter.drawLine(last, at(next));
                last = at(next);
            }
        }
        for (MvPoint point : points) {
            QRect handle(point.X - kHandle / 2, point.Y - kHandle / 2, kHandle, kHandle);
            painter.fillRect(handle.intersected(QRect(0, 0, kGraphWidth, kGraphHeight)), Qt::black);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint at = ToGraph(event->position().toPoint());
        dragged_ = -1;
        for (int i = 0; i < graph_.GraphPointCount; ++i) {
            if (IsOnHandle(graph_.GraphPoints[i], at))
                dragged_ = i;
        }
        const int last = graph_.GraphPointCount - 1;
        if (dragged_ == 0 || dragged_ == last) {
            dragged_ = -1;
            return;
        }
        if (dragged_ < 0) {
            if (graph_.GraphPointCount == 4)
                return;
            graph_.GraphPoints[last + 1] = graph_.GraphPoints[last];
            graph_.GraphPoints[last] = {at.x(), at.y()};
            ++graph_.GraphPointCount;
            dragged_ = last;
        }
        dialog_.OnGraphEdited();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (dragged_ < 0)
            return;
        const QPoint at = ToGraph(event->position().toPoint());
        graph_.GraphPoints[dragged_] = {at.x(), at.y()};
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (dragged_ < 0 || event->button() != Qt::LeftButton)
            return;
        DropOntoNeighbour();
        dragged_ = -1;
        dialog_.OnGraphEdited();
    }

private:
    static QPoint ToGraph(QPoint point)
    {
        return {std::clamp(point.x() - 1, 0, kGraphMaxX), std::clamp(point.y() - 1, 0, kGraphMaxY)};
    }

    // A point dropped onto the point beside it, towards the end that it is nearer, goes.
    void DropOntoNeighbour()
    {
        const auto& points = graph_.GraphPoints;
        const auto onto = [&](int other) {
            return IsOnHandle(points[other], {points[dragged_].X, points[dragged_].Y});
        };
        const int count = graph_.GraphPointCount;
        bool removes = false;
        if (count == 3)
            removes = onto(0) || onto(2);
        else if (count == 4)
            removes = (dragged_ == 1 && onto(0)) || (dragged_ == 2 && onto(3));
        if (!removes)
            return;
        for (int i = dragged_; i < count - 1; ++i)
            graph_.GraphPoints[i] = graph_.GraphPoints[i + 1];
        graph_.GraphPoints[count - 1] = {0, 0};
        --graph_.GraphPointCount;
    }

    InbetweenSetupDlg& dialog_;
    SpeedGraph& graph_;
    int dragged_ = -1;
};

/// Where 50 in-between frames fall along a move of 256 pixels.
class SpacingStrip : public QWidget {
public:
    explicit SpacingStrip(const SpeedGraph& graph) : graph_(graph)
    {
        setObjectName("spacingStrip");
        setFixedSize(kGraphWidth + 2, kStripHeight + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, kGraphWidth + 1, kStripHeight + 1);
        painter.fillRect(1, 1, kGraphWidth, kStripHeight, Qt::white);
        for (int place : SpacingOf(graph_)) {
            const int x = 1 + std::clamp(place, 0, kGraphMaxX);
            painter.drawLine(x, 1, x, kStripHeight);
        }
    }

private:
    const SpeedGraph& graph_;
};

namespace {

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
        ending_ = Ending::Apply;
        accept();
    });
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
            if (edit->text().toInt() != value || edit->text().isEmpty())
                edit->setText(QString::number(value));
        });
        connect(edit, &QLineEdit::textEdited, bar, [bar](const QString& text) {
            const int value = text.toInt();
            bar->setValue(value >= 0 && value <= kMaxEaseStrength ? value : 0);
        });
    }
    if (auto* mode = modes_->button(static_cast<int>(info.Mode)))
        mode->setChecked(true);
    return modeGroup;
}

QWidget* InbetweenSetupDlg::MakeGraphGroup()
{
    auto* curveGroup = new QGroupBox("Graph");
    auto* curveGrid = new QGridLayout(curveGroup);
    view_ = new SpeedGraphView(*this, graph_);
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
    ending_ = Ending::Ok;
    return CommonDlg::Ask() ? ending_ : Ending::Cancel;
}

void InbetweenSetupDlg::OnGraphEdited()
{
    modes_->button(static_cast<int>(InbetweenMode::Graph))->setChecked(true);
    OnGraphChanged();
}

void InbetweenSetupDlg::OnGraphChanged()
{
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
        const auto value = mvwIntValueCheck(*strengths_[i], 0, kMaxEaseStrength, 0);
        if (!value) {
            ending_ = Ending::Ok;
            return false;
        }
        strengths[i] = *value;
    }
    InbetweenInfo read = info_;
    static_cast<SpeedGraph&>(read) = graph_;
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
    folder = std::filesystem::path(request.File).parent_path();
    int err = 0;
    const std::optional<SpeedGraph> graph = cmReadInbetweenFile(request.File, err);
    if (!graph) {
        cmSetErrorID(Message::CannotReadInbetweenFile, {.Text1 = request.File, .Force = true});
        cmShowErrorMessage(ToWindowHandle(this));
        return;
    }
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
    if (!cmWriteInbetweenFile(request.File, graph_, err)) {
        cmSetErrorID(Message::CannotSaveInbetweenFile, {.Text1 = request.File, .Force = true});
        cmShowErrorMessage(ToWindowHandle(this));
    }
}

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
