// Client-library strings and booleans, the conversion ring, owned
// conversions and the data components' string table.

#include <gtest/gtest.h>

#include "data/OVAPI_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/StringLists.h"

namespace {

QString Text(PAPIString text) { return ConvertAPIStringToWideString(text); }

TEST(APIStringsTest, BooleansAndNullStrings) {
  // Anything but 0 counts as true, yet the way back gives only 1 or 0, so a 2 does not survive a
  // round trip.
  EXPECT_TRUE(ConvertToBoolean(2));
  EXPECT_TRUE(ConvertToBoolean(-1));
  EXPECT_FALSE(ConvertToBoolean(0));
  EXPECT_EQ(ConvertToAPIBoolean(true), 1);
  EXPECT_EQ(ConvertToAPIBoolean(false), 0);

  // The null marker differs from an empty string, but converts to empty text. Code that needs the
  // difference has to test for it before converting.
  EXPECT_TRUE(IsAPIStringNull(COVAPIInvalidString));
  EXPECT_FALSE(IsAPIStringNull(u""));
  EXPECT_TRUE(ConvertAPIStringToWideString(COVAPIInvalidString).isEmpty());
  EXPECT_TRUE(ConvertAPIStringToString(COVAPIInvalidString).isEmpty());
  EXPECT_EQ(ConvertAPIStringToString(u"Größe"), QByteArray("Größe"));
  EXPECT_EQ(Text(ConvertStringToAPIString("Größe")), QStringLiteral("Größe"));
}

TEST(APIStringsTest, CompareFoldsOnlyAsciiLetters) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  // The bracket and the brace lie 32 apart, just like a letter's two cases, and must still differ.
  // The umlauts are not folded either, so ä (U+00E4) sorts after Ä (U+00C4).
  const Case cases[] = {
      {u"abc", u"ABC", 0},  {u"abd", u"ABC", 1},  {u"ab", u"abc", -1}, {u"abc", u"ab", 1},
      {u"ä", u"Ä", 1},      {u"[", u"{", -1},     {u"", u"", 0},       {u"A_b", u"a_B", 0},
  };
  for (const Case& c : cases) {
    const int result = APIStringICompare(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since its size is not fixed for these cases.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << Text(c.a).toStdString() << " / " << Text(c.b).toStdString();
  }
  EXPECT_EQ(APIStringICompare(u"abd", u"ABC"), 'D' - 'C');
  // The limit counts characters: 3 stops before X and Y, 4 reaches them, and 0 compares nothing
  // and so gives equal.
  EXPECT_EQ(APIStringLICompare(u"abcX", u"ABCY", 3), 0);
  EXPECT_LT(APIStringLICompare(u"abcX", u"ABCY", 4), 0);
  EXPECT_EQ(APIStringLICompare(u"x", u"y", 0), 0);
}

TEST(APIStringsTest, ScanLengthCopyAndSubIndex) {
  const char16_t* text = u"key=value";
  EXPECT_EQ(APIStringLength(text), 9);
  EXPECT_EQ(APIStringScan(text, u'='), text + 3);
  EXPECT_EQ(APIStringScan(text, 0), text + 9) << "the terminator is found";
  EXPECT_EQ(APIStringScan(text, u'#'), nullptr);
  // The distance is in characters, not bytes: 3 here, although the pointers lie 6 bytes apart.
  EXPECT_EQ(APIStringSubIndex(text, text + 3), 3);

  char16_t buffer[] = u"abcdef";
  // Moves a to d one place up and leaves the f. A plain forward copy would read characters it had
  // just overwritten and give aaaaaf.
  APIStringLCopy(buffer + 1, buffer, 4);  // overlapping areas
  EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("aabcdf")) << "no terminator added";
  char16_t across[] = u"xxxxx";
  APIStringLCopy(across, u"a\0b", 3);
  EXPECT_EQ(across[2], u'b') << "a terminator does not stop it";
}

TEST(APIStringsTest, TheHundredAndTwentyNinthConversionReusesTheFirstSlot) {
  PAPIString first = ConvertWideStringToAPIString(QStringLiteral("first"));
  // Starts at 1 because the conversion above already took a slot; together they make 128, so the
  // next one wraps around. The count is relative, so slots used by earlier tests don't matter.
  for (int i = 1; i < 128; ++i) ConvertWideStringToAPIString(QString::number(i));
  EXPECT_EQ(Text(first), QStringLiteral("first")) << "valid for 128 conversions";
  PAPIString reused = ConvertPCharToAPIString("129th");
  EXPECT_EQ(reused, first);
  EXPECT_EQ(Text(first), QStringLiteral("129th"));
}

