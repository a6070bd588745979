// Job automation: events, triggers, their schedule, runs and requests.
//
// Events (`BOEvent`, 1700; virtual) are service events (`BOServiceEvent`, 1701: `ServiceName` and their
// `BOEventParameter` rows, `number` the argument's position and `value` its text), shell events (`BOShellEvent`,
// 1702: `commandString`) and groups (`BOEventGroup`, 1703: `BOEventStep` rows, each running an event, chained by
// `BOEventLink`s of `type` 1 "On Success", 2 "On Failure", 3 "On Completion"; step `status` 1 active, 2 passed
// over). Triggers (`BOEventTrigger`, 1706) name their events in the N-N index `eventPV` (`BOEvent.eventTriggerPV`
// is its other end) and their days in `BOSelectedDay` rows. Parameters, steps, links, days and runs are owned:
// destroying an event or a trigger takes them along (a step goes with its group and with the event it runs). Kept
// by the server alone: `ownerName` (the user who made the event or last wrote its service, command, parameters or
// steps), `status` (of the last run: 0 "Never Run", 1 "Succeeded", 2 "Failed", 3 "Refused", 4 "Not Executed", 5
// "Stopped"), `realTimeStatus` (0 "Not Scheduled", 1 "Scheduled", 2 "Running", 3 "Stopped"), the last and next
// execution dates, `realTimeLastErrors`, a trigger's `realTimeNextExecutionDate`, and `BOEventRun` (1709: the
// event, the trigger, start, end, status, errors; the last 100 of each event).
//
// - Next run (UTC seconds) of a trigger by `repetitionType`: 1 "Once" `startDate`; 2 "Periodic" every `frequency`
//   seconds from it; 3 "Weekly" on the days selected (1 Sunday .. 7 Saturday) and 4 "Monthly" on the month days
//   selected (29-31 run on a shorter month's last day, once), both at `startDate`'s time of day and not before it;
//   none after `endDate` (null or 0: no end). An event's next run is the earliest of its triggers'.
// - A runner per open database (made at the first logon) ticks every 30 s on the system clock; `SetJobClock` gives
//   tests a clock of their own, and then only `JobRunner::Tick` moves it. A tick fires each trigger whose next run
//   has come, once however many it missed (so what was due while the database was closed runs once on opening), for
//   its events that are neither running nor stopped; a run due while the event runs is dropped. The runner's own
//   commit of the triggers' new next runs claims the runs: a second server on the file that claimed them first
//   makes it conflict, and then nothing runs here.
// - A service event runs as its owner, in a read-write transaction on the actual plan, with its parameters (dates
//   as UTC seconds text, "" or "0" none; booleans "1"/"0"/"true"/"false"; arrays as ids joined by ";"); it is
//   committed when the service completes without an error, else rolled back, the errors' texts in
//   `realTimeLastErrors`. Refused (nothing runs, the message's text in `realTimeLastErrors`): 4630 a service the
//   server does not have, 4631 a private one, 4632 one the owner may not run (a `BOAccessRight` whose code is the
//   service's name and access not 1; also `OAGetServiceAccess`), 4633 a value that does not fit its argument, 4634
//   an empty mandatory argument. An owner who may only read fails with 2079. A group runs its steps one at a time,
//   by code, each once its links' predecessors have run and their conditions hold; a step whose condition fails is
//   passed by, and so are the steps after it (a step passed over by its status too). Shell events never run: "Not
//   Executed".
// - Requests: `realTimeStart`, `realTimeStop` and `realTimeResume` show what the event accepts now (Start while not
//   scheduled or scheduled, Stop while scheduled or running, Resume while stopped); writing true there asks for it
//   once the write reaches the store, and any other value but what stands is refused at the write (4639); Start and
//   Resume need the writer's right to run the service (4632). Start runs the event at once; Stop stops a run (its
//   transaction rolled back, "Stopped") and the triggers' runs until Resume, which catches up nothing. A request
//   rolled back runs nothing, and in a scenario the flags may not be written (1040).
// - Commits are refused for a private `ServiceName` (4631), a cycle of links in a group (4635), a periodic trigger
//   without a frequency above 0 (4636), an `endDate` before `startDate` (4637), a selected day outside 1-7 weekly
//   or 1-31 monthly (4638).
//
// - Timings on the demo databases: `bench_job_runner`, bench/README.md.
//
// - `NextRun` computes a trigger's schedule; a `JobRunner` per database (`Database::jobs`, made at the first logon)
//   writes through a session of its own (`Session::server`, whose writes and commits make no requests) in
//   read-write transactions on the actual plan, its `Tick` on `JobNow` (a clock tests set with `SetJobClock`) or
//   every 30 s on a thread. Each run works on a thread of its own: a service event runs its `ServiceInstance` as
//   the owner (`SessionOfUser`) and waits for it outside the server's lock. The transaction calls `CheckJobWrite`
//   before a client's write of an event (requests), `NoteJobOwner` after it, `CheckJobChanges` among the commit
//   rules, and `Database::Committed` hands commits into the store to `JobRunner::SeeCommit` (requests, triggers
//   changed). Another server process's runner carries out the requests its clients commit; a run here whose event
//   that runner wrote stopped stops once this server sees the commit (`JobRunner::SeeOtherWrites`). Index fields may be the other end of an N-N index (`pairOf`), and references may own their object
//   (`cascade`: `ReadWriteTransaction::Destroy` takes the owned along).

