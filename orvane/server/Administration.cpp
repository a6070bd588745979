// Database calls: archives, clones, the text export, the journal, shutdown, the files.
//
// Database calls (statuses: 0, -3 a bad handle, -9 no such database or a name outside the rules, -2 a refused file
// or argument, -5 the server is down, 1040 without an administrator's session). The calls that copy, replace or
// remove a database or switch its journal (`OASaveDB`, `OASaveDBToAsciiFile`, `OACloneDB`, `OACreateDBFromRDBMS`
// for its source, `OARestoreDBFromArchive`, `OADestroyDB`, `OAShutdownDB`, `OAShutdownDBEx`, `OAEnableJournal`,
// `OADisableJournal`) need the caller to hold a session of an administrator on that database (not released; the
// database may have closed since, so a destroyed database can be restored): embedded, a session of the process;
// through `orvane-server`, a session logged on over the calling connection itself, never another connection's;
// otherwise they answer 1040 and change nothing. Clones and copies are made under a temporary name too.
//
// - `OASaveDB` writes a consistent copy of the database, users and passwords included, into its archive
//   `<name>.oda` beside it (the old archive is replaced only once the new one is complete);
//   `OARestoreDBFromArchive` replaces the database by it (-9 without an archive of the meta's schema). `OACloneDB`
//   makes a new database with the same objects and users (-9 when the new name is taken or not a database name).
//   `OACreateDBFromRDBMS`(server, meta, source, tables, name) does the same from the stored database `source` of
//   the meta's schema; `tables` is not used. `OADestroyDB` removes the database file; its archive stays.
// - `OASaveDBToAsciiFile` writes every object, into a file of mode 0600 as the database files are, in the text data
//   format (../README.md) (every stored field, `null` for none, N-N indexes as lists; no passwords,
//   no scenarios), so `OACreateDBFromAsciiFile` of it gives the same objects. The file must be an absolute path in
//   an existing folder outside the data folder.
// - `OAEnableJournal`(server, name, file) appends a line per object and N-N link each commit into the store touched
//   ("time created|changed|destroyed Class id=N", "time linked|unlinked index master member") to `file`, or to
//   `<name>.journal` in the data folder when it is empty (a named file must lie outside it; a new journal file gets
//   mode 0600); the root transactions' flags then have 0x8000 until `OADisableJournal`.
// - `OAShutdownDB` and `OAShutdownDBEx`(server, name, seconds, forced) send the database's sessions event (3, 114)
//   with the delay and "1" (forced) or "0", then close the database at once (delay 0), after the delay, or, with
//   1640995200, once no session is left; meanwhile no session logs on (-9). Restore and destroy send (3, 114) with
//   0 and "1" first. A closed database's sessions fail from then on; a new logon opens it again.
// - `OAGetDBMemoryUsage`: bytes of the open database's page cache; 0 when it is not open.
//
// - The administration calls that copy, replace or remove a database or switch its journal need an administrator's
//   session of the caller (`EmbeddedServer::AdministratorLoggedOn`, `Administration::AsAdministrator`): of the
//   process, or, while a `CallerScope` is set (the `orvane-server` worker serving a connection sets one for its
//   turn), of that connection only.
//
// - `orvane::Administration` saves a database into its archive `<name>.oda` beside it, restores, clones and
//   destroys databases (`Storage::CopyTo`, SQLite's `VACUUM INTO`), writes the text data format, keeps the journal
//   (`Database::journal`, called at each commit into the store) and closes databases on a shutdown, a delayed one
//   on a timer thread of its own. Files a caller names to write must lie outside the data folder.
//
// - Database files (their modes and names: ../README.md, "Storage") are
//   `ORVANE_DATA_DIR/<name>.odb` (without it `$XDG_DATA_HOME/fennmoor-quorvin/databases`, by
//   `QStandardPaths::GenericDataLocation`). `CreatePrivateFile` makes each 0600 before SQLite opens it (SQLite
//   gives the journal files the database's mode); new databases and copies are made as `<name>.odb.new` and
//   published by a link that fails on a taken name (`PublishDatabaseFile`); the demo maker keeps its database
//   unfinished (`CreateDatabaseFromText(..., finish = false)`, `FinishDatabase`, `DiscardDatabase`). A database
//   closes when the last session on it ends (`EmbeddedServer::CloseIfUnused`, called when a handle that holds a
//   session is released) and at a normal exit (`~EmbeddedServer`).

