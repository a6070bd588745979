// The internationalisation service with a real resource manager of its own
// making (or a failing one), preferences from a double.

#include <QtCore/QTimeZone>

#include "foundation/OVDateConversion_UNT.h"
#include "services/intl/OVIntlService_CO.h"
#include "services/resourcemanager/OVResourceManagerService_CO.h"
#include "tests/services/ServiceTestSupport.h"

namespace {
// A service whose own initialisation fails.
class TFailingService : public TOVService {
  OV_CLASS(TFailingService, TOVService)
 public:
  // Fails only when initialised, so the object itself can be created and handed over. This
  // separates the Failing case from Missing and NoService.
  bool ServiceInit(IOVServiceManager*, const OleVariant&) override {
    return SafeCall([]() -> bool { throw Exception(QStringLiteral("no")); });
  }
};

class TTestIntlService : public TOVIntlService {
  OV_CLASS(TTestIntlService, TOVIntlService)
 public:
  // Selects what the factory below returns. It must be set before ServiceInit, which is when the
  // resource manager is made.
  enum { Working, Missing, NoService, Failing } Kind = Working;

 protected:
  ComPtr<IUnknown> CreateResourceManager() override {
    switch (Kind) {
      case Working: return ComPtr<IUnknown>(static_cast<TAutoObject*>(new TOVResourceManagerService)->GetUnknown());
      // A live object of the wrong sort: it implements no resource manager, and the service must
      // report it just as it reports a missing one.
      case NoService: return ComPtr<IUnknown>((new TPreferencesDouble)->GetUnknown());
      case Failing: return ComPtr<IUnknown>(static_cast<TAutoObject*>(new TFailingService)->GetUnknown());
      case Missing: break;
    }
    return {};
  }
};

// Gives the message of the exception, or an empty string when nothing was thrown, so a call that
// wrongly succeeds shows up as a text mismatch.
QString ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}
}  // namespace

class IntlServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // A fixed zone with summer time makes the date expectations independent of the machine. The
    // setting is not part of the fixture, so TearDown has to put the system zone back for later
    // tests.
    SetDateConversionTimeZone(QTimeZone("Europe/Berlin"));
    preferences = new TPreferencesDouble;
    // The manager offers the same double that the fixture keeps, so a test can change values after
    // the service has started.
    Manager->Extras = {ComPtr<IUnknown>(static_cast<IOVPreferencesService*>(preferences.get()))};
  }
  void TearDown() override {
    SetDateConversionTimeZone(QTimeZone::systemTimeZone());
    ServiceFixture::TearDown();
  }
  // Takes a reference before Init, so that the service cannot be released on the way. The caller's
  // plain pointer is good only as long as the returned interface is held.
  ComPtr<IOVIntlService> Start(TTestIntlService* service) {
    ComPtr<IOVIntlService> held(static_cast<IOVIntlService*>(service));
    Init(service);
    return held;
  }
  // Key 4 carries the unit and key 3 the precision. The service takes new values over in
  // UserPreferencesChange, so tests call that next.
  void SetPreferences(const char* unit, const char* precision) {
    preferences->Values[QStringLiteral("4")] = QLatin1String(unit);
    preferences->Values[QStringLiteral("3")] = QLatin1String(precision);
  }

  ComPtr<TPreferencesDouble> preferences;
};

TEST_F(IntlServiceTest, InitialisationRegistersAResourceManagerOfItsOwn) {
  auto* service = new TTestIntlService;
  ComPtr<IOVIntlService> intl = Start(service);
  // The service itself is entry 0 and the resource manager it made is entry 1.
  ASSERT_EQ(Manager->Services.size(), 2u);
  EXPECT_TRUE(QueryTo<IOVResourceManagerService>(Manager->Services[1].get()));
  EXPECT_EQ(intl->GetResMsg(14680), QStringLiteral("Requested message ID not found in application resources."));
  // An unknown ID gives the text of message 14680 with the ID in parentheses; the argument "x"
  // does not appear.
  EXPECT_EQ(intl->FmtMsg(987655, VarArrayOf({OleVariant(QStringLiteral("x"))})),
            QStringLiteral("Requested message ID not found in application resources. (987655)"));
}

TEST_F(IntlServiceTest, AResourceManagerThatCannotBeMadeFailsTheInitialisation) {
  struct Case {
    decltype(TTestIntlService::Kind) kind;
    QString message;
  };
  const Case cases[] = {
      {TTestIntlService::Missing, QStringLiteral("Cannot load resource manager! (use RegSvr32 to register service)")},
      {TTestIntlService::NoService, QStringLiteral("Cannot load resource manager! (use RegSvr32 to register service)")},
      {TTestIntlService::Failing, QStringLiteral("Cannot initialize resource manager!")},
  };
  for (const Case& c : cases) {
    auto* service = new TTestIntlService;
    service->Kind = c.kind;
    ComPtr<IOVService> held(static_cast<IOVService*>(service));
    // Calls ServiceInit directly instead of through Init, so that the error reaches ErrorOf and
    // its text can be compared.
    EXPECT_EQ(ErrorOf([&] { held->ServiceInit(Manager.get(), OleVariant::Null()); }), c.message);
  }
}