#include "orvane/server/Jobs.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#include "orvane/server/ReadSet.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Services.h"

namespace orvane {

// Schedules ------------------------------------------------------------------------

namespace {

constexpr qint64 kDaySeconds = 86400;

QDate DateOf(qint64 t) { return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).date(); }
qint64 At(QDate day, qint64 timeOfDay) {
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() + timeOfDay;
}

// The first day from `from` on whose run (at the time of day) lies after
// `after`, and that `wanted` takes; at most `span` days on.
template <class Wanted>
std::optional<qint64> FirstDay(QDate from, qint64 timeOfDay, qint64 after, int span, Wanted wanted) {
  for (int i = 0; i <= span; ++i) {
    const QDate day = from.addDays(i);
    const qint64 run = At(day, timeOfDay);
    if (run > after && wanted(day)) return run;
  }
  return std::nullopt;
}

}  // namespace

std::optional<qint64> NextRun(const Schedule& s, qint64 after) {
  std::optional<qint64> next;
  switch (s.repetitionType) {
    case kRepeatOnce:
      if (s.start > after) next = s.start;
      break;
    case kRepeatPeriodic:
      if (s.frequency <= 0) return std::nullopt;
      next = s.start > after ? s.start : s.start + ((after - s.start) / s.frequency + 1) * s.frequency;
      break;
    case kRepeatWeekly:
    case kRepeatMonthly: {
      const qint64 timeOfDay = ((s.start % kDaySeconds) + kDaySeconds) % kDaySeconds;
      // From the later of the start's day and the day before `after`'s.
      const qint64 from = std::max(s.start, after - kDaySeconds);
      const QDate first = DateOf(from);
      const std::set<int32_t> days(s.days.begin(), s.days.end());
      const auto runsOn = [&](QDate day) {
        if (At(day, timeOfDay) < s.start) return false;
        if (s.repetitionType == kRepeatWeekly) return days.count(day.dayOfWeek() % 7 + 1) > 0;
        // Days past a short month's end run on its last day, once.
        const int last = day.daysInMonth();
        if (days.count(day.day())) return true;
        return day.day() == last && std::any_of(days.begin(), days.end(), [&](int32_t d) { return d > last; });
      };
      next = FirstDay(first, timeOfDay, after, 400, runsOn);
      break;
    }
    default:
      return std::nullopt;
  }
  if (next && s.end && *next > *s.end) return std::nullopt;
  return next;
}

namespace {

std::mutex g_clockMutex;
std::function<qint64()> g_clock;

}  // namespace

void SetJobClock(std::function<qint64()> clock) {
  std::lock_guard lock(g_clockMutex);
  g_clock = std::move(clock);
}

qint64 JobNow() {
  std::lock_guard lock(g_clockMutex);
  return g_clock ? g_clock() : QDateTime::currentSecsSinceEpoch();
}

namespace {

bool ClockDriven() {
  std::lock_guard lock(g_clockMutex);
  return bool(g_clock);
}

// Rows -------------------------------------------------------------------------------

QVariant Get(const Row& row, const char* name) {
  const int at = row.cls->FieldIndex(row.cls->Field(QString::fromLatin1(name)));
  return at >= 0 ? row.values.at(size_t(at)) : QVariant();
}
qint64 Int(const Row& row, const char* name, qint64 none = 0) {
  const QVariant v = Get(row, name);
  return v.isNull() ? none : v.toLongLong();
}
// A date field: none for null and for 0, the client's invalid date-time.
std::optional<qint64> Date(const Row& row, const char* name) {
  const QVariant v = Get(row, name);
  if (v.isNull() || v.toLongLong() == 0) return std::nullopt;
  return v.toLongLong();
}

const ClassDef* ClassNamed(Transaction& t, const char* name) { return t.Data().Meta()->Class(QString::fromLatin1(name)); }
const FieldDef* FieldOf(const ClassDef* cls, const char* name) {
  return cls ? cls->Field(QString::fromLatin1(name)) : nullptr;
}
bool IsA(const Row& row, Transaction& t, const char* name) {
  const ClassDef* cls = ClassNamed(t, name);
  return cls && row.cls->IsA(cls);
}

std::vector<int32_t> MembersOf(Transaction& t, const Row& row, const char* index) {
  const FieldDef* f = FieldOf(row.cls, index);
  return f ? t.Members(*f, row.id) : std::vector<int32_t>{};
}

Schedule ScheduleOf(Transaction& t, const Row& trigger) {
  Schedule s;
  s.repetitionType = int32_t(Int(trigger, "repetitionType", kRepeatOnce));
  s.start = Int(trigger, "startDate");
  s.end = Date(trigger, "endDate");
  s.frequency = Int(trigger, "frequency");
  if (s.frequency == OA_INVALID_DURATION) s.frequency = 0;
  for (int32_t day : MembersOf(t, trigger, "selectedDayPV"))
    if (const auto r = t.Read(day)) s.days.push_back(int32_t(Int(*r, "day")));
  return s;
}

QString ErrorText(const Schema& schema, const TransactionError& e) {
  QString text = schema.Message(e.code, u"ENU");
  if (text.isEmpty()) text = QStringLiteral("Error %1.").arg(e.code);
  if (const ClassDef* cls = schema.Class(e.classId)) {
    QString about = cls->name;
    if (e.recordId != OA_INVALID_RECORD_ID) about += QStringLiteral(" %1").arg(e.recordId);
    if (e.fieldIndex >= 0 && size_t(e.fieldIndex) < cls->fields.size()) about += u'.' + cls->fields[size_t(e.fieldIndex)]->name;
    text += QStringLiteral(" (%1)").arg(about);
  }
  return text;
}

QString CodeText(const Schema& schema, int32_t code) { return ErrorText(schema, TransactionError{code, 1}); }

// An argument from its stored text: false when the text does not fit.
bool ArgumentFrom(const ArgumentDef& def, const QString& text, ArgumentValue& out) {
  const auto scalar = [](int32_t type, const QString& t, QVariant& v) {
    if (type == OA_TYPE_DATE_TIME && (t.isEmpty() || t == u"0")) return true;
    if (t.isEmpty()) return true;
    bool ok = true;
    switch (type) {
      case OA_TYPE_STRING: v = t; break;
      case OA_TYPE_DOUBLE:
      case OA_TYPE_CURRENCY: v = t.toDouble(&ok); break;
      case OA_TYPE_BOOLEAN:
        if (t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0) v = qint64(1);
        else if (t == u"0" || t.compare(u"false", Qt::CaseInsensitive) == 0) v = qint64(0);
        else ok = false;
        break;
      case OA_TYPE_BINARY: v = t.toUtf8(); break;
      default: v = t.toLongLong(&ok); break;
    }
    return ok;
  };
  if (def.Array()) {
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
      QVariant v;
      if (!scalar(def.ElementType(), part.trimmed(), v) || v.isNull()) return false;
      out.elements.push_back(v);
    }
    return true;
  }
  return scalar(def.type, text, out.value);
}

}  // namespace