#include "orvane/server/Administration.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <chrono>
#include <functional>
#include <cstdio>
#include <condition_variable>
#include <sys/stat.h>
#include <thread>

#include "orvane/server/DatabasePlaces.h"
#include "orvane/server/Scenarios.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

const QString kArchiveSuffix = QStringLiteral(".oda");

// Whether path lies in the folder or below it, links resolved.
bool IsInside(const QString& path, const QString& folder) {
  const QString dir = QFileInfo(folder).canonicalFilePath();
  QFileInfo info(path);
  // The file may not exist yet: its folder decides.
  const QString target = info.exists() ? info.canonicalFilePath()
                                       : QFileInfo(info.absolutePath()).canonicalFilePath() + u'/' + info.fileName();
  return !dir.isEmpty() && (target == dir || target.startsWith(dir + u'/'));
}

// A file a caller names to write: absolute, in an existing folder, outside the data folder.
bool IsCallersFile(const QString& path, const QString& dataDir) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.isAbsolute() && QFileInfo(info.absolutePath()).isDir() && !info.isDir() &&
         !IsInside(path, dataDir);
}

QString QuotedText(const QString& text) {
  QString out = QStringLiteral("\"");
  for (QChar c : text) {
    switch (c.unicode()) {
      case '"': out += QStringLiteral("\\\""); break;
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\t': out += QStringLiteral("\\t"); break;
      case '\r': out += QStringLiteral("\\r"); break;
      default: out += c;
    }
  }
  return out + u'"';
}

QString TextOfValue(const FieldDef& field, const QVariant& value) {
  if (value.isNull()) return QStringLiteral("null");
  switch (field.type) {
    case OA_TYPE_STRING: return QuotedText(value.toString());
    case OA_TYPE_BINARY: return u'"' + QString::fromLatin1(value.toByteArray().toBase64()) + u'"';
    case OA_TYPE_BOOLEAN: return value.toLongLong() ? QStringLiteral("true") : QStringLiteral("false");
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return QString::number(value.toDouble(), 'g', 17);
    default: return QString::number(value.toLongLong());
  }
}

// One line of the text data format for a stored object.
QString TextLineOf(Storage& store, const Row& row) {
  QString line = row.cls->name + QStringLiteral(" id=") + QString::number(row.id);
  for (size_t i = 0; i < row.cls->fields.size(); ++i) {
    const FieldDef& field = *row.cls->fields[i];
    if (field.holdsClassId) continue;
    if (field.type == OA_TYPE_INDEX) {
      if (!field.IsLinkIndex()) continue;
      QStringList members;
      for (int32_t member : store.Members(field, row.id)) members << QString::number(member);
      line += u' ' + field.name + QStringLiteral("=[") + members.join(u',') + u']';
    } else if (field.IsStored()) {
      line += u' ' + field.name + u'=' + TextOfValue(field, row.values[i]);
    }
  }
  return line;
}

