#pragma once
// Job automation: events that run a server service (service events), a
// command (shell events, never run here) or the steps of a group, fired by
// triggers (schedules) or on request. A runner per open database works on a
// clock tests may drive; what it decides is stored through the server's own
// session, so that every client (and another server on the file) sees it.
// Every member runs under the server's lock unless it says otherwise.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "orvane/server/Transaction.h"
#include "orvaneapi_export.h"

namespace orvane {

class Database;
class ServiceInstance;
struct OtherObjects;
struct ClassDef;
struct Session;

// Refusals of runs and of commits; their texts are the schema's messages.
enum : int32_t {
  kJobUnknownService = 4630,
  kJobPrivateService = 4631,
  kJobServiceDenied = 4632,
  kJobBadArgument = 4633,
  kJobArgumentMissing = 4634,
  kJobLinkCycle = 4635,
  kJobBadFrequency = 4636,
  kJobBadEndDate = 4637,
  kJobBadDay = 4638,
  kJobRequestRefused = 4639
};

// BOEvent.realTimeStatus.
enum : int32_t { kEventNotScheduled = 0, kEventScheduled = 1, kEventRunning = 2, kEventStopped = 3 };
// BOEvent.status and BOEventRun.status: how the last run ended.
enum : int32_t { kRunNever = 0, kRunSucceeded = 1, kRunFailed = 2, kRunRefused = 3, kRunNotExecuted = 4, kRunStopped = 5 };
// BOEventTrigger.repetitionType.
enum : int32_t { kRepeatOnce = 1, kRepeatPeriodic = 2, kRepeatWeekly = 3, kRepeatMonthly = 4 };
// BOEventLink.type: what the predecessor's run must have been.
enum : int32_t { kLinkOnSuccess = 1, kLinkOnFailure = 2, kLinkOnCompletion = 3 };
// BOEventStep.status.
enum : int32_t { kStepActive = 1, kStepPassedOver = 2 };

// What a trigger asks for (times in UTC seconds).
struct Schedule {
  int32_t repetitionType = kRepeatOnce;
  qint64 start = 0;
  std::optional<qint64> end;  // none: no end
  qint64 frequency = 0;       // seconds, periodic
  std::vector<int32_t> days;  // weekly: 1 Sunday .. 7 Saturday; monthly: 1 .. 31
};

// The first run of the schedule strictly after the time; none when no run is left.
ORVANEAPI_EXPORT std::optional<qint64> NextRun(const Schedule& schedule, qint64 after);

// The clock of the runners. Set (tests): time stands where it says and only
// Tick moves the runners; null: the system clock, the runners ticking by themselves.
ORVANEAPI_EXPORT void SetJobClock(std::function<qint64()> clock);
ORVANEAPI_EXPORT qint64 JobNow();

class ORVANEAPI_EXPORT JobRunner : public std::enable_shared_from_this<JobRunner> {
 public:
  static constexpr int kKeptRuns = 100;  // BOEventRun rows per event
  explicit JobRunner(const std::shared_ptr<Database>& database);
  ~JobRunner();

  // Runs what is due by now: each trigger whose next run has come fires once
  // (however many runs it missed), for the events it names that neither run
  // nor are stopped.
  void Tick(qint64 now);
  // Without the server's lock: returns once the runs started have ended.
  void Wait();
  // After a commit into the store by a client: new or changed triggers are
  // scheduled again, and requests (Start, Stop, Resume) are carried out.
  void SeeCommit(const ChangeSet& changes, const Session* writer);
  // After the store saw other writers' commits: a run here of an event
  // another server's runner wrote stopped (a stop asked there) stops.
  void SeeOtherWrites(const OtherObjects& others);
  const Session* OwnSession() const { return m_session.get(); }

 private:
  struct Run;
  void Publish(ReadWriteTransaction& t, const std::vector<int32_t>& events);
  void StartRun(int32_t event, int32_t trigger);
  void Work(std::shared_ptr<Run> run);
  std::shared_ptr<ReadWriteTransaction> Writer();
  bool Commit(ReadWriteTransaction& t);

  std::weak_ptr<Database> m_database;
  std::shared_ptr<Session> m_session;  // the server's own, an administrator's
  std::map<int32_t, std::shared_ptr<Run>> m_running;  // by event
  std::vector<std::thread> m_threads;
  bool m_started = false;
};

// The database's runner, made when it first opens (which runs what was missed while it was closed).
ORVANEAPI_EXPORT std::shared_ptr<JobRunner> DatabaseJobs(const std::shared_ptr<Database>& database);

// Commit rules of the job classes, as the commit would leave them: a private
// service, a periodic trigger without a frequency, an end before the start,
// days outside the repetition, a cycle of links.
void CheckJobChanges(ReadWriteTransaction& t, const Session& session, const ChangeSet::Ordered& ordered,
                     const std::function<void(int32_t code, int32_t id, const ClassDef* cls)>& fail);
// Before a client's write of an event: a request (true in realTimeStart,
// realTimeStop or realTimeResume) the event does not accept now is refused
// (kJobRequestRefused), and so is every other value written there but what
// stands; Start and Resume need the writer's right to run the service.
int32_t CheckJobWrite(ReadWriteTransaction& t, const Session& session, const ClassDef& cls, int32_t id,
                      FieldValues written);
// After a client's write: the event whose service, command or steps it
// touched is owned by the writer from now on.
void NoteJobOwner(ReadWriteTransaction& t, const Session& session, const ClassDef& cls, int32_t id,
                  FieldValues written = {});
// Whether NoteJobOwner may change anything after a write of an object of cls.
bool MayOwnJob(const Schema& schema, const ClassDef& cls);

}  // namespace orvane