TEST(APIStringsTest, RingConversionsKeep1023CharactersTerminated) {
  const QString wide(2000, u'w');
  const QByteArray narrow(2000, 'n');
  const PAPIString converted[] = {ConvertWideStringToAPIString(wide), ConvertStringToAPIString(narrow),
                                  ConvertPCharToAPIString(narrow.constData())};
  for (PAPIString text : converted) {
    // A slot holds 1024 characters including the terminator; longer input is cut without an error.
    EXPECT_EQ(APIStringLength(text), 1023);
    EXPECT_EQ(text[1023], 0);
  }
  EXPECT_EQ(Text(converted[0]), wide.left(1023));
  EXPECT_EQ(Text(converted[1]), QString::fromLatin1(narrow.left(1023)));
  // Null input gives an empty string, not a null pointer.
  EXPECT_EQ(APIStringLength(ConvertWideStringToAPIString(QString())), 0);
  EXPECT_EQ(APIStringLength(ConvertPCharToAPIString(nullptr)), 0);
}

TEST(APIStringsTest, ADuplicateOutlivesTheRing) {
  EXPECT_EQ(DuplicateAPIString(nullptr), nullptr);
  FreeAPIString(nullptr);

  char16_t* copy = DuplicateAPIString(ConvertWideStringToAPIString(QStringLiteral("kept")));
  uint32_t size = 0;
  // The size word lies in the 4 bytes before the returned pointer. That pointer is therefore not
  // the start of the block, and has to be released with FreeAPIString.
  std::memcpy(&size, reinterpret_cast<const char*>(copy) - sizeof(size), sizeof(size));
  EXPECT_EQ(size, 4u + 2u * (4u + 1u)) << "the size word holds the block's bytes";
  // 300 conversions go around the 128 slots more than twice, so a pointer into the ring would show
  // other text by now.
  for (int i = 0; i < 300; ++i) ConvertWideStringToAPIString(QStringLiteral("other"));
  EXPECT_EQ(Text(copy), QStringLiteral("kept"));
  FreeAPIString(copy);
}

TEST(APIStringsTest, OwnedConversionsHaveNoLimit) {
  const QString memo(5000, u'm');
  // 5000 characters exceed a ring slot and the 200 names below exceed the number of slots, so both
  // objects must hold storage of their own.
  const TOVAPIString value(memo);
  QStringList names;
  for (int i = 0; i < 200; ++i) names << QStringLiteral("field%1").arg(i);
  const TOVAPIStrings list(names);
  for (int i = 0; i < 300; ++i) ConvertWideStringToAPIString(QStringLiteral("other"));

  EXPECT_EQ(Text(value.Get()), memo);
  ASSERT_EQ(list.Count(), 200);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ConvertAPIStringToWideString(list.Get()[i]), names[i]);
  // An empty list gives a null array, not an array without entries.
  EXPECT_EQ(TOVAPIStrings({}).Get(), nullptr);
}

TEST(APIStringsTest, StringListsGoBothWays) {
  TStringList list;
  const OAString texts[] = {u"one", u"two", u"three"};
  AddAPIStrings(list, 3, texts);
  EXPECT_EQ(list.CommaText(), QStringLiteral("one,two,three"));

  OAString* strings = CreateAPIStrings(list);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(ConvertAPIStringToWideString(strings[2]), QStringLiteral("three"));
  // Takes the pointer by reference and sets it to null, so the second call below finds nothing
  // left to free.
  DestroyAPIStrings(3, strings);
  EXPECT_EQ(strings, nullptr);
  DestroyAPIStrings(0, strings);

  EXPECT_EQ(CreateAPIStrings(TStringList()), nullptr);
  // Brings the list to 3 + 125 = 128 entries, exactly one ring's worth; the 129th makes the
  // conversion throw.
  for (int i = 0; i < 125; ++i) list.Add(QString::number(i));
  OAString* full = CreateAPIStrings(list);
  DestroyAPIStrings(128, full);
  list.Add(QStringLiteral("one too many"));
  EXPECT_THROW(CreateAPIStrings(list), EListError) << "the ring would overwrite its own strings";
}

TEST(APIStringsTest, TheStringTableHoldsTheDataComponentsMessages) {
  const std::pair<int32_t, QString> messages[] = {
      {COVMsgFieldMustHaveValue, QStringLiteral("Field '%0:s' must have a value.")},
      {COVMsgModificationsUndone, QStringLiteral("All modifications have been undone and the data has been refreshed.")},
      {COVMsgChangesMadeOutside,
       QStringLiteral("Changes made outside of this applet, possibly by another user, prevent modifications from "
                      "being saved.")},
      {COVMsgDefault, QStringLiteral("Default")},
      {COVMsgSetupMatrixLoadFailed, QStringLiteral("Loading of the Setup Matrix Failed.\n%s")},
      {COVMsgTrue, QStringLiteral("True")},
      {COVMsgFalse, QStringLiteral("False")},
  };
  for (const auto& [id, text] : messages) EXPECT_EQ(LoadDataStr(id), text) << id;
  // An id without an entry gives an empty string rather than an exception.
  EXPECT_TRUE(LoadDataStr(10408).isEmpty());
}

}  // namespace
