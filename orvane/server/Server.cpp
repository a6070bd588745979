// Logon, passwords and the databases the library makes.
//
// Passwords are kept in the table `_credentials` (user name, libsodium `crypto_pwhash_str` hash: salted Argon2id at
// libsodium's interactive limits), outside the schema; no password is built in. Clients reach it only through the
// creation of a database and the administration calls. A user logs on as a `SYSUser` object (its name in any letter
// case) with the password whose hash is stored for it: 2089 when no such user exists, 2090 when the password is
// wrong or none is stored. The slow check of a password runs outside the server's lock (at most four at a time), so
// other sessions' calls go on while users log on.
//
// - `PasswordCheck` checks a password once: it remembers, per stored hash, a keyed BLAKE2b of the stored hash and
//   the password that passed (the key is made at start and never stored), so the same password again — each
//   document of a user opens a session of its own — is known at once, and any other password or a changed hash
//   takes the slow check. A check while the same password for the same stored hash is being checked waits for that
//   one (running checks kept by stored hash and keyed hash): when it passed, the password is known; when it failed,
//   the waiting call makes its own slow check, so a wrong password never fails sooner than its own check would.
//   `SlowPasswordChecks` counts the slow checks (tests).
// - `EmbeddedServer::CheckPassword` (`OACheckPassword`, also over the remote protocol) makes a logon's checks up to
//   the password's, with its statuses, and opens no session. Of a database not open yet the check reads the stored
//   hash from the file alone (`OpenStoredDatabase`: schema and store, scenarios not read, domains not added;
//   `OpenStoredSqliteStorage` opens the file once, reading the schema name it was made for on the connection the
//   store then keeps, so SQLite reads the file's tables once) and starts the slow check on it; a password that
//   fails there gets `OA_INVALID_PASSWORD` with that one slow check. While it runs, the store waits in
//   `m_checkedStores`, where the database's opening (a logon meanwhile) takes it over; what is left there goes when
//   the check ends.
// - `SYSUser.password` is write-only (a field marked `writeOnly`): every read gives null to everyone and the class
//   table keeps nothing (the column stays null). An administrator's write stores its salted hash (`HashPassword`)
//   in the change set, and the commit into the store moves it to `_credentials`
//   (`ReadWriteTransaction::StorePasswords`); an empty text removes it, so the user cannot log on, and so do the
//   creation of a user without one and the removal of a user.
//
// Every database the library makes can be logged on to: its administrators are the `SYSUser` objects of its data
// with `isAdmin` set, or, when there is none and no user named "admin", a new `SYSUser` "admin" with `isAdmin`; and
// the passwords given must hold one for an administrator, or nothing is made; passwords of users the database does
// not have are passed over (traced in the category `orvane.server`). `OACreateEmptyDB` and
// `OACreateDBFromAsciiFile` take the passwords from the file `ORVANE_PASSWORDS_FILE` names (the format of
// orvane-load's `--passwords`); without it they make no database.

#include "orvane/server/Server.h"

#include <sodium.h>

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <future>
#include <limits>
#include <semaphore>
#include <linux/futex.h>
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "orvane/server/PasswordProcess.h"
#include "orvane/server/Scenarios.h"
#include "orvane/server/Security.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Services.h"
#include "orvane/server/Jobs.h"
#include "orvane/server/Signals.h"
#include "orvane/server/TextData.h"
#include "orvane/server/Transaction.h"

namespace orvane {

Q_LOGGING_CATEGORY(lcServer, "orvane.server")

namespace {

const QString kDatabaseSuffix = QStringLiteral(".odb");
// A database being made: beside its final file, under a name no listing shows.
const QString kUnfinishedSuffix = QStringLiteral(".odb.new");

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// The user of that name (any letter case): record id and stored name.
std::optional<std::pair<int32_t, QString>> FindUser(Database& database, const QString& userName) {
  const ClassDef* users = database.Meta()->Class(u"SYSUser");
  const FieldDef* name = users->Field(u"name");
  const auto ids = database.Store().FindByField(*users, *name, userName, true);
  if (ids.empty()) return std::nullopt;
  const auto row = database.Store().Read(ids.front());
  return std::make_pair(ids.front(), row->values.at(row->cls->FieldIndex(name)).toString());
}

}  // namespace

namespace {
std::atomic<PasswordHashCost> g_passwordHashCost{PasswordHashCost::Interactive};
}  // namespace

void SetPasswordHashCost(PasswordHashCost cost) { g_passwordHashCost = cost; }

QString HashPassword(const QString& password) {
  const QByteArray utf8 = password.toUtf8();
  const bool lowest = g_passwordHashCost == PasswordHashCost::Lowest;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, utf8.constData(), utf8.size(),
                        lowest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        lowest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw StorageError("out of memory while hashing a password");
  return QString::fromLatin1(hash);
}

// The slow check of a password against its stored hash, remembered for the
// password that passed it: a keyed hash (BLAKE2b under a key of this
// process's own, made at start and never stored) of the stored hash and the
// password, per stored hash. The same password again (a user's every
// document opens a session of its own) is known at once; any other password,
// or a stored hash that changed, takes the slow check. A check of the same
// password while one is running waits for that one: when it passes, the
// password is known; when it fails, the waiting call makes its own slow
// check, so a wrong password never fails sooner than its own check would.
class PasswordCheck {
 public:
  PasswordCheck() { crypto_generichash_keygen(m_key); }
  ~PasswordCheck() {
    sodium_memzero(m_key, sizeof m_key);
    for (auto& [hash, tag] : m_passed) sodium_memzero(tag.data(), tag.size());
  }
  PasswordCheck(const PasswordCheck&) = delete;
  PasswordCheck& operator=(const PasswordCheck&) = delete;

  uint64_t SlowChecks() const { return m_slowCheckCount; }

  bool Matches(const QByteArray& storedHash, const QByteArray& password) {
    if (storedHash.isEmpty()) return false;
    Tag tag;
    crypto_generichash_state state;
    crypto_generichash_init(&state, m_key, sizeof m_key, tag.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(storedHash.constData()),
                              size_t(storedHash.size()) + 1);  // with its end, so no password can extend it
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.constData()),
                              size_t(password.size()));
    crypto_generichash_final(&state, tag.data(), tag.size());
    std::unique_lock lock(m_mutex);
    if (Known(storedHash, tag)) return true;
    const auto same = std::find_if(m_running.begin(), m_running.end(), [&](const std::shared_ptr<Running>& check) {
      return check->storedHash == storedHash && sodium_memcmp(check->tag.data(), tag.data(), tag.size()) == 0;
    });
    if (same != m_running.end()) {
      const std::shared_ptr<Running> awaited = *same;
      m_checkEnded.wait(lock, [&] { return awaited->ended; });
      if (Known(storedHash, tag)) return true;
    }
    const auto check = std::make_shared<Running>(storedHash, tag);
    m_running.push_back(check);
    lock.unlock();
    // Each slow check takes 64 MiB: a few at a time.
    m_slowChecks.acquire();
    ++m_slowCheckCount;
    const std::optional<bool> elsewhere = VerifyInPasswordProcess(storedHash, password);
    const bool verified =
        elsewhere ? *elsewhere
                  : crypto_pwhash_str_verify(storedHash.constData(), password.constData(), size_t(password.size())) == 0;
    m_slowChecks.release();
    lock.lock();
    std::erase(m_running, check);
    sodium_memzero(check->tag.data(), check->tag.size());
    check->ended = true;
    if (verified) m_passed[storedHash] = tag;
    m_checkEnded.notify_all();
    return verified;
  }

 private:
  using Tag = std::array<unsigned char, crypto_generichash_BYTES>;
  struct Running {
    Running(const QByteArray& hash, const Tag& passwordTag) : storedHash(hash), tag(passwordTag) {}
    QByteArray storedHash;
    Tag tag;
    bool ended = false;
  };

  bool Known(const QByteArray& storedHash, const Tag& tag) const {
    const auto known = m_passed.find(storedHash);
    return known != m_passed.end() && sodium_memcmp(known->second.data(), tag.data(), tag.size()) == 0;
  }

  unsigned char m_key[crypto_generichash_KEYBYTES];
  std::mutex m_mutex;  // m_passed, m_running: checks run outside the server's lock
  std::condition_variable m_checkEnded;
  std::counting_semaphore<4> m_slowChecks{4};
  std::atomic<uint64_t> m_slowCheckCount{0};
  std::map<QByteArray, Tag> m_passed;
  std::vector<std::shared_ptr<Running>> m_running;
};