// The runner ---------------------------------------------------------------------------

struct JobRunner::Run {
  int32_t event = -1;
  int32_t trigger = -1;
  std::atomic<bool> stop{false};
  std::shared_ptr<ServiceInstance> service;  // the one running now, under the server's lock
};

namespace {

struct Outcome {
  int32_t status = kRunSucceeded;
  QStringList errors;
};

}  // namespace

JobRunner::JobRunner(const std::shared_ptr<Database>& database) : m_database(database) {
  m_session = std::make_shared<Session>();
  m_session->database = database;
  m_session->userName = QStringLiteral("server");
  m_session->isAdmin = true;
  m_session->server = true;
}

JobRunner::~JobRunner() {
  for (const auto& [event, run] : m_running) run->stop = true;
  for (std::thread& t : m_threads)
    if (t.joinable()) t.detach();
}

std::shared_ptr<ReadWriteTransaction> JobRunner::Writer() {
  const auto db = m_database.lock();
  auto root = std::make_shared<RootTransaction>(db, QStringLiteral("Root"));
  return std::make_shared<ReadWriteTransaction>(root, m_session, QStringLiteral("Job runner"), 0, false);
}

bool JobRunner::Commit(ReadWriteTransaction& t) {
  const int32_t status = t.Commit(false, {});
  t.TakeErrors();
  return status == OA_OK;
}

namespace {

// Writes a trigger's next run when it changed, checked against the version read.
void SetNextRun(ReadWriteTransaction& t, const Row& trigger, std::optional<qint64> next) {
  const QVariant value = next ? QVariant(*next) : QVariant();
  if (Get(trigger, "realTimeNextExecutionDate") == value) return;
  const FieldValue write{trigger.cls->Field(u"realTimeNextExecutionDate"), value};
  t.SetByServer(trigger.id, FieldValues(&write, 1), trigger.version);
}

}  // namespace

