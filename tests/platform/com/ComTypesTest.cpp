/*
 * Checks that GUIDs survive the trip between their binary form and registry text, and that the
 * exception classes carry a name, an ancestry and an error code that can be queried at run time.
 * The GUID tests go through both parsers, one reporting failure by its result and the other by
 * throwing EConvertError. The exception tests end with OleCheck, which turns a failing HRESULT
 * into an EOleSysError holding the same code.
 */
#include <gtest/gtest.h>

#include "platform/com/ComTypes.h"
#include "platform/com/Exceptions.h"

TEST(TGUIDTest, ParsesAndFormatsTheRegistryForm) {
  constexpr TGUID g = TGUID::Literal("{d680dd1a-3aa8-11d3-9a86-0004ac9682e7}");
  // Parsing happens at compile time here. D4 holds the last two groups byte by byte, so 9A86
  // starts it with 0x9A and 0004AC9682E7 ends it with 0xE7.
  static_assert(g.D1 == 0xD680DD1A && g.D2 == 0x3AA8 && g.D3 == 0x11D3 && g.D4[0] == 0x9A && g.D4[7] == 0xE7);
  EXPECT_EQ(GUIDToString(g), QStringLiteral("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}"));
  EXPECT_EQ(StringToGUID(GUIDToString(g)), g);
}

TEST(TGUIDTest, MalformedTextsAreRefused) {
  // Each text breaks the form in its own way: nothing at all, empty braces, no braces, a byte too
  // few, a G among the hex digits, an underscore for a dash, and a character after the closing
  // brace.
  for (const char* text : {"", "{}", "D680DD1A-3AA8-11D3-9A86-0004AC9682E7",
                           "{D680DD1A-3AA8-11D3-9A86-0004AC9682E}", "{D680DD1A-3AA8-11D3-9A86-0004AC9682EG}",
                           "{D680DD1A_3AA8-11D3-9A86-0004AC9682E7}", "{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}x"}) {
    TGUID g;
    EXPECT_FALSE(TryStringToGUID(QString::fromLatin1(text), g)) << text;
    EXPECT_THROW(StringToGUID(QString::fromLatin1(text)), EConvertError) << text;
  }
}

TEST(TGUIDTest, CreateGivesDistinctVersion4Ids) {
  const TGUID a = CreateGUID(), b = CreateGUID();
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.IsNull());
  // The version of a GUID is kept in the top four bits of D3.
  EXPECT_EQ(a.D3 >> 12, 4);
}

TEST(ExceptionTest, ClassNamesAndAncestorsAreKnownByName) {
  const EOleException e(QStringLiteral("boom"), E_FAIL, QStringLiteral("src"));
  EXPECT_EQ(e.ClassName(), QStringLiteral("EOleException"));
  // Names are matched without regard to case.
  EXPECT_TRUE(e.InheritsFromName(u"eolesyserror"));
  EXPECT_TRUE(e.InheritsFromName(u"Exception"));
  EXPECT_TRUE(e.InheritsFromName(u"TObject"));
  EXPECT_FALSE(e.InheritsFromName(u"EAbort"));
  EXPECT_EQ(e.ErrorCode(), E_FAIL);
  EXPECT_STREQ(e.what(), "boom");
  EXPECT_TRUE(e.InheritsFrom(&EOleSysError::StaticClass()));
  EXPECT_FALSE(EAbort().InheritsFrom(&EOleSysError::StaticClass()));
}

TEST(ExceptionTest, OleCheckRaisesOnlyForFailures) {
  EXPECT_NO_THROW(OleCheck(S_OK));
  // S_FALSE is not S_OK but still a success code, so a test for anything other than S_OK would be
  // too strict.
  EXPECT_NO_THROW(OleCheck(S_FALSE));
  try {
    OleCheck(CONNECT_E_NOCONNECTION);
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), CONNECT_E_NOCONNECTION);
  }
  EXPECT_EQ(HResultToText(CONNECT_E_CANNOTCONNECT), QStringLiteral("0x80040202"));
}
