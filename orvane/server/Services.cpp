// The server's services, their instances and runs.
//
// The schema's `services` list names the services a database offers (and which are private); the server's routines
// do the work:
//
// - "Demo: Count objects"; arguments: Class (string); blocking: yes; returns: integer; does: the objects of the
//   class and its descendants the transaction sees; 2080 for an unknown class.
// - "Demo: Progress"; arguments: Steps (integer), Records (optional array of record ids); blocking: no; returns:
//   integer; does: Steps steps of 10 ms with "Step i of n", then how many of the records exist.
// - "Demo: Ends with errors"; blocking: no; does: records error 2082 and completes.
// - "Demo: Ends without result"; blocking: no; does: ends with status 0, "Nothing to do.".
// - "Demo: Fails to start"; does: the start answers 2080 (error recorded).
// - "Demo: Throws"; blocking: no; does: fails: status 2, error 2081, "The service stopped on an internal error: …".
// - "BR: Generate all buckets" (private); arguments: From, To (date-times), Bucket series (optional record id);
//   blocking: no; returns: integer; does: replaces the periods (`BOBucketPeriod`) of every calendar and
//   fixed-duration series, or of the one given (the invalid record id -1 also stands for every series), that meet
//   [From, To) by periods covering it; answers how many it made.
// - "Halvresk Integration Service"; arguments: Transfer type (optional integer), Import mode, Lock database, Online
//   engine behaviour (texts); blocking: no; returns: string; does: the integration itself runs outside this server:
//   answers its arguments, one "n=value" line each ("0=" empty without a transfer type); an import mode other than
//   "1" or "2" does not start (2080).
//
// - `OACreateServiceInstance(transaction, name, &handle)` makes an instance in the transaction (-2 for a service
//   the schema does not list). `OAStartService` checks the argument values (`OAArgumentValue`: a scalar `OAField`,
//   type 13 for none, or an array of 8-byte elements): -2 when one does not fit or a mandatory scalar is missing;
//   then the service's own check (a refusal is recorded on the transaction). A blocking service has completed when
//   the call returns; another runs on a thread of its own, taking the server's lock for each step.
// - `OAGetServiceStatus`: 0 ended without a result (also before the first start and after a kill), 1 running, 2
//   completed; `OAGetCompletionPercentage`, `OAGetLastCompletionText`; `OAGetServiceReturnValue` (the type's
//   reserved value until completed). The end sends the session's callback event type 6 with the status as code and
//   the service name. `OAKillService` returns once the service has ended; releasing a running instance asks it to
//   stop. `OAGetLockStatusInfo` answers 0 and an empty text for services that take no lock; the requirements engine
//   first takes its transaction's database lock (`planning::LockDatabase`): 2 while other sessions' locks on its
//   root are in the way (their users joined by ";"), 3 once held, 1 with error 1041 recorded past the wait
//   (`planning::SetDatabaseLockWait`, five minutes). Starting a running instance: 2083.
// - "BR: Generate all buckets", calendar series: `periodType` 1 monthly and 4 quarterly on day `day` of the month,
//   2 weekly and 3 every two weeks on weekday `day` (0 Sunday), each at `time` seconds after midnight, UTC;
//   fixed-duration series: periods of `duration` seconds aligned on `startDate`. Manual series are left as they
//   are.
// - `ServiceRoutine`s do the work; a non-blocking `ServiceInstance` runs on a thread of its own that holds the
//   instance and takes the server's lock for each step (`ServiceRun::Locked`); `OAKillService` asks it to stop and
//   waits outside the lock.

#include "orvane/server/Services.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanningServices.h"
#include "orvane/server/planning/ResourceLoad.h"