void JobRunner::Publish(ReadWriteTransaction& t, const std::vector<int32_t>& events) {
  const ClassDef* eventClass = ClassNamed(t, "BOEvent");
  const ClassDef* triggerClass = ClassNamed(t, "BOEventTrigger");
  if (!eventClass || events.empty()) return;
  // Each event's next run: the earliest of its triggers'. The store answers
  // an event's triggers itself; over changes one pass over the triggers does.
  std::map<int32_t, qint64> nexts;
  const auto see = [&](int32_t event, const Row& trigger) {
    if (const auto at = Date(trigger, "realTimeNextExecutionDate")) {
      auto [it, added] = nexts.try_emplace(event, *at);
      if (!added) it->second = std::min(it->second, *at);
    }
  };
  if (t.Unchanged()) {
    const FieldDef* triggersOf = FieldOf(eventClass, "eventTriggerPV");
    for (int32_t id : events)
      for (int32_t trigger : t.Members(*triggersOf, id))
        if (const auto row = t.Read(trigger)) see(id, *row);
  } else {
    const FieldDef* eventPV = FieldOf(triggerClass, "eventPV");
    for (const Row& trigger : t.ReadExtent(*triggerClass))
      for (int32_t e : t.LinkMembers(*eventPV, trigger.id)) see(e, trigger);
  }
  for (int32_t id : events) {
    const auto row = t.Read(id);
    if (!row || !row->cls->IsA(eventClass)) continue;
    const auto found = nexts.find(id);
    const std::optional<qint64> next = found != nexts.end() ? std::optional<qint64>(found->second) : std::nullopt;
    const qint64 stored = Int(*row, "realTimeStatus");
    const int32_t status = m_running.count(id)    ? kEventRunning
                           : stored == kEventStopped ? kEventStopped
                           : next                    ? kEventScheduled
                                                     : kEventNotScheduled;
    const std::vector<std::pair<const char*, QVariant>> wanted = {
        {"realTimeStatus", qint64(status)},
        {"realTimeStart", status == kEventNotScheduled || status == kEventScheduled},
        {"realTimeStop", status == kEventScheduled || status == kEventRunning},
        {"realTimeResume", status == kEventStopped},
        {"realTimeNextExecutionDate", next ? QVariant(*next) : QVariant()}};
    std::vector<FieldValue> writes;
    for (const auto& [name, value] : wanted) {
      const QVariant have = Get(*row, name);
      const bool same = value.typeId() == QMetaType::Bool ? (have.toLongLong() != 0) == value.toBool() : have == value;
      if (!same) writes.push_back({row->cls->Field(QString::fromLatin1(name)), value.typeId() == QMetaType::Bool ? QVariant(qint64(value.toBool())) : value});
    }
    if (!writes.empty()) t.SetByServer(id, writes);
  }
}

void JobRunner::Tick(qint64 now) {
  const auto db = m_database.lock();
  if (!db || db->Closed()) return;
  const auto t = Writer();
  const ClassDef* triggerClass = ClassNamed(*t, "BOEventTrigger");
  if (!triggerClass) return;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> fired;
  std::set<int32_t> events;
  for (const Row& row : t->ReadExtent(*triggerClass)) {
    const Schedule schedule = ScheduleOf(*t, row);
    std::optional<qint64> next = Date(row, "realTimeNextExecutionDate");
    // Never scheduled (loaded as data, or made while no runner ran): from its start, so what it missed runs once.
    if (!next && !m_started) next = NextRun(schedule, schedule.start - 1);
    std::vector<int32_t> members = MembersOf(*t, row, "eventPV");
    if (!next || *next > now) {
      if (next != Date(row, "realTimeNextExecutionDate")) {
        SetNextRun(*t, row, next);
        events.insert(members.begin(), members.end());
      }
      continue;
    }
    // Due: the next run after now, however many were missed.
    SetNextRun(*t, row, NextRun(schedule, now));
    events.insert(members.begin(), members.end());
    fired.push_back({row.id, std::move(members)});
  }
  m_started = true;
  Publish(*t, std::vector<int32_t>(events.begin(), events.end()));
  // The commit claims the runs: another server that claimed them first makes it fail (a conflict).
  if (!Commit(*t)) return;
  for (const auto& [trigger, members] : fired)
    for (int32_t event : members) {
      const auto row = RootTransaction(db, QStringLiteral("Root")).Read(event);
      if (!row || m_running.count(event) || Int(*row, "realTimeStatus") == kEventStopped) continue;
      StartRun(event, trigger);
    }
}

void JobRunner::StartRun(int32_t event, int32_t trigger) {
  auto run = std::make_shared<Run>();
  run->event = event;
  run->trigger = trigger;
  m_running[event] = run;
  {
    const auto t = Writer();
    Publish(*t, {event});
    Commit(*t);
  }
  std::thread worker([self = shared_from_this(), run] { self->Work(run); });
  // On a driven clock Wait joins the runs; otherwise nobody waits for them.
  if (ClockDriven())
    m_threads.push_back(std::move(worker));
  else
    worker.detach();
}

void JobRunner::Wait() {
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(EmbeddedServer::Instance().Mutex());
      threads.swap(m_threads);
    }
    if (threads.empty()) return;
    for (std::thread& t : threads) t.join();
  }
}

namespace {

// Runs one event of a run, as its owner. The server's lock is held on entry
// and on return; it is let go while a service works.
class EventRun {
 public:
  EventRun(std::shared_ptr<Database> db, std::atomic<bool>& stop, std::shared_ptr<ServiceInstance>& current)
      : m_db(std::move(db)), m_stop(stop), m_current(current) {}

  // Every event run, the steps' before their group's.
  struct Record {
    int32_t event;
    qint64 started, ended;
    Outcome outcome;
  };
  std::vector<Record> records;

  Outcome RunEvent(int32_t id, std::set<int32_t>& groups) {
    const qint64 started = JobNow();
    Outcome out = RunOne(id, groups);
    records.push_back({id, started, JobNow(), out});
    return out;
  }

 private:
  Outcome RunOne(int32_t id, std::set<int32_t>& groups) {
    RootTransaction root(m_db, QStringLiteral("Root"));
    const auto row = root.Read(id);
    if (!row) return {kRunFailed, {CodeText(*m_db->Meta(), OA_RECORD_NOT_FOUND)}};
    if (IsA(*row, root, "BOShellEvent"))
      return {kRunNotExecuted, {QStringLiteral("Shell commands are not run by this server.")}};
    if (IsA(*row, root, "BOEventGroup")) {
      if (!groups.insert(id).second) return {kRunRefused, {CodeText(*m_db->Meta(), kJobLinkCycle)}};
      Outcome out = RunGroup(root, *row, groups);
      groups.erase(id);
      return out;
    }
    return RunService(root, *row);
  }

