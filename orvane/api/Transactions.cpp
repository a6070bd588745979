// The library's calls on transactions, scenarios and locks.

#include "orvane/api/Library.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Protocol.h"
#include "orvane/server/Scenarios.h"

#include <QtCore/QRandomGenerator>
#include <chrono>
#include <thread>

using namespace orvane;
using namespace orvane::library;

namespace {

// Scenarios and locks -----------------------------------------------------------

// The scenario the handle stands for; null for other transactions.
Scenario* ScenarioOf(TransactionHandle& t) {
  // A handle counts as a scenario only if it is not a root and its transaction carries at least
  // one of the two flags. Ordinary transactions leave here without a lookup.
  if (t.isRoot || !(t.transaction->Flags() & (OA_TRN_PERSISTENT | OA_TRN_TWO_PHASE))) return nullptr;
  Scenario* scenario = t.session->database->Scenarios().Find(t.transaction->Name());
  // The name alone is not proof, since an ordinary or outdated transaction can bear the same name
  // as a scenario. Only the very transaction the scenario holds matches.
  return scenario && scenario->transaction == t.transaction ? scenario : nullptr;
}

// A new scenario under the actual plan or a scenario, which the new one
// then commits into.
OAHandle StartScenario(TransactionHandle& parent, int32_t flags, const QString& name) {
  Session& session = *parent.session;
  // Set before any check, so each early return of a null handle leaves this reason on the parent,
  // where OAGetStartTransactionError finds it. The later outcomes overwrite it.
  parent.startError = OA_UNDEFINED;
  // Under a scenario's own handle, or the root of a session on a scenario.
  Scenario* above = parent.isRoot ? nullptr : ScenarioOf(parent);
  // An ordinary transaction cannot carry a scenario; only a root or a scenario's own handle can.
  if (!parent.isRoot && !above) return OA_NULL_HANDLE;
  // A root handle has no scenario of its own by ScenarioOf, so for a session on a scenario it is
  // looked up by the session's root name. If it no longer exists, the start fails. In the actual
  // plan `above` stays null, and the new scenario has no scenario over it.
  if (parent.isRoot && !session.InActualPlan()) above = session.database->Scenarios().Find(session.rootName);
  if (parent.isRoot && !session.InActualPlan() && !above) return OA_NULL_HANDLE;
  const bool granted = !session.readOnly && !session.database->Locks().Blocks(session);
  auto handle = std::make_unique<TransactionHandle>();
  handle->session = parent.session;
  if (!granted) {
    // Refused: a read-only transaction as for any other start, and no scenario is kept.
    if (name.isEmpty() || name == u"Root" || session.database->Scenarios().Find(name)) return OA_NULL_HANDLE;
    // With both scenario flags stripped, ScenarioOf returns null for this handle, so later commits
    // and rollbacks treat it as an ordinary transaction.
    handle->transaction = std::make_shared<ReadWriteTransaction>(parent.transaction, parent.session, name,
                                                                 flags & ~(OA_TRN_PERSISTENT | OA_TRN_TWO_PHASE), true);
    // Recorded on both handles, because the caller may ask either the new transaction or its
    // parent for the start error.
    handle->startError = parent.startError = OA_READ_ONLY_GRANTED;
    return Add(std::move(handle), Handled::TransactionKind);
  }
  Scenario* scenario = session.database->Scenarios().Create(session, name, flags, false, above);
  if (!scenario) return OA_NULL_HANDLE;
  // The handle shares the scenario's transaction instead of making its own. ScenarioOf depends on
  // this identity, and OAFindTransaction hands out further handles to the same transaction.
  handle->transaction = scenario->transaction;
  handle->startError = parent.startError = OA_OK;
  return Add(std::move(handle), Handled::TransactionKind);
}

// Whether another session's lock covers what the commit would write into the
// database (error recorded).
bool LockedOut(TransactionHandle& t, ReadWriteTransaction& w) {
  const Locks& locks = t.session->database->Locks();
  // With a commit target the changes go into another transaction and not into the database, so no
  // lock matters yet. They are checked when that transaction is itself committed to the database.
  if (locks.Empty() || w.Parent().CommitTarget()) return false;
  bool blocked = locks.Blocks(*t.session);
  // The check goes from the session as a whole to the class of each changed object, then to the
  // links by their master class. Once something blocks, the remaining entries skip the lock query.
  w.Changes().objects.ForEach([&](int32_t, const ChangeSet::Object& object) {
    blocked = blocked || locks.Blocks(*t.session, object.cls);
  });
  for (const auto& [key, link] : w.Changes().links) blocked = blocked || locks.Blocks(*t.session, link.masterClass);
  // One error is added however many changes are covered, and the caller can fetch it with
  // OAGetLastErrors.
  if (blocked) w.AddError(OA_LOCK_REFUSED, 1);
  return blocked;
}

// A lock of the database (no class name) or of a class for the transaction.
int32_t Lock(OAHandle transaction, int32_t seconds, OAString className) {
  return Write(transaction, [&](TransactionHandle& t, ReadWriteTransaction& w) {
    if (w.ReadOnly()) return int32_t(OA_READ_ONLY_GRANTED);
    const ClassDef* cls = className ? t.session->database->Meta()->Class(In(className)) : nullptr;
    // A class name that is not found must be refused here: passed on, its null `cls` would mean a
    // lock on the whole database. Zero seconds is accepted, negative values are not.
    if ((className && !cls) || seconds < 0) return int32_t(OA_UNDEFINED);
    return t.session->database->Locks().Lock(std::static_pointer_cast<ReadWriteTransaction>(t.transaction),
                                             t.session, cls, seconds);
  });
}

}  // namespace

