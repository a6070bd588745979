/*
 * Pins down how OleVariant stores, converts, compares and copies values. Scalars are checked for
 * their type codes, rounding, range errors and texts, the texts passing through replaceable locale
 * hooks. Arrays are checked for bounds, element conversion, resizing and value copies, and
 * interfaces for reference counting. A failed conversion throws an exception whose class tells a
 * wrong type from an overflow or a bad index.
 */
#include <gtest/gtest.h>

#include "platform/com/ComObject.h"
#include "platform/com/Exceptions.h"
#include "platform/com/Variant.h"

TEST(OleVariantTest, EmptyAndNullAreApart) {
  OleVariant empty, null = OleVariant::Null();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(empty.ToInteger(), 0);
  EXPECT_EQ(empty.ToString(), QString());
  EXPECT_FALSE(empty.ToBool());
  // Empty converts to zero, an empty text or false, but null refuses to convert. VarToStr is the
  // lenient way, giving an empty text for null.
  EXPECT_THROW(null.ToInteger(), EVariantTypeCastError);
  EXPECT_THROW(null.ToString(), EVariantTypeCastError);
  EXPECT_EQ(VarToStr(null), QString());
  EXPECT_TRUE(null == OleVariant::Null());
  EXPECT_FALSE(null == empty);
  // Empty equals both 0 and the empty text, as it takes on the default of the type it is compared
  // with, yet it does not equal null.
  EXPECT_TRUE(empty == OleVariant(0));
  EXPECT_TRUE(empty == OleVariant(QString()));
}

TEST(OleVariantTest, TypeCodesAreThoseOfCom) {
  EXPECT_EQ(OleVariant(int16_t(1)).VarType(), VT_I2);
  EXPECT_EQ(OleVariant(1).VarType(), VT_I4);
  EXPECT_EQ(OleVariant(1.5).VarType(), VT_R8);
  EXPECT_EQ(OleVariant(true).VarType(), VT_BOOL);
  EXPECT_EQ(OleVariant(QStringLiteral("w")).VarType(), VT_BSTR);
  EXPECT_EQ(OleVariant::FromAnsiString("a").VarType(), varString);
  EXPECT_EQ(OleVariant::FromDate(2).VarType(), VT_DATE);
  EXPECT_EQ(OleVariant(TCurrency{12345}).VarType(), VT_CY);
  // An array's type is the array flag combined with the type of its elements.
  EXPECT_EQ(VarArrayCreate({0, 1}, varInteger).VarType(), VT_ARRAY | VT_I4);
  EXPECT_EQ(VarTypeAsText(varArray | varVariant), QStringLiteral("Array Variant"));
}

TEST(OleVariantTest, OleBooleansAreMinusOneAndZero) {
  // COM stores true as a 16-bit value with every bit set, which reads as -1. In the other
  // direction any nonzero number is true, as 7 shows.
  EXPECT_EQ(OleVariant(true).ToInteger(), -1);
  EXPECT_EQ(OleVariant(false).ToInteger(), 0);
  EXPECT_TRUE(OleVariant(7).ToBool());
  EXPECT_EQ(OleVariant(true).ToString(), QStringLiteral("True"));
  EXPECT_TRUE(OleVariant(QStringLiteral("true")).ToBool());
  EXPECT_FALSE(OleVariant(QStringLiteral("FALSE")).ToBool());
  // Text that is not a boolean word is tried as a number, and 2 is not zero.
  EXPECT_TRUE(OleVariant(QStringLiteral("2")).ToBool());
  EXPECT_THROW(OleVariant(QStringLiteral("maybe")).ToBool(), EVariantTypeCastError);
}

TEST(OleVariantTest, NumbersConvertWithRoundingAndRangeChecks) {
  struct Case { OleVariant value; int32_t expected; };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Currency counts
  // ten-thousandths, so 15000 is 1.5 and rounds to 2.
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {QStringLiteral("41.5"), 42}, {TCurrency{15000}, 2},
                        {int64_t(2147483647), 2147483647}, {uint8_t(255), 255}};
  for (const Case& c : cases) EXPECT_EQ(c.value.ToInteger(), c.expected) << c.value.ToString().toStdString();
  // One more than the largest 32-bit integer, which the table above still accepts.
  EXPECT_THROW(OleVariant(int64_t(2147483648LL)).ToInteger(), EVariantOverflowError);
  EXPECT_THROW(OleVariant(1e10).ToInteger(), EVariantOverflowError);
  EXPECT_THROW(OleVariant(300).ChangeType(varByte), EVariantOverflowError);
  EXPECT_THROW(OleVariant(QStringLiteral("abc")).ToInteger(), EVariantTypeCastError);
  EXPECT_EQ(OleVariant(QStringLiteral(" 1.25 ")).ToDouble(), 1.25);
  // 1.23456 times 10000 is 12345.6, which rounds to 12346.
  EXPECT_EQ(OleVariant(1.23456).ToCurrency().scaled, 12346);
  EXPECT_EQ(OleVariant(int16_t(-3)).ChangeType(varDouble).ToDouble(), -3.0);
}