namespace orvane {

int32_t ArgumentDef::ElementType() const { return type == OA_TYPE_INDEX ? int32_t(OA_TYPE_RECORD_ID) : type; }

// Services ---------------------------------------------------------------------

ServiceRun::ServiceRun(const ServiceRoutine& def, std::shared_ptr<Transaction> transaction,
                       std::weak_ptr<Session> session, std::vector<ArgumentValue> arguments)
    : m_def(def), m_transaction(std::move(transaction)), m_session(std::move(session)), m_arguments(std::move(arguments)) {}

bool ServiceRun::Locked(const std::function<void(Transaction&)>& body) {
  std::lock_guard server(EmbeddedServer::Instance().Mutex());
  {
    std::lock_guard lock(m_mutex);
    if (m_stop) return false;
  }
  body(*m_transaction);
  EmbeddedServer::Instance().SaveScenarios();
  return true;
}

namespace {

std::mutex g_observerMutex;
ProgressObserver g_observer;

}  // namespace

ProgressObserver SetProgressObserver(ProgressObserver observer) {
  std::lock_guard lock(g_observerMutex);
  return std::exchange(g_observer, std::move(observer));
}

bool ServiceRun::Progress(int percent, const QString& text) {
  bool stop = false;
  {
    std::lock_guard observing(g_observerMutex);
    stop = g_observer && g_observer(text);
  }
  std::lock_guard lock(m_mutex);
  m_percent = std::clamp(percent, 0, 100);
  m_text = text;
  m_stop = m_stop || stop;
  return !m_stop;
}

void ServiceRun::SetLockStatus(int32_t status, const QString& text) {
  std::lock_guard lock(m_mutex);
  m_lockStatus = status;
  m_lockText = text;
}

bool ServiceRun::Pause(int milliseconds) {
  std::unique_lock lock(m_mutex);
  return !m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return m_stop; });
}

ServiceInstance::ServiceInstance(const ServiceRoutine& def, std::shared_ptr<Transaction> transaction,
                                 std::shared_ptr<Session> session)
    : m_def(def), m_transaction(std::move(transaction)), m_session(std::move(session)) {}

ServiceInstance::~ServiceInstance() {
  if (!m_thread.joinable()) return;
  // The thread holds the instance while it runs: it is ending, or it is this one.
  if (m_thread.get_id() == std::this_thread::get_id())
    m_thread.detach();
  else
    m_thread.join();
}

namespace {

// Whether the value suits an argument of the type (null always does).
bool Suits(const QVariant& value, int32_t type) {
  if (value.isNull()) return true;
  switch (type) {
    case OA_TYPE_STRING: return value.typeId() == QMetaType::QString;
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return value.typeId() == QMetaType::Double;
    case OA_TYPE_BINARY: return value.typeId() == QMetaType::QByteArray;
    default: return value.typeId() == QMetaType::LongLong;
  }
}

}  // namespace

int32_t ServiceInstance::Start(std::vector<ArgumentValue> arguments) {
  if (m_status == kServiceRunning) {
    m_transaction->AddError(kServiceRunningAlready, 1);
    return kServiceRunningAlready;
  }
  // A run that ended may still wait for the server's lock, held here, to let
  // go of what it holds: it is not waited for.
  if (m_thread.joinable()) m_thread.detach();
  if (arguments.size() > m_def.arguments.size()) return OA_UNDEFINED;
  arguments.resize(m_def.arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    const ArgumentDef& def = m_def.arguments[i];
    const ArgumentValue& given = arguments[i];
    if (def.Array()) {
      if (!given.value.isNull()) return OA_UNDEFINED;
      for (const QVariant& element : given.elements)
        if (element.isNull() || !Suits(element, def.ElementType())) return OA_UNDEFINED;
    } else if (!given.elements.empty() || !Suits(given.value, def.type) ||
               (def.mandatory && given.value.isNull())) {
      return OA_UNDEFINED;
    }
  }
  auto run = std::shared_ptr<ServiceRun>(new ServiceRun(m_def, m_transaction, m_session, std::move(arguments)));
  if (m_def.check) {
    const int32_t refusal = m_def.check(*run);
    if (refusal != OA_OK) return refusal;
  }
  m_run = run;
  m_result = QVariant();
  m_status = kServiceRunning;
  if (m_def.blocking)
    Work(run);
  else
    m_thread = std::thread([self = shared_from_this(), run]() mutable {
      self->Work(run);
      // The transaction and the session may go with the last holders: under the lock.
      std::lock_guard server(EmbeddedServer::Instance().Mutex());
      run.reset();
      self.reset();
    });
  return OA_OK;
}