extern "C" {

// Transactions and objects -----------------------------------------------------------

OAHandle OAGetRootTrn(OAHandle session) {
  if (auto r = Remote(session, Handled::SessionKind)) return OnRemote(*r, r->kind, [](RemoteHandle& h) { return h.root; });
  return Call(OA_NULL_HANDLE, [&] {
    auto* s = Find<SessionHandle>(session);
    return s ? s->root : OA_NULL_HANDLE;
  });
}

// The returned text is held in the answer kept with the handle, so the caller gets a pointer it
// does not own.
OAString OAGetTransactionName(OAHandle transaction) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Text("OAGetTransactionName", {r->id});
  return Call(nullptr, [&]() -> OAString {
    auto* t = Find<TransactionHandle>(transaction);
    return t ? t->Fresh().Text(t->transaction->Name()) : nullptr;
  });
}

// An unknown handle also gives 0, which a caller cannot tell from a transaction without flags.
int32_t OAGetFlags(OAHandle transaction) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Status("OAGetFlags", {r->id}, 0);
  return Call(int32_t(0), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    return t ? t->transaction->Flags() : 0;
  });
}

OAHandle OAStartTransaction(OAHandle parent, int32_t flags, OAString name) {
  // The status that comes back is the server's handle for the new transaction. It is wrapped in a
  // local remote handle on the same connection and database, with 0 standing for a request that
  // brought no handle.
  if (auto r = Remote(parent, Handled::TransactionKind))
    return AddRemote(r->connection, OAHandle(r->Status("OAStartTransaction", {r->id, flags, TextArg(name)}, 0)),
                     Handled::TransactionKind, r->database);
  return Call(OA_NULL_HANDLE, [&] {
    auto* p = Find<TransactionHandle>(parent);
    if (!p) return OA_NULL_HANDLE;
    if (flags & (OA_TRN_PERSISTENT | OA_TRN_TWO_PHASE)) return StartScenario(*p, flags, In(name));
    const ReadWriteTransaction* above = p->transaction->Writable();
    // Read-only wins if both flags are set.
    const bool write = (flags & OA_TRN_READ_WRITE) && !(flags & OA_TRN_READ_ONLY);
    // Write access needs a session that may write, a parent that is not read-only, and no lock
    // that blocks the session. A root parent has no writable transaction, so `above` is null and
    // does not count against it. Locks on single classes are left to LockedOut at commit.
    const bool granted = write && !p->session->readOnly && !(above && above->ReadOnly()) &&
                         !p->session->database->Locks().Blocks(*p->session);
    auto handle = std::make_unique<TransactionHandle>();
    handle->session = p->session;
    handle->transaction =
        std::make_shared<ReadWriteTransaction>(p->transaction, p->session, In(name), flags, !granted);
    // A refused write still yields a usable handle, but a read-only one. For example, with
    // OA_TRN_READ_WRITE in a read-only session `write` is true and `granted` false, giving
    // OA_READ_ONLY_GRANTED. Without that flag both are false: the transaction is read-only too,
    // but as requested, so the result is OA_OK.
    handle->startError = write && !granted ? int32_t(OA_READ_ONLY_GRANTED) : int32_t(OA_OK);
    p->startError = handle->startError;
    return Add(std::move(handle), Handled::TransactionKind);
  });
}