TEST(OleVariantTest, TextsOfNumbersAndDatesUseTheLocaleHooks) {
  EXPECT_EQ(OleVariant(1.5).ToString(), QStringLiteral("1.5"));
  EXPECT_EQ(OleVariant(1e20).ToString(), QStringLiteral("1E20"));
  EXPECT_EQ(OleVariant(0.00001).ToString(), QStringLiteral("1E-5"));
  EXPECT_EQ(OleVariant::FromDate(0).ToString(), QStringLiteral("1899-12-30"));
  // Day 0 is 1899-12-30, so day 2 is 1900-01-01 and the quarter day adds six hours.
  EXPECT_EQ(OleVariant::FromDate(2.25).ToString(), QStringLiteral("1900-01-01 06:00:00"));
  // For dates before day 0 the fraction still counts forward from midnight. -1.25 is day -1,
  // 1899-12-29, plus a quarter day, so 06:00 and not 18:00 the day before.
  EXPECT_EQ(OleVariant::FromDate(-1.25).ToString(), QStringLiteral("1899-12-29 06:00:00"));
  EXPECT_DOUBLE_EQ(OleVariant(QStringLiteral("1899-12-29 06:00:00")).ToDate(), -1.25);

  // The hooks are shared by the whole program. They are saved here and put back at the end, as
  // other tests expect a point as the decimal sign.
  const TVariantLocaleHooks saved = VariantLocaleHooks();
  TVariantLocaleHooks comma = saved;
  comma.floatToStr = [](double v) { return QString::number(v).replace(u'.', u','); };
  comma.strToFloat = [](const QString& t, double& v) {
    bool ok = false;
    v = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok;
  };
  SetVariantLocaleHooks(comma);
  EXPECT_EQ(OleVariant(2.75).ToString(), QStringLiteral("2,75"));
  EXPECT_EQ(OleVariant(QStringLiteral("2,75")).ToDouble(), 2.75);
  // Comparing a text with a number parses the text, so the equality goes through the hooks as
  // well.
  EXPECT_TRUE(OleVariant(QStringLiteral("2,75")) == OleVariant(2.75));
  SetVariantLocaleHooks(saved);
}

TEST(OleVariantTest, EightBitStringsKeepEveryCharacter) {
  // Mixes a Latin umlaut, a dash and Japanese characters, which no single Western 8-bit code page
  // holds.
  const QString text = QStringLiteral("Zürich – 東京");
  const OleVariant ansi = OleVariant(text).ChangeType(varString);
  EXPECT_EQ(ansi.VarType(), varString);
  EXPECT_EQ(ansi.ToString(), text);
  EXPECT_TRUE(ansi == OleVariant(text));
}

TEST(OleVariantTest, ArraysKeepTheirBoundsAndCheckIndexes) {
  // Bounds come in pairs of low and high, both included, so this array has the three elements 1, 2
  // and 3.
  OleVariant a = VarArrayCreate({1, 3}, varVariant);
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  EXPECT_TRUE(a.GetElement(2).IsEmpty());
  a.PutElement(3, QStringLiteral("x"));
  EXPECT_EQ(a.GetElement(3).ToString(), QStringLiteral("x"));
  EXPECT_THROW(a.GetElement(0), EVariantBadIndexError);
  EXPECT_THROW(a.GetElement(4), EVariantBadIndexError);
  // Two indexes for an array of one dimension are refused, even though each would be within the
  // bounds.
  EXPECT_THROW(a.GetElement(1, 1), EVariantBadIndexError);
  EXPECT_THROW(VarArrayHighBound(a, 2), EVariantBadIndexError);
  EXPECT_THROW(VarArrayHighBound(OleVariant(1), 1), EVariantInvalidArgError);

  // A high bound one below the low bound makes an empty array. Anything lower, as the -2 below, is
  // an error.
  const OleVariant none = VarArrayCreate({0, -1}, varInteger);
  EXPECT_EQ(VarArrayLowBound(none, 1), 0);
  EXPECT_EQ(VarArrayHighBound(none, 1), -1);
  EXPECT_THROW(VarArrayCreate({0, -2}, varVariant), EVariantArrayCreateError);
}

