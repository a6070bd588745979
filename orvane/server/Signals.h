#pragma once
// Signals: named watches on a figure of the committed actual plan, compared
// with a limit over a horizon. The server reads each active one at its check
// interval, after commits that touch what it reads, and when asked. The
// instances are kept in the database (SIGInstance) for the user who made
// them, with a SIGResult per object concerned while one is raised; every
// session of that user lists them and hears of them. Every member runs
// under the server's lock.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orvane/server/ReadSet.h"
#include "orvane/server/Services.h"

namespace orvane {

class Database;
class Transaction;
struct ChangeSet;
struct ClassDef;
struct Session;

// Refusals of the signal calls; their texts are the schema's messages.
enum : int32_t {
  kSignalUnknown = 4510,
  kSignalArgumentMissing = 4511,
  kSignalBadObject = 4512,
  kSignalBadHorizon = 4513,
  kSignalBadPriority = 4514,
  kSignalReadOnly = 4515,
  kSignalNotOwner = 4516,
  kSignalBadLimit = 4517,
  kSignalBadBucket = 4518
};

// Events of a signal to its user's sessions: raised, and changed (its
// objects or figure moved while raised, or it lowered).
enum : int32_t { kSignalRaisedEvent = 106, kSignalChangedEvent = 107 };

// What one reading of a signal found.
struct SignalReading {
  bool raised = false;
  std::vector<int32_t> objects;  // concerned, ascending; its results while raised
  QVariant figure;               // beside the objects, what tells a change
};

// What a reading sees: the committed actual plan, the moment its horizon
// starts (the last on-hand update, else now) and when the signal was made.
struct SignalScene {
  std::shared_ptr<Database> database;
  std::shared_ptr<Transaction> plan;
  qint64 now = 0;
  qint64 created = 0;
};

struct SignalDef {
  QString name;
  std::vector<ArgumentDef> arguments;
  // The values as given (null where none): 0, or the refusal.
  std::function<int32_t(Transaction& plan, const std::vector<QVariant>&)> check;
  std::function<SignalReading(SignalScene&, const std::vector<QVariant>&)> read;
  // The classes whose commits may move the reading (with their descendants);
  // none: every commit.
  std::function<QStringList(const std::vector<QVariant>&)> watched;
};

const std::vector<SignalDef>& SignalDefs();
const SignalDef* FindSignalDef(QStringView name);

// A signal as the database keeps it.
struct StoredSignal {
  int32_t id = -1;  // of its SIGInstance
  QString owner;    // the user's name
  std::vector<QVariant> arguments;
  int32_t interval = 0;
  bool suspended = false;
  bool raised = false;
  qint64 created = 0;
  std::vector<int32_t> results;  // the objects of its results, ascending
};

class Signal {
 public:
  static constexpr int32_t kDefaultInterval = 900;  // seconds
  Signal(const SignalDef& def, StoredSignal stored, std::weak_ptr<Database> database);
  const SignalDef& Def() const { return m_def; }
  int32_t Id() const { return m_stored.id; }
  const QString& OwnerName() const { return m_stored.owner; }
  const std::vector<QVariant>& Arguments() const { return m_stored.arguments; }
  int32_t Interval() const { return m_stored.interval; }
  void SetInterval(int32_t seconds);
  bool SendsEvent() const { return m_sendsEvent; }
  void SetSendsEvent(bool sends) { m_sendsEvent = sends; }
  bool Suspended() const { return m_stored.suspended; }
  void SetSuspended(bool suspended);
  bool Raised() const { return m_stored.raised; }
  // Reads the figure and keeps the results: raised (106) when it starts to
  // raise the signal, changed (107) when they change or it lowers.
  void Evaluate();
  // After a commit into the database that touched objects of the classes:
  // evaluates it when it watches one of them, is not suspended, and the
  // changes touch what its last reading read.
  void SeeCommit(const std::vector<const ClassDef*>& touched, const ChangeSet& changes);
  // After the store saw other writers' commits: the same, for what they wrote.
  void SeeOtherWrites(const OtherObjects& others);
  bool Deleted() const { return m_deleted; }
  // Removes it and its results from the database.
  void Delete();

  // Writes its SIGInstance, and with withResults its results anew.
  void Store(bool withResults);

  // The library's handles of it, one per session.
  std::map<const Session*, uint32_t> handles;

 private:
  void Post(int32_t code);
  // Whether a commit touching objects of the classes may move its reading.
  bool Watches(const Database& db, const std::vector<const ClassDef*>& touched) const;

  const SignalDef& m_def;
  StoredSignal m_stored;
  std::weak_ptr<Database> m_database;
  bool m_sendsEvent = false;
  bool m_deleted = false;
  std::vector<int32_t> m_objects;
  QVariant m_figure;
  std::optional<ReadSet> m_reads;  // of its last reading; none: it failed or none was made
};

// The database's signals, read from its SIGInstance objects on first use
// (the active ones are read then, and watched).
const std::vector<std::shared_ptr<Signal>>& DatabaseSignals(const std::shared_ptr<Database>& database);
// The signals of the session's user.
std::vector<std::shared_ptr<Signal>> SignalsOf(const Session& session);
// Makes and stores a signal for the session's user from the values given
// (fewer than the arguments: the others none): 0 with it in made, or the refusal.
int32_t InstanciateSignal(const std::shared_ptr<Session>& session, const SignalDef& def,
                          const std::vector<ArgumentValue>& given, int32_t interval, std::shared_ptr<Signal>& made);
// After a commit into the store: the database's signals see what it touched.
void SignalsSeeCommit(Database& database, const std::vector<const ClassDef*>& touched, const ChangeSet& changes);
// After the store saw other writers' commits: the database's signals see them.
void SignalsSeeOtherWrites(Database& database, const OtherObjects& others);

// Evaluates the signal each time its check interval has passed (while it is
// not suspended), on a thread of its own; again after its interval changed.
void WatchSignal(const std::shared_ptr<Signal>& signal);

}  // namespace orvane
