#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <limits>

#include "foundation/OVDateConversion_UNT.h"

namespace {

TDateTime Local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

int32_t Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch());
}

// Each test converts in a zone of its own; the system zone comes back after.
class DateConversionTest : public ::testing::Test {
 protected:
  void TearDown() override { SetDateConversionTimeZone(QTimeZone::systemTimeZone()); }

  static void UseZone(const char* ianaId) {
    const QTimeZone zone(ianaId);
    ASSERT_TRUE(zone.isValid()) << ianaId;
    SetDateConversionTimeZone(zone);
  }
  static void ExpectSameTime(TDateTime actual, TDateTime expected) {
    EXPECT_NEAR(actual, expected, 0.5 / 86400000) << DateTimeToStr(actual).toStdString() << " instead of "
                                                  << DateTimeToStr(expected).toStdString();
  }
};

TEST_F(DateConversionTest, EmptyDatesStayEmpty) {
  UseZone("Europe/Berlin");
  EXPECT_EQ(ConvertUTCToDateTime(0), 0.0);
  EXPECT_EQ(ConvertDateTimeToUTC(0.0), 0);
}

TEST_F(DateConversionTest, FixedZoneWithoutDaylightSaving) {
  SetDateConversionTimeZone(QTimeZone(3600));
  ExpectSameTime(ConvertUTCToDateTime(3600), Local(1970, 1, 1, 2, 0));
  EXPECT_EQ(ConvertDateTimeToUTC(Local(1970, 1, 1, 2, 0)), 3600);
  // Fractions of a second are dropped.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(1970, 1, 1, 2, 0, 5, 900)), 3605);
  EXPECT_EQ(ConvertDateTimeToUTC(Local(1969, 12, 31, 22, 59, 59, 900)), -7201);
}

TEST_F(DateConversionTest, BothWaysAcrossTheDaylightSavingChanges) {
  UseZone("Europe/Berlin");
  struct Case {
    const char* name;
    int32_t utc;
    TDateTime local;
  } cases[] = {
      {"winter", Utc(2001, 1, 15, 12, 0), Local(2001, 1, 15, 13, 0)},
      {"summer", Utc(2001, 7, 1, 12, 0), Local(2001, 7, 1, 14, 0)},
      {"last second of winter time", Utc(2021, 3, 28, 0, 59, 59), Local(2021, 3, 28, 1, 59, 59)},
      {"first second of summer time", Utc(2021, 3, 28, 1, 0), Local(2021, 3, 28, 3, 0)},
      {"day of the spring change, evening", Utc(2021, 3, 28, 20, 0), Local(2021, 3, 28, 22, 0)},
      {"before the autumn change", Utc(2021, 10, 30, 23, 30), Local(2021, 10, 31, 1, 30)},
      {"after the autumn change", Utc(2021, 10, 31, 2, 0), Local(2021, 10, 31, 3, 0)},
      {"day of the autumn change, evening", Utc(2021, 10, 31, 20, 0), Local(2021, 10, 31, 21, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameTime(ConvertUTCToDateTime(c.utc), c.local);
    EXPECT_EQ(ConvertDateTimeToUTC(c.local), c.utc);
  }
}

TEST_F(DateConversionTest, TheRepeatedHourReadsAsStandardTime) {
  UseZone("Europe/Berlin");
  // 02:30 happens twice on 2021-10-31: at 00:30 UTC (summer) and 01:30 UTC.
  ExpectSameTime(ConvertUTCToDateTime(Utc(2021, 10, 31, 0, 30)), Local(2021, 10, 31, 2, 30));
  ExpectSameTime(ConvertUTCToDateTime(Utc(2021, 10, 31, 1, 30)), Local(2021, 10, 31, 2, 30));
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2021, 10, 31, 2, 30)), Utc(2021, 10, 31, 1, 30));
}

TEST_F(DateConversionTest, TheSkippedHourHasNoUtcTime) {
  struct Case {
    const char* zone;
    TDateTime skipped;
  } cases[] = {
      {"Europe/Berlin", Local(2021, 3, 28, 2, 0)},
      {"Europe/Berlin", Local(2021, 3, 28, 2, 30)},
      {"Europe/Berlin", Local(2021, 3, 28, 2, 59, 59, 999)},
      {"America/New_York", Local(2021, 3, 14, 2, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateTimeToStr(c.skipped).toStdString() + " in " + c.zone);
    UseZone(c.zone);
    EXPECT_EQ(ConvertDateTimeToUTC(c.skipped), 0);
  }
  // The hour's neighbours convert.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2021, 3, 14, 1, 59, 59)), Utc(2021, 3, 14, 6, 59, 59));
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2021, 3, 14, 3, 0)), Utc(2021, 3, 14, 7, 0));
}

TEST_F(DateConversionTest, TheEndsOfTheThirtyTwoBitRange) {
  UseZone("Europe/Berlin");
  const int32_t last = std::numeric_limits<int32_t>::max(), first = std::numeric_limits<int32_t>::min();
  // 2038-01-19 03:14:07 UTC is 04:14:07 in Berlin.
  ExpectSameTime(ConvertUTCToDateTime(last), Local(2038, 1, 19, 4, 14, 7));
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2038, 1, 19, 4, 14, 7)), last);
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2038, 1, 19, 4, 14, 7, 999)), last);
  // Later dates do not fit: they are no date rather than a wrapped one.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2038, 1, 19, 4, 14, 8)), 0);
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2100, 6, 1, 12, 0)), 0);
  EXPECT_EQ(ConvertDateTimeToUTC(ConvertUTCToDateTime(first)), first);
  EXPECT_EQ(ConvertDateTimeToUTC(ConvertUTCToDateTime(first) - 1.0 / 86400), 0);
}

}  // namespace