int32_t OAGetStartTransactionError(OAHandle transaction) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Status("OAGetStartTransactionError", {r->id});
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    return t ? t->startError : int32_t(OA_INVALID_HANDLE);
  });
}

int32_t OATransactionSetUserData(OAHandle transaction, void* userData) {
  return SetUserData<TransactionHandle>(transaction, userData);
}

void* OATransactionGetUserData(OAHandle transaction) {
  return Call(static_cast<void*>(nullptr), [&]() -> void* {
    Handled* t = Find<TransactionHandle>(transaction);
    // The pointer is kept on the local handle object for remote transactions as well, so reading
    // it needs no request to the server.
    if (!t) t = FindRemote(transaction, Handled::TransactionKind);
    return t ? t->userData : nullptr;
  });
}

namespace {

// How long a commit whose answer was lost waits for the server to answer
// what became of it, and how often it tries.
constexpr auto kOutcomeWait = std::chrono::seconds(10);
// With 100 ms between attempts, 10 s allow roughly 100 of them, and fewer when the attempts
// themselves take time.
constexpr auto kOutcomeRetry = std::chrono::milliseconds(100);

// A commit's answer did not come: asks the server, over a new connection to
// the same place, whether the commit is stored (0) or not (the status of a
// transaction the server no longer has); -5 while it cannot be reached.
int32_t WhatBecameOf(const Route& route, const QByteArray& commitId) {
  // Without a database name there is nothing to ask about, so the outcome stays unknown.
  if (route.database.isEmpty()) return OA_COMMUNICATION_EXCEPTION;
  // The steady clock keeps the limit independent of changes to the system time. The limit is
  // tested between attempts only, so a slow attempt can run past it.
  const auto until = std::chrono::steady_clock::now() + kOutcomeWait;
  for (;;) {
    int32_t error = OA_OK;
    if (const std::shared_ptr<remote::Connection> again = route.connection->Reopen(error)) {
      const std::optional<QCborArray> result = again->Call(QStringLiteral("OACommitOutcome"), {route.database, commitId});
      again->Close();
      if (result && !result->isEmpty() && result->at(0).isInteger()) {
        const int32_t status = int32_t(result->at(0).toInteger());
        // This status from the server means that it could not tell either, so it counts as no
        // answer and the loop goes on.
        if (status != OA_COMMUNICATION_EXCEPTION) return status;
      }
    }
    // Gives up as soon as the next attempt would fall after the limit, instead of sleeping first
    // and then failing.
    if (std::chrono::steady_clock::now() + kOutcomeRetry > until) return OA_COMMUNICATION_EXCEPTION;
    std::this_thread::sleep_for(kOutcomeRetry);
  }
}

}  // namespace

int32_t OACommit(OAHandle transaction, int32_t mode, int32_t, OACommitProgressCallback callback,
                 int32_t withProgress) {
  const bool report = callback && withProgress;
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    // The id is chosen here, before the request goes out, so that both sides know it even if the
    // answer is lost. WhatBecameOf then asks about exactly this commit; sending the commit again
    // could apply it twice.
    QByteArray commitId(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(commitId.begin(), commitId.end());
    const std::optional<QCborArray> result = r->Ask("OACommit", {r->id, mode, report ? 1 : 0, commitId});
    // A full answer has two elements, the status and the list of progress steps. Anything else
    // leaves the outcome open, so it is asked for rather than reported as a failure.
    if (!result || result->size() != 2) return WhatBecameOf(*r, commitId);
    // The server's progress, delivered on the library's thread before the caller goes on.
    for (const QCborValue& step : result->at(1).toArray()) {
      // A step holds percent, text and finished in this order: [50, "Checking", 0] calls back with
      // 50, the text and ovapiFalse.
      const QCborArray s = step.toArray();
      const QString text = s.at(1).toString();
      const bool finished = s.at(2).toInteger() != 0;
      const int16_t percent = int16_t(s.at(0).toInteger());
      // Everything is captured by value, because the step may run after this loop iteration has
      // ended. The converted strings live inside the step, so the pointer given to the callback is
      // valid only during that call.
      EmbeddedServer::Instance().Events().Run(transaction, [=] {
        const QByteArray narrow = text.toUtf8();
        const std::u16string wide = text.toStdU16String();
        const OAString t = text.isEmpty() ? nullptr
                           : LibraryUsesWideStrings() ? static_cast<OAString>(wide.c_str())
                                                      : narrow.constData();
        callback(percent, t, finished ? ovapiTrue : ovapiFalse, transaction);
      });
    }
    if (report) EmbeddedServer::Instance().Events().WaitFor(transaction);
    return int32_t(result->at(0).toInteger());
  }
  // A local commit has no answer that could get lost, so it passes an empty id, which skips the
  // check for forgotten commits.
  return library::CommitIdentified(transaction, mode, callback, withProgress, {});
}