  Outcome Refused(int32_t code) { return {kRunRefused, {CodeText(*m_db->Meta(), code)}}; }

  Outcome RunService(RootTransaction& root, const Row& event) {
    const Schema& schema = *m_db->Meta();
    const QString name = Get(event, "ServiceName").toString();
    const ServiceDef* def = schema.Service(name);
    const ServiceRoutine* routine = def ? FindServiceRoutine(def->name) : nullptr;
    if (!routine) return Refused(kJobUnknownService);
    if (def->isPrivate) return Refused(kJobPrivateService);
    const auto owner = SessionOfUser(m_db, Get(event, "ownerName").toString());
    if (!owner || !owner->MayRunService(def->name)) return Refused(kJobServiceDenied);
    // The arguments from the parameter rows (number = position).
    std::vector<ArgumentValue> arguments(routine->arguments.size());
    std::vector<bool> given(arguments.size());
    for (int32_t p : MembersOf(root, event, "eventParameterPV")) {
      const auto r = root.Read(p);
      const qint64 number = r ? Int(*r, "number", -1) : -1;
      if (number < 0 || size_t(number) >= arguments.size()) continue;
      if (!ArgumentFrom(routine->arguments[size_t(number)], Get(*r, "value").toString(), arguments[size_t(number)]))
        return Refused(kJobBadArgument);
      given[size_t(number)] = true;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
      const ArgumentDef& a = routine->arguments[i];
      if (a.mandatory && !a.Array() && arguments[i].value.isNull()) return Refused(kJobArgumentMissing);
    }
    if (owner->readOnly) return {kRunFailed, {CodeText(schema, OA_READ_ONLY_GRANTED)}};
    auto plan = std::make_shared<RootTransaction>(m_db, QStringLiteral("Root"));
    auto t = std::make_shared<ReadWriteTransaction>(plan, owner, QStringLiteral("Job"), 0, false);
    auto service = std::make_shared<ServiceInstance>(*routine, t, owner);
    const int32_t started = service->Start(std::move(arguments));
    Outcome out;
    if (started != OA_OK) {
      out.status = kRunFailed;
    } else {
      m_current = service;
      EmbeddedServer::Instance().Mutex().Unlocked([&] { service->Join(); });
      m_current.reset();
      if (m_stop) {
        t->Rollback();
        return {kRunStopped, {}};
      }
      if (service->Status() != kServiceCompleted) out.status = kRunFailed;
    }
    for (const TransactionError& e : t->TakeErrors()) {
      out.errors << ErrorText(schema, e);
      if (e.severity > 0) out.status = kRunFailed;
    }
    if (started != OA_OK && out.errors.isEmpty()) out.errors << CodeText(schema, started);
    if (out.status == kRunSucceeded) {
      if (t->Commit(false, {}) != OA_OK) {
        out.status = kRunFailed;
        for (const TransactionError& e : t->TakeErrors()) out.errors << ErrorText(schema, e);
      }
    } else {
      t->Rollback();
    }
    return out;
  }

  struct Step {
    int32_t id;
    QString code;
    int32_t event;
    bool active;
  };
  struct Link {
    int32_t pred, succ, type;
  };

  Outcome RunGroup(RootTransaction& root, const Row& group, std::set<int32_t>& groups) {
    std::vector<Step> steps;
    std::vector<Link> links;
    for (int32_t s : MembersOf(root, group, "eventStepParentPV"))
      if (const auto r = root.Read(s)) {
        steps.push_back({s, Get(*r, "code").toString(), int32_t(Int(*r, "eventP", -1)), Int(*r, "status", 1) == kStepActive});
        for (int32_t l : MembersOf(root, *r, "eventLinkSuccPV"))
          if (const auto link = root.Read(l))
            links.push_back({int32_t(Int(*link, "eventStepPredP", -1)), s, int32_t(Int(*link, "type", kLinkOnSuccess))});
      }
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.code < b.code; });
    // Each step's result: ran (its outcome) or passed by (with its successors).
    std::map<int32_t, std::optional<int32_t>> done;
    Outcome out;
    for (bool progress = true; progress && done.size() < steps.size();) {
      progress = false;
      for (const Step& step : steps) {
        if (done.count(step.id)) continue;
        bool ready = true, holds = step.active;
        for (const Link& l : links) {
          if (l.succ != step.id) continue;
          const auto pred = done.find(l.pred);
          if (pred == done.end()) {
            ready = false;
            break;
          }
          const std::optional<int32_t>& result = pred->second;
          const bool ok = result && *result == kRunSucceeded;
          holds = holds && result &&
                  (l.type == kLinkOnSuccess ? ok : l.type == kLinkOnFailure ? !ok : true);
        }
        if (!ready) continue;
        progress = true;
        if (!holds || m_stop) {
          done[step.id] = std::nullopt;
          break;
        }
        Outcome o = RunEvent(step.event, groups);
        done[step.id] = o.status;
        for (const QString& e : o.errors) out.errors << step.code + QStringLiteral(": ") + e;
        if (o.status == kRunStopped) out.status = kRunStopped;
        else if (o.status != kRunSucceeded && out.status == kRunSucceeded) out.status = kRunFailed;
        break;
      }
    }
    if (m_stop) out.status = kRunStopped;
    return out;
  }

  std::shared_ptr<Database> m_db;
  std::atomic<bool>& m_stop;
  std::shared_ptr<ServiceInstance>& m_current;
};

}  // namespace