// Closes databases whose announced shutdown is due, on a thread of its own.
class ShutdownTimer {
 public:
  ~ShutdownTimer() {
    {
      std::lock_guard lock(m_mutex);
      m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }
  void Schedule(std::weak_ptr<Database> database, std::chrono::steady_clock::time_point due, bool whenEmpty) {
    {
      std::lock_guard lock(m_mutex);
      m_pending.push_back({std::move(database), due, whenEmpty});
      if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    }
    m_wake.notify_all();
  }

 private:
  struct Pending {
    std::weak_ptr<Database> database;
    std::chrono::steady_clock::time_point due;
    bool whenEmpty;
  };
  // How often a shutdown that waits for the sessions looks again.
  static constexpr std::chrono::milliseconds kPoll{250};

  void Loop() {
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
      auto next = std::chrono::steady_clock::now() + std::chrono::hours(24);
      for (const Pending& p : m_pending) next = std::min(next, p.whenEmpty ? std::chrono::steady_clock::now() + kPoll : p.due);
      m_wake.wait_until(lock, next);
      if (m_quit) return;
      std::vector<Pending> pending = std::move(m_pending);
      m_pending.clear();
      lock.unlock();
      std::vector<Pending> later;
      for (Pending& p : pending)
        if (!Administration::CloseIfDue(p.database, p.whenEmpty ? std::nullopt : std::optional(p.due))) later.push_back(p);
      lock.lock();
      m_pending.insert(m_pending.end(), later.begin(), later.end());
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<Pending> m_pending;
  bool m_quit = false;
  std::thread m_thread;
};

ShutdownTimer& Timer() {
  static ShutdownTimer timer;
  return timer;
}

}  // namespace

// Runs body under the server's lock while it runs; its failures are statuses.
template <class F>
int32_t Administration::Held(F&& body) {
  EmbeddedServer& server = EmbeddedServer::Instance();
  std::lock_guard lock(server.m_mutex);
  if (!server.Running()) return OA_COMMUNICATION_EXCEPTION;
  try {
    return body(server);
  } catch (const std::exception&) {
    return OA_UNDEFINED;
  }
}

template <class F>
int32_t Administration::AsAdministrator(const QString& name, F&& body) {
  return Held([&](EmbeddedServer& server) {
    if (!IsValidDatabaseName(name)) return int32_t(OA_INVALID_DB_NAME);
    if (!server.AdministratorLoggedOn(name)) return int32_t(OA_ACCESS_DENIED);
    return int32_t(body(server));
  });
}

void Administration::Announce(Database& database, int32_t delaySeconds, bool forced) {
  for (const auto& session : database.Sessions())
    if (session->eventHandle != OA_NULL_HANDLE)
      EmbeddedServer::Instance().Events().Post(session->eventHandle, ovapievServerEvent, OA_EVENT_SHUTDOWN_ANNOUNCED,
                                               {qint64(delaySeconds), forced ? QStringLiteral("1") : QStringLiteral("0")});
}

void Administration::Close(EmbeddedServer& server, const QString& name) {
  auto it = server.m_open.find(name);
  if (it == server.m_open.end()) return;
  // Its sessions' calls fail from now on; a new logon opens the file again.
  it->second->Close();
  server.m_open.erase(it);
}

bool Administration::CloseIfDue(const std::weak_ptr<Database>& weak, std::optional<std::chrono::steady_clock::time_point> due) {
  EmbeddedServer& server = EmbeddedServer::Instance();
  std::lock_guard lock(server.m_mutex);
  const auto database = weak.lock();
  if (!database || !server.m_started) return true;
  auto it = server.m_open.find(database->Name());
  if (it == server.m_open.end() || it->second != database) return true;  // closed meanwhile
  if (due ? std::chrono::steady_clock::now() < *due : database->HasSessions()) return false;
  Close(server, database->Name());
  return true;
}

int32_t Administration::Save(const QString& name) {
  return AsAdministrator(name, [&](EmbeddedServer& server) {
    auto database = server.OpenDatabase(name);
    if (!database) return int32_t(OA_INVALID_DB_NAME);
    const QString archive = server.m_dataDir + u'/' + name + kArchiveSuffix;
    // The new archive replaces the old one only once it is complete.
    const QString partial = archive + QStringLiteral(".part");
    QFile::remove(partial);
    database->Store().CopyTo(partial);
    return std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(archive).constData()) == 0
               ? int32_t(OA_OK)
               : int32_t(OA_UNDEFINED);
  });
}

namespace {

// Copies the SQLite file at path (a whole database of a schema the server
// knows) into the new schema made beside place; false when it is no such file.
bool CopyIntoPostgres(const QString& path, const PostgresDatabase& made,
                      const std::function<std::shared_ptr<const Schema>(const QString&)>& schemaNamed) {
  std::shared_ptr<const Schema> schema;
  const auto from = OpenStoredSqliteStorage(path, [&](const QString& stored) { return schema = schemaNamed(stored); });
  if (!from) return false;
  RemovePostgresDatabase(made);  // what a copy that did not end left
  try {
    const auto to = OpenPostgresStorage(made, schema, true, from->Property(QStringLiteral("version")),
                                        from->Property(QStringLiteral("language")));
    CopyStorage(*from, *to, *schema);
  } catch (...) {
    RemovePostgresDatabase(made);
    throw;
  }
  return true;
}

}  // namespace

