// Server services and signals through the client library.

#include <condition_variable>
#include <mutex>

#include "OrvaneFixture.h"
#include "ReceivedEvents.h"
#include "orvane/api/OrvaneArguments.h"

namespace {

// The events a session's callback received.

constexpr auto Scalar = orvane::args::Null;
constexpr auto Integer = orvane::args::Int;
constexpr auto String = orvane::args::Text;
constexpr auto Date = orvane::args::At;
// The value points into the caller's vector and copies nothing, so the vector has to stay alive
// and unchanged until the call that takes the argument has returned. The scalar part keeps type 0;
// the kind of the elements goes into elementType instead. An empty vector gives a count of 0.
OAArgumentValue Ids(const std::vector<OAArgumentElement>& ids) {
  OAArgumentValue v{};
  v.isArray = ovapiTrue;
  v.value.type = 0;
  v.elementType = OA_TYPE_RECORD_ID;
  v.arrayValues = ids.data();
  v.arrayCount = int32_t(ids.size());
  return v;
}

// Holds one read-write transaction, trn, for the length of a test. Services are created on it and
// their errors are read back from it, so Service and Errors belong together. Handles go through
// Keep along with the function that releases them.
class ServicesTest : public PlanFixture {
 protected:
  // The base fixture has to be set up first, because the transaction is opened under its root
  // handle. A failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    PlanFixture::SetUp();
    trn = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "work"), OAReleaseTransaction);
    ASSERT_NE(trn, OA_NULL_HANDLE);
  }
  void TearDown() override {
    // The callback was given the address of received, a member of this fixture. It is taken off
    // while the admin session is still open, before the base class tears down, so that no late
    // event reaches a destroyed member. The call is made even when a test registered nothing.
    OARegisterEventCallback(admin, nullptr, nullptr);
    PlanFixture::TearDown();
  }
  // A creation that fails is reported with the service's name but does not stop the test, which
  // goes on with the handle as the call left it.
  OAHandle Service(const char* name) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, name, &service), OA_OK) << name;
    return Keep(service, OAReleaseService);
  }
  // Polls until the service no longer runs.
  static int32_t WaitEnd(OAHandle service) {
    // Any status other than running ends the loop and is returned, so callers still have to tell
    // OA_SERVICE_COMPLETED from OA_SERVICE_ENDED. An instance that was never started comes back on
    // the first look.
    int32_t status;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    return status;
  }
  // Copies the transaction's error entries into a vector, so that a test can count and index them
  // while it goes on calling the library. With a count of 0 the vector is empty.
  std::vector<OAError> Errors() {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    return std::vector<OAError>(errors, errors + count);
  }
  QString ErrorText(const OAError& error) { return Text(OAFormatError(admin, &error, 1)); }

  OAHandle trn = OA_NULL_HANDLE;
  Received received;
};

// Follows a private service through the registry: it is listed with the flag 0 and left out with
// 1, yet Service can still create it by name. Private thus means hidden from one listing, not
// barred from use.
TEST_F(ServicesTest, RegistryDescribesTheServices) {
  const OAHandle server = Connect();
  int32_t count = 0;
  const OAString* all = OAGetAvailableServices(server, Meta(server), &count, 0);
  const QStringList every = Texts(all, count);
  EXPECT_TRUE(every.contains("Demo: Progress"));
  EXPECT_TRUE(every.contains("BR: Generate all buckets"));
  const OAString* open = OAGetAvailableServices(server, Meta(server), &count, 1);
  EXPECT_FALSE(Texts(open, count).contains("BR: Generate all buckets"));

  // Starts at a value that is not the null handle, so the check below proves that the failed call
  // wrote it.
  OAHandle none = 42;
  EXPECT_EQ(OACreateServiceInstance(trn, "No such service", &none), OA_UNDEFINED);
  EXPECT_EQ(none, OA_NULL_HANDLE);

  const OAHandle progress = Service("Demo: Progress");
  const OAArgumentDescription* args = OAGetServiceArgsDesc(progress, &count);
  // An ASSERT, since args[1] is read below and would lie past the end if fewer descriptions came
  // back.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(Text(args[0].name), "Steps");
  EXPECT_EQ(args[0].mandatory, ovapiTrue);
  EXPECT_EQ(args[0].type, OA_TYPE_INTEGER);
  // The array of ids is described by OA_TYPE_INDEX, while Ids sends its elements as
  // OA_TYPE_RECORD_ID. The start in the next test accepts that pairing.
  EXPECT_EQ(args[1].type, OA_TYPE_INDEX);
  EXPECT_EQ(args[1].mandatory, ovapiFalse);
  EXPECT_EQ(OAIsServiceBlockingMode(progress), ovapiFalse);
  EXPECT_EQ(OAIsServiceHasReturns(progress), ovapiTrue);
  EXPECT_EQ(OAGetServiceReturnType(progress), OA_TYPE_INTEGER);
  EXPECT_EQ(OAIsServicePrivate(progress), ovapiFalse);
  EXPECT_EQ(OACanExecuteService(progress), ovapiTrue);
  EXPECT_EQ(OAIsServicePrivate(Service("BR: Generate all buckets")), ovapiTrue);
  // A bad handle answers the neutral values.
  EXPECT_EQ(OAIsServiceBlockingMode(0), ovapiTrue);
  // Handle 0 is no service. The answers make a caller do nothing: it cannot be executed, and it
  // has ended, so a loop such as WaitEnd stops.
  EXPECT_EQ(OACanExecuteService(0), ovapiFalse);
  EXPECT_EQ(OAGetServiceStatus(0), OA_SERVICE_ENDED);
}