void JobRunner::Work(std::shared_ptr<Run> run) {
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  const auto db = m_database.lock();
  if (!db || db->Closed()) return;
  EventRun work(db, run->stop, run->service);
  try {
    std::set<int32_t> groups;
    work.RunEvent(run->event, groups);
  } catch (const std::exception& e) {
    work.records.push_back({run->event, JobNow(), JobNow(), {kRunFailed, {QString::fromUtf8(e.what())}}});
  }
  m_running.erase(run->event);
  if (db->Closed()) return;
  const auto t = Writer();
  const ClassDef* runs = ClassNamed(*t, "BOEventRun");
  std::vector<int32_t> events;
  for (const auto& record : work.records) {
    const auto event = t->Read(record.event);
    if (!event) continue;  // destroyed meanwhile
    events.push_back(record.event);
    const Outcome& out = record.outcome;
    const QString errors = out.errors.join(u'\n');
    std::vector<FieldValue> writes = {{event->cls->Field(u"status"), qint64(out.status)},
                                      {event->cls->Field(u"realTimeLastExecutionDate"), record.started},
                                      {event->cls->Field(u"realTimeLastErrors"), errors}};
    if (out.status == kRunStopped) writes.push_back({event->cls->Field(u"realTimeStatus"), qint64(kEventStopped)});
    t->SetByServer(record.event, writes);
    const bool top = record.event == run->event;
    const std::vector<FieldValue> values = {
        {runs->Field(u"eventP"), qint64(record.event)},
        {runs->Field(u"eventTriggerP"), top && run->trigger >= 0 ? QVariant(qint64(run->trigger)) : QVariant()},
        {runs->Field(u"startDate"), record.started},
        {runs->Field(u"endDate"), record.ended},
        {runs->Field(u"status"), qint64(out.status)},
        {runs->Field(u"errors"), errors}};
    int32_t id = -1;
    t->Create(*runs, values, id, false);
    // The last runs are kept.
    std::vector<int32_t> kept = MembersOf(*t, *event, "eventRunPV");
    std::sort(kept.begin(), kept.end());
    for (size_t i = 0; i + kKeptRuns < kept.size(); ++i) t->Destroy(kept[i], false);
  }
  Commit(*t);
  const auto flags = Writer();
  Publish(*flags, events);
  Commit(*flags);
}

void JobRunner::SeeCommit(const ChangeSet& changes, const Session* writer) {
  if (writer && writer->server) return;
  const auto db = m_database.lock();
  if (!db) return;
  const Schema& schema = *db->Meta();
  const ClassDef* eventClass = schema.Class(u"BOEvent");
  const ClassDef* triggerClass = schema.Class(u"BOEventTrigger");
  const ClassDef* dayClass = schema.Class(u"BOSelectedDay");
  if (!eventClass || !triggerClass) return;
  // Most commits touch no object of the job classes and no link: nothing to see.
  bool jobObjects = !changes.links.empty();
  const ClassDef* seen = nullptr;  // objects mostly come in runs of one class
  changes.objects.ForEach([&](int32_t, const ChangeSet::Object& o) {
    if (jobObjects || o.cls == seen) return;
    seen = o.cls;
    jobObjects = o.cls->IsA(eventClass) || o.cls->IsA(triggerClass) || (dayClass && o.cls->IsA(dayClass));
  });
  if (!jobObjects) return;
  const auto t = Writer();
  const auto written = [](const ChangeSet::Object& o, const FieldDef* f) {
    const int at = o.cls->FieldIndex(f);
    return at >= 0 && (o.Created() || o.whole || (o.written & (uint64_t(1) << std::min(at, 63))));
  };
  std::set<int32_t> triggers, events;
  std::vector<int32_t> starts;
  const qint64 now = JobNow();
  RootTransaction stored(db, QStringLiteral("Root"));
  changes.objects.ForEach([&](int32_t id, const ChangeSet::Object& o) {
    if (o.destroyed) return;
    if (o.cls->IsA(triggerClass)) triggers.insert(id);
    if (dayClass && o.cls->IsA(dayClass))
      if (const auto r = stored.Read(id)) triggers.insert(int32_t(Int(*r, "eventTriggerP", -1)));
    if (!o.cls->IsA(eventClass) || o.Created()) {
      if (o.cls->IsA(eventClass)) events.insert(id);
      return;
    }
    const auto row = stored.Read(id);
    if (!row) return;
    const auto asked = [&](const char* name) { return written(o, o.cls->Field(QString::fromLatin1(name))) && Int(*row, name) != 0; };
    if (asked("realTimeStop")) {
      if (const auto it = m_running.find(id); it != m_running.end()) {
        it->second->stop = true;
        if (it->second->service) it->second->service->RequestStop();
      }
      const FieldValue write{o.cls->Field(u"realTimeStatus"), qint64(kEventStopped)};
      t->SetByServer(id, FieldValues(&write, 1));
      events.insert(id);
    } else if (asked("realTimeResume")) {
      const FieldValue write{o.cls->Field(u"realTimeStatus"), qint64(kEventNotScheduled)};
      t->SetByServer(id, FieldValues(&write, 1));
      events.insert(id);
    } else if (asked("realTimeStart")) {
      starts.push_back(id);
    }
  });
  triggers.erase(-1);
  for (int32_t trigger : triggers)
    if (const auto r = t->Read(trigger); r && r->cls->IsA(triggerClass)) {
      SetNextRun(*t, *r, NextRun(ScheduleOf(*t, *r), now - 1));
      for (int32_t e : MembersOf(*t, *r, "eventPV")) events.insert(e);
    }
  // Links of a trigger to events changed: both ends are published again.
  for (const auto& [key, link] : changes.links)
    if (key.index == triggerClass->Field(u"eventPV")) events.insert(key.member);
  Publish(*t, std::vector<int32_t>(events.begin(), events.end()));
  Commit(*t);
  for (int32_t id : starts)
    if (!m_running.count(id)) StartRun(id, -1);
}