// Works in three stages: the checks and the commit inside one Call, the wait for the progress
// callbacks outside it, and a second Call that clears the `committing` mark. The mark stays set
// during the wait, so another commit on the same handle is refused until the callbacks are
// through.
extern "C++" int32_t library::CommitIdentified(OAHandle transaction, int32_t mode, OACommitProgressCallback callback,
                                  int32_t withProgress, const QByteArray& commitId) {
  const bool report = callback && withProgress;
  bool started = false;
  const int32_t status = Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    if (mode < ovapicfNormal || mode > ovapicfSecondPhase) return int32_t(OA_UNDEFINED);
    ReadWriteTransaction* w = t->transaction->Writable();
    if (!w) return int32_t(OA_OK);  // the root has nothing to commit
    if (t->committing) return int32_t(OA_COMMIT_ALREADY_IN_PROGRESS);
    // Its client was told it did not land.
    if (!commitId.isEmpty() && t->session->database->CommitForgotten(commitId)) return int32_t(OA_INVALID_HANDLE);
    Scenario* scenario = ScenarioOf(*t);
    // Applying a scenario is its owner's, an administrator's, or anyone's when public.
    if (scenario && Scenarios::AccessOf(*scenario, *t->session) < 3) return int32_t(OA_ACCESS_DENIED);
    if (mode == ovapicfFirstPhase || mode == ovapicfSecondPhase) {
      // The two phases exist only for a scenario started with OA_TRN_TWO_PHASE; other transactions
      // must use the one-step modes.
      if (!scenario || !(w->Flags() & OA_TRN_TWO_PHASE)) return int32_t(OA_UNDEFINED);
      // The first phase writes nothing. It runs the lock and commit checks and remembers on the
      // scenario whether they passed; a failed repeat withdraws an earlier success.
      if (mode == ovapicfFirstPhase) {
        const int32_t checked = LockedOut(*t, *w) ? int32_t(OA_LOCK_REFUSED) : w->CheckCommit();
        scenario->prepared = checked == OA_OK;
        return checked;
      }
      if (!scenario->prepared) return int32_t(OA_UNDEFINED);
      // Cleared before the commit is tried, so each second phase uses up one successful first
      // phase. After a failure the caller must run the first phase again.
      scenario->prepared = false;
      mode = ovapicfWithRestart;  // a failed second phase keeps the changes
    }
    // Also checked for a second phase, since another session may have taken a lock after the
    // first. With restart the changes are kept, so the caller can try again once the lock is gone.
    if (LockedOut(*t, *w)) {
      if (mode == ovapicfNormal) w->Rollback();  // as after any failed commit
      return int32_t(OA_LOCK_REFUSED);
    }
    CommitProgress progress;
    if (report)
      progress = [&](int percent, const QString& text, bool finished) {
        EmbeddedServer::Instance().Events().Run(transaction, [=] {
          const QByteArray narrow = text.toUtf8();
          const std::u16string wide = text.toStdU16String();
          const OAString s = text.isEmpty() ? nullptr
                             : LibraryUsesWideStrings() ? static_cast<OAString>(wide.c_str())
                                                        : narrow.constData();
          callback(int16_t(percent), s, finished ? ovapiTrue : ovapiFalse, transaction);
        });
      };
    // `started` tells the code after this Call that this very call set the mark. A call refused
    // with OA_COMMIT_ALREADY_IN_PROGRESS leaves it false and so does not clear the mark of the
    // commit still running.
    t->committing = started = true;
    try {
      // A commit into a scenario goes into its log.
      Scenarios& scenarios = t->session->database->Scenarios();
      // Target, change lines and name are gathered before Commit, because the log entry and the
      // removal of the scenario need them afterwards.
      ReadWriteTransaction* target = w->Parent().CommitTarget();
      Scenario* into = target ? scenarios.Find(target->Name()) : nullptr;
      // As in ScenarioOf, the same name is not enough: the scenario found must hold the target
      // transaction, or the commit is not logged.
      if (into && into->transaction.get() != target) into = nullptr;
      const QStringList changes = into ? Scenarios::ChangeLines(w->Changes()) : QStringList();
      const QString name = w->Name();
      const int32_t committed = w->Commit(mode == ovapicfWithRestart, progress, commitId);
      // Its locks end once its changes are in the database.
      if (committed == OA_OK && !target) t->session->database->Locks().Release(w);
      if (committed == OA_OK && into && !changes.isEmpty()) scenarios.LogCommit(*into, *t->session, name, changes);
      // An applied scenario is done.
      if (committed == OA_OK && scenario && !(w->Flags() & OA_TRN_TWO_PHASE)) {
        t->session->database->Locks().Release(w);
        scenarios.Destroy(name);
      }
      return committed;
    } catch (...) {
      t->committing = false;
      throw;
    }
  });
  if (!started) return status;
  // The progress has reached the callback before the caller goes on.
  if (report) EmbeddedServer::Instance().Events().WaitFor(transaction);
  // The handle is looked up again instead of reusing the earlier pointer, since it may have been
  // released during the wait.
  Call(0, [&] {
    if (auto* t = Find<TransactionHandle>(transaction)) t->committing = false;
    return 0;
  });
  return status;
}

