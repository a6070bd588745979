#pragma once
// Wave output on four channels: waves opened from a module's resources (PCM
// ".wav" files under the module's "waves" folder), played on a channel with a
// notice to a window when they end, channels flushed. Opening the channels
// fails without an audio output device (or in a build without Qt
// Multimedia); nothing plays then.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Resources.h"

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EWaveMixError, Exception)

// Posted to the window Play names when the wave has ended: WParam the
// channel, LParam the wave.
constexpr uint32_t MM_WOM_DONE = 0x3BD;

// A PCM wave: its format and samples.
struct TWaveData {
  int SampleRate = 0;
  int Channels = 0;
  int BitsPerSample = 0;
  QByteArray Samples;
};

class OVORVANE20_EXPORT TWaveMix {
 public:
  static constexpr int ChannelCount = 4;
  using TWave = int32_t;  // 0: none

  TWaveMix();
  virtual ~TWaveMix();
  TWaveMix(const TWaveMix&) = delete;
  TWaveMix& operator=(const TWaveMix&) = delete;

  // The samples of a RIFF PCM wave (8 or 16 bits); raises EWaveMixError for
  // anything else.
  static TWaveData ParseWave(const QByteArray& file);

  // The wave resource of that name (case-insensitive) in the module; raises
  // EWaveMixError when it has none or it is no PCM wave.
  virtual TWave OpenFromResourceByName(const QString& name, HMODULE module);
  // Opens the channels of the bit mask; raises EWaveMixError without an output device.
  virtual void SetChannels(uint32_t mask);
  bool Activated() const { return m_activated; }
  // Raises EWaveMixError when no channel is open.
  virtual void SetActivated(bool activated);
  // Plays the wave on an open channel of an active mixer, replacing what it
  // played; notify (0: none) is told when it ends. Loops: repeats after the
  // first play.
  virtual void Play(int channel, TWave wave, HWND notify, uint32_t flags, int loops);
  // Stops what the channel plays, without a notice.
  virtual void FlushChannel(int channel, bool wait);
  virtual void Close(TWave wave);

  const TWaveData* Wave(TWave wave) const;

 public:
  // The output of one channel: starts the samples, calls ended once they played.
  class TChannelOutput {
   public:
    virtual ~TChannelOutput() = default;
    virtual void Start(const TWaveData& wave, std::function<void()> ended) = 0;
    virtual void Stop() = 0;
  };

 protected:
  // One output per channel; none when there is no device.
  virtual std::unique_ptr<TChannelOutput> CreateOutput();

 private:
  struct TChannel {
    std::unique_ptr<TChannelOutput> Output;
    TWave Playing = 0;
    int LoopsLeft = 0;
    HWND Notify = 0;
    uint32_t Generation = 0;
  };
  void Start(int channel);

  std::map<TWave, TWaveData> m_waves;
  TWave m_nextWave = 1;
  std::array<TChannel, ChannelCount> m_channels;
  bool m_activated = false;
};