bool IsAdministrator(Database& database, int32_t userId) {
  const auto row = database.Store().Read(userId);
  return row && row->cls->IsA(database.Meta()->Class(u"SYSUser")) &&
         row->values.at(row->cls->FieldIndex(row->cls->Field(u"isAdmin"))).toLongLong() == 1;
}

namespace {

// A user of the security classes whose default access is not full (1) may
// only read the database; administrators and users without such a record may
// write.
bool MayOnlyRead(Database& database, int32_t userId) {
  const auto row = database.Store().Read(userId);
  const ClassDef* securityUser = database.Meta()->Class(u"BOUser");
  if (!row || !securityUser || !row->cls->IsA(securityUser) || IsAdministrator(database, userId)) return false;
  return row->values.at(row->cls->FieldIndex(row->cls->Field(u"defaultAccess"))).toLongLong() != 1;
}

// The user's rights on classes: a BOAccessRight's access 1 sets no limit, 2
// makes the class read only, any other value denies it. Administrators have
// none.
std::map<const ClassDef*, std::pair<int32_t, int32_t>> ClassRights(Database& database, int32_t userId) {
  std::map<const ClassDef*, std::pair<int32_t, int32_t>> rights;
  const Schema& schema = *database.Meta();
  const ClassDef* rightClass = schema.Class(u"BOAccessRight");
  if (!rightClass || IsAdministrator(database, userId)) return rights;
  const FieldDef* code = rightClass->Field(u"code");
  const FieldDef* access = rightClass->Field(u"access");
  for (int32_t id : database.Store().FindByField(*rightClass, *rightClass->Field(u"userP"), qint64(userId), false)) {
    const auto row = database.Store().Read(id);
    const QString name = row->values.at(row->cls->FieldIndex(code)).toString();
    // The codes of verbs name no class and are passed over.
    const bool scenario = !schema.Class(name) && name.startsWith(u'S');
    const ClassDef* cls = schema.Class(scenario ? QStringView(name).mid(1) : QStringView(name));
    if (!cls) continue;
    const qint64 value = row->values.at(row->cls->FieldIndex(access)).toLongLong();
    const int32_t limit = value == 1 ? 1 : (value == 2 ? 0 : 3);
    auto& entry = rights.try_emplace(cls, 1, 1).first->second;
    (scenario ? entry.second : entry.first) = limit;
  }
  return rights;
}

// The user's rights on services: a BOAccessRight whose code is a service
// name allows it with access 1 and denies it otherwise. Administrators have none.
std::map<QString, bool> ServiceRights(Database& database, int32_t userId) {
  std::map<QString, bool> rights;
  const Schema& schema = *database.Meta();
  const ClassDef* rightClass = schema.Class(u"BOAccessRight");
  if (!rightClass || IsAdministrator(database, userId)) return rights;
  const FieldDef* code = rightClass->Field(u"code");
  const FieldDef* access = rightClass->Field(u"access");
  for (int32_t id : database.Store().FindByField(*rightClass, *rightClass->Field(u"userP"), qint64(userId), false)) {
    const auto row = database.Store().Read(id);
    const ServiceDef* service = schema.Service(row->values.at(row->cls->FieldIndex(code)).toString());
    if (service) rights[service->name.toLower()] = row->values.at(row->cls->FieldIndex(access)).toLongLong() == 1;
  }
  return rights;
}

// The security domains the database lacks; a database where they cannot be
// made (no record id left) stays usable without them.
void AddDomains(Database& database) {
  try {
    AddSecurityDomains(database);
  } catch (const StorageError& e) {
    qCWarning(lcServer, "database %s: no security domains: %s", qPrintable(database.Name()), e.what());
  }
}

// A password for a user the database does not have is passed over.
void StorePassword(Database& database, const QString& userName, const QString& password) {
  const auto user = FindUser(database, userName);
  if (!user) {
    qCInfo(lcServer, "database %s has no user %s: the password is not stored", qPrintable(database.Name()),
           qPrintable(userName));
    return;
  }
  database.Store().SetPasswordHash(user->second, HashPassword(password));
}

// The administrators: SYSUser objects with isAdmin set.
std::vector<int32_t> Administrators(Database& database) {
  const ClassDef* users = database.Meta()->Class(u"SYSUser");
  return database.Store().FindByField(*users, *users->Field(u"isAdmin"), qint64(1), false);
}

// A database without an administrator, nor a user of that name, gets one named "admin".
void AddAdministrator(Database& database) {
  if (!Administrators(database).empty() || FindUser(database, QStringLiteral("admin"))) return;
  QBuffer line;
  line.setData("SYSUser name=\"admin\" isAdmin=true\n");
  line.open(QIODevice::ReadOnly);
  LoadTextData(database.Store(), *database.Meta(), line);
}

// Throws unless the passwords give an administrator a password.
void CheckAdministratorPassword(Database& database, const Passwords& passwords) {
  const std::vector<int32_t> ids = Administrators(database);
  if (ids.empty()) throw StorageError("the data has no administrator (a SYSUser with isAdmin=true)");
  QStringList names;
  for (int32_t id : ids) {
    const auto row = database.Store().Read(id);
    names << row->values.at(row->cls->FieldIndex(row->cls->Field(u"name"))).toString();
  }
  for (const auto& [user, password] : passwords)
    if (names.contains(user, Qt::CaseInsensitive)) return;
  throw StorageError(
      QStringLiteral("no password is given for the administrator %1").arg(names.join(u", ")).toStdString());
}

}  // namespace

std::optional<Passwords> ReadPasswordFile(const QString& fileName, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, QStringLiteral("cannot read %1").arg(fileName));
    return std::nullopt;
  }
  Passwords passwords;
  for (int number = 1; !file.atEnd(); ++number) {
    QByteArray line = file.readLine();
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    if (tab <= 0) {
      SetError(error, QStringLiteral("%1 line %2: user<TAB>password expected").arg(fileName).arg(number));
      return std::nullopt;
    }
    passwords.emplace_back(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
  }
  return passwords;
}