// Takes the same pair that WhatBecameOf sends, the database name and the commit id. If the lookup
// itself fails, the result is the status that WhatBecameOf treats as still unknown.
extern "C++" int32_t library::CommitOutcome(const QString& databaseName, const QByteArray& commitId) {
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION),
              [&] { return EmbeddedServer::Instance().CommitOutcome(databaseName, commitId); });
}

int32_t OARollback(OAHandle transaction) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Status("OARollback", {r->id});
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    // A root has no writable transaction, so for it only the errors are discarded.
    if (ReadWriteTransaction* w = t->transaction->Writable()) {
      Scenario* scenario = ScenarioOf(*t);
      if (scenario && Scenarios::AccessOf(*scenario, *t->session) < 3) return int32_t(OA_ACCESS_DENIED);
      // Rolling back a scenario ends it altogether. The handle's own share of the transaction
      // keeps `w` valid for the two calls that follow.
      if (scenario) t->session->database->Scenarios().Destroy(w->Name());
      w->Rollback();
      t->session->database->Locks().Release(w);
    }
    // Drops the collected errors, so that OAGetLastErrors does not report those from before the
    // rollback.
    t->transaction->TakeErrors();
    return int32_t(OA_OK);
  });
}

int32_t OAReleaseTransaction(OAHandle transaction) {
  if (Remote(transaction, Handled::TransactionKind))
    return ReleaseRemote(transaction, Handled::TransactionKind, "OAReleaseTransaction");
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction, true);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    if (t->isRoot) return int32_t(OA_UNDEFINED);  // goes with its session
    // Releasing a handle ends the locks of its transaction but does not destroy a scenario, which
    // OAFindTransaction can open again by name.
    if (t->session) t->session->database->Locks().Release(t->transaction.get());
    return ReleaseHolding<TransactionHandle>(transaction);
  });
}

const OAError* OAGetLastErrors(OAHandle transaction, int32_t* count) {
  // Zeroed first, so every path that returns null also leaves a count of 0.
  if (count) *count = 0;
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetLastErrors", {r->id});
    if (!result || !result->at(0).isArray()) return nullptr;
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) -> const OAError* {
      Answer& a = h.Fresh();
      for (const QCborValue& v : result->at(0).toArray()) {
        const QCborArray e = v.toArray();
        // The five numbers come in the order record, code, severity, class, field, the same order
        // in which OAFormatError sends an error back.
        a.errors.push_back({int32_t(e.at(0).toInteger()), int32_t(e.at(1).toInteger()), int32_t(e.at(2).toInteger()),
                            int32_t(e.at(3).toInteger()), int32_t(e.at(4).toInteger())});
      }
      if (count) *count = int32_t(a.errors.size());
      return a.errors.empty() ? nullptr : a.errors.data();
    });
  }
  return Call(static_cast<const OAError*>(nullptr), [&]() -> const OAError* {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return nullptr;
    Answer& a = t->Fresh();
    for (const TransactionError& e : t->transaction->TakeErrors())
      a.errors.push_back({e.recordId, e.code, e.severity, e.classId, e.fieldIndex});
    if (count) *count = int32_t(a.errors.size());
    // The array belongs to the answer kept with the handle, not to the caller. No errors gives
    // null instead of a pointer to an empty array.
    return a.errors.empty() ? nullptr : a.errors.data();
  });
}