// The test polls while the service works in the background, then reads percentage, text, result
// and errors once the status has left OA_SERVICE_RUNNING. The callback reports the same ending as
// an event.
TEST_F(ServicesTest, ServiceRunsToCompletionWithProgressAndReturnValue) {
  ASSERT_EQ(OARegisterEventCallback(admin, &Received::Callback, &received), OA_OK);
  const OAHandle service = Service("Demo: Progress");
  // A new instance already reports OA_SERVICE_ENDED, so that status alone does not tell that a run
  // took place.
  EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_ENDED);
  // Records 21 and 30 exist, the middle one does not.
  const std::vector<OAArgumentElement> ids = {{.asInt = 21}, {.asInt = kNoSuchObject}, {.asInt = 30}};
  // Five steps and three record ids. The result below is 2, the number of ids that have an object:
  // 21 and 30 count, kNoSuchObject does not.
  const OAArgumentValue args[] = {Integer(5), Ids(ids)};
  ASSERT_EQ(OAStartService(service, args, 2), OA_OK);
  // Has to become true inside the loop, which shows that OAStartService returned with work left to
  // do. A thousand steps take ten seconds in the kill test, so five take about 50 milliseconds.
  bool sawPartial = false;
  int32_t status;
  while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) {
    // Read after the status, so the service can finish in between; 100 is therefore allowed inside
    // the loop.
    const int8_t percent = OAGetCompletionPercentage(service);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    sawPartial = sawPartial || percent < 100;
  }
  EXPECT_TRUE(sawPartial);
  EXPECT_EQ(status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(OAGetCompletionPercentage(service), 100);
  EXPECT_EQ(Text(OAGetLastCompletionText(service)), "Step 5 of 5");
  const OAField* value = OAGetServiceReturnValue(service);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->type, OA_TYPE_INTEGER);
  EXPECT_EQ(value->value.asInt, 2);
  EXPECT_TRUE(Errors().empty());
  // Starts at -1 so that the 0 checked below is known to come from the call.
  int32_t lock = -1;
  EXPECT_EQ(Text(OAGetLockStatusInfo(service, &lock)), "");
  EXPECT_EQ(lock, 0);

  // The session hears of the end: type 6 with the status and the service's name.
  ASSERT_TRUE(received.WaitFor(1));
  // Indexing the first event relies on the wait just above: a completed status does not mean that
  // the callback has run yet.
  EXPECT_EQ(received.events[0].type, ovapievServiceNotification);
  EXPECT_EQ(received.events[0].code, OA_SERVICE_COMPLETED);
  EXPECT_EQ(received.events[0].texts, QStringList{"Demo: Progress"});

  // The instance runs again.
  const OAArgumentValue again[] = {Integer(1)};
  // The optional ids are left out this time, so nothing is counted and the result is 0. That also
  // shows that the 2 of the first run is not carried over.
  ASSERT_EQ(OAStartService(service, again, 1), OA_OK);
  EXPECT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 0);
}

