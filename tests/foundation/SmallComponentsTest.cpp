/*
 * Runs three small components against real time, real files and real frames. The sleeper tests let
 * Qt events fire while a sleep is under way and compare elapsed time, ticks and CPU time. The
 * version tests read the version block of this program and of a test module. Most star field tests
 * call Go to draw single frames without the timer and then inspect the star slots, where a Color
 * of -1 marks a slot without a living star. Time limits leave slack on both sides, so a timer that
 * fires slightly early or a busy machine does not fail them.
 */
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <ctime>

#include "foundation/OVLightSpeed.h"
#include "foundation/QSleeper.h"
#include "foundation/QVersionInfo.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// ---- Sleeper

double ThreadCpuMilliseconds() {
  // This clock stands still while the thread is blocked, which tells waiting from spinning.
  // 25,000,000 ns come out as 25 ms.
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

TEST(QSleeper, WaitsItsIntervalWhileEventsGoOn) {
  TQSleeper sleeper(nullptr);
  sleeper.SetInterval(1000);
  EXPECT_EQ(sleeper.Interval(), 1000u);

  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  QElapsedTimer clock;
  clock.start();
  const double cpuBefore = ThreadCpuMilliseconds();
  sleeper.SleepFor(200);
  // One call reads the first wait and starts timing the second.
  const qint64 first = clock.restart();
  sleeper.Sleep();  // the new interval stays
  const qint64 second = clock.elapsed();
  const double cpu = ThreadCpuMilliseconds() - cpuBefore;
  EXPECT_EQ(sleeper.Interval(), 200u);
  EXPECT_GE(first, 195);
  EXPECT_GE(second, 195);
  EXPECT_LT(first + second, 2000);
  EXPECT_GE(ticks, 5);  // the event loop ran while it slept
  // It waits for events rather than spinning: a busy loop spends the whole 400 ms.
  EXPECT_LT(cpu, 100.0);
}

// The interval goes with the child timer: once that is freed it reads 0, setting it has no effect,
// and both sleeps must return instead of waiting for a timeout that cannot come.
TEST(QSleeper, WithoutItsTimerReturnsAtOnce) {
  TQSleeper sleeper(nullptr);
  sleeper.SetInterval(5000);
  ASSERT_EQ(sleeper.ComponentCount(), 1);
  sleeper.Components(0)->Free();
  EXPECT_EQ(sleeper.Interval(), 0u);
  sleeper.SetInterval(300);
  EXPECT_EQ(sleeper.Interval(), 0u);
  QElapsedTimer clock;
  clock.start();
  sleeper.Sleep();
  sleeper.SleepFor(5000);
  EXPECT_LT(clock.elapsed(), 100);
}

TEST(QSleeper, EndsWhenAHandlerFreesItsTimerOrItself) {
  for (bool freeSleeper : {false, true}) {
    SCOPED_TRACE(freeSleeper ? "sleeper freed" : "timer freed");
    TComponent owner(nullptr);
    auto* sleeper = new TQSleeper(&owner);
    // The shot fires from the event loop inside SleepFor, so it frees an object whose method is
    // still running.
    QTimer::singleShot(50, [&] {
      if (freeSleeper)
        sleeper->Free();
      else
        sleeper->Components(0)->Free();
    });
    QElapsedTimer clock;
    clock.start();
    sleeper->SleepFor(5000);
    EXPECT_LT(clock.elapsed(), 2000);
    // The sleeper pointer may dangle by now, so the owner is asked. A freed sleeper has left it;
    // one that lost its timer is still there.
    EXPECT_EQ(owner.ComponentCount(), freeSleeper ? 0 : 1);
  }
}

TEST(QSleeper, ANestedSleepRunsInsideTheOuterOne) {
  TQSleeper outer(nullptr), inner(nullptr);
  inner.SetInterval(100);
  bool innerDone = false;
  // The inner sleep runs from about 20 to 120 ms, well within the outer 300 ms, and its end must
  // not end the outer wait.
  QTimer::singleShot(20, [&] {
    inner.Sleep();
    innerDone = true;
  });
  QElapsedTimer clock;
  clock.start();
  outer.SleepFor(300);
  EXPECT_TRUE(innerDone);
  EXPECT_GE(clock.elapsed(), 295);
}

// ---- Version information

TEST(QVersionInfo, ReadsTheProgramsVersionBlock) {
  struct Case {
    TInfoType type;
    QString expected;  // a pattern
  };
  const Case cases[] = {
      {itFileVersion, QRegularExpression::escape(OV_TEST_PROJECT_VERSION ".0")},
      {itProductVersion, QRegularExpression::escape(OV_TEST_PROJECT_VERSION)},
      {itProductName, "Fennmoor Quorvin"},
      {itCompanyName, "Fennmoor"},
      {itInternalName, "test_foundation"},
      {itOriginalFilename, "test_foundation"},
      {itBuildNumber, "\\d{4}[0-3]\\d\\d[0-2]\\d[0-5]\\d"},  // YYYYDDDHHMM
      {itFileDescription, "No Info of this type!"},         // built without one
      {itComments, "Commit (?:[0-9a-f]{12}|unknown)"},      // the commit built
  };
  TQVersionInfo info(nullptr);
  EXPECT_EQ(info.InfoType(), itFileVersion);
  EXPECT_EQ(info.InfoValue(), OV_TEST_PROJECT_VERSION ".0");  // read at construction
  for (const Case& c : cases) {
    info.SetInfoType(c.type);
    // The anchors make the pattern cover the whole value. Without them the company name would also
    // match the product name, which begins with it.
    EXPECT_TRUE(QRegularExpression("^" + c.expected + "$").match(info.InfoValue()).hasMatch())
        << TQVersionInfo::InfoKey(c.type).toStdString() << ": " << info.InfoValue().toStdString();
  }
}

TEST(QVersionInfo, ReadsAgainWhenThePathChanges) {
  TQVersionInfo info(nullptr);
  info.SetInfoType(itFileDescription);
  info.SetPath(OV_TEST_MODULE_DIR "/libOVTestModuleB.so");
  EXPECT_EQ(info.InfoValue(), "Test module B");
  info.SetInfoType(itInternalName);
  EXPECT_EQ(info.InfoValue(), "OVTestModuleB");

  QTemporaryFile plain;
  ASSERT_TRUE(plain.open());
  plain.write("no version here");
  plain.close();
  // A readable file without a version block gives the same text as a missing file.
  info.SetPath(plain.fileName());
  EXPECT_EQ(info.InfoValue(), "No info in this module!");
  info.SetPath(OV_TEST_MODULE_DIR "/missing.so");
  EXPECT_EQ(info.InfoValue(), "No info in this module!");
  // Clearing the path leads back to the running program, and the info type chosen earlier still
  // applies.
  info.SetPath(QString());
  EXPECT_EQ(info.InfoValue(), "test_foundation");
}

// ---- Star field

int LivingStars(const TOVLightSpeed& field, int from = 1, int to = TOVLightSpeed::MaxStars) {
  int count = 0;
  for (int i = from; i <= to; ++i) count += field.Star(i).Color != -1;
  return count;
}

TEST(OVLightSpeed, StartsStoppedWithItsDefaults) {
  TOVLightSpeed field(nullptr);
  EXPECT_EQ(field.Width(), 200);
  EXPECT_EQ(field.Height(), 160);
  EXPECT_EQ(field.CenterX(), 100);
  EXPECT_EQ(field.CenterY(), 80);
  EXPECT_EQ(field.Color(), clBlack);
  EXPECT_EQ(field.StarsCount(), 100);
  EXPECT_EQ(field.Brightness(), 96);
  EXPECT_EQ(field.Speed(), lsNormal);
  EXPECT_EQ(field.Options(), (TOVLightSpeedOptions{loColored, loMultiplay}));
  EXPECT_EQ(field.Interval(), 50u);
  EXPECT_FALSE(field.Active());
  EXPECT_EQ(LivingStars(field), 0);
  // Slots count from 1, so 0 is refused just like 256.
  EXPECT_THROW(field.Star(0), EListError);
  EXPECT_THROW(field.Star(256), EListError);
}

TEST(OVLightSpeed, AnimatesWhileActive) {
  TOVLightSpeed field(nullptr);
  field.SetInterval(10);  // not active: no frames yet
  field.show();
  QTest::qWait(100);
  EXPECT_EQ(LivingStars(field), 0);
  EXPECT_FALSE(field.Active());

  field.SetActive(true);
  QTest::qWait(300);
  EXPECT_GT(LivingStars(field), 0);
  // Stars are drawn: the picture is no longer all background.
  const QImage picture = field.grab().toImage();
  // The mask drops the alpha byte, which would make opaque black count as lit.
  int lit = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) lit += (picture.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 10);

  field.SetActive(false);
  QTest::qWait(30);
  // This must be a copy; a reference would follow later frames and the comparison would prove
  // nothing.
  const TOVLightSpeedStar before = field.Star(1);
  QTest::qWait(100);
  EXPECT_EQ(field.Star(1).HeadX, before.HeadX);  // no more frames
}