std::atomic<bool> g_wideStrings{false};

void SetLibraryUsesWideStrings(bool wide) { g_wideStrings = wide; }

bool IsValidDatabaseName(const QString& name) {
  if (name.isEmpty() || name.size() > 100 || name.startsWith(u'.') || name.trimmed() != name) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u' ' && c != u'_' && c != u'-' && c != u'.') return false;
  return true;
}

Database::Database(QString name, std::shared_ptr<const orvane::Schema> schema, std::unique_ptr<orvane::Storage> storage)
    : m_name(std::move(name)),
      m_schema(std::move(schema)),
      m_storage(std::move(storage)),
      m_scenarios(std::make_shared<orvane::Scenarios>(*this)),
      m_locks(std::make_shared<orvane::Locks>(*this)) {}

std::vector<std::shared_ptr<Session>> Database::Sessions() {
  std::vector<std::shared_ptr<Session>> live;
  for (const auto& weak : m_sessions)
    if (auto session = weak.lock()) live.push_back(std::move(session));
  return live;
}

Storage& Database::Store() {
  if (!m_storage) throw StorageError("the database is closed");
  return *m_storage;
}

int32_t Database::NewId() {
  if (m_nextId == 0) m_nextId = Store().NextFreeId();
  if (m_nextId == std::numeric_limits<int32_t>::max()) throw StorageError("no record id is left");
  return m_nextId++;
}