int32_t Administration::Restore(const QString& schemaName, const QString& name) {
  return AsAdministrator(name, [&](EmbeddedServer& server) {
    if (!IsValidDatabaseName(name)) return int32_t(OA_INVALID_DB_NAME);
    const QString archive = server.m_dataDir + u'/' + name + kArchiveSuffix;
    if (!QFile::exists(archive) || SqliteStorageSchemaName(archive) != schemaName) return int32_t(OA_INVALID_DB_NAME);
    if (const auto place = server.PostgresPlace(name, false)) {
      // The archive is copied into a schema beside the database, which then
      // takes its place in one transaction: the name holds the old database or the restored one.
      const PostgresDatabase made{place->conninfo, PostgresUnfinishedSchema(place->schema)};
      if (!CopyIntoPostgres(archive, made, [&](const QString& s) { return server.SchemaNamed(s); }))
        return int32_t(OA_INVALID_DB_NAME);
      if (auto it = server.m_open.find(name); it != server.m_open.end()) Announce(*it->second, 0, true);
      Close(server, name);
      if (PublishPostgresDatabase(made, place->schema, true, nullptr)) return int32_t(OA_OK);
      RemovePostgresDatabase(made);
      return int32_t(OA_UNDEFINED);
    }
    if (auto it = server.m_open.find(name); it != server.m_open.end()) Announce(*it->second, 0, true);
    Close(server, name);
    const QString path = server.DatabasePath(name);
    RemoveDatabaseFiles(path);
    return QFile::copy(archive, path) ? int32_t(OA_OK) : int32_t(OA_UNDEFINED);
  });
}

int32_t Administration::CreateFrom(const QString& schemaName, const QString& source, const QString& name) {
  return AsAdministrator(source, [&](EmbeddedServer& server) {
    auto database = server.OpenDatabase(source);
    if (!database || (!schemaName.isEmpty() && database->Meta()->Name() != schemaName)) return int32_t(OA_INVALID_DB_NAME);
    if (!IsValidDatabaseName(name) || server.m_open.count(name) || server.Stored(name))
      return int32_t(OA_INVALID_DB_NAME);
    // Made under a name of its own, the copy takes its name once whole.
    const QString copy = server.UnfinishedPath(name);
    RemoveDatabaseFiles(copy);
    const auto place = server.PostgresPlace(name, true);
    if (place && !PostgresStorageSchemaName(*place).isEmpty()) return int32_t(OA_INVALID_DB_NAME);
    // A consistent copy of the whole database, whatever its store: a SQLite file.
    database->Store().CopyTo(copy);
    if (place) {
      // A new schema, from that copy.
      const PostgresDatabase made{place->conninfo, PostgresUnfinishedSchema(place->schema)};
      try {
        CopyIntoPostgres(copy, made, [&](const QString&) { return database->Meta(); });
      } catch (...) {
        RemoveDatabaseFiles(copy);
        throw;
      }
      RemoveDatabaseFiles(copy);
      server.RecordPostgresPlace(name, *place);
      if (PublishPostgresDatabase(made, place->schema, false, nullptr)) return int32_t(OA_OK);
      RemovePostgresDatabase(made);
      return int32_t(OA_INVALID_DB_NAME);
    }
    if (PublishDatabaseFile(copy, server.DatabasePath(name))) return int32_t(OA_OK);
    RemoveDatabaseFiles(copy);
    return int32_t(OA_INVALID_DB_NAME);
  });
}

int32_t Administration::Clone(const QString& name, const QString& newName) { return CreateFrom({}, name, newName); }

int32_t Administration::Destroy(const QString& name) {
  return AsAdministrator(name, [&](EmbeddedServer& server) {
    if (!server.Stored(name)) return int32_t(OA_INVALID_DB_NAME);
    if (auto it = server.m_open.find(name); it != server.m_open.end()) Announce(*it->second, 0, true);
    Close(server, name);
    // The settings file keeps naming it: a new database of the name is made there again.
    if (const auto place = server.PostgresPlace(name, false))
      RemovePostgresDatabase(*place);
    else
      RemoveDatabaseFiles(server.DatabasePath(name));
    return int32_t(OA_OK);
  });
}