TEST_F(IntlServiceTest, WithoutAResourceManagerTextsFail) {
  auto* service = new TTestIntlService;
  ComPtr<IOVIntlService> intl = Start(service);
  // Keeps entry 0, the service under test. The lookup must then fail, which shows that texts
  // depend on the manager's list even after a successful start.
  Manager->Services.resize(1);  // the resource manager goes
  EXPECT_THROW(intl->GetResMsg(14680), EOleException);
}

TEST_F(IntlServiceTest, PreferencesGiveTheDisplayUnitAndPrecision) {
  struct Case {
    const char* unit;
    const char* precision;
    TOVDurUnit expectedUnit;
    int32_t expectedPrecision;
  };
  // Unit codes match in upper case too ("MO"), and both "a" and "b" mean automatic.
  const Case cases[] = {
      {"b", "2", ovduAuto, 2}, {"MO", "1", ovduMonth, 1}, {"h", "0", ovduHour, 0}, {"a", "3", ovduAuto, 3}};
  auto* service = new TTestIntlService;
  ComPtr<IOVIntlService> intl = Start(service);
  // Before the first UserPreferencesChange the precision is 0, not the two decimals that absent
  // preferences give further down.
  EXPECT_EQ(service->DisplayUnit(), ovduAuto);
  EXPECT_EQ(service->DisplayPrecision(), 0);
  for (const Case& c : cases) {
    SetPreferences(c.unit, c.precision);
    service->UserPreferencesChange();
    EXPECT_EQ(service->DisplayUnit(), c.expectedUnit) << c.unit;
    EXPECT_EQ(service->DisplayPrecision(), c.expectedPrecision) << c.unit;
  }
  SetPreferences("b", "2");
  service->UserPreferencesChange();
  // Automatic picks the unit by size: 9000 seconds / 3600 = 2.50 h, and below 90 seconds / 60 =
  // 1.50 min.
  EXPECT_EQ(intl->FmtStr(QStringLiteral("%u"), VarArrayOf({9000})), QStringLiteral("2.50 h"));
  preferences->Values.clear();  // the defaults: automatic, two decimals
  service->UserPreferencesChange();
  EXPECT_EQ(intl->FmtStr(QStringLiteral("%u"), VarArrayOf({90})), QStringLiteral("1.50 min"));
}

// The unit is checked and stored before the precision is read. A bad unit therefore leaves both
// fields alone, while a bad precision leaves only the precision.
TEST_F(IntlServiceTest, BadPreferencesFailAndKeepTheFields) {
  auto* service = new TTestIntlService;
  ComPtr<IOVIntlService> intl = Start(service);
  SetPreferences("h", "1");
  service->UserPreferencesChange();

  SetPreferences("q", "3");
  EXPECT_EQ(ErrorOf([&] { service->UserPreferencesChange(); }), QStringLiteral("Invalid duration unit: q."));
  EXPECT_EQ(service->DisplayUnit(), ovduHour);
  EXPECT_EQ(service->DisplayPrecision(), 1);

  SetPreferences("d", "two");
  EXPECT_THROW(service->UserPreferencesChange(), EOleException);
  EXPECT_EQ(service->DisplayUnit(), ovduDay);  // set before the precision failed
  EXPECT_EQ(service->DisplayPrecision(), 1);
}

TEST_F(IntlServiceTest, DateArithmeticRunsOnWholeUtcSeconds) {
  ComPtr<IOVIntlService> intl = Start(new TTestIntlService);
  const double start = EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0);
  // The result is at least one day after the start, even when the end equals the start or lies
  // before it. Otherwise a part of a day counts as a whole one: 2.2 days become 3.
  EXPECT_DOUBLE_EQ(intl->RoundUpToWholeDays(start, start), start + 1);
  EXPECT_DOUBLE_EQ(intl->RoundUpToWholeDays(start, start - 5), start + 1);
  EXPECT_DOUBLE_EQ(intl->RoundUpToWholeDays(start, start + 2.2), start + 3);
  // Across the change to summer time (31 March) the clock moves by the hour.
  const double late = EncodeDate(2024, 3, 30) + EncodeTime(10, 0, 0, 0);
  // 10:00 on 30 March is 09:00 UTC. Half a day rounds up to 86400 seconds, giving 09:00 UTC on 31
  // March, which the clock then shows as 11:00: one day and one hour later.
  EXPECT_NEAR(intl->RoundUpToWholeDays(late, late + 0.5), late + 1 + 1.0 / 24, 1e-9);

  // Counts from the first argument to the second, so a reversed pair is negative. Fractions are
  // dropped: 1.5 seconds count as 1.
  EXPECT_EQ(intl->SecondsBetween(start + 1, start), -86400);
  EXPECT_EQ(intl->SecondsBetween(start, start + EncodeTime(0, 0, 1, 500)), 1);
  const double withMilliseconds = start + EncodeTime(0, 0, 0, 750);
  // Adding nothing still cuts the value to whole seconds, so the 750 milliseconds disappear.
  EXPECT_NEAR(intl->AddSeconds(withMilliseconds, 0), start, 1e-9);
  EXPECT_NEAR(intl->AddSeconds(start, 3600), start + 1.0 / 24, 1e-9);
  EXPECT_EQ(intl->ConvertDateTimeToUTC(intl->ConvertUTCToDateTime(1700000000)), 1700000000);
}