// Arguments whose number or types do not fit the description give OA_UNDEFINED.
// OA_SERVICE_CANNOT_START is a different answer, which other tests here get when the types fit but
// the service turns the values down.
TEST_F(ServicesTest, ArgumentsThatDoNotFitStartNothing) {
  const OAHandle service = Service("Demo: Progress");
  // A null value for the mandatory first argument counts the same as leaving it out.
  const OAArgumentValue missing[] = {Scalar(OA_TYPE_NULL)};
  const OAArgumentValue wrongType[] = {String("5")};
  // 21 is a good record id, but the second argument wants an array, and a single value is not
  // taken as an array of one.
  const OAArgumentValue scalarForArray[] = {Integer(1), Integer(21)};
  // The first two arguments fit, so the surplus third is the sole reason for the refusal.
  const OAArgumentValue tooMany[] = {Integer(1), Ids(std::vector<OAArgumentElement>{}), Integer(1)};
  struct Case {
    const char* what;
    const OAArgumentValue* args;
    int32_t count;
  } cases[] = {{"none", nullptr, 0},
               {"missing mandatory", missing, 1},
               {"wrong type", wrongType, 1},
               {"scalar for an array", scalarForArray, 2},
               {"too many", tooMany, 3}};
  // The cases share one instance. A refused start leaves it usable, which the good start after the
  // loop confirms.
  for (const Case& c : cases) {
    EXPECT_EQ(OAStartService(service, c.args, c.count), OA_UNDEFINED) << c.what;
    EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_ENDED) << c.what;
  }
  // An optional array may stay empty.
  const OAArgumentValue enough[] = {Integer(1)};
  EXPECT_EQ(OAStartService(service, enough, 1), OA_OK);
  EXPECT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
}

// Meets a running instance in three ways: it is started again, killed, and, with a second
// instance, released.
TEST_F(ServicesTest, RunningServiceIsKilled) {
  const OAHandle service = Service("Demo: Progress");
  const OAArgumentValue args[] = {Integer(1000)};  // ten seconds
  ASSERT_EQ(OAStartService(service, args, 1), OA_OK);
  // Waits for the first progress, so that the kill hits a service in the middle of its work. The
  // second condition ends the loop if the service stops before its percentage has left 0.
  while (OAGetCompletionPercentage(service) == 0 && OAGetServiceStatus(service) == OA_SERVICE_RUNNING)
    std::this_thread::yield();
  // The refused start does not disturb the run in progress, but it leaves an entry in the
  // transaction's errors, the one found further down.
  EXPECT_EQ(OAStartService(service, args, 1), OA_SERVICE_RUNNING_ALREADY);
  // No wait follows: when OAKillService returns, the instance must already report its end.
  ASSERT_EQ(OAKillService(service), OA_OK);
  // Killed: ended without a result.
  EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_ENDED);
  EXPECT_LT(OAGetCompletionPercentage(service), 100);
  EXPECT_EQ(Text(OAGetLastCompletionText(service)), "Stopped.");
  // A killed service still hands out a field, which holds the invalid integer. A client has to
  // test the value and not just the pointer.
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, OA_INVALID_INTEGER);
  const std::vector<OAError> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);  // the refused second start
  EXPECT_EQ(errors[0].code, OA_SERVICE_RUNNING_ALREADY);

  // Released while it runs, it stops on its own.
  OAHandle other = OA_NULL_HANDLE;
  // Created directly and not with Service, because the handle is released by hand below and Keep
  // would release it again.
  ASSERT_EQ(OACreateServiceInstance(trn, "Demo: Progress", &other), OA_OK);
  ASSERT_EQ(OAStartService(other, args, 1), OA_OK);
  EXPECT_EQ(OAReleaseService(other), OA_OK);
  // After the release the handle answers the way handle 0 does, with OA_SERVICE_ENDED.
  EXPECT_EQ(OAGetServiceStatus(other), OA_SERVICE_ENDED);
}

// A blocking service needs no WaitEnd: the work is done inside OAStartService, so status and
// result are read right after it.
TEST_F(ServicesTest, BlockingServiceHasCompletedWhenStartReturns) {
  const OAHandle service = Service("Demo: Count objects");
  EXPECT_EQ(OAIsServiceBlockingMode(service), ovapiTrue);
  const OAArgumentValue sites[] = {String("BOSite")};
  ASSERT_EQ(OAStartService(service, sites, 1), OA_OK);
  EXPECT_EQ(OAGetServiceStatus(service), OA_SERVICE_COMPLETED);
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 2);

  // It counts what the transaction sees, its own changes included.
  const OAFieldEx code = {"code", {.type = OA_TYPE_STRING, .value = {.asString = "South"}, .length = 0}};
  int32_t id = 0;
  // Not committed. A service that counted outside this transaction would still answer 2 and not
  // the 3 checked below.
  ASSERT_EQ(OACreateObject(trn, "BOSite", &code, 1, &id), OA_OK);
  ASSERT_EQ(OAStartService(service, sites, 1), OA_OK);
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 3);

  const OAArgumentValue unknown[] = {String("NoSuchClass")};
  // The argument is a text, as required, so its type fits; it is the service that turns the
  // unknown class down.
  EXPECT_EQ(OAStartService(service, unknown, 1), OA_SERVICE_CANNOT_START);
  const std::vector<OAError> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(ErrorText(errors[0]), "The service cannot start.");
}