void Database::Committed(const ChangeSet& changes, Session* writer) {
  if (journal) journal(changes);
  const int64_t commit = writer ? ++writer->commits : 0;
  const QString writerName = writer ? writer->userName : QString();
  std::map<const ClassDef*, int32_t> touched;
  // Objects mostly come in runs of one class: its entry is looked up once a run.
  std::pair<const ClassDef*, int32_t*> last{};
  changes.objects.ForEach([&](int32_t, const ChangeSet::Object& object) {
    if (object.cls != last.first) last = {object.cls, &touched[object.cls]};
    *last.second |= object.destroyed ? kTriggerDelete : object.Created() ? kTriggerInsert : kTriggerUpdate;
  });
  for (const auto& [key, link] : changes.links) touched[link.masterClass] |= kTriggerUpdate;
  std::erase_if(m_sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
  // The sessions' answers follow the security classes.
  if (std::any_of(touched.begin(), touched.end(), [](const auto& t) { return t.first->security; }))
    for (const auto& weak : m_sessions)
      if (const auto session = weak.lock()) session->ReadPrivileges();
  // The signals that watch what changed read their figures again.
  std::vector<const ClassDef*> classes;
  for (const auto& [cls, bits] : touched) classes.push_back(cls);
  SignalsSeeCommit(*this, classes, changes);
  if (jobs) jobs->SeeCommit(changes, writer);
  for (const auto& weak : m_sessions) {
    const auto session = weak.lock();
    if (!session || session->eventHandle == OA_NULL_HANDLE) continue;
    for (const auto& [subscribed, mask] : session->triggers) {
      const bool hit = std::any_of(touched.begin(), touched.end(), [&, s = subscribed, m = mask](const auto& t) {
        return t.first->IsA(s) && (t.second & m);
      });
      if (hit)
        EmbeddedServer::Instance().Events().Post(session->eventHandle, ovapievClassNotification, 0,
                                                 {qint64(subscribed->id), writerName, qint64(commit)});
    }
  }
}

void Database::SeeOtherWrites() {
  if (!m_storage || m_seeingOtherWrites || unfinished) return;
  const Storage::OtherWrites writes = m_storage->TakeOtherWrites();
  const bool written = writes.whole || !writes.ids.empty();
  if (!written && !m_wholePending) return;
  m_seeingOtherWrites = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_seeingOtherWrites};
  // Ids the other writers took are not handed out here.
  if (written) SeeStoredIds(m_storage->NextFreeId());
  OtherObjects others;
  others.objects.reserve(writes.ids.size());
  for (int32_t id : writes.ids) others.objects.emplace_back(id, m_storage->ClassOf(id));
  // The job runner's runs see every one at once.
  if (jobs && writes.whole) jobs->SeeOtherWrites({true, {}});
  // Commits the store cannot name move every reading and privilege: while
  // another writer keeps committing, they are read again at most once a second.
  m_wholePending = m_wholePending || writes.whole;
  const auto now = std::chrono::steady_clock::now();
  if (m_wholePending && now - m_wholeSeen >= std::chrono::seconds(1)) {
    others.whole = true;
    m_wholePending = false;
    m_wholeSeen = now;
  }
  if (others.Empty()) return;
  std::erase_if(m_sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
  const bool security = others.whole || std::any_of(others.objects.begin(), others.objects.end(), [](const auto& o) {
                          return !o.second || o.second->security;
                        });
  if (security)
    for (const auto& weak : m_sessions)
      if (const auto session = weak.lock()) session->ReadPrivileges();
  SignalsSeeOtherWrites(*this, others);
  if (jobs && !others.whole) jobs->SeeOtherWrites(others);
}

bool Session::MayRunService(const QString& name) const {
  if (isAdmin) return true;
  const auto it = serviceRights.find(name.toLower());
  return it == serviceRights.end() || it->second;
}

std::shared_ptr<Session> SessionOfUser(const std::shared_ptr<Database>& database, const QString& userName) {
  const auto user = FindUser(*database, userName);
  if (!user) return nullptr;
  auto session = std::make_shared<Session>();
  session->database = database;
  session->userId = user->first;
  session->userName = user->second;
  session->isAdmin = IsAdministrator(*database, user->first);
  session->readOnly = MayOnlyRead(*database, user->first);
  session->classRights = ClassRights(*database, user->first);
  session->serviceRights = ServiceRights(*database, user->first);
  session->ReadPrivileges();
  if (session->privileges && !session->privileges->WritesSomething(true)) session->readOnly = true;
  return session;
}

const FieldPath* Session::Path(const ClassDef& cls, QStringView name) {
  for (const NamedPath& known : m_paths)
    if (known.cls == &cls && known.name == name) return &known.path;
  // Only names that resolve are kept: their number is the schema's.
  std::optional<FieldPath> path = database->Meta()->ResolvePath(&cls, name);
  if (!path) return nullptr;
  return &m_paths.emplace_back(NamedPath{&cls, name.toString(), std::move(*path)}).path;
}

namespace {
// The part of a class's access that holds whatever the privileges say.
int32_t BaseAccess(const Session& s, const ClassDef& cls, bool actualPlan) {
  const int32_t own = actualPlan ? cls.accessRoot : cls.accessVersion;
  // Users, groups and rights are the administrators' to change.
  if (cls.security && !s.isAdmin) return own == 3 ? 3 : 0;
  const auto right = s.classRights.find(&cls);
  if (right == s.classRights.end() || own == 3) return own;
  const int32_t limit = actualPlan ? right->second.first : right->second.second;
  return limit == 1 ? own : limit;
}

bool Writable(int32_t access) { return access == 1 || access == 2; }
}  // namespace

int32_t Session::ClassAccess(const ClassDef& cls, bool actualPlan) const {
  if (cls.answersPlanAccess) return readOnly ? 0 : 1;
  const int32_t base = BaseAccess(*this, cls, actualPlan);
  if (!privileges || base == 3) return base;
  if (!privileges->Allows(Operation::Get, cls, actualPlan)) return 3;
  const bool all = privileges->Allows(Operation::Set, cls, actualPlan) &&
                   privileges->Allows(Operation::Add, cls, actualPlan) &&
                   privileges->Allows(Operation::Del, cls, actualPlan);
  return all ? base : 0;
}

bool Session::MayWrite(const ClassDef& cls, const FieldDef* field, int op) const {
  const bool plan = InActualPlan();
  for (const ClassDef* c = &cls; c; c = c->parent)
    if (!Writable(BaseAccess(*this, *c, plan))) return false;
  if (field && !Writable(plan ? field->accessRoot : field->accessVersion)) return false;
  // Answers of services are never stored: the privileges leave them be.
  if (!privileges || (cls.flags & OA_CLASS_TRANSIENT)) return true;
  const auto operation = Operation(op);
  return privileges->Allows(operation, cls, plan) && (!field || privileges->Allows(operation, cls, *field, plan));
}

bool Session::MayWriteField(const ClassDef& cls, const FieldDef& field, int op) const {
  // MayWrite's answer where its class's part is known to allow the write.
  const bool plan = InActualPlan();
  if (!Writable(plan ? field.accessRoot : field.accessVersion)) return false;
  if (!privileges || (cls.flags & OA_CLASS_TRANSIENT)) return true;
  return privileges->Allows(Operation(op), cls, field, plan);
}

bool Session::MayRead(const ClassDef& cls) const {
  return !privileges || (cls.flags & OA_CLASS_TRANSIENT) || privileges->Allows(Operation::Get, cls, InActualPlan());
}

bool Session::Hides(const ClassDef& cls, const FieldDef& field, bool actualPlan) const {
  if (field.writeOnly) return true;
  return privileges && !(cls.flags & OA_CLASS_TRANSIENT) && !privileges->Allows(Operation::Get, cls, field, actualPlan);
}

bool Session::HidesSomething() const { return privileges && privileges->HidesSomething(InActualPlan()); }

bool Session::HidesPath(const ClassDef& cls, const FieldPath& path) const {
  const ClassDef* at = &cls;
  for (const PathStep& step : path.steps) {
    if (step.kind == PathStep::Downcast) at = step.cls;
    if (step.kind == PathStep::Count && Hides(*at, *step.field)) return true;
    if (step.kind != PathStep::Field) continue;
    if (Hides(*at, *step.field)) return true;
    at = step.field->related;
    if (!at) break;
  }
  return false;
}

void Session::ReadPrivileges() {
  privileges.reset();
  // A user whose administrator flag was taken loses its rights at once, not at its next logon.
  isAdmin = IsAdministrator(*database, userId);
  if (isAdmin) return;
  privileges = database->PrivilegesOf(userId);
}

std::shared_ptr<const AccessRights> Database::PrivilegesOf(int32_t userId) {
  // The read before this one saw other writers' commits, as a read of the privileges would.
  Storage& store = Store();
  if (m_privilegesAt != store.Changes()) {
    m_rightsOf.clear();
    std::optional<Privileges> model = Privileges::Read(*this);
    m_privileges = model ? std::make_shared<const Privileges>(std::move(*model)) : nullptr;
    m_privilegesAt = store.Changes();
  }
  if (!m_privileges) return nullptr;
  std::shared_ptr<const AccessRights>& rights = m_rightsOf[userId];
  if (!rights) rights = m_privileges->RightsOf(userId);
  return rights;
}

// The server's lock -------------------------------------------------------------

void ReentrantLock::Queue() {
  Waiter self;
  const auto since = std::chrono::steady_clock::now();
  bool retried = false;
  for (;;) {
    {
      std::lock_guard queue(m_queueMutex);
      for (int state = m_state.load(std::memory_order_relaxed);;) {
        if (!(state & (kLocked | kHandOver))) {
          if (m_state.compare_exchange_weak(state, state | kLocked, std::memory_order_acquire)) return;
        } else if ((state & kQueued) || m_state.compare_exchange_weak(state, state | kQueued, std::memory_order_relaxed)) {
          break;  // the holder's release now comes through the queue
        }
      }
      self.woken.store(Waiter::Asleep, std::memory_order_relaxed);
      if (!retried) {
        self.next = nullptr;
        (m_last ? m_last->next : m_first) = &self;
        m_last = &self;
      } else {
        self.next = m_first;
        m_first = &self;
        if (!m_last) m_last = &self;
        if (std::chrono::steady_clock::now() - since > kFairAfter) m_state.fetch_or(kHandOver, std::memory_order_relaxed);
      }
    }
    uint32_t woken;
    while ((woken = self.woken.load(std::memory_order_acquire)) == Waiter::Asleep)
      ::syscall(SYS_futex, &self.woken, FUTEX_WAIT_PRIVATE, uint32_t(Waiter::Asleep), nullptr, nullptr, 0);
    if (woken == Waiter::Granted) return;  // the holder's writes came with the grant
    retried = true;
  }
}

void ReentrantLock::Release() {
  Waiter* head = nullptr;
  uint32_t woken = Waiter::Retry;
  {
    std::lock_guard queue(m_queueMutex);
    head = m_first;
    m_first = head->next;
    if (!m_first) m_last = nullptr;
    const int queued = m_first ? kQueued : 0;
    if (m_state.load(std::memory_order_relaxed) & kHandOver) {
      woken = Waiter::Granted;
      m_state.store(kLocked | queued, std::memory_order_relaxed);
    } else {
      m_state.store(queued, std::memory_order_release);
    }
  }
  // The waiter may go on, and its word with it, as soon as it sees the store:
  // a wake of a word gone wakes no one that does not look at its word again.
  head->woken.store(woken, std::memory_order_release);
  ::syscall(SYS_futex, &head->woken, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Events ----------------------------------------------------------------------

EventDispatcher::EventDispatcher() : m_thread([this] { Loop(); }) {}

EventDispatcher::~EventDispatcher() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void EventDispatcher::Register(OAHandle handle, OAEventCallback callback, void* userData) {
  std::unique_lock lock(m_mutex);
  if (callback)
    m_callbacks[handle] = {callback, userData};
  else
    m_callbacks.erase(handle);
  std::erase_if(m_queue, [&](const Pending& p) { return p.handle == handle; });
  if (std::this_thread::get_id() != m_thread.get_id())
    m_done.wait(lock, [&] { return m_running != handle; });
}

std::function<void()> EventDispatcher::EventJob(OAEventCallback callback, void* userData, int32_t type,
                                                int32_t code, std::vector<QVariant> values) {
  return [=] {
    // Strings in the width the client chose when the event is delivered.
    std::deque<std::u16string> wide;
    std::deque<QByteArray> narrow;
    std::vector<OAField> fields(values.size());
    const bool useWide = LibraryUsesWideStrings();
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i].typeId() == QMetaType::QString) {
        const QString text = values[i].toString();
        fields[i].type = OA_TYPE_STRING;
        fields[i].value.asString = useWide ? static_cast<OAString>(wide.emplace_back(text.toStdU16String()).c_str())
                                           : narrow.emplace_back(text.toUtf8()).constData();
      } else {
        fields[i].type = OA_TYPE_INTEGER;
        fields[i].value.asInt = int32_t(values[i].toLongLong());
      }
    }
    const OAEvent record{
        .type = type, .code = code, .reserved = 0, .count = int32_t(fields.size()), .values = fields.data()};
    callback(&record, userData);
  };
}

