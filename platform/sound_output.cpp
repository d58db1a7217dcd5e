/*
 * Plays a clip by letting a QAudioSink pull its samples from a buffer in memory. Play ends the
 * earlier sound, copies the new clip into the buffer and starts a fresh sink on the current
 * default device, which the event loop then keeps fed.
 */
#include "platform/sound_output.h"

#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

namespace movra {
namespace {

class SinkOutput : public SoundOutput {
public:
    ~SinkOutput() override { SinkOutput::Stop(); }

    bool Play(const SoundClip& clip) override
    {
        // QBuffer ignores setData while it is open, so the earlier clip has to be closed first.
        Stop();
        const QAudioDevice device =
            QCoreApplication::instance() ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
        if (device.isNull())
            return false;

        QAudioFormat format;
        format.setChannelCount(clip.Channels);
        format.setSampleRate(clip.SampleRate);
        format.setSampleFormat(QAudioFormat::Int16);
        // The length is in bytes: 3 samples for each of 2 channels are 6 values, or 12 bytes.
        samples_.setData(reinterpret_cast<const char*>(clip.Samples.data()),
                         qsizetype(clip.Samples.size() * sizeof clip.Samples[0]));
        samples_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(&samples_);
        return IsPlaying();
    }

    void Stop() override
    {
        // Stopping alone would first play out what the device has been given.
        if (sink_)
            sink_->reset();
        // The sink reads from samples_, so it must go before the buffer is closed and emptied.
        sink_.reset();
        samples_.close();
        samples_.setData({});
    }

    bool IsPlaying() const override
    {
        // A sink is also idle for a moment when it was not fed in time.
        return sink_ && (sink_->state() == QAudio::ActiveState ||
                         (sink_->state() == QAudio::IdleState && !samples_.atEnd()));
    }

private:
    QBuffer samples_;
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace

std::unique_ptr<SoundOutput> OpenSoundOutput()
{
    return std::make_unique<SinkOutput>();
}

} // namespace movra
