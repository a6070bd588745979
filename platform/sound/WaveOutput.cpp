// The wave output through Qt Multimedia, a module of its own that the wave
// mixer loads when it opens its first channel.

#include <QtCore/QBuffer>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include "platform/sound/WaveMix.h"

namespace {
// A channel on the default output device: one sink per play.
class TQtChannelOutput final : public QObject, public TWaveMix::TChannelOutput {
 public:
  explicit TQtChannelOutput(const QAudioDevice& device) : m_device(device) {}
  ~TQtChannelOutput() override { Stop(); }
  void Start(const TWaveData& wave, std::function<void()> ended) override {
    Stop();
    QAudioFormat format;
    format.setSampleRate(wave.SampleRate);
    format.setChannelCount(wave.Channels);
    format.setSampleFormat(wave.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!m_device.isFormatSupported(format)) return;
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(wave.Samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(m_device, format);
    QAudioSink* sink = m_sink.get();
    QObject::connect(sink, &QAudioSink::stateChanged, this, [this, sink, ended](QAudio::State state) {
      if (state != QAudio::IdleState || sink != m_sink.get()) return;
      // Ended: the sink goes once the handler has returned.
      m_sink.release()->deleteLater();
      m_buffer.reset();
      if (ended) ended();
    });
    sink->start(m_buffer.get());
  }
  void Stop() override {
    if (m_sink) {
      QAudioSink* sink = m_sink.release();
      QObject::disconnect(sink, nullptr, this, nullptr);
      sink->stop();
      sink->deleteLater();
    }
    m_buffer.reset();
  }

 private:
  QAudioDevice m_device;
  std::unique_ptr<QAudioSink> m_sink;
  std::unique_ptr<QBuffer> m_buffer;
};
}  // namespace

// A channel on the default output device; none without one.
extern "C" Q_DECL_EXPORT TWaveMix::TChannelOutput* OVCreateWaveOutput() {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  return device.isNull() ? nullptr : new TQtChannelOutput(device);
}
