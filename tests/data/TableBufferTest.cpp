#include <gtest/gtest.h>

#include <QtCore/QString>
#include <array>

#include "data/OVDataSet_CMP_Buffer.h"

using namespace OVTableBuffer;

// A fetched text stored straight from the library's string keeps what the
// same text stored through QString keeps, and reads back the same.
TEST(TableBufferTest, ALibraryTextIsStoredAsThroughAQStringAndReadsBack) {
  constexpr int kSize = 5;
  const struct {
    const char16_t* text;
    const char* what;
  } cases[] = {
      {nullptr, "no text"},
      {u"", "empty"},
      {u"Abc", "short"},
      {u"Straße", "cut at the size"},
      {u"ab\U0001F600", "a surrogate pair within the size"},
      {u"abcd\U0001F600", "a surrogate pair across the size"},
      {u"\uFEFFabc", "a byte order mark"},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, (kSize + 1) * 2 + 1> direct{}, throughQString{};
    direct.fill(0xAA);
    throughQString.fill(0xAA);
    // An odd place, as values lie unaligned in the field area.
    WriteAPIText(direct.data() + 1, c.text, kSize);
    WriteText(throughQString.data() + 1, c.text ? QString::fromUtf16(c.text) : QString(), kSize);
    EXPECT_EQ(direct, throughQString) << c.what;
    QString expected;
    for (const uint8_t* p = throughQString.data() + 1; p[0] || p[1]; p += 2)
      expected += QChar(char16_t(p[0] | p[1] << 8));
    const QString read = ReadText(direct.data() + 1);
    EXPECT_EQ(read, expected) << c.what;
    EXPECT_EQ(read.isNull(), expected.isNull()) << c.what;
  }
}