// OA_SERVICE_COMPLETED does not mean success: a service that throws or ends with errors has it
// too, and the difference is in the transaction's errors. OA_SERVICE_ENDED stands both for a
// service that never started and for one that ended without a result; the start code and the text
// tell those two apart.
TEST_F(ServicesTest, EndingsGiveTheirStatusesTextsAndErrors) {
  struct Case {
    const char* service;
    // The first is what OAStartService returns, the second what WaitEnd returns afterwards.
    int32_t start, status;
    const char* text;
    int32_t error;  // 0: none
  } cases[] = {
      {"Demo: Fails to start", OA_SERVICE_CANNOT_START, OA_SERVICE_ENDED, "", OA_SERVICE_CANNOT_START},
      {"Demo: Throws", OA_OK, OA_SERVICE_COMPLETED, "The service stopped on an internal error: the demo failure",
       OA_SERVICE_FAILED},
      {"Demo: Ends with errors", OA_OK, OA_SERVICE_COMPLETED, "Ended with errors.", OA_SERVICE_ENDED_WITH_ERRORS},
      {"Demo: Ends without result", OA_OK, OA_SERVICE_ENDED, "Nothing to do.", 0},
  };
  for (const Case& c : cases) {
    const OAHandle service = Service(c.service);
    EXPECT_EQ(OAStartService(service, nullptr, 0), c.start) << c.service;
    // For the service that fails to start this returns at once, since its new instance was never
    // running.
    EXPECT_EQ(WaitEnd(service), c.status) << c.service;
    EXPECT_EQ(Text(OAGetLastCompletionText(service)), c.text) << c.service;
    const std::vector<OAError> errors = Errors();
    if (!c.error) {
      EXPECT_TRUE(errors.empty()) << c.service;
      continue;
    }
    // The three failing services run one after another on the same transaction, and each finds
    // exactly one error. The errors of earlier cases do not add up in the list.
    ASSERT_EQ(errors.size(), 1u) << c.service;
    EXPECT_EQ(errors[0].code, c.error) << c.service;
    EXPECT_EQ(errors[0].severity, 1) << c.service;
    EXPECT_FALSE(ErrorText(errors[0]).startsWith("Error ")) << c.service;
  }
}

