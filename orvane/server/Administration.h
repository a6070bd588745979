#pragma once
// Administration of the server's databases: the archive (a saved copy of a
// database beside it, "<name>.oda"), clones, text exports, the journal,
// shutdowns. Names are database names (IsValidDatabaseName), so they stay in
// the data folder; a file a caller names to write (text export, journal) must
// lie outside it. Statuses as the client library answers them. The calls
// that copy, replace or remove a database and those that switch its journal
// need a session of one of its administrators held by the caller (in this
// process, or the caller's own connection: CallerScope; 1040 otherwise,
// nothing done).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace orvane {

class Database;
class EmbeddedServer;

class Administration {
 public:
  // Saves the database into its archive, replacing an earlier one.
  static int32_t Save(const QString& name);
  // Replaces the database by its archive: its sessions get the shutdown
  // notice and end first.
  static int32_t Restore(const QString& schemaName, const QString& name);
  // A new database newName with the objects and users of name.
  static int32_t Clone(const QString& name, const QString& newName);
  // Makes name from the stored database source of that schema.
  static int32_t CreateFrom(const QString& schemaName, const QString& source, const QString& name);
  // Removes the database (its archive stays); its sessions end first.
  static int32_t Destroy(const QString& name);
  // Sends the sessions of the database the shutdown notice (event 114 with
  // the delay and "1" when forced, else "0") and closes it at once (delay
  // 0), after delaySeconds, or (OA_INFINITE_DURATION) once no session is left
  // on it. Meanwhile no session may log on to it.
  static int32_t Shutdown(const QString& name, int32_t delaySeconds, bool forced);
  // Writes every object in the text data format (passwords are not written).
  static int32_t SaveAsText(const QString& name, const QString& fileName);
  // While on, each commit into the store appends a line per object and link
  // it touched to the journal file: fileName, or "<name>.journal" in the data
  // folder when empty.
  static int32_t SetJournal(const QString& name, const QString& fileName, bool on);
  // Bytes the database's page cache takes; 0 when it is not open.
  static int32_t MemoryUsage(const QString& name);
  // "Root" and the scenarios of the database; none when there is no such database.
  static QStringList RootNames(const QString& name);

  // For the shutdown timer: closes the database when due (at due, or with
  // none once no session is left); true when nothing is left to wait for.
  static bool CloseIfDue(const std::weak_ptr<Database>& database,
                         std::optional<std::chrono::steady_clock::time_point> due);

 private:
  template <class F>
  static int32_t Held(F&& body);
  // Held, for an administrator of the database only.
  template <class F>
  static int32_t AsAdministrator(const QString& name, F&& body);
  static void Announce(Database& database, int32_t delaySeconds, bool forced);
  static void Close(EmbeddedServer& server, const QString& name);
};

}  // namespace orvane
