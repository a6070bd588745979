#pragma once
// The falling-blocks game's sounds: 21 waves of the shell's resources on four
// mixer channels (0 game events, 1 pieces, 2 removed rows, 3 the music, which
// repeats a randomly chosen tune until stopped). Without an output device
// the game is silent.

#include <QtCore/QStringList>
#include <functional>
#include <memory>

#include "ovshell_export.h"
#include "platform/sound/WaveMix.h"

class OVSHELL_EXPORT TOVKrindleSounds {
 public:
  static constexpr int SoundCount = 21;
  static constexpr int MusicSound = 20;
  static constexpr int MusicCount = 7;
  static constexpr int MusicChannel = 3;

  // The wave resource name and channel of a sound index.
  static QString SoundName(int index);
  static int SoundChannel(int index);

  // The game's sounds; made at the first use.
  static TOVKrindleSounds& Instance();
  // Frees the mixer (and its waves); the next use makes a new one.
  static void Release();
  // What makes the mixer and picks the music; a test sets its own before the
  // first use.
  static inline std::function<std::unique_ptr<TWaveMix>()> MixerFactory;
  static inline std::function<int(int n)> Random;

  ~TOVKrindleSounds();
  bool Available() const { return m_available; }
  void SetSoundActive(bool on);
  void PlaySound(int index);
  void StopBackground();
  TWaveMix* Mixer() const { return m_mixer.get(); }

 private:
  TOVKrindleSounds();
  void WaveEnded();

  std::unique_ptr<TWaveMix> m_mixer;
  TWaveMix::TWave m_waves[SoundCount] = {};  // the last is the current tune
  HWND m_window = 0;  // the sounds window: told when the music ends
  bool m_available = false;
};

// The shell's own module, whose resources hold the game's waves, wallpapers
// and pictures.
OVSHELL_EXPORT HMODULE KrindleResourceModule();

// The unit's routines on the game's sounds.
OVSHELL_EXPORT void SetSoundActive(bool on);
OVSHELL_EXPORT void PlaySound(int index);
OVSHELL_EXPORT void StopBackground();
