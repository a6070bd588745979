// The signal model without a server: names both ways, validity, descriptions,
// intervals, the split of two-limit signals and the unit conversions.

#include <gtest/gtest.h>

#include "plugins/signaladministration/OVSignals.h"

namespace {

// Stands in for the string lookup: message 7 becomes "m7", so a test can work out the expected
// caption from a catalogue row's message number without any real texts.
QString Caption(int32_t message) { return QStringLiteral("m%1").arg(message); }

std::unique_ptr<TOVSADSignal> Parse(const QString& name, QStringList* unknown = nullptr) {
  return ParseSignalName(name, Caption, [&](const QString& n) {
    if (unknown) *unknown << n;
  });
}

TEST(SignalModelTest, EveryNameParsesToItsRowAndBuildsBackInAnyCase) {
  int names = 0;
  for (const TOVSignalTypeRow& row : SignalCatalogue()) {
    const QString key = QString::fromLatin1(row.key);
    // The type decides the pair of endings: a suffixed row up to type 13 is spelled with "early"
    // and "late", a later one with "below" and "above", as type 14 gives "inventory quantity by
    // item below".
    const bool days = row.type <= 13;
    const QStringList forms =
        row.suffixed ? QStringList{key + QLatin1StringView(days ? " early" : " below"),
                                    key + QLatin1StringView(days ? " late" : " above")}
                     : QStringList{key};
    for (const QString& name : forms) {
      for (const QString& spelled : {name, name.toUpper()}) {
        std::unique_ptr<TOVSADSignal> s = Parse(spelled);
        ASSERT_TRUE(s) << spelled.toStdString();
        EXPECT_EQ(s->SignalType, row.type) << spelled.toStdString();
        EXPECT_EQ(s->TypeCaption, Caption(row.caption));
        // The watched limit as a reading would set it.
        if (auto* p = dynamic_cast<TOVParamSignal*>(s.get())) {
          // Looks at the catalogue spelling, not the parsed one, because endsWith compares case
          // and the second round parses capitals.
          const bool lower = name.endsWith(u"early") || name.endsWith(u"below");
          // BuildSignalName takes its ending from the limit that is set, so exactly one side gets
          // a value: lower for "early" or "below", upper for "late" or "above".
          p->SetMinKind(lower ? SignalLimitValue : SignalLimitNone);
          p->SetMaxKind(lower ? SignalLimitNone : SignalLimitValue);
        }
        EXPECT_EQ(BuildSignalName(*s), name) << spelled.toStdString();
      }
      ++names;
    }
  }
  // Counts names, not rows: a suffixed row adds two, another row one, and the upper case spelling
  // adds nothing. A new catalogue row changes this total.
  EXPECT_EQ(names, 53);
  const auto engine = Parse(QStringLiteral("Planning Engine Run"));
  // The word before "engine run" selects the engine, and "mrp" stands for the requirements engine.
  // The reference cast throws if the parser made another class.
  EXPECT_EQ(dynamic_cast<TOVEngineSignal&>(*engine).Engine, SignalEnginePlanning);
  EXPECT_EQ(dynamic_cast<TOVEngineSignal&>(*Parse(QStringLiteral("mrp engine run"))).Engine, SignalEngineRequirements);
}

TEST(SignalModelTest, AnUnknownNameIsToldAndGivesNone) {
  QStringList unknown;
  // "late" not at the end keeps the whole text, which matches no key.
  EXPECT_EQ(Parse(QStringLiteral("atp by item late arrival"), &unknown), nullptr);
  EXPECT_EQ(Parse(QStringLiteral("nothing of the kind"), &unknown), nullptr);
  // The comparison covers order and number, so each failed parse must report its full text once.
  EXPECT_EQ(unknown, (QStringList{QStringLiteral("atp by item late arrival"), QStringLiteral("nothing of the kind")}));
  TOVSADSignal none;
  EXPECT_EQ(BuildSignalName(none), QString());
  TOVEngineSignal noEngine;
  // A type alone does not name an engine signal; the engine must be set as well.
  noEngine.SignalType = 28;
  EXPECT_EQ(BuildSignalName(noEngine), QString());
}

TEST(SignalModelTest, ValidityAndDescriptionFollowTheFieldsSet) {
  TOVHorizonSignal s;
  s.SignalType = 14;
  s.ObjectID = 7;
  EXPECT_FALSE(s.IsValid()) << "no limit";
  s.SetMinKind(SignalLimitValue);
  s.SetMaxKind(SignalLimitValue);
  s.MinValue = 5;
  s.MaxValue = 3;
  EXPECT_FALSE(s.IsValid()) << "the lower limit above the upper";
  s.MaxValue = 8;
  EXPECT_TRUE(s.IsValid());
  s.Horizon = 2147483647;
  EXPECT_FALSE(s.IsValid()) << "no horizon";
  // Put back to a usable horizon first, so that the missing object is the one cause of the next
  // failure.
  s.Horizon = 86400;
  s.ObjectID = -1;
  EXPECT_FALSE(s.IsValid()) << "no object";

  s.TypeCaption = QStringLiteral("Inventory");
  s.ObjectText = QStringLiteral("A@W1");
  s.MinText = QStringLiteral("5");
  s.MaxText = QStringLiteral("8");
  s.UnitText = QStringLiteral("pcs");
  EXPECT_EQ(s.GetDescription(), QStringLiteral("5 pcs < Inventory (A@W1) < 8 pcs"));
  s.SetMinKind(SignalLimitParameter);  // another kind empties its text
  EXPECT_EQ(s.GetDescription(), QStringLiteral("Inventory (A@W1) < 8 pcs"));
  TOVEngineSignal e;
  e.TypeCaption = QStringLiteral("Engine Run");
  // The blank after the caption is part of the text even when no object follows.
  EXPECT_EQ(e.GetDescription(), QStringLiteral("Engine Run "));
  EXPECT_FALSE(e.IsValid());
  e.SignalType = 28;
  e.Engine = SignalEnginePlanning;
  EXPECT_TRUE(e.IsValid());
  TOVTwinSignal twin;
  twin.TwinObjectText = QStringLiteral("B");
  // An empty object text keeps its place before the comma once a twin is named.
  EXPECT_EQ(twin.GetDescription(), QStringLiteral("(, B) "));
}

TEST(SignalModelTest, IntervalsHaveAFloorAndCopiesLeaveTheServerIdBehind) {
  TOVBucketSignal s;
  EXPECT_EQ(s.CheckInterval(), 600);
  // An interval under the floor is raised, not refused: 120 becomes 300, while 300 itself stays.
  s.SetCheckInterval(120);
  EXPECT_EQ(s.CheckInterval(), 300);
  s.SetCheckInterval(300);
  EXPECT_EQ(s.CheckInterval(), 300);
  s.ServerID = 42;
  s.BucketType = 2;
  s.SetMaxKind(SignalLimitValue);
  s.MaxText = QStringLiteral("10");
  // Clone returns the base type but keeps the real class and its fields; the server id goes from
  // 42 to -1, as the copy is not yet known there.
  const std::unique_ptr<TOVSADSignal> copy = s.Clone();
  auto& c = dynamic_cast<TOVBucketSignal&>(*copy);
  EXPECT_EQ(c.ServerID, -1);
  EXPECT_EQ(c.BucketType, 2);
  EXPECT_EQ(c.MaxKind(), SignalLimitValue);
  EXPECT_EQ(c.MaxText, QStringLiteral("10"));
  EXPECT_EQ(c.CheckInterval(), 300);
  c.Clear();
  EXPECT_EQ(c.BucketType, 0);
  EXPECT_EQ(c.MaxKind(), SignalLimitNone);
  // Clear goes back to the default of 600, not to the floor of 300.
  EXPECT_EQ(c.CheckInterval(), 600);
}

TEST(SignalModelTest, SplittingKeepsTheLowerLimitAndReturnsTheUpperOne) {
  // Sets both values whatever the kinds are, so a split can be seen to zero the side it drops. The
  // base pointer type is what SplitMinMaxSignal takes by reference and may empty.
  auto make = [](uint8_t min, uint8_t max) {
    auto s = std::make_unique<TOVHorizonSignal>();
    s->SignalType = 14;
    s->SetMinKind(min);
    s->SetMaxKind(max);
    s->MinValue = 5;
    s->MaxValue = 9;
    return std::unique_ptr<TOVSADSignal>(std::move(s));
  };
  std::unique_ptr<TOVSADSignal> upperOnly = make(SignalLimitNone, SignalLimitValue);
  std::unique_ptr<TOVSADSignal> second = SplitMinMaxSignal(upperOnly);
  // With an upper limit alone the argument ends up null and the result carries the signal, so a
  // caller must test both pointers.
  EXPECT_EQ(upperOnly, nullptr);
  ASSERT_TRUE(second);
  EXPECT_EQ(BuildSignalName(*second), QStringLiteral("inventory quantity by item above"));

  std::unique_ptr<TOVSADSignal> both = make(SignalLimitValue, SignalLimitValue);
  second = SplitMinMaxSignal(both);
  ASSERT_TRUE(both && second);
  EXPECT_EQ(BuildSignalName(*both), QStringLiteral("inventory quantity by item below"));
  // Each half loses the other's value: 5 and 9 become 5 and 0 here, 0 and 9 in the returned
  // signal.
  EXPECT_EQ(dynamic_cast<TOVParamSignal&>(*both).MaxValue, 0);
  EXPECT_EQ(BuildSignalName(*second), QStringLiteral("inventory quantity by item above"));
  EXPECT_EQ(dynamic_cast<TOVParamSignal&>(*second).MinValue, 0);
  EXPECT_EQ(dynamic_cast<TOVParamSignal&>(*second).MaxValue, 9);

  std::unique_ptr<TOVSADSignal> lowerOnly = make(SignalLimitValue, SignalLimitNone);
  EXPECT_EQ(SplitMinMaxSignal(lowerOnly), nullptr);
  ASSERT_TRUE(lowerOnly);
  EXPECT_EQ(dynamic_cast<TOVParamSignal&>(*lowerOnly).MinValue, 5);

  // A signal of a class without limits passes through like one with a lower limit: null comes back
  // and the argument stays.
  std::unique_ptr<TOVSADSignal> engine = std::make_unique<TOVEngineSignal>();
  EXPECT_EQ(SplitMinMaxSignal(engine), nullptr);
  EXPECT_TRUE(engine);
}

TEST(SignalModelTest, LimitsConvertBetweenDisplayAndServerUnits) {
  const auto number = [](double v) { return QString::number(v); };
  struct Case {
    uint8_t type;
    double display, server;
  };
  // Types 3 and 13 show days and store seconds (2 * 86400 = 172800, 0.5 * 86400 = 43200), types 23
  // and 27 show percent and store a fraction (85 / 100 = 0.85), and types 19 and 14 pass
  // unchanged.
  const Case cases[] = {{3, 2, 172800}, {13, 0.5, 43200}, {23, 85, 0.85}, {27, 100, 1}, {19, 1250.5, 1250.5},
                        {14, 30, 30}};
  for (const Case& c : cases) {
    TOVBucketSignal s;
    s.SignalType = c.type;
    SetMaxFromServer(s, c.server, number);
    EXPECT_EQ(s.MaxKind(), SignalLimitValue);
    EXPECT_EQ(s.MinKind(), SignalLimitNone);
    EXPECT_DOUBLE_EQ(s.MaxValue, c.display) << int(c.type);
    EXPECT_EQ(s.MaxText, number(c.display));
    EXPECT_DOUBLE_EQ(GetServerMaxValue(s), c.server) << int(c.type);
    // Works on the signal that already has an upper limit, which shows that setting one side from
    // the server switches the other off.
    SetMinFromServer(s, c.server, number);
    EXPECT_EQ(s.MinKind(), SignalLimitValue);
    EXPECT_EQ(s.MaxKind(), SignalLimitNone);
    EXPECT_DOUBLE_EQ(GetServerMinValue(s), c.server) << int(c.type);
  }
  // A signal without limits converts to zero instead of failing.
  EXPECT_EQ(GetServerMaxValue(TOVEngineSignal()), 0);
}

}  // namespace