void ServiceInstance::Work(std::shared_ptr<ServiceRun> run) {
  QVariant result;
  QString failure;
  try {
    result = m_def.run(*run);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  Finish(*run, result, failure);
}

void ServiceInstance::Finish(ServiceRun& run, const QVariant& result, const QString& failure) {
  std::lock_guard server(EmbeddedServer::Instance().Mutex());
  bool stopped;
  {
    std::lock_guard lock(run.m_mutex);
    stopped = run.m_stop;
    if (stopped) {
      run.m_text = QStringLiteral("Stopped.");
    } else if (!failure.isNull()) {
      run.m_text = QStringLiteral("The service stopped on an internal error: %1").arg(failure);
    } else {
      run.m_percent = 100;
      if (run.m_text.isEmpty()) run.m_text = QStringLiteral("Completed.");
    }
  }
  if (!failure.isNull() && !stopped) m_transaction->AddError(kServiceFailed, 1);
  if (!stopped && failure.isNull()) m_result = result;
  m_status = stopped || (failure.isNull() && run.m_withoutResult) ? kServiceEnded : kServiceCompleted;
  // The session hears that the service ended.
  if (const std::shared_ptr<Session> session = m_session.lock(); session && session->eventHandle != OA_NULL_HANDLE)
    EmbeddedServer::Instance().Events().Post(session->eventHandle, ovapievServiceNotification, m_status.load(),
                                             {m_def.name});
}

int ServiceInstance::Percentage() {
  if (!m_run) return 0;
  std::lock_guard lock(m_run->m_mutex);
  return m_run->m_percent;
}

QString ServiceInstance::CompletionText() {
  if (!m_run) return QString();
  std::lock_guard lock(m_run->m_mutex);
  return m_run->m_text;
}

int32_t ServiceInstance::LockStatus(QString* text) {
  if (!m_run) return 0;
  std::lock_guard lock(m_run->m_mutex);
  if (text) *text = m_run->m_lockText;
  return m_run->m_lockStatus;
}

QVariant ServiceInstance::ReturnValue() { return m_status == kServiceCompleted ? m_result : QVariant(); }

void ServiceInstance::RequestStop() {
  if (!m_run) return;
  {
    std::lock_guard lock(m_run->m_mutex);
    if (m_status != kServiceRunning) return;
    m_run->m_stop = true;
  }
  m_run->m_wake.notify_all();
}

void ServiceInstance::Join() {
  if (m_thread.joinable()) m_thread.join();
}

// The services ------------------------------------------------------------------

namespace {

const ClassDef& ClassNamed(Transaction& t, const QVariant& name) {
  const ClassDef* cls = t.Data().Meta()->Class(name.toString());
  if (!cls) throw std::runtime_error("no such class");
  return *cls;
}

int32_t Refuse(ServiceRun& run, int32_t code) {
  run.Locked([&](Transaction& t) { t.AddError(code, 1); });
  return code;
}

// Bucket periods -------------------------------------------------------------------

// Period types of calendar series.
enum : qint64 { kMonthly = 1, kWeekly = 2, kBiweekly = 3, kQuarterly = 4 };

// The starts of a calendar series' periods from the first one at or before
// from up to the first one at or after to (UTC seconds).
std::vector<qint64> CalendarStarts(qint64 periodType, qint64 day, qint64 time, qint64 from, qint64 to) {
  const QTimeZone utc = QTimeZone::utc();
  const QDate first = QDateTime::fromSecsSinceEpoch(from, utc).date();
  const QTime at = QTime(0, 0).addSecs(int(std::clamp<qint64>(time, 0, 86399)));
  std::vector<qint64> starts;
  auto push = [&](const QDate& date) { starts.push_back(QDateTime(date, at, utc).toSecsSinceEpoch()); };
  if (periodType == kWeekly || periodType == kBiweekly) {
    // day: 0 Sunday to 6 Saturday; Qt counts Monday 1 to Sunday 7.
    const int weekday = int(std::clamp<qint64>(day, 0, 6));
    QDate date = first.addDays(-((first.dayOfWeek() % 7 - weekday + 7) % 7));
    if (QDateTime(date, at, utc).toSecsSinceEpoch() > from) date = date.addDays(-7);
    const int step = periodType == kWeekly ? 7 : 14;
    for (;; date = date.addDays(step)) {
      push(date);
      if (starts.back() >= to) break;
    }
    return starts;
  }
  if (periodType != kMonthly && periodType != kQuarterly) throw std::runtime_error("unknown period type");
  const int months = periodType == kMonthly ? 1 : 3;
  auto dayIn = [&](QDate month) { return QDate(month.year(), month.month(), int(std::clamp<qint64>(day, 1, month.daysInMonth()))); };
  QDate month(first.year(), first.month() - (periodType == kQuarterly ? (first.month() - 1) % 3 : 0), 1);
  if (QDateTime(dayIn(month), at, utc).toSecsSinceEpoch() > from) month = month.addMonths(-months);
  for (;; month = month.addMonths(months)) {
    push(dayIn(month));
    if (starts.back() >= to) break;
  }
  return starts;
}

// The starts of a fixed-duration series' periods aligned on its reference date.
std::vector<qint64> FixedStarts(qint64 reference, qint64 duration, qint64 from, qint64 to) {
  if (duration <= 0) throw std::runtime_error("the series has no duration");
  qint64 start = reference + (from - reference) / duration * duration;
  if (start > from) start -= duration;
  std::vector<qint64> starts;
  for (;; start += duration) {
    starts.push_back(start);
    if (start >= to) break;
  }
  return starts;
}

constexpr size_t kMostPeriods = 100000;

QVariant GenerateBuckets(ServiceRun& run) {
  const qint64 from = run.Arguments()[0].value.toLongLong();
  // From equal to To stands for that instant: the periods holding it.
  const qint64 to = std::max(run.Arguments()[1].value.toLongLong(), from + 1);
  const QVariant only = run.Arguments()[2].value;
  std::vector<int32_t> series;
  run.Locked([&](Transaction& t) {
    // No series, or the invalid record id, stands for every series.
    if (only.isNull() || only.toLongLong() == OA_INVALID_RECORD_ID) {
      for (int32_t id : t.Extent(ClassNamed(t, QStringLiteral("BOBucketType")))) series.push_back(id);
    } else {
      series.push_back(int32_t(only.toLongLong()));
    }
  });
  int32_t periods = 0;
  for (size_t n = 0; n < series.size(); ++n) {
    const bool going = run.Locked([&](Transaction& t) {
      ReadWriteTransaction* w = t.Writable();
      if (!w) throw std::runtime_error("the transaction takes no changes");
      const std::shared_ptr<const Schema> schema = t.Data().Meta();
      const ClassDef& periodClass = ClassNamed(t, QStringLiteral("BOBucketPeriod"));
      const std::optional<Row> row = t.Read(series[n]);
      if (!row) {
        t.AddError(OA_RECORD_NOT_FOUND, 1, series[n]);
        return;
      }
      auto value = [&](const char* field) {
        const FieldDef* f = row->cls->Field(QString::fromLatin1(field));
        return f ? row->values[size_t(row->cls->FieldIndex(f))] : QVariant();
      };
      std::vector<qint64> starts;
      if (row->cls->IsA(schema->Class(u"BOCalendarBucketType")))
        starts = CalendarStarts(value("periodType").toLongLong(), value("day").toLongLong(),
                                value("time").toLongLong(), from, to);
      else if (row->cls->IsA(schema->Class(u"BOFixedDurationBucketType")))
        starts = FixedStarts(value("startDate").toLongLong(), value("duration").toLongLong(), from, to);
      else
        return;  // a manual series keeps the periods given to it
      if (starts.size() > kMostPeriods) throw std::runtime_error("too many periods");
      // The series' periods in the range go; the new ones take their place.
      std::vector<int32_t> old;
      const FieldDef* start = periodClass.Field(u"startDate");
      const FieldDef* end = periodClass.Field(u"endDate");
      for (int32_t id : t.FindByField(periodClass, *periodClass.Field(u"bucketTypeP"), qint64(series[n]))) {
        const std::optional<Row> period = t.Read(id, &periodClass);
        if (period && period->values[size_t(periodClass.FieldIndex(start))].toLongLong() < to &&
            period->values[size_t(periodClass.FieldIndex(end))].toLongLong() > from)
          old.push_back(id);
      }
      for (int32_t id : old) w->Destroy(id);
      for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const FieldValue values[] = {{periodClass.Field(u"bucketTypeP"), qint64(series[n])},
                                     {start, starts[i]},
                                     {end, starts[i + 1]},
                                     {periodClass.Field(u"duration"), starts[i + 1] - starts[i]}};
        int32_t id = 0;
        const int32_t status = w->Create(periodClass, values, id);
        if (status != OA_OK) throw std::runtime_error("a period cannot be created");
        ++periods;
      }
    });
    if (!going || !run.Progress(int((n + 1) * 100 / series.size()),
                                QStringLiteral("%1 of %2 bucket series").arg(n + 1).arg(series.size())))
      break;
  }
  return periods;
}

// Constraint types of production resources -------------------------------------

enum : int32_t { kConstraintSiteUnknown = 4570, kConstraintTypeUnknown = 4571 };
constexpr int32_t kConstraintTypeEnum = 200;

// Why the arguments cannot be used (0 when they can): the site must be a
// site or the invalid record id, the type a value of the constraint types.
int32_t ConstraintTypeFault(planning::PlanView& plan, const planning::ServiceArguments& a) {
  const qint64 site = a[0].value.toLongLong();
  if (site != OA_INVALID_RECORD_ID && !plan.IsA(int32_t(site), "BOSite")) return kConstraintSiteUnknown;
  const EnumDef* types = plan.Trn().Data().Meta()->Enumeration(kConstraintTypeEnum);
  if (!types || !types->texts.count(int32_t(a[1].value.toLongLong()))) return kConstraintTypeUnknown;
  return 0;
}

// Sets the constraint type of the site's production resources, or of all of
// them for the invalid record id; answers how many it set.
qint64 SetAllConstraintTypes(planning::PlanView& plan, const planning::ServiceArguments& a) {
  const qint64 site = a[0].value.toLongLong();
  const qint64 type = a[1].value.toLongLong();
  const std::vector<int32_t> resources = site == OA_INVALID_RECORD_ID
                                             ? plan.Extent("BOProductionResource")
                                             : plan.Find("BOProductionResource", "siteP", site);
  for (int32_t id : resources) plan.Set(id, {{"constraintType", type}});
  return qint64(resources.size());
}

std::vector<ServiceRoutine> MakeServices() {
  const auto arg = [](const char* name, int32_t type, bool mandatory = true) {
    return ArgumentDef{QString::fromLatin1(name), mandatory, type, false};
  };
  std::vector<ServiceRoutine> services;

  // Counts the objects of a class (and its descendants) in the transaction.
  services.push_back({QStringLiteral("Demo: Count objects"), {arg("Class", OA_TYPE_STRING)}, true, OA_TYPE_INTEGER,
                      [](ServiceRun& run) {
                        int32_t status = OA_OK;
                        run.Locked([&](Transaction& t) {
                          if (!t.Data().Meta()->Class(run.Arguments()[0].value.toString())) {
                            t.AddError(kServiceCannotStart, 1);
                            status = kServiceCannotStart;
                          }
                        });
                        return status;
                      },
                      [](ServiceRun& run) {
                        qint64 count = 0;
                        run.Locked([&](Transaction& t) { count = qint64(t.Extent(ClassNamed(t, run.Arguments()[0].value)).size()); });
                        run.Progress(100, QStringLiteral("Counted."));
                        return QVariant(count);
                      }});

  // Runs its steps, then answers how many of the records given exist.
  services.push_back({QStringLiteral("Demo: Progress"),
                      {arg("Steps", OA_TYPE_INTEGER), arg("Records", OA_TYPE_INDEX, false)},
                      false,
                      OA_TYPE_INTEGER,
                      nullptr,
                      [](ServiceRun& run) {
                        const qint64 steps = std::max<qint64>(run.Arguments()[0].value.toLongLong(), 1);
                        for (qint64 i = 0; i < steps; ++i) {
                          if (!run.Progress(int(i * 100 / steps), QStringLiteral("Step %1 of %2").arg(i + 1).arg(steps)) ||
                              !run.Pause(10))
                            return QVariant();
                        }
                        qint64 found = 0;
                        run.Locked([&](Transaction& t) {
                          for (const QVariant& id : run.Arguments()[1].elements)
                            if (t.ClassOf(int32_t(id.toLongLong()))) ++found;
                        });
                        run.Progress(100, QStringLiteral("Step %1 of %1").arg(steps));
                        return QVariant(found);
                      }});

  services.push_back({QStringLiteral("Demo: Ends with errors"), {}, false, 0, nullptr, [](ServiceRun& run) {
                        run.Locked([](Transaction& t) { t.AddError(kServiceEndedWithErrors, 1); });
                        run.Progress(100, QStringLiteral("Ended with errors."));
                        return QVariant();
                      }});

  services.push_back({QStringLiteral("Demo: Ends without result"), {}, false, 0, nullptr, [](ServiceRun& run) {
                        run.Progress(100, QStringLiteral("Nothing to do."));
                        run.EndWithoutResult();
                        return QVariant();
                      }});

  services.push_back({QStringLiteral("Demo: Fails to start"), {}, false, 0,
                      [](ServiceRun& run) { return Refuse(run, kServiceCannotStart); },
                      [](ServiceRun&) { return QVariant(); }});

  services.push_back({QStringLiteral("Demo: Throws"), {}, false, 0, nullptr, [](ServiceRun&) -> QVariant {
                        throw std::runtime_error("the demo failure");
                      }});

  // Makes the periods of calendar and fixed-duration series over [from, to),
  // or holding from when to equals it: every series, or the one given. Answers
  // how many periods it made. A range that runs backwards does not start.
  services.push_back({QStringLiteral("BR: Generate all buckets"),
                      {arg("From", OA_TYPE_DATE_TIME), arg("To", OA_TYPE_DATE_TIME),
                       arg("Bucket series", OA_TYPE_RECORD_ID, false)},
                      false,
                      OA_TYPE_INTEGER,
                      [](ServiceRun& run) {
                        int32_t status = OA_OK;
                        run.Locked([&](Transaction& t) {
                          if (t.Writable() && !t.Writable()->ReadOnly()) return;
                          t.AddError(OA_READ_ONLY_GRANTED, 1);
                          status = OA_READ_ONLY_GRANTED;
                        });
                        if (status == OA_OK && run.Arguments()[0].value.toLongLong() > run.Arguments()[1].value.toLongLong())
                          status = Refuse(run, kServiceCannotStart);
                        return status;
                      },
                      GenerateBuckets});

  // The integration run: its work happens outside this server, so it records
  // the arguments it was given, one "n=value" line each, and completes. Import
  // modes are 1 (regenerate) and 2 (changed data only).
  services.push_back({QStringLiteral("Halvresk Integration Service"),
                      {arg("Transfer type", OA_TYPE_INTEGER, false), arg("Import mode", OA_TYPE_STRING),
                       arg("Lock database", OA_TYPE_STRING), arg("Online engine behaviour", OA_TYPE_STRING)},
                      false,
                      OA_TYPE_STRING,
                      [](ServiceRun& run) {
                        const QString mode = run.Arguments()[1].value.toString();
                        return mode == u"1" || mode == u"2" ? int32_t(OA_OK) : Refuse(run, kServiceCannotStart);
                      },
                      [](ServiceRun& run) {
                        QStringList lines;
                        for (size_t i = 0; i < run.Arguments().size(); ++i) {
                          const QVariant& value = run.Arguments()[i].value;
                          lines << QStringLiteral("%1=%2").arg(i).arg(value.isNull() ? QString() : value.toString());
                        }
                        run.Progress(100, QStringLiteral("Integration parameters recorded."));
                        return QVariant(lines.join(QLatin1Char('\n')));
                      }});

  services.push_back(planning::CheckedRoutine(
      "BR: Set all constraint", {arg("Site", OA_TYPE_INTEGER), arg("Constraint type", OA_TYPE_INTEGER)}, true,
      OA_TYPE_INTEGER, "Constraint types set.", ConstraintTypeFault, SetAllConstraintTypes));

  for (ServiceRoutine& planning : planning::PlanningServices()) services.push_back(std::move(planning));
  return services;
}

}  // namespace

const ServiceRoutine* FindServiceRoutine(QStringView name) {
  // Never destroyed: the thread of a service released while it runs may still
  // be in its routine when the program exits.
  static const auto* services = new std::vector<ServiceRoutine>(MakeServices());
  for (const ServiceRoutine& s : *services)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace orvane