// Stores three series, one of fixed length, one by calendar and one without a rule, and runs the
// service over a range, for one series, for a single instant and backwards. The service's result
// is the number of periods it made.
TEST_F(ServicesTest, GenerateAllBucketsMakesThePeriodsOfTheStoredSeries) {
  // 2026-01-01 00:00 UTC is a Thursday.
  constexpr int64_t kJan1 = 1767225600, kDay = 86400;
  const OAFieldEx fixed[] = {{"code", {.type = OA_TYPE_STRING, .value = {.asString = "Days"}, .length = 0}},
                             {"duration", {.type = OA_TYPE_DURATION, .value = {.asInt = int32_t(kDay)}, .length = 0}},
                             {"startDate", {.type = OA_TYPE_DATE_TIME, .value = {.asInt64 = kJan1 + 6 * 3600}, .length = 0}}};
  // Weekly on Mondays (weekday 1) at 08:00.
  const OAFieldEx weekly[] = {{"code", {.type = OA_TYPE_STRING, .value = {.asString = "Weeks"}, .length = 0}},
                              {"periodType", {.type = OA_TYPE_ENUMERATED, .value = {.asInt = 2}, .length = 0}},
                              {"day", {.type = OA_TYPE_INTEGER, .value = {.asInt = 1}, .length = 0}},
                              {"time", {.type = OA_TYPE_INTEGER, .value = {.asInt = 8 * 3600}, .length = 0}}};
  // Has a code and nothing to work periods out from, so the service makes none for it.
  const OAFieldEx manual[] = {{"code", {.type = OA_TYPE_STRING, .value = {.asString = "Hand"}, .length = 0}}};
  int32_t days = 0, weeks = 0, hand = 0;
  ASSERT_EQ(OACreateObject(trn, "BOFixedDurationBucketType", fixed, 3, &days), OA_OK);
  ASSERT_EQ(OACreateObject(trn, "BOCalendarBucketType", weekly, 4, &weeks), OA_OK);
  ASSERT_EQ(OACreateObject(trn, "BOBucketType", manual, 1, &hand), OA_OK);
  // The transaction stays in use after its commit, for the service and for the cursors below.
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);

  const OAHandle service = Service("BR: Generate all buckets");
  // Jan 1 00:00 to Jan 15 00:00.
  const OAArgumentValue all[] = {Date(kJan1), Date(kJan1 + 14 * kDay)};
  ASSERT_EQ(OAStartService(service, all, 2), OA_OK);
  ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());

  // Reads one series' periods back as pairs of start and end, in seconds from Jan 1 00:00,
  // earliest first. On the way it checks that each stored duration equals end minus start.
  auto starts = [&](int32_t series) {
    OAField id{.type = OA_TYPE_REFERENCE, .value = {.asInt = series}, .length = 0};
    const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
    const OAHandle condition = OAMakeNewCondition("bucketTypeP", ovapicoEqual, &id, ovapicmpaValue);
    // The sort handle carries the filter as well as the order. The filter stays in force after the
    // condition handle is released on the next line.
    OASetFilterCondition(sort, condition);
    OAReleaseCondition(condition);
    OAAddSortField(sort, "startDate", ovapisoAscending);
    const OAString names[] = {"startDate", "endDate", "duration"};
    const OAHandle cursor = Keep(OACreateCursor(trn, "BOBucketPeriod", names, 3, "", sort), OAReleaseCursor);
    std::vector<std::pair<int64_t, int64_t>> out;
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK) {
      // The values come in the order of names: start, end, duration. The dates are 64-bit seconds,
      // the duration is a 32-bit integer.
      EXPECT_EQ(record.values[1].value.asInt64 - record.values[0].value.asInt64, record.values[2].value.asInt);
      out.emplace_back(record.values[0].value.asInt64 - kJan1, record.values[1].value.asInt64 - kJan1);
    }
    return out;
  };
  // Daily periods aligned on 06:00: from Dec 31 06:00 (covering Jan 1 00:00) to Jan 15 06:00.
  const auto daily = starts(days);
  // The last period starts on Jan 14 at 06:00 and reaches past the end of the range, because the
  // evening of Jan 14 needs one too. Dec 31 and Jan 1 to 14 make 15.
  ASSERT_EQ(daily.size(), 15u);
  EXPECT_EQ(daily.front(), std::make_pair(int64_t(-18 * 3600), int64_t(6 * 3600)));
  EXPECT_EQ(daily.back().second, 14 * kDay + 6 * 3600);
  // Mondays 08:00: Dec 29, Jan 5, Jan 12, ending Jan 19.
  const auto mondays = starts(weeks);
  ASSERT_EQ(mondays.size(), 3u);
  // Jan 1 is a Thursday, so the Monday before it lies three days back. The third week starts on
  // Jan 12 and ends 18 days after Jan 1.
  EXPECT_EQ(mondays[0].first, -3 * kDay + 8 * 3600);
  EXPECT_EQ(mondays[2].second, 18 * kDay + 8 * 3600);
  EXPECT_TRUE(starts(hand).empty());
  // 15 days, 3 weeks and nothing for the manual series.
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 18);

  // Again for one series: its periods in the range are replaced, not doubled.
  OAArgumentValue one[] = {Date(kJan1), Date(kJan1 + 14 * kDay), Scalar(OA_TYPE_RECORD_ID)};
  // Scalar gives an argument with a type and no value; the id of the series goes into its integer
  // member. The array is not const, so it serves again below with another id.
  one[2].value.value.asInt = weeks;
  ASSERT_EQ(OAStartService(service, one, 3), OA_OK);
  ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  EXPECT_EQ(starts(weeks).size(), 3u);
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 3);

  // The invalid record id stands for every series, as no series does.
  one[2].value.value.asInt = OA_INVALID_RECORD_ID;
  ASSERT_EQ(OAStartService(service, one, 3), OA_OK);
  ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 18);
  // If the earlier periods had stayed beside the new ones, the series would now hold more than 15
  // and 3.
  EXPECT_EQ(starts(days).size(), 15u);
  EXPECT_EQ(starts(weeks).size(), 3u);

  // From equal to To (the generation dialog's defaults) makes each series'
  // period holding that instant, in place of the one there. Jan 5 08:00: the
  // day from Jan 5 06:00 to Jan 6 06:00, the week starting at that Monday 08:00.
  const int64_t jan5At8 = kJan1 + 4 * kDay + 8 * 3600;
  const OAArgumentValue instant[] = {Date(jan5At8), Date(jan5At8)};
  ASSERT_EQ(OAStartService(service, instant, 2), OA_OK);
  ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED);
  EXPECT_TRUE(Errors().empty());
  // One day and one week; the manual series again adds nothing.
  EXPECT_EQ(OAGetServiceReturnValue(service)->value.asInt, 2);
  EXPECT_EQ(starts(days).size(), 15u);
  // Index 0 is Dec 31 06:00, so index 5 is Jan 5 06:00.
  EXPECT_EQ(starts(days)[5], std::make_pair(4 * kDay + 6 * 3600, 5 * kDay + 6 * 3600));
  EXPECT_EQ(starts(weeks).size(), 3u);
  // 08:00 on Jan 5 is both the end of the first week and the start of the second. The instant
  // belongs to the second: a period includes its start and not its end.
  EXPECT_EQ(starts(weeks)[1], std::make_pair(4 * kDay + 8 * 3600, 11 * kDay + 8 * 3600));

  // A range that runs backwards does not start.
  const OAArgumentValue backwards[] = {Date(kJan1 + kDay), Date(kJan1)};
  EXPECT_EQ(OAStartService(service, backwards, 2), OA_SERVICE_CANNOT_START);
}

