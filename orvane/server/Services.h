#pragma once
// Server services: named jobs with typed arguments that run in a transaction.
// Every member that reads or writes a transaction, or touches a session, runs
// under the server's lock.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orvane/api/OrvaneAPI.h"

namespace orvane {

class Transaction;
struct ClassDef;
struct Session;

// One argument of a service or a signal. type 14 (index) stands for an array
// of record ids.
struct ArgumentDef {
  QString name;
  bool mandatory = true;
  int32_t type = 0;
  bool isArray = false;
  int32_t ElementType() const;  // record id for type 14
  bool Array() const { return isArray || type == 14; }
};

// An argument as given: a scalar (null: none), or the elements of an array.
struct ArgumentValue {
  QVariant value;
  std::vector<QVariant> elements;
};

// Service statuses: ended without a result (or never started), running,
// completed (its errors are in the transaction).
enum : int32_t { kServiceEnded = 0, kServiceRunning = 1, kServiceCompleted = 2 };

// Codes of the services' errors and refusals.
enum : int32_t {
  kServiceCannotStart = 2080,
  kServiceFailed = 2081,
  kServiceEndedWithErrors = 2082,
  kServiceRunningAlready = 2083
};

class ServiceRun;

struct ServiceRoutine {
  QString name;
  std::vector<ArgumentDef> arguments;
  bool blocking = false;
  int32_t returnType = 0;  // 0: no return value
  // Checks the arguments when the service starts: 0, or a refusal (with its
  // error recorded on the transaction). Under the server's lock.
  std::function<int32_t(ServiceRun&)> check;
  // The work: on the caller's thread for a blocking service, on a thread of
  // its own otherwise. Returns the return value; throws to fail.
  std::function<QVariant(ServiceRun&)> run;
};

// For tests: called with each progress text of every service run, on the
// run's thread; true asks that run to stop, as a client's stop would. Null:
// none. Returns the observer it replaces.
using ProgressObserver = std::function<bool(const QString& text)>;
ORVANEAPI_EXPORT ProgressObserver SetProgressObserver(ProgressObserver observer);

// The services the server knows; the schema lists which of them a database offers.
ORVANEAPI_EXPORT const ServiceRoutine* FindServiceRoutine(QStringView name);

// What a service's work sees.
class ServiceRun {
 public:
  const std::vector<ArgumentValue>& Arguments() const { return m_arguments; }
  // Runs body under the server's lock with the transaction; false when the
  // service was asked to stop (body has not run then).
  bool Locked(const std::function<void(Transaction&)>& body);
  // Sets the progress; false when the service was asked to stop.
  bool Progress(int percent, const QString& text);
  // Waits up to the milliseconds or until asked to stop; false when asked.
  bool Pause(int milliseconds);
  // Ends the run without a result (status 0) once the work returns.
  void EndWithoutResult() { m_withoutResult = true; }
  // The locking status (0 not started, 1 failed, 2 in progress, 3 held) and
  // text (user names joined by ";") that the client polls.
  void SetLockStatus(int32_t status, const QString& text);
  // Under the server's lock: the transaction, and the session of the service
  // (null once it has gone).
  const std::shared_ptr<Transaction>& SharedTransaction() const { return m_transaction; }
  std::shared_ptr<Session> Owner() const { return m_session.lock(); }

 private:
  friend class ServiceInstance;
  ServiceRun(const ServiceRoutine& def, std::shared_ptr<Transaction> transaction, std::weak_ptr<Session> session,
             std::vector<ArgumentValue> arguments);

  const ServiceRoutine& m_def;
  std::shared_ptr<Transaction> m_transaction;
  std::weak_ptr<Session> m_session;
  std::vector<ArgumentValue> m_arguments;
  bool m_withoutResult = false;
  // Shared with the instance, guarded by m_mutex.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  int m_percent = 0;
  QString m_text;
  int32_t m_lockStatus = 0;
  QString m_lockText;
};

// One instance of a service in a transaction. Start, the getters and
// RequestStop run under the server's lock; Join without it (the work takes
// the lock at each step).
class ServiceInstance : public std::enable_shared_from_this<ServiceInstance> {
 public:
  ServiceInstance(const ServiceRoutine& def, std::shared_ptr<Transaction> transaction, std::shared_ptr<Session> session);
  // Held by its thread while it runs: release asks it to stop (RequestStop).
  ~ServiceInstance();
  const ServiceRoutine& Def() const { return m_def; }

  // 0 when started (a blocking service has then completed), -2 for arguments
  // that do not fit the service, or the service's refusal.
  int32_t Start(std::vector<ArgumentValue> arguments);
  int32_t Status() const { return m_status.load(); }
  int Percentage();
  QString CompletionText();
  // The run's locking status, and its text in text.
  int32_t LockStatus(QString* text);
  // Null until the service completed.
  QVariant ReturnValue();
  void RequestStop();
  // Waits until the service's thread has ended.
  void Join();

 private:
  void Work(std::shared_ptr<ServiceRun> run);
  void Finish(ServiceRun& run, const QVariant& result, const QString& failure);

  const ServiceRoutine& m_def;
  std::shared_ptr<Transaction> m_transaction;
  std::weak_ptr<Session> m_session;
  std::shared_ptr<ServiceRun> m_run;
  std::thread m_thread;
  std::atomic<int32_t> m_status{kServiceEnded};
  QVariant m_result;  // under the server's lock
};

}  // namespace orvane
