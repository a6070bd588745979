/*
 * Parses PCM waves from module resources into memory and plays them on a fixed set of channels,
 * each with its own output. Opening a wave gives it a number; SetChannels makes the outputs, and
 * SetActivated must follow before Play does anything. Start hands the samples to the output, whose
 * ended callback repeats the wave or posts MM_WOM_DONE. The channel's Generation ties a callback
 * to the play that made it, so an end arriving after a flush or a newer play is ignored.
 */
#include "platform/sound/WaveMix.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <QtCore/QFileInfo>
#include <dlfcn.h>

namespace {

// Reads at any alignment but checks no bounds: the caller makes sure that four bytes remain at
// that offset.
uint32_t Le32(const QByteArray& data, qsizetype at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.constData()) + at);
}
uint16_t Le16(const QByteArray& data, qsizetype at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

}  // namespace

TWaveMix::TWaveMix() = default;
TWaveMix::~TWaveMix() {
  // The outputs go while m_channels and m_waves still exist, because an ended callback reaches
  // into both.
  for (TChannel& channel : m_channels) channel.Output.reset();
}

TWaveData TWaveMix::ParseWave(const QByteArray& file) {
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
    throw EWaveMixError(QStringLiteral("Not a wave file."));
  TWaveData wave;
  bool haveFormat = false, haveData = false;
  // Walks the chunks after the 12-byte header; unknown ones are skipped, and a repeated one
  // replaces the earlier.
  for (qsizetype at = 12; at + 8 <= file.size();) {
    const QByteArray id = file.mid(at, 4);
    const qsizetype size = Le32(file, at + 4);
    const qsizetype body = at + 8;
    // Comparing with the bytes left keeps every later read and the step to the next chunk within
    // the file.
    if (size > file.size() - body) throw EWaveMixError(QStringLiteral("The wave file is cut short."));
    if (id == "fmt ") {
      // The last field read lies at bytes 14 and 15 of the body, hence the minimum of 16.
      if (size < 16 || Le16(file, body) != 1) throw EWaveMixError(QStringLiteral("Only PCM waves can be played."));
      wave.Channels = Le16(file, body + 2);
      wave.SampleRate = int(Le32(file, body + 4));
      wave.BitsPerSample = Le16(file, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      wave.Samples = file.mid(body, size);
      haveData = true;
    }
    // Chunks start at even offsets: a body of 5 bytes at 44 is followed by a pad byte, so the next
    // chunk is at 50.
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
  // The number is taken before parsing, so a wave that fails to parse uses one up but is never
  // stored.
  const TWave wave = m_nextWave++;
  m_waves.emplace(wave, ParseWave(file.readAll()));
  return wave;
}

// The output module beside this library, loaded at the first channel opened
// and kept: starting a program loads no audio library.
std::unique_ptr<TWaveMix::TChannelOutput> TWaveMix::CreateOutput() {
  using TCreate = TChannelOutput* (*)();
  // Looked up once per process, and a failure is kept too: later calls then return no output
  // without trying again.
  static const TCreate create = []() -> TCreate {
    Dl_info info{};
    // The address of a function in this library tells where the library was loaded from.
    if (!dladdr(reinterpret_cast<const void*>(&TWaveMix::ParseWave), &info) || !info.dli_fname) return nullptr;
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() +
                         QStringLiteral("/libOVWaveOutput.so");
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    return module ? reinterpret_cast<TCreate>(dlsym(module, "OVCreateWaveOutput")) : nullptr;
  }();
  return std::unique_ptr<TChannelOutput>(create ? create() : nullptr);
}

void TWaveMix::SetChannels(uint32_t mask) {
  for (int c = 0; c < ChannelCount; ++c) {
    // Mask 5 opens channels 0 and 2. Channels already open keep their output, and a clear bit
    // closes nothing.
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
  // A request that cannot be met is dropped silently, with no notice to the window.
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
  // If play 4 is flushed, the generation becomes 5 and a late end of play 4 no longer matches.
  const uint32_t generation = ++c.Generation;
  c.Output->Start(m_waves.at(c.Playing), [this, channel, generation] {
    TChannel& done = m_channels[size_t(channel)];
    if (done.Generation != generation || !done.Playing) return;
    // With Loops 2 the wave is started three times, and only the last end is posted.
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
  // Raised before Stop, so that an end reported during the stop counts as stale.
  ++c.Generation;
  c.Playing = 0;
  if (c.Output) c.Output->Stop();
}

void TWaveMix::Close(TWave wave) {
  // Channels playing the wave are stopped before its samples are erased.
  for (int c = 0; c < ChannelCount; ++c)
    if (m_channels[size_t(c)].Playing == wave) FlushChannel(c, true);
  m_waves.erase(wave);
}

// The pointer stays good until that wave is closed; opening or closing others does not move it.
const TWaveData* TWaveMix::Wave(TWave wave) const {
  auto it = m_waves.find(wave);
  return it == m_waves.end() ? nullptr : &it->second;
}