// The service answers with a text that lists its arguments, one line for each, as index=value. One
// instance serves both cases, so the first answer must not show up in the second.
TEST_F(ServicesTest, IntegrationServiceAnswersTheArgumentsItWasGiven) {
  const OAHandle service = Service("Halvresk Integration Service");
  struct Case {
    const char* what;
    std::vector<OAArgumentValue> args;
    const char* result;
  };
  // In the second case the first argument is null. The service accepts that, and its line ends
  // after the equals sign.
  const Case cases[] = {
      {"with a transfer type", {Integer(7), String("1"), String("1"), String("2")}, "0=7\n1=1\n2=1\n3=2"},
      {"without one", {Scalar(OA_TYPE_NULL), String("2"), String("0"), String("0")}, "0=\n1=2\n2=0\n3=0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OAStartService(service, c.args.data(), int32_t(c.args.size())), OA_OK) << c.what;
    ASSERT_EQ(WaitEnd(service), OA_SERVICE_COMPLETED) << c.what;
    const OAField* value = OAGetServiceReturnValue(service);
    ASSERT_NE(value, nullptr) << c.what;
    EXPECT_EQ(value->type, OA_TYPE_STRING) << c.what;
    EXPECT_EQ(Text(value->value.asString), QString::fromLatin1(c.result)) << c.what;
  }
  // Checked before the refused starts below, which would put errors into the list.
  EXPECT_TRUE(Errors().empty());
  // Another import mode, or none, does not start.
  for (const char* mode : {"3", "", "regenerate"}) {
    // The mode is the second argument and is sent as text. The others are good, so the mode alone
    // causes the refusal.
    const OAArgumentValue bad[] = {Integer(1), String(mode), String("0"), String("0")};
    EXPECT_EQ(OAStartService(service, bad, 4), OA_SERVICE_CANNOT_START) << mode;
  }
  const OAArgumentValue missing[] = {Integer(1), String("1")};
  // The mode is a good one here. Two of the four arguments are missing, hence OA_UNDEFINED and not
  // OA_SERVICE_CANNOT_START.
  EXPECT_EQ(OAStartService(service, missing, 2), OA_UNDEFINED);
}

// Takes its sessions, received and the removal of the callback from the services' fixture. Signals
// are made on the admin session, not on trn.
class SignalsTest : public ServicesTest {
 protected:
  // An interval of 0 asks for the default, which reads back as 900 seconds below. The two
  // arguments are a class name and the count to compare with.
  OAHandle Instanciate(const char* name, const char* cls, int32_t threshold, int32_t interval = 0) {
    const OAArgumentValue args[] = {String(cls), Integer(threshold)};
    return Keep(OAInstanciateSignal(admin, name, args, 2, interval, OA_NULL_HANDLE), OAReleaseSignal);
  }
  // Stores a site in a transaction of its own and commits it, as it is the commit that makes the
  // signals in the tests below look again.
  void CreateSite(const char* code) {
    const OAHandle t = OAStartTransaction(root, OA_TRN_READ_WRITE, "sites");
    const OAFieldEx value = {"code", {.type = OA_TYPE_STRING, .value = {.asString = code}, .length = 0}};
    int32_t id = 0;
    ASSERT_EQ(OACreateObject(t, "BOSite", &value, 1, &id), OA_OK);
    ASSERT_EQ(OACommit(t, ovapicfNormal, 0, nullptr, 0), OA_OK);
    OAReleaseTransaction(t);
  }
};

// A signal exists apart from its handle: releasing the handle leaves the signal in the session's
// list, while OADeleteSignal takes it out.
TEST_F(SignalsTest, SignalsAreListedAndDescribed) {
  int32_t count = 0;
  const QStringList names = Texts(OAGetAvailableSignals(admin, &count), count);
  EXPECT_TRUE(names.contains("Demo: object count above"));
  const OAArgumentDescription* args = OAGetSignalArgsInfo(admin, "Demo: object count above", &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(Text(args[0].name), "Class");
  EXPECT_EQ(args[1].type, OA_TYPE_INTEGER);
  EXPECT_EQ(OAGetSignalArgsInfo(admin, "No such signal", &count), nullptr);
  // The count was 2 before, so this 0 was written by the failed call.
  EXPECT_EQ(count, 0);

  const OAHandle signal = Instanciate("Demo: object count above", "BOSite", 2);
  ASSERT_NE(signal, OA_NULL_HANDLE);
  EXPECT_EQ(Text(OAGetSignalName(signal)), "Demo: object count above");
  EXPECT_EQ(OAGetSignalCheckInterval(signal), 900);
  EXPECT_EQ(OASetSignalCheckInterval(signal, 300), OA_OK);
  EXPECT_EQ(OAGetSignalCheckInterval(signal), 300);
  // Off for a new signal, so the tests that wait for events switch it on first.
  EXPECT_EQ(OADoesSignalSendEvent(signal), ovapiFalse);
  EXPECT_GT(OAGetSignalID(signal), 0);
  const OAField* values = OAGetSignalArguments(signal, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(Text(values[0].value.asString), "BOSite");
  EXPECT_EQ(values[1].value.asInt, 2);
  EXPECT_EQ(OASuspendSignal(signal), OA_OK);
  EXPECT_EQ(OAIsSignalSuspended(signal), ovapiTrue);
  EXPECT_EQ(OAResumeSignal(signal), OA_OK);
  EXPECT_EQ(OAIsSignalSuspended(signal), ovapiFalse);

  // Arguments must all be given, of their types.
  const OAArgumentValue one[] = {String("BOSite")};
  EXPECT_EQ(OAInstanciateSignal(admin, "Demo: object count above", one, 1, 0, 0), OA_NULL_HANDLE);
  const OAArgumentValue swapped[] = {Integer(2), String("BOSite")};
  // Both values are there but in the wrong order; types are matched by position.
  EXPECT_EQ(OAInstanciateSignal(admin, "Demo: object count above", swapped, 2, 0, 0), OA_NULL_HANDLE);

  // The session lists its signal by the handle it has; a released handle is made anew.
  const OAHandle* listed = OAGetInstanciatedSignals(admin, &count, 0);
  // The two refused signals left nothing behind.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(listed[0], signal);
  const int32_t id = OAGetSignalID(signal);
  EXPECT_EQ(OAReleaseSignal(signal), OA_OK);
  listed = OAGetInstanciatedSignals(admin, &count, 0);
  ASSERT_EQ(count, 1);
  const OAHandle again = Keep(listed[0], OAReleaseSignal);
  EXPECT_EQ(OAGetSignalID(again), id);

  EXPECT_EQ(OADeleteSignal(again), OA_OK);
  EXPECT_EQ(OAGetInstanciatedSignals(admin, &count, 0), nullptr);
  EXPECT_EQ(count, 0);
  // The handle can still be asked after the delete and answers with the invalid id.
  EXPECT_EQ(OAGetSignalID(again), OA_INVALID_RECORD_ID);
}

TEST_F(SignalsTest, SignalRaisesThenChanges) {
  ASSERT_EQ(OARegisterEventCallback(admin, &Received::Callback, &received), OA_OK);
  // Two sites are stored: not above 2.
  const OAHandle signal = Instanciate("Demo: object count above", "BOSite", 2);
  ASSERT_EQ(OASetSignalSendEvent(signal, ovapiTrue), OA_OK);
  // Events name the signal by its id, written as text.
  const QString id = QString::number(OAGetSignalID(signal));
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiFalse);

  CreateSite("East");
  // The commit in CreateSite may already have evaluated the signal. Evaluating again with the same
  // count sends no second event, so one event is expected either way.
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiTrue);
  ASSERT_TRUE(received.WaitFor(1));
  EXPECT_EQ(received.events[0].type, ovapievServerEvent);
  EXPECT_EQ(received.events[0].code, OA_EVENT_SIGNAL_RAISED);
  EXPECT_EQ(received.events[0].texts, QStringList{id});

  // Nothing changed: no event. Then one more site while raised: changed.
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  CreateSite("West");
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  ASSERT_TRUE(received.WaitFor(2));
  EXPECT_EQ(received.events[1].code, OA_EVENT_SIGNAL_CHANGED);
  EXPECT_EQ(received.events[1].texts, QStringList{id});

  // Without the send-event flag it is raised silently.
  const OAHandle quiet = Instanciate("Demo: object count below", "BOSite", 10);
  // Four sites are below 10, so it is raised at once; the total at the end of the test shows that
  // no event went out.
  ASSERT_EQ(OAEvaluateSignalNow(quiet), OA_OK);
  EXPECT_EQ(OAIsSignalRaised(quiet), ovapiTrue);

  // The check interval evaluates it too (the shortest, one second).
  const OAHandle timed = Instanciate("Demo: object count above", "BOSite", 1, 1);
  // Neither a commit nor a call to OAEvaluateSignalNow follows, so the third event has to come
  // from the interval check.
  ASSERT_EQ(OASetSignalSendEvent(timed, ovapiTrue), OA_OK);
  ASSERT_TRUE(received.WaitFor(3));
  EXPECT_EQ(received.events[2].code, OA_EVENT_SIGNAL_RAISED);
  EXPECT_EQ(received.events[2].texts, QStringList{QString::number(OAGetSignalID(timed))});
  // The callback shares events with the test, so the total is read under the mutex.
  std::lock_guard lock(received.mutex);
  EXPECT_EQ(received.events.size(), 3u);
}

// OAEvaluateSignalNow is not called here at all: even the first commit raises the signal without
// an earlier evaluation.
TEST_F(SignalsTest, ACommitThatMovesTheFigureRaisesOrChangesTheSignalWithoutWaitingForItsInterval) {
  ASSERT_EQ(OARegisterEventCallback(admin, &Received::Callback, &received), OA_OK);
  // Checked every 900 seconds: only commits evaluate it within the test.
  const OAHandle signal = Instanciate("Demo: object count above", "BOSite", 2);
  ASSERT_EQ(OASetSignalSendEvent(signal, ovapiTrue), OA_OK);
  const QString id = QString::number(OAGetSignalID(signal));

  CreateSite("East");  // three sites: above two
  ASSERT_TRUE(received.WaitFor(1));
  EXPECT_EQ(received.events[0].code, OA_EVENT_SIGNAL_RAISED);
  EXPECT_EQ(received.events[0].texts, QStringList{id});
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiTrue);
  CreateSite("West");
  ASSERT_TRUE(received.WaitFor(2));
  EXPECT_EQ(received.events[1].code, OA_EVENT_SIGNAL_CHANGED);

  // A suspended signal is left alone, and so is one whose class the commit did not touch.
  ASSERT_EQ(OASuspendSignal(signal), OA_OK);
  // Adds no event of its own: the commit after the resume brings the third, and no fourth comes.
  CreateSite("South");
  ASSERT_EQ(OAResumeSignal(signal), OA_OK);
  // A single stored item would put it above 0. It stays unraised to the end, since the commits
  // here touch sites and not BOItem.
  const OAHandle items = Instanciate("Demo: object count above", "BOItem", 0);
  ASSERT_EQ(OASetSignalSendEvent(items, ovapiTrue), OA_OK);
  CreateSite("North-East");
  ASSERT_TRUE(received.WaitFor(3));
  EXPECT_FALSE(received.WaitFor(4, 1));
  EXPECT_EQ(received.events[2].code, OA_EVENT_SIGNAL_CHANGED);
  EXPECT_EQ(received.events[2].texts, QStringList{id});
  EXPECT_EQ(OAIsSignalRaised(items), ovapiFalse);
}

}  // namespace