void EventDispatcher::Post(OAHandle handle, int32_t type, int32_t code, const std::vector<QVariant>& values) {
  {
    std::lock_guard lock(m_mutex);
    auto it = m_callbacks.find(handle);
    if (it == m_callbacks.end()) return;
    m_queue.push_back({handle, EventJob(it->second.first, it->second.second, type, code, values)});
  }
  m_wake.notify_all();
}

void EventDispatcher::PostToAll(int32_t type, int32_t code) {
  {
    std::lock_guard lock(m_mutex);
    for (const auto& [handle, callback] : m_callbacks)
      m_queue.push_back({handle, EventJob(callback.first, callback.second, type, code, {})});
  }
  m_wake.notify_all();
}

void EventDispatcher::Run(OAHandle owner, std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back({owner, std::move(job)});
  }
  m_wake.notify_all();
}

void EventDispatcher::WaitFor(OAHandle owner) {
  std::unique_lock lock(m_mutex);
  if (std::this_thread::get_id() == m_thread.get_id()) return;
  m_done.wait(lock, [&] {
    return m_running != owner &&
           std::none_of(m_queue.begin(), m_queue.end(), [&](const Pending& p) { return p.handle == owner; });
  });
}

void EventDispatcher::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
    if (m_queue.empty()) return;
    Pending pending = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = pending.handle;
    lock.unlock();
    try {
      pending.job();
    } catch (...) {
      // A callback's failure is its own; the thread goes on.
    }
    lock.lock();
    m_running.reset();
    m_done.notify_all();
  }
}

// Server ----------------------------------------------------------------------

namespace {

// The data folder is its owner's only: made so; one that is not is left as
// it is, with a warning.
void PrepareDataDirectory(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) {
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir().mkpath(info.absolutePath());
    QDir().mkdir(path, owner);
    QFile::setPermissions(path, owner);  // whatever the umask took away
    return;
  }
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  if (info.permissions() & others)
    qCWarning(lcServer, "the data folder %s is open to other users than its owner; it is left as it is",
              qPrintable(path));
}

}  // namespace

EmbeddedServer& EmbeddedServer::Instance() {
  static EmbeddedServer server;
  return server;
}

EmbeddedServer::EmbeddedServer() : m_events(std::make_unique<EventDispatcher>()) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  m_passwords = std::make_unique<PasswordCheck>();
}

EmbeddedServer::~EmbeddedServer() {
  std::lock_guard lock(m_mutex);
  for (auto& [name, database] : m_open) {
    database->Close();
    if (!database->unfinished) continue;
    if (!database->postgres) {
      RemoveDatabaseFiles(UnfinishedPath(name));
      continue;
    }
    try {
      RemovePostgresDatabase({database->postgres->conninfo, PostgresUnfinishedSchema(database->postgres->schema)});
    } catch (const StorageError&) {
      // the next create of the name removes it
    }
  }
  m_open.clear();
}

void EmbeddedServer::CloseIfUnused(const std::shared_ptr<Database>& database) {
  std::lock_guard lock(m_mutex);
  auto it = m_open.find(database->Name());
  if (it == m_open.end() || it->second != database || database->unfinished || database->closing ||
      database->journal || database->HasSessions())
    return;
  database->Close();
  m_open.erase(it);
#ifdef __GLIBC__
  // What the database held goes back to the system, not to the spare memory of
  // whichever threads served it: a server that opens and closes databases all
  // day would otherwise keep the most it ever held.
  malloc_trim(0);
#endif
}

void EmbeddedServer::Start() {
  std::lock_guard lock(m_mutex);
  for (auto& [name, database] : m_open) database->Close();
  m_open.clear();
  m_checkedStores.clear();
  m_sessions.clear();
  m_dataDir = qEnvironmentVariable("ORVANE_DATA_DIR");
  if (m_dataDir.isEmpty())
    m_dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/fennmoor-quorvin/databases");
  PrepareDataDirectory(m_dataDir);
  m_started = true;
  m_stopped = false;
  ++m_generation;
}

void EmbeddedServer::Stop() {
  std::lock_guard lock(m_mutex);
  for (auto& [name, database] : m_open) database->Close();
  m_open.clear();
  m_checkedStores.clear();
  m_sessions.clear();
  m_started = false;
  m_stopped = true;
  ++m_generation;
  m_events->PostToAll(ovapievCommunicationFailure, 0);
}

bool EmbeddedServer::Running() {
  std::lock_guard lock(m_mutex);
  if (!m_started && !m_stopped) Start();
  return m_started;
}

QString EmbeddedServer::DataDirectory() {
  std::lock_guard lock(m_mutex);
  return Running() ? m_dataDir : QString();
}

std::vector<std::shared_ptr<const Schema>> EmbeddedServer::AllSchemas() {
  std::lock_guard lock(m_mutex);
  std::vector<std::shared_ptr<const Schema>> schemas{Schema::Builtin()};
  schemas.insert(schemas.end(), m_addedSchemas.begin(), m_addedSchemas.end());
  return schemas;
}

std::shared_ptr<const Schema> EmbeddedServer::SchemaNamed(const QString& name) {
  for (const auto& schema : AllSchemas())
    if (schema->Name() == name) return schema;
  return nullptr;
}

bool EmbeddedServer::AddSchema(std::shared_ptr<const Schema> schema) {
  std::lock_guard lock(m_mutex);
  if (SchemaNamed(schema->Name())) return false;
  m_addedSchemas.push_back(std::move(schema));
  return true;
}

std::shared_ptr<const Schema> EmbeddedServer::FindSchema(const QString& name, const QString& version) {
  auto schema = SchemaNamed(name);
  return schema && schema->Versions().contains(version) ? schema : nullptr;
}

std::vector<std::pair<QString, QString>> EmbeddedServer::Schemas() {
  std::vector<std::pair<QString, QString>> out;
  for (const auto& schema : AllSchemas())
    for (const QString& version : schema->Versions()) out.emplace_back(schema->Name(), version);
  return out;
}

QString EmbeddedServer::DatabasePath(const QString& name) { return m_dataDir + u'/' + name + kDatabaseSuffix; }

void EmbeddedServer::SetPostgresSettings(PostgresSettings settings) {
  std::lock_guard lock(m_mutex);
  m_processPostgres = std::move(settings);
}

PostgresSettings EmbeddedServer::PostgresPlaces() {
  std::lock_guard lock(m_mutex);
  PostgresSettings settings;
  QFile file(m_dataDir + u'/' + kPostgresSettingsFile);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly))
      throw StorageError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()).toStdString());
    QString error;
    std::optional<PostgresSettings> read = ParsePostgresSettings(file.readAll(), &error);
    if (!read) throw StorageError(QStringLiteral("%1 %2").arg(file.fileName(), error).toStdString());
    settings = std::move(*read);
  }
  // The process's settings go over the file's.
  for (const auto& [name, conninfo] : m_processPostgres.named) settings.named[name] = conninfo;
  if (!m_processPostgres.fallback.isEmpty()) settings.fallback = m_processPostgres.fallback;
  return settings;
}

