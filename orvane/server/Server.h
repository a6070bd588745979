#pragma once
// The embedded object server: schemas, database files in ORVANE_DATA_DIR,
// credentials and logon, and the event thread that calls the clients'
// callbacks. One per process; the client library and the tools reach it
// through Instance(). Every member is safe from any thread.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Storage.h"

namespace orvane {

class Schema;

// One open database file.
class Database {
 public:
  Database(QString name, std::shared_ptr<const Schema> schema, std::unique_ptr<Storage> storage);
  const QString& Name() const { return m_name; }
  const std::shared_ptr<const Schema>& Meta() const { return m_schema; }
  // The store; throws once the server has closed the database.
  Storage& Store();
  void Close() { m_storage.reset(); }

 private:
  QString m_name;
  std::shared_ptr<const Schema> m_schema;
  std::unique_ptr<Storage> m_storage;
};

// A logged-on user on a database.
struct Session {
  std::shared_ptr<Database> database;
  int32_t userId = -1;
  QString userName;
  QString language = QStringLiteral("ENU");
  QString rootName;  // empty: the actual plan
};

// Calls the registered callbacks on a thread of its own, in the order the
// events were posted. Once Register returns, the handle's earlier callback is
// not running (unless Register was called from inside it) and is never called
// again, so its user data may go.
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  // A null callback unregisters.
  void Register(OAHandle handle, OAEventCallback callback, void* userData);
  void Unregister(OAHandle handle) { Register(handle, nullptr, nullptr); }
  // Delivered when a callback is registered for the handle now.
  void Post(OAHandle handle, int32_t type, int32_t code, const QStringList& values = {});
  void PostToAll(int32_t type, int32_t code);

 private:
  struct Pending {
    OAHandle handle;
    OAEventCallback callback;
    void* userData;
    int32_t type, code;
    QStringList values;
  };
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::map<OAHandle, std::pair<OAEventCallback, void*>> m_callbacks;
  std::deque<Pending> m_queue;
  std::optional<OAHandle> m_running;  // whose callback runs now
  std::condition_variable m_done;
  bool m_quit = false;
  std::thread m_thread;
};

class ORVANEAPI_EXPORT EmbeddedServer {
 public:
  static EmbeddedServer& Instance();
  // One lock for the server and the library's handles.
  std::recursive_mutex& Mutex() { return m_mutex; }

  // The server starts on first use, reading ORVANE_DATA_DIR then; Start
  // restarts it: open databases are closed and the folder is read again.
  void Start();
  // The server goes away: every client gets a communication-failure event,
  // open databases are closed and calls fail until Start.
  void Stop();
  bool Running();
  // Counts starts and stops: handles made in an earlier run are dead.
  uint64_t Generation();
  QString DataDirectory();

  std::shared_ptr<const Schema> FindSchema(const QString& name, const QString& version);
  // (name, version) of every schema.
  std::vector<std::pair<QString, QString>> Schemas();

  // Status results as the client library gives them.
  QStringList Databases(const QString& schemaName);
  int32_t CreateDatabase(const QString& schemaName, const QString& version, const QString& name,
                         const QString& language);
  // Creates a database, loads a file of the text data format into it and
  // stores a salted hash of each (user name, password); on an error nothing
  // remains and error says why.
  int32_t CreateDatabaseFromText(const QString& schemaName, const QString& version, const QString& name,
                                 const QString& fileName,
                                 const std::vector<std::pair<QString, QString>>& passwords = {},
                                 QString* error = nullptr);
  // Logs on: 0 with the session, or 2089, 2090, -9 and other statuses.
  int32_t LogOn(const QString& database, const QString& schemaName, const QString& userName,
                const QString& password, const QString& rootName, std::shared_ptr<Session>& session);

  EventDispatcher& Events() { return *m_events; }

 private:
  EmbeddedServer();
  std::shared_ptr<Database> OpenDatabase(const QString& name);
  QString DatabasePath(const QString& name);

  std::recursive_mutex m_mutex;
  bool m_started = false;
  bool m_stopped = false;
  uint64_t m_generation = 0;
  QString m_dataDir;
  std::map<QString, std::shared_ptr<Database>> m_open;
  std::unique_ptr<EventDispatcher> m_events;
};

// The string width of the library (OAUseWideStrings), for events as for calls.
bool LibraryUsesWideStrings();
void SetLibraryUsesWideStrings(bool wide);

// A database name usable as a file name: letters, digits, spaces, "_", "-"
// and "." (not first), at most 100 characters.
bool IsValidDatabaseName(const QString& name);

}  // namespace orvane