TEST(OVLightSpeed, StarsAreBornInTheSpawnBoxAroundTheCentre) {
  TOVLightSpeed field(nullptr);
  field.SetBounds(0, 0, 400, 40);  // a box of 10: min(400, 40) / 4
  field.SetCenterX(200);
  field.SetCenterY(20);
  field.show();
  field.Go();
  ASSERT_GT(LivingStars(field), 0);
  for (int i = 1; i <= TOVLightSpeed::MaxStars; ++i) {
    const TOVLightSpeedStar& star = field.Star(i);
    if (star.Color == -1) continue;
    EXPECT_LE(i, 100);
    EXPECT_EQ(star.X, 200);
    EXPECT_EQ(star.Y, 20);
    // After one frame the head is the birth point times the growth factor.
    const double x = star.HeadX / star.Growth, y = star.HeadY / star.Growth;
    EXPECT_NEAR(x, std::round(x), 1e-3);
    EXPECT_NEAR(y, std::round(y), 1e-3);
    EXPECT_GE(x, -5);
    EXPECT_LE(x, 4);
    EXPECT_GE(y, -5);
    EXPECT_LE(y, 4);
    // Birth points within 6 of the centre are rejected. Of a box from -5 to 4, (-5, -4) passes
    // with 41, but (4, 4) fails with 32.
    EXPECT_GT(x * x + y * y, 36);
    EXPECT_GT(star.Growth, 1);
    EXPECT_GE(star.PenWidth, 1);
    EXPECT_LE(star.PenWidth, 3);
    EXPECT_GE(GetBValue(star.Color), 96);
  }
}