void JobRunner::SeeOtherWrites(const OtherObjects& others) {
  if (m_running.empty() || others.Empty()) return;
  const auto db = m_database.lock();
  if (!db || db->Closed()) return;
  // A stop asked through another server: its runner wrote the event stopped.
  RootTransaction stored(db, QStringLiteral("Root"));
  for (const auto& [event, run] : m_running) {
    if (!others.whole && std::none_of(others.objects.begin(), others.objects.end(),
                                      [&, e = event](const auto& o) { return o.first == e; }))
      continue;
    const auto row = stored.Read(event);
    if (row && Int(*row, "realTimeStatus") != kEventStopped) continue;
    run->stop = true;
    if (run->service) run->service->RequestStop();
  }
}

std::shared_ptr<JobRunner> DatabaseJobs(const std::shared_ptr<Database>& database) {
  if (!database->jobs) {
    // The ticking thread ends as soon as the runner goes (the database closed).
    struct Ticks {
      std::mutex mutex;
      std::condition_variable wake;
      bool over = false;
    };
    const auto ticks = std::make_shared<Ticks>();
    database->jobs = std::shared_ptr<JobRunner>(new JobRunner(database), [ticks](JobRunner* runner) {
      delete runner;
      {
        std::lock_guard lock(ticks->mutex);
        ticks->over = true;
      }
      ticks->wake.notify_all();
    });
    database->jobs->Tick(JobNow());
    if (!ClockDriven()) {
      // Ticks every half minute while the database is open.
      std::thread([weak = std::weak_ptr<JobRunner>(database->jobs), ticks] {
        for (;;) {
          {
            std::unique_lock wait(ticks->mutex);
            if (ticks->wake.wait_for(wait, std::chrono::seconds(30), [&] { return ticks->over; })) return;
          }
          std::lock_guard lock(EmbeddedServer::Instance().Mutex());
          const auto runner = weak.lock();
          if (!runner) return;
          if (ClockDriven()) continue;
          try {
            runner->Tick(JobNow());
          } catch (const std::exception&) {
            // The next tick tries again.
          }
        }
      }).detach();
    }
  }
  return database->jobs;
}

// Commit rules -------------------------------------------------------------------------

namespace {

bool HasCycle(Transaction& t, int32_t group) {
  const auto g = t.Read(group);
  if (!g) return false;
  std::map<int32_t, std::vector<int32_t>> next;
  for (int32_t s : MembersOf(t, *g, "eventStepParentPV"))
    if (const auto step = t.Read(s))
      for (int32_t l : MembersOf(t, *step, "eventLinkPredPV"))
        if (const auto link = t.Read(l)) next[s].push_back(int32_t(Int(*link, "eventStepSuccP", -1)));
  std::map<int32_t, int> state;  // 1 on the way, 2 done
  std::function<bool(int32_t)> visit = [&](int32_t s) {
    if (state[s] == 1) return true;
    if (state[s] == 2) return false;
    state[s] = 1;
    for (int32_t n : next[s])
      if (visit(n)) return true;
    state[s] = 2;
    return false;
  };
  for (const auto& [s, successors] : next)
    if (visit(s)) return true;
  return false;
}

}  // namespace