int32_t Administration::Shutdown(const QString& name, int32_t delaySeconds, bool forced) {
  return AsAdministrator(name, [&](EmbeddedServer& server) {
    if (delaySeconds < 0) return int32_t(OA_UNDEFINED);
    auto it = server.m_open.find(name);
    if (it == server.m_open.end())
      return server.Stored(name) ? int32_t(OA_OK) : int32_t(OA_INVALID_DB_NAME);
    const std::shared_ptr<Database> database = it->second;
    Announce(*database, delaySeconds, forced);
    if (delaySeconds == 0) {
      Close(server, name);
      return int32_t(OA_OK);
    }
    database->closing = true;
    const bool whenEmpty = delaySeconds == OA_INFINITE_DURATION;
    Timer().Schedule(database, std::chrono::steady_clock::now() + std::chrono::seconds(delaySeconds), whenEmpty);
    return int32_t(OA_OK);
  });
}

int32_t Administration::SaveAsText(const QString& name, const QString& fileName) {
  return AsAdministrator(name, [&](EmbeddedServer& server) {
    auto database = server.OpenDatabase(name);
    if (!database) return int32_t(OA_INVALID_DB_NAME);
    if (!IsCallersFile(fileName, server.m_dataDir)) return int32_t(OA_UNDEFINED);
    QSaveFile file(fileName);
    // The whole plan: its owner's only, as the database files are.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), 0600) != 0) return int32_t(OA_UNDEFINED);
    Storage& store = database->Store();
    file.write("# " + database->Meta()->Name().toUtf8() + ' ' + store.Property(QStringLiteral("version")).toUtf8() +
               '\n');
    for (const auto& cls : database->Meta()->Classes()) {
      // The scenarios' objects go with the scenarios, which the text does not hold.
      if ((cls->flags & OA_CLASS_VIRTUAL) || cls->name == u"_DBTransaction" || cls->name == u"_DBTrnOperation") continue;
      const auto ids = store.IdsOfClass(*cls);
      for (const Row& row : store.ReadMany(*cls, *ids)) file.write(TextLineOf(store, row).toUtf8() + '\n');
    }
    return file.commit() ? int32_t(OA_OK) : int32_t(OA_UNDEFINED);
  });
}

int32_t Administration::SetJournal(const QString& name, const QString& fileName, bool on) {
  return AsAdministrator(name, [&](EmbeddedServer& server) {
    auto database = server.OpenDatabase(name);
    if (!database) return int32_t(OA_INVALID_DB_NAME);
    if (!on) {
      database->journal = {};
      return int32_t(OA_OK);
    }
    const QString path = fileName.isEmpty() ? server.m_dataDir + u'/' + name + QStringLiteral(".journal") : fileName;
    if (!fileName.isEmpty() && !IsCallersFile(fileName, server.m_dataDir)) return int32_t(OA_UNDEFINED);
    auto file = std::make_shared<QFile>(path);
    // A new journal is its owner's only, as the database files are.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner))
      return int32_t(OA_UNDEFINED);
    database->journal = [file](const ChangeSet& changes) {
      const QByteArray when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
      QByteArray text;
      changes.objects.ForEach([&](int32_t id, const ChangeSet::Object& object) {
        const char* what = object.destroyed ? "destroyed" : object.Created() ? "created" : "changed";
        text += when + ' ' + what + ' ' + object.cls->name.toUtf8() + " id=" + QByteArray::number(id) + '\n';
      });
      for (const auto& [key, link] : changes.links)
        text += when + ' ' + (link.added ? "linked" : "unlinked") + ' ' + key.index->name.toUtf8() + ' ' +
                QByteArray::number(key.master) + ' ' + QByteArray::number(key.member) + '\n';
      file->write(text);
      file->flush();
    };
    return int32_t(OA_OK);
  });
}

int32_t Administration::MemoryUsage(const QString& name) {
  const int32_t used = Held([&](EmbeddedServer& server) {
    auto it = server.m_open.find(name);
    return it == server.m_open.end() ? 0 : int32_t(std::min<qint64>(it->second->Store().MemoryUsed(), INT32_MAX));
  });
  return std::max(used, 0);
}

QStringList Administration::RootNames(const QString& name) {
  QStringList names;
  Held([&](EmbeddedServer& server) {
    if (auto database = server.OpenDatabase(name)) names = QStringList{QStringLiteral("Root")} + database->Scenarios().Names();
    return 0;
  });
  return names;
}

}  // namespace orvane
