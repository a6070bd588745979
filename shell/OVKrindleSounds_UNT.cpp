// The game's sounds.
//
// - Sounds (`platform/sound/WaveMix`, `OVKrindleSounds_UNT`): `TWaveMix` plays 8/16-bit PCM waves of a module's
//   "waves" resources (`ov_add_resources(... WAVES ...)`) on four channels through Qt Multimedia (found at
//   configure time; without it or an output device `SetChannels` raises and nothing plays), loops, flushes, posts
//   `MM_WOM_DONE` to the window named in `Play`. The output is the module `OVWaveOutput`
//   (`platform/sound/WaveOutput.cpp`, entry `OVCreateWaveOutput`) beside `libOVOrvane20.so`, loaded and kept at the
//   first channel opened, so a start loads no audio library. `TOVKrindleSounds` (made at first use, freed by a post
//   routine) opens the 21 sounds, plays each on its channel and repeats a random tune on channel 3 through its
//   hidden window.

#include "shell/OVKrindleSounds_UNT.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>

#include "platform/vcl/Resources.h"

namespace {

const char* const kSoundNames[TOVKrindleSounds::SoundCount] = {
    "KRINDLE_Start",       "KRINDLE_Finish",         "KRINDLE_Remove",      "KRINDLE_Remove1",
    "KRINDLE_Remove2",     "KRINDLE_Remove3",        "KRINDLE_Remove4",     "KRINDLE_Touchdown",
    "KRINDLE_Blockdown",   "KRINDLE_Faster",         "KRINDLE_Slower",      "KRINDLE_Pause",
    "KRINDLE_Resume",      "KRINDLE_Trainblock",     "KRINDLE_Chiboukiblock", "KRINDLE_Gunlblock",
    "KRINDLE_Gunrblock",   "KRINDLE_Ducklblock",     "KRINDLE_Duckrblock",  "KRINDLE_Pizzablock",
    "KRINDLE_Backgroundd1"};
constexpr uint32_t kPlayFlags = 4;
constexpr uint32_t kAllChannels = 15;

std::unique_ptr<TOVKrindleSounds>& Holder() {
  static std::unique_ptr<TOVKrindleSounds> sounds;
  return sounds;
}

}  // namespace

HMODULE KrindleResourceModule() {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == u"OVShell") return module;
  return 0;
}

QString TOVKrindleSounds::SoundName(int index) {
  return index >= 0 && index < SoundCount ? QString::fromLatin1(kSoundNames[index]) : QString();
}

int TOVKrindleSounds::SoundChannel(int index) {
  if (index <= 1 || (index >= 9 && index <= 12)) return 0;
  if (index <= 6) return 2;
  if (index == MusicSound) return MusicChannel;
  return 1;
}

TOVKrindleSounds& TOVKrindleSounds::Instance() {
  std::unique_ptr<TOVKrindleSounds>& sounds = Holder();
  if (!sounds) {
    sounds.reset(new TOVKrindleSounds);
    // At the program's end, while the application still exists.
    static const bool routine = [] {
      qAddPostRoutine([] { TOVKrindleSounds::Release(); });
      return true;
    }();
    (void)routine;
  }
  return *sounds;
}

void TOVKrindleSounds::Release() { Holder().reset(); }

TOVKrindleSounds::TOVKrindleSounds() {
  m_window = AllocateHWnd([this](TMessage& message) {
    if (message.Msg == MM_WOM_DONE) WaveEnded();
  });
  try {
    m_mixer = MixerFactory ? MixerFactory() : std::make_unique<TWaveMix>();
    const HMODULE module = KrindleResourceModule();
    for (int i = 0; i < SoundCount; ++i) m_waves[i] = m_mixer->OpenFromResourceByName(SoundName(i), module);
    m_mixer->SetChannels(kAllChannels);
    m_available = true;
  } catch (const std::exception&) {
    // No device or no waves: the game stays silent.
    m_available = false;
  }
}

TOVKrindleSounds::~TOVKrindleSounds() {
  if (m_mixer) {
    for (TWaveMix::TWave& wave : m_waves)
      if (wave) m_mixer->Close(std::exchange(wave, 0));
    try {
      if (m_mixer->Activated()) m_mixer->SetActivated(false);
    } catch (const std::exception&) {
    }
    m_mixer.reset();
  }
  DeallocateHWnd(m_window);
}

void TOVKrindleSounds::SetSoundActive(bool on) {
  if (!m_available) return;
  try {
    if (!on)
      for (int channel = 0; channel < TWaveMix::ChannelCount; ++channel) m_mixer->FlushChannel(channel, true);
    m_mixer->SetActivated(on);
  } catch (const std::exception&) {
  }
}

void TOVKrindleSounds::PlaySound(int index) {
  if (!m_available || !m_mixer->Activated() || index < 0 || index >= SoundCount) return;
  const int channel = SoundChannel(index);
  if (channel != MusicChannel) {
    m_mixer->Play(channel, m_waves[index], 0, kPlayFlags, 0);
    return;
  }
  // The current tune makes way for a new one chosen at random.
  m_mixer->FlushChannel(MusicChannel, true);
  if (m_waves[MusicSound]) m_mixer->Close(std::exchange(m_waves[MusicSound], 0));
  const int tune = 1 + (Random ? Random(MusicCount) : int(QRandomGenerator::global()->bounded(MusicCount)));
  try {
    m_waves[MusicSound] =
        m_mixer->OpenFromResourceByName(QStringLiteral("KRINDLE_BACKGROUNDD%1").arg(tune), KrindleResourceModule());
  } catch (const std::exception&) {
    return;
  }
  m_mixer->Play(MusicChannel, m_waves[MusicSound], m_window, kPlayFlags, 0);
}

void TOVKrindleSounds::WaveEnded() {
  if (!m_available || !m_mixer->Activated() || !m_waves[MusicSound]) return;
  m_mixer->FlushChannel(MusicChannel, true);
  m_mixer->Play(MusicChannel, m_waves[MusicSound], m_window, kPlayFlags, 0);
}

void TOVKrindleSounds::StopBackground() {
  if (m_available && m_mixer->Activated()) m_mixer->FlushChannel(MusicChannel, true);
}

void SetSoundActive(bool on) { TOVKrindleSounds::Instance().SetSoundActive(on); }
void PlaySound(int index) { TOVKrindleSounds::Instance().PlaySound(index); }
void StopBackground() { TOVKrindleSounds::Instance().StopBackground(); }