void CheckJobChanges(ReadWriteTransaction& t, const Session& session, const ChangeSet::Ordered& ordered,
                     const std::function<void(int32_t, int32_t, const ClassDef*)>& fail) {
  const ClassDef* eventClass = ClassNamed(t, "BOEvent");
  if (!eventClass) return;
  const ClassDef* triggerClass = ClassNamed(t, "BOEventTrigger");
  const ClassDef* dayClass = ClassNamed(t, "BOSelectedDay");
  const ClassDef* linkClass = ClassNamed(t, "BOEventLink");
  const ClassDef* serviceClass = ClassNamed(t, "BOServiceEvent");
  std::set<int32_t> triggers, groups;
  // Whether a class is one of these, found once per run of objects of one class.
  const ClassDef* seen = nullptr;
  bool jobClass = false;
  for (const auto& [id, held] : ordered) {
    const ChangeSet::Object& o = *held;
    if (o.destroyed) continue;
    if (o.cls != seen) {
      seen = o.cls;
      jobClass = o.cls->IsA(eventClass) || o.cls->IsA(triggerClass) || (dayClass && o.cls->IsA(dayClass)) ||
                 (linkClass && o.cls->IsA(linkClass));
    }
    if (!jobClass) continue;
    const auto written = [&](const char* name) {
      const int at = o.cls->FieldIndex(o.cls->Field(QString::fromLatin1(name)));
      return at >= 0 && (o.Created() || o.whole || (o.written & (uint64_t(1) << std::min(at, 63))));
    };
    // Only the objects of these classes are read.
    if (o.cls->IsA(eventClass)) {
      if (o.cls->IsA(serviceClass) && written("ServiceName"))
        if (const auto row = t.Read(id, o.cls))
          if (const ServiceDef* s = t.Data().Meta()->Service(Get(*row, "ServiceName").toString()); s && s->isPrivate)
            fail(kJobPrivateService, id, o.cls);
    } else if (o.cls->IsA(triggerClass)) {
      triggers.insert(id);
    } else if (dayClass && o.cls->IsA(dayClass)) {
      if (const auto row = t.Read(id, o.cls)) triggers.insert(int32_t(Int(*row, "eventTriggerP", -1)));
    } else if (linkClass && o.cls->IsA(linkClass)) {
      if (const auto row = t.Read(id, o.cls))
        if (const auto pred = t.Read(int32_t(Int(*row, "eventStepPredP", -1))))
          groups.insert(int32_t(Int(*pred, "eventGroupP", -1)));
    }
  }
  for (int32_t id : triggers) {
    const auto row = t.Read(id);
    if (!row || !row->cls->IsA(triggerClass)) continue;
    const Schedule s = ScheduleOf(t, *row);
    if (s.repetitionType == kRepeatPeriodic && s.frequency <= 0) fail(kJobBadFrequency, id, row->cls);
    if (s.end && *s.end < s.start) fail(kJobBadEndDate, id, row->cls);
    const int32_t most = s.repetitionType == kRepeatWeekly ? 7 : s.repetitionType == kRepeatMonthly ? 31 : 0;
    if (most && std::any_of(s.days.begin(), s.days.end(), [&](int32_t d) { return d < 1 || d > most; }))
      fail(kJobBadDay, id, row->cls);
  }
  for (int32_t group : groups)
    if (HasCycle(t, group)) fail(kJobLinkCycle, group, ClassNamed(t, "BOEventGroup"));
}

int32_t CheckJobWrite(ReadWriteTransaction& t, const Session& session, const ClassDef& cls, int32_t id,
                      FieldValues written) {
  if (session.server) return OA_OK;
  const ClassDef* eventClass = ClassNamed(t, "BOEvent");
  if (!eventClass || !cls.IsA(eventClass)) return OA_OK;
  std::optional<Row> row;
  for (const auto& [field, value] : written) {
    const bool stop = field->name == u"realTimeStop";
    if (!stop && field->name != u"realTimeStart" && field->name != u"realTimeResume") continue;
    if (!row) row = t.Read(id, &cls);
    if (!row) return OA_RECORD_NOT_FOUND;
    const bool asked = !value.isNull() && value.toLongLong() != 0;
    const bool accepted = Int(*row, field->name.toLatin1().constData()) != 0;
    // True asks, for what the event accepts now only; false where false stands asks for nothing.
    if (asked != accepted) return kJobRequestRefused;
    if (!asked) continue;
    if (!stop && cls.IsA(ClassNamed(t, "BOServiceEvent")) && !session.MayRunService(Get(*row, "ServiceName").toString()))
      return kJobServiceDenied;
  }
  return OA_OK;
}

bool MayOwnJob(const Schema& schema, const ClassDef& cls) {
  const ClassDef* eventClass = schema.Class(u"BOEvent");
  return eventClass && (cls.IsA(eventClass) || cls.name == u"BOEventParameter" || cls.name == u"BOEventStep");
}

void NoteJobOwner(ReadWriteTransaction& t, const Session& session, const ClassDef& cls, int32_t id,
                  FieldValues written) {
  if (session.server) return;
  const ClassDef* eventClass = ClassNamed(t, "BOEvent");
  if (!eventClass) return;
  int32_t event = -1;
  if (cls.IsA(eventClass)) {
    const bool runs = written.empty() || std::any_of(written.begin(), written.end(), [](const FieldValue& w) {
                        return w.first->name == u"ServiceName" || w.first->name == u"commandString";
                      });
    if (runs) event = id;
  } else if (cls.name == u"BOEventParameter" || cls.name == u"BOEventStep") {
    if (const auto row = t.Read(id, &cls))
      event = int32_t(Int(*row, cls.name == u"BOEventStep" ? "eventGroupP" : "serviceEventP", -1));
  }
  if (event < 0) return;
  const auto row = t.Read(event);
  if (!row || !row->cls->IsA(eventClass) || Get(*row, "ownerName").toString() == session.userName) return;
  const FieldValue owner{row->cls->Field(u"ownerName"), session.userName};
  t.SetByServer(event, FieldValues(&owner, 1));
}

}  // namespace orvane
