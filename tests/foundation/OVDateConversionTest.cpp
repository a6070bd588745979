/*
 * Checks the conversion between 32-bit UTC seconds and local TDateTime values in zones the tests
 * choose. The zone is state shared by both directions, so a test sets it first and the fixture
 * puts the system zone back. Zero means "no date" on both sides, and it is also the answer for
 * local times that do not exist or do not fit into 32 bits. The last test compares the conversion
 * with Qt's own zone arithmetic over the whole range.
 */
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/OVDateConversion_UNT.h"

namespace {

// A TDateTime counts days, with the time of day as the fraction: 12:00 adds 0.5.
TDateTime Local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// The cast does not check the range, so the moment asked for has to fit into 32 bits.
int32_t Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return int32_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch());
}

// Each test converts in a zone of its own; the system zone comes back after.
class DateConversionTest : public ::testing::Test {
 protected:
  void TearDown() override { SetDateConversionTimeZone(QTimeZone::systemTimeZone()); }

  // A failed ASSERT ends just this helper, not the calling test; the zone set before then stays in
  // use.
  static void UseZone(const char* ianaId) {
    const QTimeZone zone(ianaId);
    ASSERT_TRUE(zone.isValid()) << ianaId;
    SetDateConversionTimeZone(zone);
  }
  // Half a millisecond in days. Sums of day fractions are rounded doubles, so times built in
  // different ways need not be equal bit for bit.
  static void ExpectSameTime(TDateTime actual, TDateTime expected) {
    EXPECT_NEAR(actual, expected, 0.5 / 86400000) << DateTimeToStr(actual).toStdString() << " instead of "
                                                  << DateTimeToStr(expected).toStdString();
  }
};

TEST_F(DateConversionTest, EmptyDatesStayEmpty) {
  UseZone("Europe/Berlin");
  // Because 0 is the empty date, 1970-01-01 00:00 UTC itself cannot be told from no date.
  EXPECT_EQ(ConvertUTCToDateTime(0), 0.0);
  EXPECT_EQ(ConvertDateTimeToUTC(0.0), 0);
}

TEST_F(DateConversionTest, FixedZoneWithoutDaylightSaving) {
  SetDateConversionTimeZone(QTimeZone(3600));
  // 3600 seconds is 01:00 UTC, which the zone's one hour ahead turns into 02:00.
  ExpectSameTime(ConvertUTCToDateTime(3600), Local(1970, 1, 1, 2, 0));
  EXPECT_EQ(ConvertDateTimeToUTC(Local(1970, 1, 1, 2, 0)), 3600);
  // Fractions of a second are dropped.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(1970, 1, 1, 2, 0, 5, 900)), 3605);
  // Before 1970 dropping the fraction still goes to the earlier second: 22:59:59.900 local is
  // 21:59:59.900 UTC, or -7200.1, and gives -7201. Cutting towards zero would give -7200.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(1969, 12, 31, 22, 59, 59, 900)), -7201);
}

// Berlin changes at 01:00 UTC on both days. The evening cases make sure that the offset goes by
// the moment and not by the day: the offset of midnight on 2021-03-28 would turn 20:00 UTC into
// 21:00 instead of 22:00.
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
  // The way back is therefore not exact for the first 02:30: 00:30 UTC comes back as 01:30 UTC,
  // 3600 seconds later.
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
    // The last case leaves New York set, and the checks after the loop rely on it.
    UseZone(c.zone);
    EXPECT_EQ(ConvertDateTimeToUTC(c.skipped), 0);
  }
  // The hour's neighbours convert.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2021, 3, 14, 1, 59, 59)), Utc(2021, 3, 14, 6, 59, 59));
  // The clock jumps from 02:00 to 03:00, so these two local times, an hour and a second apart, are
  // one second apart in UTC.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2021, 3, 14, 3, 0)), Utc(2021, 3, 14, 7, 0));
}

TEST_F(DateConversionTest, TheEndsOfTheThirtyTwoBitRange) {
  UseZone("Europe/Berlin");
  const int32_t last = std::numeric_limits<int32_t>::max(), first = std::numeric_limits<int32_t>::min();
  // 2038-01-19 03:14:07 UTC is 04:14:07 in Berlin.
  ExpectSameTime(ConvertUTCToDateTime(last), Local(2038, 1, 19, 4, 14, 7));
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2038, 1, 19, 4, 14, 7)), last);
  // The fraction is dropped before the range is judged, so the last second counts up to its end.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2038, 1, 19, 4, 14, 7, 999)), last);
  // Later dates do not fit: they are no date rather than a wrapped one.
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2038, 1, 19, 4, 14, 8)), 0);
  EXPECT_EQ(ConvertDateTimeToUTC(Local(2100, 6, 1, 12, 0)), 0);
  EXPECT_EQ(ConvertDateTimeToUTC(ConvertUTCToDateTime(first)), first);
  // One second below the smallest value gives 0 as well, so both ends of the range behave alike.
  EXPECT_EQ(ConvertDateTimeToUTC(ConvertUTCToDateTime(first) - 1.0 / 86400), 0);
}

}  // namespace

// The conversion keeps the offset of the span around the last date it read:
// at every second of a walk (forwards, backwards, across each transition)
// it must give what the zone itself gives.
TEST_F(DateConversionTest, EveryMomentReadsAsTheZoneReadsIt) {
  // Lord Howe shifts by half an hour and Kathmandu's offset is not a whole number of hours, so
  // code that assumes full hours fails here.
  for (const char* ianaId : {"UTC", "Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu"}) {
    UseZone(ianaId);
    const QTimeZone zone(ianaId);
    const auto expected = [&](int32_t seconds) {
      const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, zone);
      return QtToDateTime(local.date(), local.time());
    };
    std::vector<int32_t> moments;
    // Each step is two days plus 1:01:11, so the time of day drifts through the clock instead of
    // staying fixed. The counter has 64 bits because the last step goes past INT32_MAX.
    for (qint64 s = qint64(INT32_MIN) + 1; s < INT32_MAX; s += 2 * 86400 + 3671) moments.push_back(int32_t(s));
    for (const QTimeZone::OffsetData& change :
         zone.transitions(QDateTime::fromSecsSinceEpoch(INT32_MIN, QTimeZone::utc()),
                          QDateTime::fromSecsSinceEpoch(INT32_MAX, QTimeZone::utc())))
      for (const qint64 delta : {-3601, -1, 0, 1, 3600}) {
        // Around each transition: the second before, the change itself, the second after, and
        // about an hour to either side. They are appended behind the whole walk, so the jump back
        // to the earliest one also makes the conversion leave its kept span.
        const qint64 s = change.atUtc.toSecsSinceEpoch() + delta;
        // Zero is left out because it reads as the empty date and not as 1970.
        if (s > INT32_MIN && s < INT32_MAX && s != 0) moments.push_back(int32_t(s));
      }
    int wrong = 0;
    for (const bool backwards : {false, true}) {
      if (backwards) std::reverse(moments.begin(), moments.end());
      // The comparison is exact, unlike ExpectSameTime, so the conversion must arrive at the same
      // double as QtToDateTime. Every mismatch is counted, but only the first three of a zone are
      // printed.
      for (const int32_t s : moments)
        if (s != 0 && ConvertUTCToDateTime(s) != expected(s) && ++wrong <= 3)
          ADD_FAILURE() << ianaId << " at " << s << ": " << DateTimeToStr(ConvertUTCToDateTime(s)).toStdString()
                        << " instead of " << DateTimeToStr(expected(s)).toStdString();
    }
    EXPECT_EQ(wrong, 0) << ianaId;
  }
}