std::optional<PostgresDatabase> EmbeddedServer::PostgresPlace(const QString& name, bool forNew) {
  const PostgresSettings settings = PostgresPlaces();
  const auto named = settings.named.find(name);
  QString conninfo = named != settings.named.end() ? named->second : QString();
  // A name with a database file stays in it.
  if (conninfo.isEmpty() && forNew && !QFile::exists(DatabasePath(name))) conninfo = settings.fallback;
  if (conninfo.isEmpty()) return std::nullopt;
  return PostgresDatabase{conninfo, PostgresSchemaFor(settings.prefix, name)};
}

bool EmbeddedServer::Stored(const QString& name) {
  if (!IsValidDatabaseName(name)) return false;
  if (const auto place = PostgresPlace(name, false)) return !PostgresStorageSchemaName(*place).isEmpty();
  return QFile::exists(DatabasePath(name));
}

void EmbeddedServer::RecordPostgresPlace(const QString& name, const PostgresDatabase& place) {
  const QString path = m_dataDir + u'/' + kPostgresSettingsFile;
  {
    QFile file(path);
    QString ignored;
    if (file.open(QIODevice::ReadOnly))
      if (const auto settings = ParsePostgresSettings(file.readAll(), &ignored)) {
        const auto named = settings->named.find(name);
        if (named != settings->named.end() && named->second == place.conninfo) return;
      }
  }
  QFile file(path);
  // Its owner's only, as the database files are.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner) ||
      file.write((name + QStringLiteral(" = ") + place.conninfo + u'\n').toUtf8()) < 0 || !file.flush())
    throw StorageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

QStringList EmbeddedServer::Databases(const QString& schemaName) {
  std::lock_guard lock(m_mutex);
  QStringList names;
  if (!Running()) return names;
  std::optional<PostgresSettings> settings;
  try {
    settings = PostgresPlaces();
  } catch (const StorageError& e) {
    qCWarning(lcServer, "%s: only the database files are listed", e.what());
  }
  for (const QString& file : QDir(m_dataDir).entryList({QStringLiteral("*") + kDatabaseSuffix}, QDir::Files, QDir::Name)) {
    const QString name = file.chopped(kDatabaseSuffix.size());
    if (settings && settings->named.count(name)) continue;  // it lives on PostgreSQL
    if (IsValidDatabaseName(name) && (m_open.count(name) ? m_open[name]->Meta()->Name()
                                                         : SqliteStorageSchemaName(DatabasePath(name))) == schemaName)
      names << name;
  }
  if (settings)
    for (const auto& [name, conninfo] : settings->named) {
      try {
        const QString stored = m_open.count(name) ? m_open[name]->Meta()->Name()
                                                  : PostgresStorageSchemaName({conninfo, PostgresSchemaFor(settings->prefix, name)});
        if (stored == schemaName && (!m_open.count(name) || !m_open[name]->unfinished)) names << name;
      } catch (const StorageError& e) {
        qCWarning(lcServer, "database %s is not listed: %s", qPrintable(name), e.what());
      }
    }
  names.sort();
  return names;
}

int32_t EmbeddedServer::CreateDatabase(const QString& schemaName, const QString& version, const QString& name,
                                       const QString& language, const Passwords& passwords, QString* error) {
  return Create(schemaName, version, name, language, nullptr, passwords, error, true);
}

int32_t EmbeddedServer::CreateDatabaseFromText(const QString& schemaName, const QString& version,
                                               const QString& name, const QString& fileName,
                                               const Passwords& passwords, QString* error, bool finish) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
    return OA_UNDEFINED;
  }
  return Create(schemaName, version, name, QStringLiteral("ENU"), &file, passwords, error, finish);
}

QString EmbeddedServer::UnfinishedPath(const QString& name) { return m_dataDir + u'/' + name + kUnfinishedSuffix; }

int32_t EmbeddedServer::Create(const QString& schemaName, const QString& version, const QString& name,
                               const QString& language, QIODevice* data, const Passwords& passwords,
                               QString* error, bool finish) {
  std::lock_guard lock(m_mutex);
  if (!Running()) {
    SetError(error, QStringLiteral("the server is not running"));
    return OA_COMMUNICATION_EXCEPTION;
  }
  auto schema = FindSchema(schemaName, version);
  if (!schema) {
    SetError(error, QStringLiteral("no schema %1 of version %2").arg(schemaName, version));
    return OA_UNDEFINED;
  }
  std::optional<PostgresDatabase> place;
  try {
    if (IsValidDatabaseName(name)) place = PostgresPlace(name, true);
    if (!IsValidDatabaseName(name) || m_open.count(name) || Stored(name) ||
        (place && !PostgresStorageSchemaName(*place).isEmpty())) {
      SetError(error, schema->Message(OA_INVALID_DB_NAME, u"ENU"));
      return OA_INVALID_DB_NAME;
    }
  } catch (const StorageError& e) {
    SetError(error, QString::fromUtf8(e.what()));
    return OA_UNDEFINED;
  }
  // Made under a name of its own, the database takes its name only once whole.
  const QString path = UnfinishedPath(name);
  try {
    std::unique_ptr<Storage> store;
    if (place) {
      const PostgresDatabase unfinished{place->conninfo, PostgresUnfinishedSchema(place->schema)};
      RemovePostgresDatabase(unfinished);  // what a create that did not end left
      store = OpenPostgresStorage(unfinished, schema, true, version, language);
    } else {
      RemoveDatabaseFiles(path);  // what a create that did not end left
      store = OpenSqliteStorage(path, schema, true, version, language);
    }
    auto database = std::make_shared<Database>(name, schema, std::move(store));
    database->unfinished = true;
    database->postgres = place;
    m_open[name] = database;
    if (data) LoadTextData(database->Store(), *database->Meta(), *data);
    AddAdministrator(*database);
    for (const auto& [user, password] : passwords) StorePassword(*database, user, password);
    CheckAdministratorPassword(*database, passwords);
    return finish ? FinishDatabase(name, error) : int32_t(OA_OK);
  } catch (const std::exception& e) {
    SetError(error, QString::fromUtf8(e.what()));
    DiscardDatabase(name);
    return OA_UNDEFINED;
  }
}