OAString OAFormatError(OAHandle session, const OAError* error, int32_t) {
  if (auto r = Remote(session, Handled::SessionKind)) {
    if (!error) return nullptr;
    return r->Text("OAFormatError", {r->id, QCborArray{error->recordId, error->code, error->severity, error->classId,
                                                         error->fieldIndex}});
  }
  return Call(nullptr, [&]() -> OAString {
    auto* s = Find<SessionHandle>(session);
    if (!s || !error) return nullptr;
    QString text = s->Meta().Message(error->code, s->session->language);
    // A code without a message still yields readable text: code 42 becomes "Error 42."
    if (text.isEmpty()) text = QStringLiteral("Error %1.").arg(error->code);
    const ClassDef* cls = s->Meta().Class(error->classId);
    QString about = cls ? cls->name : QString();
    // Record and field are added only when the class is known, and the field index must lie within
    // its fields. With the message "Value missing.", class Order, record 17 and a field named
    // Customer, `about` grows from "Order" to "Order 17" to "Order 17.Customer", and the result is
    // "Value missing. (Order 17.Customer)".
    if (cls && error->recordId != OA_INVALID_RECORD_ID) about += QStringLiteral(" %1").arg(error->recordId);
    if (cls && error->fieldIndex >= 0 && size_t(error->fieldIndex) < cls->fields.size())
      about += u'.' + cls->fields[size_t(error->fieldIndex)]->name;
    if (cls) text += QStringLiteral(" (%1)").arg(about);
    return s->Fresh().Text(text);
  });
}

// Scenarios and locks -----------------------------------------------------------

OAHandle OAFindTransaction(OAHandle session, OAString name) {
  if (auto r = Remote(session, Handled::SessionKind))
    return AddRemote(r->connection, OAHandle(r->Status("OAFindTransaction", {r->id, TextArg(name)}, 0)),
                     Handled::TransactionKind, r->database);
  return Call(OA_NULL_HANDLE, [&] {
    auto* s = Find<SessionHandle>(session);
    Scenario* scenario = s ? s->session->database->Scenarios().Find(In(name)) : nullptr;
    if (!scenario) return OA_NULL_HANDLE;
    auto handle = std::make_unique<TransactionHandle>();
    handle->session = s->session;
    // The new handle shares the scenario's transaction, so changes made through it are seen
    // through every other handle to that scenario.
    handle->transaction = scenario->transaction;
    handle->startError = scenario->transaction->ReadOnly() ? int32_t(OA_READ_ONLY_GRANTED) : int32_t(OA_OK);
    return Add(std::move(handle), Handled::TransactionKind);
  });
}

int32_t OASetDescription(OAHandle transaction, OAString description) {
  if (auto r = Remote(transaction, Handled::TransactionKind)) return r->Status("OASetDescription", {r->id, TextArg(description)});
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t) return int32_t(OA_INVALID_HANDLE);
    Scenario* scenario = ScenarioOf(*t);
    // Only scenarios carry a description; a root or an ordinary transaction is refused.
    if (!scenario) return int32_t(OA_UNDEFINED);
    t->session->database->Scenarios().Describe(*scenario, In(description));
    return int32_t(OA_OK);
  });
}

int32_t OALockDatabase(OAHandle transaction, OAHandle, int32_t seconds) {
  // The request has the same name as for a class lock; the null in place of the class name makes
  // it a lock on the whole database.
  if (auto r = Remote(transaction, Handled::TransactionKind))
    return r->Status("OALockTable", {r->id, seconds, QCborValue(nullptr)});
  return Lock(transaction, seconds, nullptr);
}

// A missing class name is refused on both paths before anything is sent or locked, because further
// down it would mean the whole database.
int32_t OALockTable(OAHandle transaction, OAHandle, int32_t seconds, OAString className) {
  if (auto r = Remote(transaction, Handled::TransactionKind))
    return className ? r->Status("OALockTable", {r->id, seconds, TextArg(className)}) : int32_t(OA_UNDEFINED);
  return className ? Lock(transaction, seconds, className) : int32_t(OA_UNDEFINED);
}

}  // extern "C"