TEST(OVLightSpeed, AFieldTooSmallForAStarEndsItsFrames) {
  // 39 / 4 gives a box of 9, which reaches 4 either way: even its corner has 16 + 16 = 32, not
  // above 36. Go must then return rather than search on for a birth point.
  for (const auto& [width, height] : {std::pair{39, 400}, std::pair{400, 39}, std::pair{0, 0}}) {
    TOVLightSpeed field(nullptr);
    field.SetBounds(0, 0, width, height);
    field.show();
    field.Go();
    EXPECT_EQ(LivingStars(field), 0) << width << " x " << height;
  }
}

TEST(OVLightSpeed, LoweringStarsCountLetsTheOthersFlyOut) {
  TOVLightSpeed field(nullptr);
  field.SetBounds(0, 0, 400, 400);
  field.SetCenterX(200);
  field.SetCenterY(200);
  field.show();
  // Stars may take several frames to fill the 100 slots; the cap keeps a failure from looping
  // without end.
  for (int frame = 0; frame < 50 && LivingStars(field, 1, 100) < 100; ++frame) field.Go();
  ASSERT_EQ(LivingStars(field, 1, 100), 100);
  EXPECT_EQ(LivingStars(field, 101), 0);

  field.SetStarsCount(10);
  std::array<bool, TOVLightSpeed::MaxStars + 1> gone{};
  for (int frame = 0; frame < 3000 && LivingStars(field, 11) > 0; ++frame) {
    field.Go();
    for (int i = 11; i <= TOVLightSpeed::MaxStars; ++i) {
      // A slot seen empty is marked before the check, so a star that shows up there in a later
      // frame is caught.
      if (field.Star(i).Color == -1) gone[size_t(i)] = true;
      EXPECT_FALSE(gone[size_t(i)] && field.Star(i).Color != -1) << "star " << i << " born again";
    }
  }
  EXPECT_EQ(LivingStars(field, 11), 0);
  // More frames after the last one has flown out show that the slots above 10 stay empty, while
  // the first ten still hold stars.
  for (int frame = 0; frame < 20; ++frame) field.Go();
  EXPECT_EQ(LivingStars(field, 11), 0);
  EXPECT_GT(LivingStars(field, 1, 10), 0);
}

TEST(OVLightSpeed, ColourOptionsTintTheStars) {
  TOVLightSpeed field(nullptr);
  field.SetBounds(0, 0, 400, 400);
  // The empty set switches off loColored, which is on by default.
  field.SetOptions({});
  field.SetBrightness(200);
  field.show();
  field.Go();
  for (int i = 1; i <= 100; ++i) {
    const TColor color = field.Star(i).Color;
    if (color == -1) continue;
    // One tint for all three: grey, from the brightness up to 255.
    EXPECT_EQ(GetRValue(color), GetBValue(color));
    EXPECT_EQ(GetGValue(color), GetBValue(color));
    EXPECT_GE(GetBValue(color), 200);
  }
}

}  // namespace