int32_t EmbeddedServer::FinishDatabase(const QString& name, QString* error) {
  std::lock_guard lock(m_mutex);
  auto it = m_open.find(name);
  if (it == m_open.end() || !it->second->unfinished) {
    SetError(error, QStringLiteral("no database %1 is being made").arg(name));
    return OA_INVALID_DB_NAME;
  }
  AddDomains(*it->second);
  const std::optional<PostgresDatabase> place = it->second->postgres;
  // Closed, its file is whole: SQLite folds the write-ahead file into it.
  it->second->Close();
  m_open.erase(it);
  if (place) {
    const PostgresDatabase unfinished{place->conninfo, PostgresUnfinishedSchema(place->schema)};
    QString why;
    try {
      // Named first: a line whose schema is not there names no database yet.
      RecordPostgresPlace(name, *place);
    } catch (const StorageError& e) {
      why = QString::fromUtf8(e.what());
    }
    if (why.isEmpty() && PublishPostgresDatabase(unfinished, place->schema, false, &why)) return OA_OK;
    SetError(error, QStringLiteral("%1 cannot take its name (made meanwhile?): %2").arg(name, why));
    try {
      RemovePostgresDatabase(unfinished);
    } catch (const StorageError& e) {
      qCWarning(lcServer, "database %s: the unfinished schema stays: %s", qPrintable(name), e.what());
    }
    return OA_INVALID_DB_NAME;
  }
  if (!PublishDatabaseFile(UnfinishedPath(name), DatabasePath(name))) {
    SetError(error, QStringLiteral("%1 cannot take its name (made meanwhile?)").arg(name));
    RemoveDatabaseFiles(UnfinishedPath(name));
    return OA_INVALID_DB_NAME;
  }
  return OA_OK;
}

void EmbeddedServer::DiscardDatabase(const QString& name) {
  std::lock_guard lock(m_mutex);
  auto it = m_open.find(name);
  std::optional<PostgresDatabase> place;
  if (it != m_open.end() && it->second->unfinished) {
    place = it->second->postgres;
    it->second->Close();
    m_open.erase(it);
  }
  if (place) {
    try {
      RemovePostgresDatabase({place->conninfo, PostgresUnfinishedSchema(place->schema)});
    } catch (const StorageError& e) {
      qCWarning(lcServer, "database %s: the unfinished schema stays: %s", qPrintable(name), e.what());
    }
    return;
  }
  RemoveDatabaseFiles(UnfinishedPath(name));
}

int32_t EmbeddedServer::AddText(const QString& name, QIODevice& data, QString* error) {
  std::lock_guard lock(m_mutex);
  if (!Running()) {
    SetError(error, QStringLiteral("the server is not running"));
    return OA_COMMUNICATION_EXCEPTION;
  }
  const auto database = OpenDatabase(name);
  if (!database) {
    SetError(error, QStringLiteral("no database %1").arg(name));
    return OA_INVALID_DB_NAME;
  }
  try {
    LoadTextData(database->Store(), *database->Meta(), data);
    // Ids handed out from memory come after the new objects'.
    database->SeeStoredIds(database->Store().NextFreeId());
    return OA_OK;
  } catch (const std::exception& e) {
    SetError(error, QString::fromUtf8(e.what()));
    return OA_UNDEFINED;
  }
}

std::shared_ptr<Database> EmbeddedServer::OpenStoredDatabase(const QString& name, const StoredFileOpened& opened) {
  if (const auto checked = m_checkedStores.find(name); checked != m_checkedStores.end()) return checked->second;
  if (!IsValidDatabaseName(name)) return nullptr;
  std::shared_ptr<const Schema> schema;
  const auto schemaNamed = [&](const QString& schemaName) { return schema = SchemaNamed(schemaName); };
  std::optional<PostgresDatabase> place;
  std::unique_ptr<Storage> store;
  try {
    place = PostgresPlace(name, false);
    if (place) store = OpenStoredPostgresStorage(*place, schemaNamed, opened);
  } catch (const StorageError& e) {
    qCWarning(lcServer, "database %s cannot be opened: %s", qPrintable(name), e.what());
    return nullptr;
  }
  if (!place) store = OpenStoredSqliteStorage(DatabasePath(name), schemaNamed, opened);
  if (!store) return nullptr;
  auto database = std::make_shared<Database>(name, schema, std::move(store));
  database->postgres = place;
  return database;
}

int32_t EmbeddedServer::CommitOutcome(const QString& databaseName, const QByteArray& id) {
  if (!Running()) return OA_COMMUNICATION_EXCEPTION;
  const auto database = OpenDatabase(databaseName);
  if (!database || database->Closed()) return OA_INVALID_DB_NAME;
  const bool landed = database->Store().HasCommit(id);
  if (!landed) database->ForgetCommit(id);
  CloseIfUnused(database);
  return landed ? int32_t(OA_OK) : int32_t(OA_INVALID_HANDLE);
}

std::shared_ptr<Database> EmbeddedServer::OpenDatabase(const QString& name) {
  auto it = m_open.find(name);
  if (it != m_open.end()) return it->second;
  auto database = OpenStoredDatabase(name);
  if (!database) return nullptr;
  m_checkedStores.erase(name);
  database->Scenarios().Load();
  AddDomains(*database);  // a database made before they were
  m_open[name] = database;
  return database;
}

void EmbeddedServer::SeeOtherWrites() {
  // Nothing here opens or closes a database.
  for (const auto& [name, database] : m_open) {
    try {
      database->SeeOtherWrites();
    } catch (const std::exception& e) {
      // The call's answer stands; what could not be read is read at the next change.
      qCWarning(lcServer) << "database" << name << ": other writers' commits not seen:" << e.what();
    }
  }
}

void EmbeddedServer::SaveChangedScenarios() {
  while (!m_unsavedScenarios.empty()) {
    if (const auto scenarios = m_unsavedScenarios.back().lock()) scenarios->SaveChanged();
    m_unsavedScenarios.pop_back();
  }
}

int32_t EmbeddedServer::CheckLogOnPassword(const QString& databaseName, const QString& schemaName,
                                           const QString& userName, const QString& password, const QString& rootName,
                                           int32_t& userId, QByteArray& hash) {
  if (!Running()) return OA_COMMUNICATION_EXCEPTION;
  const auto database = OpenDatabase(databaseName);
  if (!database || database->Meta()->Name() != schemaName || database->closing) return OA_INVALID_DB_NAME;
  if (!rootName.isEmpty() && rootName != u"Root" && !database->Scenarios().Find(rootName)) return OA_NO_SUCH_SCENARIO;
  const auto user = FindUser(*database, userName);
  if (!user) return OA_USER_NOT_FOUND;
  userId = user->first;
  hash = database->Store().PasswordHash(user->second).toLatin1();
  // The slow check of the password lets the other sessions' calls go on
  // meanwhile.
  const uint64_t generation = m_generation;
  bool matches = false;
  m_mutex.Unlocked([&] { matches = m_passwords->Matches(hash, password.toUtf8()); });
  if (!matches) return OA_INVALID_PASSWORD;
  if (!Running() || m_generation != generation) return OA_COMMUNICATION_EXCEPTION;
  return OA_OK;
}

