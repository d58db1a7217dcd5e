#include "app/preview/preview_player.h"

#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/sound/sound_track.h"
#include "core/values/value_text.h"
#include "platform/error_code.h"
#include "render/cels/thumbnail.h"
#include "ui/application.h"
#include "ui/hub.h"
#include "ui/step_timer.h"
#include "utility/window/convert.h"

namespace movra {
namespace {

struct PreviewCel {
    std::string FileName;
    uint32_t FrameInFile = 1;
    uint32_t LayerInFile = 0;
    QImage Picture; ///< Null until the cel is first shown.
};

struct PreviewLists {
    std::vector<PreviewCel> Cels;
    std::vector<uint32_t> Frames; ///< The cel number of each frame; 0 for none.
    int CurrentFrame = 0;
    int CelBank = kNone;
    int Layer = 0;
    TrackKind Track = TrackKind::Main;
    std::string Folder;

    bool IsEmpty() const { return Cels.empty() && Frames.empty(); }
};

struct Player {
    PreviewLists Lists;
    std::optional<StepTimer> Pacer; ///< Is there while it plays, or has stopped by itself.
    PreviewScreen* Screen = nullptr;
    bool IsPlaying = false;
    bool HasStartedSound = false;
};

Player& ThePlayer()
{
    static Player player;
    return player;
}

// The CelBank that a track of the current layer shows, if there is such a track.
std::optional<std::pair<int, int>> LayerAndCelBank(const ScoreData& score,
                                                   std::optional<TrackKind> track)
{
    const int column = score.Header.CurrentColumn;
    if (column == 0 || !track)
        return std::nullopt;
    const LayerRecord layer = cmGetLayerRecord(score, column - 1);
    const int celBank = *track == TrackKind::Main    ? layer.CelBank
                        : *track == TrackKind::Upper ? layer.Upper.CelBank
                        : *track == TrackKind::Lower ? layer.Lower.CelBank
                                                     : kNone;
    if (celBank == kNone)
        return std::nullopt;
    return std::pair(column - 1, celBank);
}

bool cmBuildPreviewList(const ScoreWindow* sheet, std::optional<TrackKind> track)
{
    PreviewLists& lists = ThePlayer().Lists;
    lists = {};
    const ScoreData* score = sheet ? &cmGetScoreWndInfo(*sheet).Score : nullptr;
    const auto found = score ? LayerAndCelBank(*score, track) : std::nullopt;
    if (!found)
        return false;
    const auto [layer, celBank] = *found;
    const CelBankRecord record = cmGetCelBankRecord(*score, celBank);
    if (record.Cels.Size() == 0)
        return false;
    PreviewLists built;
    built.CelBank = celBank;
    built.Layer = layer;
    built.Track = *track;
    built.Folder = record.Folder;
    for (int frame = 0; frame < score->Header.FrameCount; ++frame)
        built.Frames.push_back(*track == TrackKind::Main
                                   ? cmGetLayerCell(*score, layer, frame).Cel
                                   : cmGetSubLayerCell(*score, layer, *track, frame).Cel);
    for (const CelRecord& cel : record.Cels.View())
        built.Cels.push_back({cel.FileName, cel.FrameInFile, cel.LayerInFile, {}});
    lists = std::move(built);
    return true;
}

// The lists stay when they are of the same track of the same layer, and so of the same CelBank.
bool cmPreparePreviewList(const ScoreWindow& sheet, std::optional<TrackKind> track)
{
    const PreviewLists& lists = ThePlayer().Lists;
    const auto found = LayerAndCelBank(cmGetScoreWndInfo(sheet).Score, track);
    if (!lists.IsEmpty() && found && *track == lists.Track &&
        *found == std::pair(lists.Layer, lists.CelBank))
        return true;
    return (lists.IsEmpty() || found) && cmBuildPreviewList(&sheet, track);
}

// A frame's length in sound time.
uint32_t FrameTicks(const ScoreSettings& sheet)
{
    return uint32_t(kSoundTicksPerSecond / sheet.FrameRate);
}

void PlaySoundFrom(int frame)
{
    Player& player = ThePlayer();
    const ScoreWindow* sheet = cmGetScoreWindow();
    if (!sheet || !cmHasScoreSound(*sheet))
        return;
    const ScoreData& score = cmGetScoreWndInfo(*sheet).Score;
    const uint32_t ticks = FrameTicks(score.Header);
    int err = 0;
    player.HasStartedSound |= cmPlaySoundRange(
        cmGetScoreSound(score),
        SoundRange{uint32_t(frame) * ticks, uint32_t(int(player.Lists.Frames.size()) - 1) * ticks},
        err);
}

// Makes a cel's picture, or takes it from its file's tag, and stores it there if it was not.
// Nothing here is reported: a cel that cannot be shown is passed over. Want of memory is no fault
// of the cel's, and throws.
bool MakePicture(const std::string& folder, PreviewCel& cel)
{
    const std::string path = folder + cel.FileName;
    int err = 0;
    const auto plugIn = FindReader(path, err);
    if (!plugIn && IsOutOfMemory(err))
        throw std::bad_alloc();
    if (!plugIn)
        return false;
    OwnedHandle picture;
    const bool isNative = (plugIn->Format.Capabilities & FPCAP_NATIVE) != 0;
    if (isNative)
        picture = LoadCelPictureTag(kPreviewPicture, path, err);
    if (!picture && (!isNative || err == MVERR_TAG_NOT_FOUND)) {
        picture = cmMakeCelPicture(kPreviewPicture, plugIn->Number, path, cel.FrameInFile,
                                   cel.LayerInFile, err);
        // A file that cannot take the tag, as in a read-only folder, has its picture made again
        // for the next list.
        if (picture && isNative)
            cmSaveCelPictureTag(kPreviewPicture, path, picture.Get(), err);
    }
    if (!picture && IsOutOfMemory(err)) {
        cmClearErrorID();
        throw std::bad_alloc();
    }
    cel.Picture = picture ? mvwImageToDib(picture.Get()) : QImage();
    return !cel.Picture.isNull();
}

// Ends playback from one of its steps, whose timer stops as the step answers false.
bool EndPlayback()
{
    Player& player = ThePlayer();
    player.IsPlaying = false;
    if (std::exchange(player.HasStartedSound, false) && cmIsSoundPlaying())
        cmStopSound();
    if (PreviewScreen* screen = std::exchange(player.Screen, nullptr))
        screen->OnPreviewStopped();
    return false;
}

bool PlayStep()
{
    Player& player = ThePlayer();
    if (!cmGetScoreWindow() || !player.Screen)
        return EndPlayback();
    try {
        if (player.Screen->IsPreviewShown())
            cmDrawPreviewFrame(*player.Screen);
        cmPreviewNextFrame();
    } catch (const std::bad_alloc&) {
        // Playback stops at the frame that it showed last, and the window shows that once there
        // is memory.
        IfMemoryAllows(EndPlayback);
        Application::FailEvent("cmPreviewNextFrame failure :", Application::Lost::Views);
        return false;
    }
    return true;
}

} // namespace

bool cmStartPreview(ScoreWindow& sheet, PreviewScreen& screen, std::optional<TrackKind> track)
{
    Player& player = ThePlayer();
    if (player.IsPlaying || !cmPreparePreviewList(sheet, track))
        return false;
    // A late frame is followed at once by the next, and the lost time is not made up.
    const int rate = cmGetScoreWndInfo(sheet).Score.Header.FrameRate;
    player.Pacer.emplace(StepTimer::Esc::Ignored);
    player.Pacer->Start(PlayStep, std::chrono::milliseconds(1000 / rate));
    player.Screen = &screen;
    player.IsPlaying = true;
    player.HasStartedSound = false;
    try {
        PlaySoundFrom(player.Lists.CurrentFrame);
    } catch (const std::bad_alloc&) {
        cmStopPreview();
        throw;
    }
    return true;
}

void cmStopPreview()
{
    Player& player = ThePlayer();
    player.Pacer.reset();
    if (!std::exchange(player.IsPlaying, false))
        return;
    if (std::exchange(player.HasStartedSound, false) && cmIsSoundPlaying())
        cmStopSound();
    if (PreviewScreen* screen = std::exchange(player.Screen, nullptr))
        screen->OnPreviewStopped();
}

bool cmIsPreviewPlaying()
{
    return ThePlayer().IsPlaying;
}

bool cmRebuildPreviewList(ScoreWindow* sheet, std::optional<TrackKind> track)
{
    cmFreePreviewList();
    return cmBuildPreviewList(sheet, track);
}

void cmFreePreviewList()
{
    cmStopPreview();
    ThePlayer().Lists = {};
}

bool cmDrawPreviewFrame(PreviewScreen& screen)
{
    PreviewLists& lists = ThePlayer().Lists;
    const ScoreWindow* sheet = cmGetScoreWindow();
    if (lists.IsEmpty() || !sheet) {
        screen.ShowPreview({}, {});
        return true;
    }
    const QString number =
        PreviewFrameNumber(lists.CurrentFrame, cmGetScoreWndInfo(*sheet).Score.Header);
    const uint32_t cel = lists.Frames[lists.CurrentFrame];
    if (cel == 0 || cel > lists.Cels.size()) {
        screen.ShowPreview({}, number);
        return true;
    }
    PreviewCel& entry = lists.Cels[cel - 1];
    const bool wasPending = cmGetErrorID() != Message::None;
    if (entry.Picture.isNull() && !MakePicture(lists.Folder, entry)) {
        if (!wasPending)
            cmClearErrorID();
        return false;
    }
    screen.ShowPreview(entry.Picture, number);
    return true;
}

bool cmPreviewNextFrame()
{
    Player& player = ThePlayer();
    PreviewLists& lists = player.Lists;
    if (lists.IsEmpty())
        return false;
    const int count = int(lists.Frames.size());
    lists.CurrentFrame = lists.CurrentFrame + 1 >= count ? 0 : lists.CurrentFrame + 1;
    if (player.IsPlaying && lists.CurrentFrame == 0)
        PlaySoundFrom(0);
    return true;
}

bool cmPreviewPrevFrame()
{
    PreviewLists& lists = ThePlayer().Lists;
    if (lists.IsEmpty())
        return false;
    lists.CurrentFrame =
        (lists.CurrentFrame == 0 ? int(lists.Frames.size()) : lists.CurrentFrame) - 1;
    return true;
}

QString PreviewFrameNumber(int frame, const ScoreSettings& sheet)
{
    const QString text = ToQString(cmFrameToText(frame, sheet));
    const QStringList parts = text.split('+');
    if (parts.size() != 2)
        return text;
    const int width = sheet.FrameDisplay == FrameMode::PageAndFrame ? 3 : 2;
    return QString("%1:%2").arg(parts[0].toInt()).arg(parts[1].toInt(), width, 10, QChar('0'));
}

} // namespace movra
