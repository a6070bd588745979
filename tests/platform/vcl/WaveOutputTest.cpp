#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

#include "platform/sound/WaveMix.h"

namespace {

bool Loaded(const char* fileName) {
  struct TSearch {
    const char* name;
    bool found;
  } search{fileName, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<TSearch*>(data);
        if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

}  // namespace

// The audio libraries come with the output module, at the first channel opened
// (without an output device the channels stay closed, which is no failure here).
TEST(WaveOutputTest, TheOutputModuleComesWithTheFirstChannelAndBringsTheAudioLibraries) {
  ASSERT_FALSE(Loaded("libQt6Multimedia.so"));
  ASSERT_FALSE(Loaded("libOVWaveOutput.so"));
  TWaveMix mix;
  try {
    mix.SetChannels(1);
  } catch (const EWaveMixError&) {
  }
  EXPECT_TRUE(Loaded("libOVWaveOutput.so"));
  EXPECT_TRUE(Loaded("libQt6Multimedia.so"));
}
