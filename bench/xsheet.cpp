// What drawing the X-sheet window costs: a whole page on a small sheet and on the largest, and a
// change of the current frame.
#include "bench/report.h"
#include "bench/verbs.h"
#include "core/score/defaults.h"
#include "xsheet/draw/page.h"
#include "xsheet/score_wnd.h"

#include <QApplication>
#include <QPaintEvent>

namespace movra {
namespace {

constexpr int kDraws = 20;
constexpr int kFrameChanges = 200;

// A sheet whose every cell holds a cel, so that no cell is drawn the cheap way.
ScoreData FilledSheet(int frames, int layers)
{
    ScoreSettings settings;
    settings.FrameCount = frames;
    settings.LayerCount = layers;
    ScoreData score = cmNewScoreData(settings);
    for (LayerRecord& layer : score.Layers) {
        auto& cells = layer.Cells.Edit();
        for (int frame = 0; frame < frames; ++frame)
            cells[frame].Cel = static_cast<uint32_t>(frame / 3 % 9 + 1);
    }
    return score;
}

// The milliseconds that drawing a whole page takes, in the middle of the sheet.
double PageMilliseconds(const ScoreData& score)
{
    QImage page = MakeScorePage();
    const ScoreLayout layout = cmBuildScoreLayout(false);
    const ScoreColors colors = cmSetScoreColors(1);
    const int firstColumn = std::max(cmCountColumns(score) / 2 - kMaxVisibleColumns, 0);
    const int firstFrame = std::max(score.Header.FrameCount / 2 - kMaxVisibleRows, 0);
    const PageSource source{score, firstColumn, firstFrame, layout, colors};
    const Stopwatch watch;
    for (int i = 0; i < kDraws; ++i) {
        PagePainter painter(page, source);
        painter.cmRedrawScore(kPageAll);
    }
    return watch.Milliseconds() / kDraws;
}

// Adds up what a widget paints.
struct PaintedArea : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                Pixels += double(rect.width()) * rect.height();
        }
        return false;
    }

    double Pixels = 0;
};

} // namespace

Outcome BenchXsheet(Arguments arguments)
{
    if (!arguments.empty())
        return Outcome::Misused;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = 1;
    static char name[] = "movra-bench";
    static char* argv[] = {name, nullptr};
    const QApplication application(count, argv);

    // The small one is just large enough to fill the page, so that both show as many cells.
    const ScoreData small = FilledSheet(kMaxVisibleRows, kMaxVisibleColumns - 1);
    const ScoreData large = FilledSheet(kMaxFrames, kMaxLayers);
    // Each is timed twice, in turn, and the better time counts.
    double smallMs = 1e9;
    double largeMs = 1e9;
    for (int round = 0; round < 2; ++round) {
        smallMs = std::min(smallMs, PageMilliseconds(small));
        largeMs = std::min(largeMs, PageMilliseconds(large));
    }

    ScoreWnd window(large, {});
    window.resize(ScoreClientSize(kLeftWidthWithoutSound, kMaxVisibleColumns, kMaxVisibleRows));
    window.show();
    QApplication::processEvents();
    PaintedArea painted;
    window.installEventFilter(&painted);
    const Stopwatch watch;
    for (int i = 1; i <= kFrameChanges; ++i) {
        window.cmSetCurrentFrame(i % kMaxVisibleRows);
        QApplication::processEvents();
    }
    const double changeMs = watch.Milliseconds() / kFrameChanges;
    const double windowPixels = double(window.width()) * window.height();
    PrintFigures({{"small_page_ms", smallMs},
                  {"large_page_ms", largeMs},
                  {"large_to_small", largeMs / smallMs},
                  {"frame_change_ms", changeMs},
                  {"frame_change_share_of_window", painted.Pixels / kFrameChanges / windowPixels}});
    return Outcome::Done;
}

} // namespace movra
