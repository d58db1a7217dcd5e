/*
 * Lets the user choose a sound file and listen to it first. mvwOpenWaveDlgProc turns the mask of
 * kinds into file types, runs the dialog and hands the chosen path back through its argument.
 * Inside the dialog the play button follows the selection. While a clip sounds, a timer asks the
 * output whether it is still playing, so a sound that ends by itself resets the buttons in the
 * same way as a click on stop.
 */
#include "core/sound/sound_file.h"
#include "resources/dialogs/file_dialog.h"
#include "utility/file/path.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace movra {
namespace {

// Kept between calls, so that an empty path opens the dialog in the folder used last.
std::string rememberedFolder;

QToolButton* MakePlayerButton(const char* name, const QPolygon& shape)
{
    QPixmap picture(22, 21);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(Qt::black);
    painter.drawPolygon(shape);
    // The painting is finished before the icon takes its copy of the pixmap.
    painter.end();

    auto* button = MakeNamed<QToolButton>(name);
    button->setIcon(picture);
    button->setIconSize(picture.size());
    return button;
}

class SoundDlg : public FileDlg {
public:
    explicit SoundDlg(FileRequest& request)
        : FileDlg(request, AcceptOpen),
          play_(MakePlayerButton("playButton", QPolygon({{10, 5}, {15, 10}, {10, 15}}))),
          stop_(MakePlayerButton("stopButton", QPolygon({{7, 6}, {15, 6}, {15, 14}, {7, 14}})))
    {
        setDefaultSuffix("wav");
        auto* row = new QHBoxLayout;
        AddBelow(row);
        row->addWidget(new QLabel("Preview:"));
        row->addWidget(play_);
        row->addWidget(stop_);
        row->addStretch();

        OfferPlay();
        WatchSelection([this] { OfferPlay(); });
        connect(play_, &QToolButton::clicked, this, [this] { Play(); });
        connect(stop_, &QToolButton::clicked, this, [this] { Stop(); });
        endWatch_.setInterval(50);
        endWatch_.callOnTimeout([this] {
            if (!output_->IsPlaying())
                Stop();
        });
    }

private:
    void OfferPlay()
    {
        // The preview is for wave files only; an AIFF file can be chosen but not played here.
        play_->setEnabled(HasExtension(FromQPath(SelectedPath()), "wav"));
        stop_->setEnabled(false);
    }

    void Play()
    {
        int err = 0;
        const auto clip = ReadSoundClip(FromQPath(SelectedPath()), std::nullopt, err);
        const bool isPlaying = clip && output_->Play(*clip);
        // If the clip cannot be read or played, both buttons are now disabled, and the next change
        // of selection sets them again.
        play_->setEnabled(false);
        stop_->setEnabled(isPlaying);
        if (isPlaying)
            endWatch_.start();
    }

    void Stop()
    {
        endWatch_.stop();
        output_->Stop();
        OfferPlay();
    }

    QToolButton* play_;
    QToolButton* stop_;
    std::unique_ptr<SoundOutput> output_ = OpenSoundOutput();
    // Declared after the output and so destroyed before it; the timer cannot fire on an output
    // that is gone.
    QTimer endWatch_;
};

} // namespace

bool mvwOpenWaveDlgProc(const DialogPlace& place, std::string& path, int kinds)
{
    FileRequest request = {.Place = place};
    if (kinds & kWaveFiles)
        request.Types.push_back({"WAVE Files (*.wav)", {"*.wav"}});
    if (kinds & kAiffFiles)
        request.Types.push_back({"AIFF Files (*.aif;*.aiff)", {"*.aif", "*.aiff"}});
    // Without a known kind in the mask no dialog appears.
    if (request.Types.empty())
        return false;
    // When both kinds are wanted, a third type joins their patterns: *.wav, *.aif and *.aiff.
    if (request.Types.size() == 2)
        request.Types.push_back({"Sounds", request.Types[0].Patterns + request.Types[1].Patterns});

    // This happens before the dialog runs, so the folder of a given path is remembered even if the
    // user cancels. The path itself changes only on success.
    if (!path.empty())
        rememberedFolder = mvGetFolderfromFullPath(path);
    request.InitialDir = rememberedFolder;
    request.File = mvGetFileNamefromFullPath(path);
    if (!SoundDlg(request).Run())
        return false;
    path = request.File;
    rememberedFolder = mvGetFolderfromFullPath(path);
    return true;
}

} // namespace movra