int32_t EmbeddedServer::CheckPassword(const QString& databaseName, const QString& schemaName,
                                      const QString& userName, const QString& password) {
  std::lock_guard lock(m_mutex);
  // Of a database not open yet the slow check starts on the hash stored for
  // the name as given as soon as the file is open: before the file's schema is
  // built, its scenarios read and its user looked up; a logon meanwhile opens
  // the database from the store this check opened.
  if (Running() && !m_open.count(databaseName)) {
    QByteArray hash;
    const QByteArray utf8 = password.toUtf8();
    std::future<bool> slow;
    const auto startSlow = [&] {
      if (!hash.isEmpty())
        slow = std::async(std::launch::async, [this, &hash, &utf8] { return m_passwords->Matches(hash, utf8); });
    };
    std::shared_ptr<Database> stored =
        OpenStoredDatabase(databaseName, [&](const QString& storedSchema, const StoredPasswordHashes& hashes) {
          if (!schemaName.isEmpty() && storedSchema != schemaName) return;
          hash = hashes(userName).toLatin1();
          startSlow();
        });
    if (stored && !schemaName.isEmpty() && stored->Meta()->Name() != schemaName) stored = nullptr;
    if (stored && !slow.valid()) {  // the store of a check still running
      hash = stored->Store().PasswordHash(userName).toLatin1();
      startSlow();
    }
    if (slow.valid()) {
      if (stored) {
        m_checkedStores.emplace(databaseName, stored);
        // The database opens for the logon to come (its scenarios and
        // domains need no password) while the slow check runs beside.
        try {
          // The user's privileges too: the logon finds them read.
          if (const auto opened = OpenDatabase(databaseName))
            if (const auto user = FindUser(*opened, userName); user && !IsAdministrator(*opened, user->first))
              opened->PrivilegesOf(user->first);
        } catch (const StorageError&) {
          // the check's logon opens it again and says why
        }
      }
      bool matches = false;
      m_mutex.Unlocked([&] { matches = slow.get(); });
      // Nothing the check opened stays beyond it.
      if (const auto left = m_checkedStores.find(databaseName); left != m_checkedStores.end() && left->second == stored)
        m_checkedStores.erase(left);
      // Failed against the user's own hash, the password fails as the full check would.
      if (!matches && stored)
        if (const auto user = FindUser(*stored, userName);
            user && stored->Store().PasswordHash(user->second).toLatin1() == hash)
          return OA_INVALID_PASSWORD;
    }
  }
  // No schema named: the database's own.
  QString schema = schemaName;
  if (schema.isEmpty()) {
    const auto database = Running() ? OpenDatabase(databaseName) : nullptr;
    if (!database) return Running() ? int32_t(OA_INVALID_DB_NAME) : int32_t(OA_COMMUNICATION_EXCEPTION);
    schema = database->Meta()->Name();
  }
  int32_t userId = 0;
  QByteArray hash;
  return CheckLogOnPassword(databaseName, schema, userName, password, QString(), userId, hash);
}

uint64_t EmbeddedServer::SlowPasswordChecks() const { return m_passwords->SlowChecks(); }

int32_t EmbeddedServer::LogOn(const QString& databaseName, const QString& schemaName, const QString& userName,
                              const QString& password, const QString& rootName, std::shared_ptr<Session>& session) {
  std::lock_guard lock(m_mutex);
  int32_t userId = 0;
  QByteArray hash;
  if (const int32_t status = CheckLogOnPassword(databaseName, schemaName, userName, password, rootName, userId, hash))
    return status;
  // What the check read is read again after it.
  const auto database = OpenDatabase(databaseName);
  if (!database || database->closing) return OA_INVALID_DB_NAME;
  const auto again = FindUser(*database, userName);
  if (!again || again->first != userId) return OA_USER_NOT_FOUND;
  if (database->Store().PasswordHash(again->second).toLatin1() != hash) return OA_INVALID_PASSWORD;
  if (!rootName.isEmpty() && rootName != u"Root" && !database->Scenarios().Find(rootName)) return OA_NO_SUCH_SCENARIO;
  session = std::make_shared<Session>();
  session->database = database;
  session->userId = userId;
  session->userName = again->second;
  session->isAdmin = IsAdministrator(*database, userId);
  session->readOnly = MayOnlyRead(*database, userId);
  session->classRights = ClassRights(*database, userId);
  session->serviceRights = ServiceRights(*database, userId);
  if (rootName != u"Root") session->rootName = rootName;
  session->logonTime = QDateTime::currentSecsSinceEpoch();
  // A private scenario of another is not there for a user; a restricted one only to read.
  if (const Scenario* scenario = session->InActualPlan() ? nullptr : database->Scenarios().Find(rootName)) {
    const int32_t access = Scenarios::AccessOf(*scenario, *session);
    if (access == 1) {
      session.reset();
      return OA_NO_SUCH_SCENARIO;
    }
    if (access == 2) session->readOnly = true;
  }
  session->ReadPrivileges();
  // A user the privileges allow no write where it works only reads.
  if (session->privileges && !session->privileges->WritesSomething(session->InActualPlan())) session->readOnly = true;
  database->AddSession(session);
  // The database's signals are watched while it is open, and its jobs run.
  try {
    DatabaseSignals(database);
  } catch (const StorageError&) {
    // Read again at the next logon.
    database->signalsRead = false;
  }
  try {
    DatabaseJobs(database);
  } catch (const StorageError& e) {
    qCWarning(lcServer, "database %s: no job runner: %s", qPrintable(database->Name()), e.what());
  }
  std::erase_if(m_sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
  m_sessions.push_back(session);
  return OA_OK;
}

void EmbeddedServer::RecordLogon(Session& session) {
  const qint64 at = std::exchange(session.logonTime, 0);
  const std::shared_ptr<Database> database = session.database;
  if (!at || session.server || !database || database->closing || database->Closed()) return;
  try {
    auto root = std::make_shared<RootTransaction>(database, QStringLiteral("Root"));
    ReadWriteTransaction t(root, nullptr, QStringLiteral("Logon"), 0, false);
    const ClassDef* cls = t.ClassOf(session.userId);
    const FieldDef* field = cls ? cls->Field(u"lastLogin") : nullptr;
    if (!field) return;
    // A later logon of the user that ended first stays the last one.
    if (const auto row = t.Read(session.userId, cls);
        row && field->index >= 0 && size_t(field->index) < row->values.size() &&
        row->values[size_t(field->index)].toLongLong() >= at)
      return;
    const FieldValue write{field, QVariant(at)};
    if (t.SetByServer(session.userId, FieldValues(&write, 1)) == OA_OK && t.Commit(false, {}) != OA_OK)
      qCWarning(lcServer, "database %s: the logon of %s was not recorded", qPrintable(database->Name()),
                qPrintable(session.userName));
  } catch (const StorageError& e) {
    qCWarning(lcServer, "database %s: the logon was not recorded: %s", qPrintable(database->Name()), e.what());
  }
}

int32_t EmbeddedServer::AddSecurityDomains(const QString& name) {
  std::lock_guard lock(m_mutex);
  if (!Running()) return OA_COMMUNICATION_EXCEPTION;
  const auto database = OpenDatabase(name);
  if (!database) return OA_INVALID_DB_NAME;
  AddDomains(*database);
  return OA_OK;
}

bool EmbeddedServer::AdministratorLoggedOn(const QString& database) {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_sessions.begin(), m_sessions.end(), [&](const std::weak_ptr<Session>& weak) {
    const auto session = weak.lock();
    return session && !session->ended && session->isAdmin && session->database->Name() == database &&
           CallerScope::Holds(*session);
  });
}

namespace {
thread_local CallerScope* t_callerScope = nullptr;
}  // namespace

CallerScope::CallerScope(std::function<bool(const Session&)> holds) : m_holds(std::move(holds)), m_outer(t_callerScope) {
  t_callerScope = this;
}

CallerScope::~CallerScope() { t_callerScope = m_outer; }

bool CallerScope::Holds(const Session& session) { return !t_callerScope || t_callerScope->m_holds(session); }

}  // namespace orvane