TEST(OleVariantTest, TypedArraysConvertWhatIsPutIn) {
  OleVariant ints = VarArrayCreate({0, 1}, varInteger);
  // An element never written already has the array's type, whereas a variant array starts with
  // empty elements.
  EXPECT_EQ(ints.GetElement(0).VarType(), varInteger);
  ints.PutElement(1, QStringLiteral("12"));
  EXPECT_EQ(ints.GetElement(1).VarType(), varInteger);
  EXPECT_EQ(ints.GetElement(1).ToInteger(), 12);
  EXPECT_THROW(ints.PutElement(0, QStringLiteral("twelve")), EVariantTypeCastError);
}

TEST(OleVariantTest, TwoDimensionsAndGrowthAtTheTop) {
  // Two rows by eleven columns. The resize moves the high bound of the last dimension from 10 to
  // 11, and the values at (1, 10) and (0, 3) must still be found under their old indexes.
  OleVariant rows = VarArrayCreate({0, 1, 0, 10}, varVariant);
  EXPECT_EQ(VarArrayDimCount(rows), 2);
  EXPECT_EQ(VarArrayHighBound(rows, 2), 10);
  rows.PutElement(1, 10, 110);
  rows.PutElement(0, 3, 3);
  VarArrayRedim(rows, 11);
  EXPECT_EQ(VarArrayHighBound(rows, 2), 11);
  EXPECT_EQ(rows.GetElement(1, 10).ToInteger(), 110);
  EXPECT_EQ(rows.GetElement(0, 3).ToInteger(), 3);
  EXPECT_TRUE(rows.GetElement(1, 11).IsEmpty());

  // VarArrayOf counts from 0, so two values give a high bound of 1 and growing by one opens index
  // 2.
  OleVariant list = VarArrayOf({1, QStringLiteral("two")});
  VarArrayRedim(list, VarArrayHighBound(list, 1) + 1);
  list.PutElement(2, OleVariant::Null());
  EXPECT_EQ(VarArrayHighBound(list, 1), 2);
  EXPECT_EQ(list.GetElement(1).ToString(), QStringLiteral("two"));
  EXPECT_TRUE(list.GetElement(2).IsNull());
  // Resizing also shrinks: with a high bound of 0 a single element is left.
  VarArrayRedim(list, 0);
  EXPECT_EQ(VarArrayHighBound(list, 1), 0);
}

TEST(OleVariantTest, CopiesOfArraysAreValues) {
  OleVariant a = VarArrayOf({1, 2});
  OleVariant b = a;
  // Writing to the copy must leave the original alone. Once the old value is put back the two are
  // equal again, so arrays compare by content.
  b.PutElement(0, 9);
  EXPECT_EQ(a.GetElement(0).ToInteger(), 1);
  EXPECT_EQ(b.GetElement(0).ToInteger(), 9);
  EXPECT_FALSE(a == b);
  b.PutElement(0, 1);
  EXPECT_TRUE(a == b);
  // This array runs from 1 to 2 and holds empty elements, so it differs from a in its bounds as
  // well as in its contents.
  EXPECT_FALSE(a == VarArrayCreate({1, 2}, varVariant));
}

TEST(OleVariantTest, InterfacesAreCountedAndCompareByPointer) {
  auto* object = new TInterfacedObject;
  ComPtr<IUnknown> unknown(object->GetUnknown());
  {
    // The variant takes a second reference, which it gives back when this block ends and the count
    // returns to 1.
    OleVariant v(unknown);
    EXPECT_EQ(v.VarType(), varUnknown);
    EXPECT_EQ(object->RefCount(), 2);
    EXPECT_EQ(v.ToUnknown().get(), unknown.get());
    EXPECT_TRUE(v == OleVariant(unknown.get()));
    EXPECT_THROW(v.ToString(), EVariantTypeCastError);
    EXPECT_THROW(v.ToDispatch(), EVariantTypeCastError);
  }
  EXPECT_EQ(object->RefCount(), 1);
}
