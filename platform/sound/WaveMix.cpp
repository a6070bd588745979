#include "platform/sound/WaveMix.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>

#ifdef OV_HAVE_QT_MULTIMEDIA
#include <QtCore/QBuffer>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>
#endif

namespace {

uint32_t Le32(const QByteArray& data, qsizetype at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.constData()) + at);
}
uint16_t Le16(const QByteArray& data, qsizetype at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

}  // namespace

#ifdef OV_HAVE_QT_MULTIMEDIA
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
#endif

TWaveMix::TWaveMix() = default;
TWaveMix::~TWaveMix() {
  for (TChannel& channel : m_channels) channel.Output.reset();
}

TWaveData TWaveMix::ParseWave(const QByteArray& file) {
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
    throw EWaveMixError(QStringLiteral("Not a wave file."));
  TWaveData wave;
  bool haveFormat = false, haveData = false;
  for (qsizetype at = 12; at + 8 <= file.size();) {
    const QByteArray id = file.mid(at, 4);
    const qsizetype size = Le32(file, at + 4);
    const qsizetype body = at + 8;
    if (size > file.size() - body) throw EWaveMixError(QStringLiteral("The wave file is cut short."));
    if (id == "fmt ") {
      if (size < 16 || Le16(file, body) != 1) throw EWaveMixError(QStringLiteral("Only PCM waves can be played."));
      wave.Channels = Le16(file, body + 2);
      wave.SampleRate = int(Le32(file, body + 4));
      wave.BitsPerSample = Le16(file, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      wave.Samples = file.mid(body, size);
      haveData = true;
    }
    at = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) throw EWaveMixError(QStringLiteral("The wave file has no format or no samples."));
  if ((wave.BitsPerSample != 8 && wave.BitsPerSample != 16) || wave.Channels < 1 || wave.Channels > 2 ||
      wave.SampleRate <= 0)
    throw EWaveMixError(QStringLiteral("Only 8 or 16 bit mono or stereo waves can be played."));
  return wave;
}

TWaveMix::TWave TWaveMix::OpenFromResourceByName(const QString& name, HMODULE module) {
  // Every module's resources lie under ":/ov/modules/<name>" (ov_add_resources).
  const QString moduleName = ModuleName(module);
  const QString root = moduleName.isEmpty() ? QString() : QStringLiteral(":/ov/modules/") + moduleName;
  QString path;
  if (!root.isEmpty()) {
    const QDir waves(root + QStringLiteral("/waves"));
    for (const QString& entry : waves.entryList(QDir::Files))
      if (entry.compare(name + QStringLiteral(".wav"), Qt::CaseInsensitive) == 0) path = waves.filePath(entry);
  }
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    throw EWaveMixError(QStringLiteral("Wave resource %1 not found").arg(name));
  const TWave wave = m_nextWave++;
  m_waves.emplace(wave, ParseWave(file.readAll()));
  return wave;
}

std::unique_ptr<TWaveMix::TChannelOutput> TWaveMix::CreateOutput() {
#ifdef OV_HAVE_QT_MULTIMEDIA
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (!device.isNull()) return std::make_unique<TQtChannelOutput>(device);
#endif
  return nullptr;
}

void TWaveMix::SetChannels(uint32_t mask) {
  for (int c = 0; c < ChannelCount; ++c) {
    if (!(mask & (1u << c)) || m_channels[size_t(c)].Output) continue;
    std::unique_ptr<TChannelOutput> output = CreateOutput();
    if (!output) throw EWaveMixError(QStringLiteral("No wave output device."));
    m_channels[size_t(c)].Output = std::move(output);
  }
}

void TWaveMix::SetActivated(bool activated) {
  if (activated) {
    bool open = false;
    for (const TChannel& channel : m_channels) open = open || channel.Output;
    if (!open) throw EWaveMixError(QStringLiteral("No channel is open."));
  } else {
    for (int c = 0; c < ChannelCount; ++c) FlushChannel(c, true);
  }
  m_activated = activated;
}

void TWaveMix::Play(int channel, TWave wave, HWND notify, uint32_t, int loops) {
  if (!m_activated || channel < 0 || channel >= ChannelCount || !m_waves.count(wave)) return;
  TChannel& c = m_channels[size_t(channel)];
  if (!c.Output) return;
  c.Playing = wave;
  c.LoopsLeft = loops;
  c.Notify = notify;
  Start(channel);
}

void TWaveMix::Start(int channel) {
  TChannel& c = m_channels[size_t(channel)];
  const uint32_t generation = ++c.Generation;
  c.Output->Start(m_waves.at(c.Playing), [this, channel, generation] {
    TChannel& done = m_channels[size_t(channel)];
    if (done.Generation != generation || !done.Playing) return;
    if (done.LoopsLeft > 0) {
      --done.LoopsLeft;
      Start(channel);
      return;
    }
    const TWave wave = std::exchange(done.Playing, 0);
    if (done.Notify) PostMessage(done.Notify, MM_WOM_DONE, WPARAM(channel), LPARAM(wave));
  });
}

void TWaveMix::FlushChannel(int channel, bool) {
  if (channel < 0 || channel >= ChannelCount) return;
  TChannel& c = m_channels[size_t(channel)];
  ++c.Generation;
  c.Playing = 0;
  if (c.Output) c.Output->Stop();
}

void TWaveMix::Close(TWave wave) {
  for (int c = 0; c < ChannelCount; ++c)
    if (m_channels[size_t(c)].Playing == wave) FlushChannel(c, true);
  m_waves.erase(wave);
}

const TWaveData* TWaveMix::Wave(TWave wave) const {
  auto it = m_waves.find(wave);
  return it == m_waves.end() ? nullptr : &it->second;
}
