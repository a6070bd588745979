// The storage interface on SQLite and on PostgreSQL: the same calls give the
// same answers; and two PostgreSQL stores on one database see each other's
// commits. The PostgreSQL cases start a throwaway cluster
// (scripts/pg-cluster.sh), or use the one ORVANE_TEST_POSTGRES names.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <link.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <thread>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Condition.h"
#include "orvane/server/OutValue.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Storage.h"

namespace {

using orvane::ClassDef;
using orvane::Storage;
using orvane::StoredValue;

// Wide has more fields than a function of SQLite takes arguments.
std::shared_ptr<const orvane::Schema> TestSchema() {
  static const auto schema = [] {
    QByteArray wide;
    for (int i = 0; i < 130; ++i)
      wide += QByteArray(i ? ", " : "") + R"({"name": "w)" + QByteArray::number(i) + R"(", "type": "integer"})";
    return orvane::Schema::FromJson(R"({"name": "PgTest", "versions": ["1"], "classes": [
      {"name": "Site", "id": 1, "fields": [
        {"name": "name", "type": "string", "size": 40},
        {"name": "itemsPV", "type": "index", "class": "Item", "detail": "siteP"}]},
      {"name": "Tag", "id": 2, "fields": [{"name": "name", "type": "string", "size": 40}]},
      {"name": "Item", "id": 3, "indexes": {"byCode": ["code"]}, "fields": [
        {"name": "code", "type": "string", "size": 40},
        {"name": "qty", "type": "integer"},
        {"name": "price", "type": "double"},
        {"name": "active", "type": "boolean"},
        {"name": "due", "type": "dateTime"},
        {"name": "count", "type": "unsigned"},
        {"name": "blob", "type": "binary"},
        {"name": "siteP", "type": "reference", "class": "Site"},
        {"name": "tagsPV", "type": "index", "class": "Tag"}]},
      {"name": "Special", "id": 4, "parent": "Item", "fields": [{"name": "extra", "type": "integer"}]},
      {"name": "ALongClassNameThatGoesOnAndOnPastWhatPostgreSQLKeeps", "id": 5, "fields": [
        {"name": "aFieldNameLongEnoughThatTheLinkTableNameIsCutShortPV", "type": "index", "class": "Tag"},
        {"name": "aFieldNameLongEnoughThatTheLinkTableNameIsCutShortTooPV", "type": "index", "class": "Tag"}]},
      {"name": "Wide", "id": 6, "fields": [)" + wide + "]}]}");
  }();
  return schema;
}

// A row of values by field index, as the transactions hand them to a store.
struct TestRow final : orvane::StoredRow {
  TestRow(int32_t id, std::vector<QVariant> values) : id(id), values(std::move(values)) {
    for (const QVariant& v : this->values) utf8.push_back(v.typeId() == QMetaType::QString ? v.toString().toUtf8() : QByteArray());
  }
  int32_t Id() const override { return id; }
  StoredValue Value(int i) const override {
    const QVariant& v = values[size_t(i)];
    StoredValue s;
    if (v.isNull()) return s;
    switch (v.typeId()) {
      case QMetaType::Double: s.kind = StoredValue::Real; s.real = v.toDouble(); break;
      case QMetaType::QString: s.kind = StoredValue::Text; s.bytes = utf8[size_t(i)]; break;
      case QMetaType::QByteArray:
        s.kind = StoredValue::Bytes;
        s.bytes = QByteArrayView(*static_cast<const QByteArray*>(v.constData()));
        break;
      default: s.kind = StoredValue::Integer; s.integer = v.toLongLong(); break;
    }
    return s;
  }
  int32_t id;
  std::vector<QVariant> values;
  std::vector<QByteArray> utf8;
};

// Values of an Item (or Special) by field name; the rest null.
std::vector<QVariant> ItemValues(const ClassDef& cls, std::initializer_list<std::pair<const char*, QVariant>> named) {
  std::vector<QVariant> values(cls.fields.size());
  for (const auto& [name, value] : named) values[size_t(cls.FieldIndex(cls.Field(QString::fromLatin1(name))))] = value;
  return values;
}

// A throwaway cluster for the whole run of this executable, started at the first need.
class PostgresCluster : public ::testing::Environment {
 public:
  static inline QString conninfo;
  static inline QString skipped;  // why there is none

  // Whether there is a cluster (else skipped says why).
  static bool Ready() {
    if (!instance->m_tried) instance->Start();
    return !conninfo.isEmpty();
  }
  static inline PostgresCluster* instance = nullptr;
  PostgresCluster() { instance = this; }

  void Start() {
    m_tried = true;
    if (qEnvironmentVariableIsSet("ORVANE_TEST_POSTGRES")) {
      conninfo = qEnvironmentVariable("ORVANE_TEST_POSTGRES");
      return;
    }
    // Run as root, the server runs as another user, which must reach the folder.
    QString base = QDir::tempPath();
    if (::geteuid() == 0 && !(QFile::permissions(base) & QFileDevice::ExeOther)) base = QStringLiteral("/tmp");
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/orvane-pg-XXXXXX"));
    if (::geteuid() == 0) QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner | QFileDevice::ExeOther);
    m_cluster = m_dir->path() + QStringLiteral("/cluster");
    QProcess start;
    // The script stops the cluster also if this process dies first.
    start.start(Script(), {QStringLiteral("start"), m_cluster, QString::number(::getpid())});
    start.waitForFinished(120000);
    if (start.exitCode() == 3) {
      skipped = QStringLiteral("no PostgreSQL server programs found (initdb, pg_ctl): the PostgreSQL cases are skipped");
      return;
    }
    if (start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
      skipped = QStringLiteral("the throwaway PostgreSQL cluster did not start: ") +
                QString::fromUtf8(start.readAllStandardError());
      m_started = true;  // stop what there is
      return;
    }
    m_started = true;
    conninfo = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
  }
  void TearDown() override {
    if (!m_started) return;
    QProcess stop;
    stop.start(Script(), {QStringLiteral("stop"), m_cluster});
    stop.waitForFinished(60000);
  }

 private:
  static QString Script() { return QStringLiteral(OV_SOURCE_DIR "/scripts/pg-cluster.sh"); }
  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_cluster;
  bool m_tried = false;
  bool m_started = false;
};

const auto* const kCluster = ::testing::AddGlobalTestEnvironment(new PostgresCluster);

// A PostgreSQL schema of its own per store made.
orvane::PostgresDatabase NewDatabase() {
  static std::atomic<int> made{0};
  return {PostgresCluster::conninfo, QStringLiteral("t%1_%2").arg(::getpid()).arg(++made)};
}

// libpq for the test's own SQL, loaded at its first use as the store loads it:
// this executable does not link it, so that LibpqComesWithTheFirstStore sees
// when the store brings it.
struct TestLibpq {
#define OV_TEST_PQ(X) X(PQconnectdb) X(PQstatus) X(PQerrorMessage) X(PQexec) X(PQresultStatus) \
  X(PQresultErrorMessage) X(PQntuples) X(PQgetvalue) X(PQclear) X(PQfinish)
#define OV_TEST_PQ_FIELD(name) decltype(&::name) name = nullptr;
  OV_TEST_PQ(OV_TEST_PQ_FIELD)
#undef OV_TEST_PQ_FIELD
  static const TestLibpq& Get() {
    static const TestLibpq pq = [] {
      TestLibpq loaded;
      void* handle = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
      if (!handle) throw std::runtime_error(::dlerror());
#define OV_TEST_PQ_FIND(name) loaded.name = reinterpret_cast<decltype(loaded.name)>(::dlsym(handle, #name));
      OV_TEST_PQ(OV_TEST_PQ_FIND)
#undef OV_TEST_PQ_FIND
      return loaded;
    }();
    return pq;
  }
#undef OV_TEST_PQ
};

// Runs SQL of the test's own on the cluster (what another tool would do to the database).
void Sql(const QString& sql) {
  const TestLibpq& pq = TestLibpq::Get();
  PGconn* conn = pq.PQconnectdb(PostgresCluster::conninfo.toUtf8().constData());
  ASSERT_EQ(pq.PQstatus(conn), CONNECTION_OK) << pq.PQerrorMessage(conn);
  PGresult* r = pq.PQexec(conn, sql.toUtf8().constData());
  EXPECT_TRUE(pq.PQresultStatus(r) == PGRES_COMMAND_OK || pq.PQresultStatus(r) == PGRES_TUPLES_OK)
      << pq.PQresultErrorMessage(r);
  pq.PQclear(r);
  pq.PQfinish(conn);
}

// The first value of what the test's own SQL answers, as text.
std::string SqlValue(const QString& sql) {
  const TestLibpq& pq = TestLibpq::Get();
  PGconn* conn = pq.PQconnectdb(PostgresCluster::conninfo.toUtf8().constData());
  PGresult* r = pq.PQexec(conn, sql.toUtf8().constData());
  std::string value = pq.PQresultStatus(r) == PGRES_TUPLES_OK && pq.PQntuples(r) ? pq.PQgetvalue(r, 0, 0)
                                                                                 : pq.PQresultErrorMessage(r);
  pq.PQclear(r);
  pq.PQfinish(conn);
  return value;
}

// Whether a library whose file name holds this is mapped in the process.
bool Mapped(const char* fileName) {
  struct Search {
    const char* name;
    bool found;
  } search{fileName, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

enum class Kind { Sqlite, Postgres };

class StorageTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Postgres && !PostgresCluster::Ready())
      GTEST_SKIP() << PostgresCluster::skipped.toStdString();
    store = Open();
  }
  void TearDown() override {
    store.reset();
    if (!database.schema.isEmpty()) orvane::RemovePostgresDatabase(database);
  }
  std::unique_ptr<Storage> Open() {
    if (GetParam() == Kind::Sqlite)
      return orvane::OpenSqliteStorage(dir.filePath(QStringLiteral("db.sqlite")), schema, true, QStringLiteral("7"),
                                       QStringLiteral("ENU"));
    database = NewDatabase();
    return orvane::OpenPostgresStorage(database, schema, true, QStringLiteral("7"), QStringLiteral("ENU"));
  }
  const ClassDef& Class(const char* name) const { return *schema->Class(QString::fromLatin1(name)); }
  int Index(const char* cls, const char* field) const {
    return Class(cls).FieldIndex(Class(cls).Field(QString::fromLatin1(field)));
  }
  void Put(const char* cls, int32_t id, std::initializer_list<std::pair<const char*, QVariant>> named,
           qint64 version = 1) {
    const TestRow row(id, ItemValues(Class(cls), named));
    store->Begin();
    store->Insert(Class(cls), row, version);
    store->Commit();
  }

  QTemporaryDir dir;
  std::shared_ptr<const orvane::Schema> schema = TestSchema();
  orvane::PostgresDatabase database;
  std::unique_ptr<Storage> store;
};

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::Sqlite ? "Sqlite" : "Postgres";
}

// Every field type goes in and comes back as the SQLite store hands it out:
// integers, reals, UTF-8 texts, bytes with zero bytes, booleans as 0/1,
// dates as seconds (before 1970 too), nulls as null.
TEST_P(StorageTest, InsertedValuesReadBackAsTheyWereGiven) {
  const ClassDef& item = Class("Item");
  const QByteArray bytes("a\0b\xff", 4);
  Put("Site", 1, {{"name", QStringLiteral("North")}});
  Put("Item", 2,
      {{"code", QStringLiteral("Grüße ✓")}, {"qty", qint64(-7)}, {"price", 2.5}, {"active", qint64(1)},
       {"due", qint64(-86401)}, {"count", qint64(4000000000)}, {"blob", bytes}, {"siteP", qint64(1)}},
      3);
  Put("Item", 3, {{"code", QStringLiteral("")}});
  const auto row = store->Read(2);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->cls, &item);
  EXPECT_EQ(row->version, 3);
  const std::pair<const char*, QVariant> expected[] = {
      {"code", QStringLiteral("Grüße ✓")}, {"qty", qint64(-7)}, {"price", 2.5}, {"active", qint64(1)},
      {"due", qint64(-86401)}, {"count", qint64(4000000000)}, {"blob", bytes}, {"siteP", qint64(1)}};
  for (const auto& [name, value] : expected) {
    const QVariant& got = row->values[size_t(Index("Item", name))];
    EXPECT_EQ(got.typeId(), value.typeId()) << name;
    EXPECT_EQ(got, value) << name;
  }
  const auto empty = store->Read(3, &item);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->values[size_t(Index("Item", "code"))], QVariant(QString()));
  EXPECT_FALSE(empty->values[size_t(Index("Item", "code"))].isNull());
  EXPECT_TRUE(empty->values[size_t(Index("Item", "qty"))].isNull());
  EXPECT_TRUE(empty->values[size_t(Index("Item", "blob"))].isNull());

  EXPECT_FALSE(store->Read(99));
  EXPECT_FALSE(store->Read(1, &item));  // a Site
  EXPECT_EQ(store->ClassOf(1), &Class("Site"));
  EXPECT_EQ(store->ClassOf(99), nullptr);
  EXPECT_EQ(store->NextFreeId(), 4);
  EXPECT_EQ(store->Version(item, 2), 3);
  EXPECT_EQ(store->Version(Class("Site"), 2), std::nullopt);
  EXPECT_EQ(store->Property(QStringLiteral("schema")), QStringLiteral("PgTest"));
  EXPECT_EQ(store->Property(QStringLiteral("version")), QStringLiteral("7"));
  EXPECT_EQ(store->Property(QStringLiteral("language")), QStringLiteral("ENU"));
}

// ReadMany and Scan answer in the order of the ids asked, leave out what is
// not there (or of another class), and read only the fields asked; ScanOut
// puts each row at its place with its version.
TEST_P(StorageTest, ReadManyScanAndScanOutFollowTheIdsAsked) {
  const ClassDef& item = Class("Item");
  for (int32_t id : {10, 11, 12, 13}) Put("Item", id, {{"code", QStringLiteral("c%1").arg(id)}, {"qty", qint64(id)}}, id);
  Put("Special", 14, {{"code", QStringLiteral("s")}});
  const std::vector<int32_t> asked{13, 99, 10, 14, 12};
  std::vector<bool> fields(item.fields.size());
  fields[size_t(Index("Item", "qty"))] = true;
  const auto rows = store->ReadMany(item, asked, &fields);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, 13);
  EXPECT_EQ(rows[1].id, 10);
  EXPECT_EQ(rows[2].id, 12);
  EXPECT_EQ(rows[0].version, 13);
  EXPECT_EQ(rows[0].values[size_t(Index("Item", "qty"))], QVariant(qint64(13)));
  EXPECT_TRUE(rows[0].values[size_t(Index("Item", "code"))].isNull());

  const std::vector<int32_t> sorted{10, 12, 13, 50};
  const int fieldIndexes[] = {Index("Item", "code"), Index("Item", "qty"), -1};
  const int32_t types[] = {OA_TYPE_STRING, OA_TYPE_INTEGER, OA_TYPE_INTEGER};
  uint8_t stored[4] = {};
  qint64 versions[4] = {};
  OAField values[12] = {};
  orvane::TextArena texts;
  std::vector<bool> read(item.fields.size());
  read[size_t(fieldIndexes[0])] = read[size_t(fieldIndexes[1])] = true;
  store->ScanOut(item, sorted, read, {fieldIndexes, types, 3, stored, versions, values, &texts, false});
  EXPECT_EQ(std::vector<int>(stored, stored + 4), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(versions[1], 12);
  EXPECT_STREQ(static_cast<const char*>(values[3].value.asString), "c12");
  EXPECT_EQ(values[4].value.asInt, 12);
  EXPECT_EQ(values[7].value.asInt, 13);

  EXPECT_EQ(store->Extent(item), (std::vector<int32_t>{10, 11, 12, 13, 14}));
  EXPECT_EQ(*store->IdsOfClass(item), (std::vector<int32_t>{10, 11, 12, 13}));
}

// ScanOut of ids far apart, where the rows passed over reach four times the
// ids and the rest are read one by one, and of more fields than a function
// of SQLite takes: the rows asked, each at its place, the others left out.
TEST_P(StorageTest, ScanOutOfIdsFarApartAndOfManyFields) {
  const ClassDef& item = Class("Item");
  for (int32_t id = 20; id <= 60; ++id) Put("Item", id, {{"code", QStringLiteral("c%1").arg(id)}}, id);
  Put("Special", 61, {{"code", QStringLiteral("s")}});
  const std::vector<int32_t> asked{20, 21, 59, 61, 99};
  const int codeField = Index("Item", "code");
  const int32_t types[] = {OA_TYPE_STRING};
  uint8_t stored[5] = {};
  qint64 versions[5] = {};
  OAField values[5] = {};
  orvane::TextArena texts;
  std::vector<bool> read(item.fields.size());
  read[size_t(codeField)] = true;
  store->ScanOut(item, asked, read, {&codeField, types, 1, stored, versions, values, &texts, false});
  EXPECT_EQ(std::vector<int>(stored, stored + 5), (std::vector<int>{1, 1, 1, 0, 0}));
  EXPECT_EQ(std::vector<qint64>(versions, versions + 3), (std::vector<qint64>{20, 21, 59}));
  EXPECT_STREQ(static_cast<const char*>(values[1].value.asString), "c21");
  EXPECT_STREQ(static_cast<const char*>(values[2].value.asString), "c59");

  const ClassDef& wide = Class("Wide");
  const size_t count = wide.fields.size();
  ASSERT_EQ(count, 130u);
  for (int32_t id : {70, 71, 72}) {
    std::vector<QVariant> row(count);
    for (size_t i = 0; i < count; ++i) row[i] = qint64(id) * 1000 + qint64(i);
    store->Begin();
    store->Insert(wide, TestRow(id, row), 1);
    store->Commit();
  }
  std::vector<int> fieldIndexes(count);
  std::iota(fieldIndexes.begin(), fieldIndexes.end(), 0);
  const std::vector<int32_t> integers(count, OA_TYPE_INTEGER);
  std::vector<OAField> wideValues(2 * count);
  uint8_t wideStored[2] = {};
  qint64 wideVersions[2] = {};
  store->ScanOut(wide, std::vector<int32_t>{70, 72}, std::vector<bool>(count, true),
                 {fieldIndexes.data(), integers.data(), count, wideStored, wideVersions, wideValues.data(), &texts,
                  false});
  EXPECT_EQ(wideStored[0] + wideStored[1], 2);
  EXPECT_EQ(wideValues[0].value.asInt, 70000);
  EXPECT_EQ(wideValues[count + 129].value.asInt, 72129);
}

// Update writes only when the stored version is still the base, and only
// the fields marked; removing takes the object's links with it.
TEST_P(StorageTest, UpdateChecksTheBaseVersionAndRemoveTakesTheLinks) {
  const ClassDef& item = Class("Item");
  const orvane::FieldDef& tags = *item.Field(u"tagsPV");
  Put("Item", 1, {{"code", QStringLiteral("a")}, {"qty", qint64(1)}}, 5);
  Put("Tag", 2, {});
  Put("Tag", 3, {});
  const TestRow changed(1, ItemValues(item, {{"code", QStringLiteral("b")}, {"qty", qint64(2)}}));
  const uint64_t qtyOnly = uint64_t(1) << Index("Item", "qty");
  store->Begin();
  EXPECT_FALSE(store->Update(item, changed, 7, 4, qtyOnly));  // stale base
  EXPECT_TRUE(store->Update(item, changed, 6, 5, qtyOnly));
  EXPECT_FALSE(store->Update(item, changed, 7, 5, qtyOnly));  // 5 is stale now
  EXPECT_FALSE(store->Update(item, TestRow(42, changed.values), 2, 1, qtyOnly));  // no such object
  store->AddLink(tags, 1, 2);
  store->AddLink(tags, 1, 3);
  store->AddLink(tags, 1, 3);  // once is enough
  store->Commit();
  auto row = store->Read(1);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->version, 6);
  EXPECT_EQ(row->values[size_t(Index("Item", "qty"))], QVariant(qint64(2)));
  EXPECT_EQ(row->values[size_t(Index("Item", "code"))], QVariant(QStringLiteral("a")));
  EXPECT_EQ(store->Version(item, 1), 6);
  EXPECT_EQ(store->Members(tags, 1), (std::vector<int32_t>{2, 3}));

  store->Begin();
  store->RemoveLink(tags, 1, 2);
  store->Remove(3);
  store->Commit();
  EXPECT_EQ(store->Members(tags, 1), std::vector<int32_t>{});
  EXPECT_EQ(store->ClassOf(3), nullptr);
  EXPECT_EQ(store->Extent(Class("Tag")), std::vector<int32_t>{2});
}

// A rollback undoes the inserts, updates, removals and links since Begin,
// in the store and in its class index; a taken id is refused.
TEST_P(StorageTest, RollbackUndoesEverythingSinceBegin) {
  const ClassDef& item = Class("Item");
  const orvane::FieldDef& tags = *item.Field(u"tagsPV");
  Put("Item", 1, {{"qty", qint64(1)}});
  Put("Tag", 2, {});
  store->Begin();
  store->Insert(item, TestRow(5, ItemValues(item, {})), 1);
  store->Update(item, TestRow(1, ItemValues(item, {{"qty", qint64(9)}})), 2, 1, ~uint64_t(0));
  store->Remove(2);
  EXPECT_EQ(store->Extent(Class("Tag")), std::vector<int32_t>{}) << "the list read again without it";
  store->AddLink(tags, 1, 5);
  EXPECT_THROW(store->Insert(Class("Tag"), TestRow(1, {QVariant()}), 1), orvane::StorageError);
  store->Rollback();
  EXPECT_EQ(store->ClassOf(5), nullptr);
  EXPECT_EQ(store->ClassOf(2), &Class("Tag"));
  EXPECT_EQ(store->Version(item, 1), 1);
  EXPECT_EQ(store->Read(1)->values[size_t(Index("Item", "qty"))], QVariant(qint64(1)));
  EXPECT_EQ(store->Members(tags, 1), std::vector<int32_t>{});
  EXPECT_EQ(store->NextFreeId(), 3);
  EXPECT_EQ(store->Extent(Class("Tag")), std::vector<int32_t>{2});
}

// A write the database refuses inside a transaction, its error left
// aside by the caller: SQLite commits the rest; PostgreSQL cannot, and its
// commit throws rather than answer a commit that stored nothing.
TEST_P(StorageTest, ACommitAfterAWriteTheDatabaseRefusedIsNoSilentSuccess) {
  const ClassDef& item = Class("Item");
  Put("Item", 1, {});
  store->Begin();
  store->SetPasswordHash(QStringLiteral("u"), QStringLiteral("h"));
  std::vector<QVariant> bad = ItemValues(item, {});
  bad[size_t(Index("Item", "code"))] = QByteArray("\xff\xfe");  // no UTF-8 text
  bool refused = false;
  try {
    store->Update(item, TestRow(1, bad), 2, 1, ~uint64_t(0));
  } catch (const orvane::StorageError&) {
    refused = true;
  }
  EXPECT_EQ(refused, GetParam() == Kind::Postgres);
  if (GetParam() == Kind::Sqlite) {
    store->Commit();
    EXPECT_EQ(store->PasswordHash(QStringLiteral("u")), QStringLiteral("h"));
    return;
  }
  EXPECT_THROW(store->Commit(), orvane::StorageError);
  store->Rollback();
  EXPECT_EQ(store->PasswordHash(QStringLiteral("u")), QString());
  EXPECT_EQ(store->Version(item, 1), 1);
}

// Many rows at once (runs of one statement and the rest one by one).
TEST_P(StorageTest, InsertManyStoresEveryRow) {
  const ClassDef& item = Class("Item");
  std::vector<TestRow> rows;
  for (int32_t id = 1; id <= 700; ++id) rows.emplace_back(id, ItemValues(item, {{"qty", qint64(id * 2)}}));
  std::vector<Storage::NewRow> batch;
  for (const TestRow& r : rows) batch.push_back({&r, 3});
  store->Begin();
  store->InsertMany(item, batch);
  store->Commit();
  EXPECT_EQ(store->Extent(item).size(), 700u);
  EXPECT_EQ(store->NextFreeId(), 701);
  const auto last = store->Read(700);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->version, 3);
  EXPECT_EQ(last->values[size_t(Index("Item", "qty"))], QVariant(qint64(1400)));
}

// Lookups by a field's value (case folded or not), by references and by a
// 1-N index's detail reference; over a class and its descendants.
TEST_P(StorageTest, FindByFieldReferencesAndMembers) {
  const ClassDef& item = Class("Item");
  Put("Site", 1, {});
  Put("Site", 2, {});
  Put("Item", 3, {{"code", QStringLiteral("Abc")}, {"siteP", qint64(1)}});
  Put("Special", 4, {{"code", QStringLiteral("abc")}, {"siteP", qint64(2)}});
  Put("Item", 5, {{"code", QStringLiteral("x")}, {"siteP", qint64(1)}});
  const orvane::FieldDef& code = *item.Field(u"code");
  EXPECT_EQ(store->FindByField(item, code, QStringLiteral("abc"), false), std::vector<int32_t>{4});
  EXPECT_EQ(store->FindByField(item, code, QStringLiteral("ABC"), true), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(store->FindByField(Class("Special"), code, QStringLiteral("Abc"), false), std::vector<int32_t>{});
  auto refs = store->FindByReferences(item, *item.Field(u"siteP"), {1});
  std::sort(refs.begin(), refs.end());
  EXPECT_EQ(refs, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(store->Members(*Class("Site").Field(u"itemsPV"), 2), std::vector<int32_t>{4});
}

// Searches the store makes itself, case by case: each condition's hits are
// the same on both stores, worked out from the rows by hand.
TEST_P(StorageTest, SearchesFindWhatTheConditionsHold) {
  const ClassDef& item = Class("Item");
  Put("Site", 1, {{"name", QStringLiteral("North")}});
  Put("Site", 2, {{"name", QStringLiteral("South")}});
  Put("Item", 10, {{"code", QStringLiteral("apple")}, {"qty", qint64(5)}, {"price", 1.5}, {"active", qint64(1)},
                   {"due", qint64(1000)}, {"siteP", qint64(1)}});
  Put("Item", 11, {{"code", QStringLiteral("Apple pie\n")}, {"qty", qint64(0)}, {"price", 3.0}, {"siteP", qint64(2)}});
  Put("Item", 12, {{"code", QStringLiteral("b.c")}, {"qty", qint64(-2)}, {"due", qint64(-5)}});
  Put("Special", 13, {{"code", QStringLiteral("pear")}, {"qty", qint64(5)}, {"price", 5.0}, {"extra", qint64(1)},
                      {"siteP", qint64(3)}});  // refers to nothing
  Put("Item", 14, {});  // all null
  struct Case {
    const char* what;
    orvane::Condition condition;
    std::vector<int32_t> hits;
  };
  using C = orvane::Condition;
  const auto cmp = [](const char* field, int32_t op, QVariant value, int32_t type = 0) {
    C c;
    c.kind = C::Compare;
    c.field = QString::fromLatin1(field);
    c.op = op;
    c.value = std::move(value);
    c.valueType = type;
    return c;
  };
  const auto match = [](const char* field, const char* pattern, int32_t op = ovapicoEqual) {
    C c;
    c.kind = C::Match;
    c.field = QString::fromLatin1(field);
    c.op = op;
    c.value = QString::fromUtf8(pattern);
    return c;
  };
  const auto both = [](C::Kind kind, C l, C r) {
    C c;
    c.kind = kind;
    c.left = std::make_shared<C>(std::move(l));
    c.right = std::make_shared<C>(std::move(r));
    return c;
  };
  C fields;
  fields.kind = C::CompareFields;
  fields.field = QStringLiteral("qty");
  fields.op = ovapicoGreater;
  fields.value = QStringLiteral("price");
  const Case cases[] = {
      {"qty = 5", cmp("qty", ovapicoEqual, qint64(5)), {10, 13}},
      // A null qty reads as 0.
      {"qty = 0", cmp("qty", ovapicoEqual, qint64(0)), {11, 14}},
      {"qty < 0", cmp("qty", ovapicoLess, qint64(0)), {12}},
      {"qty <> 5", cmp("qty", ovapicoNotEqual, qint64(5)), {11, 12, 14}},
      {"price >= 3", cmp("price", ovapicoGreaterOrEqual, 3.0), {11, 13}},
      {"active = 1", cmp("active", ovapicoEqual, qint64(1)), {10}},
      {"due > 0", cmp("due", ovapicoGreater, qint64(0)), {10}},
      {"due < 0", cmp("due", ovapicoLess, qint64(0)), {12}},
      {"code > 'a' (bytes)", cmp("code", ovapicoGreater, QStringLiteral("a")), {10, 12, 13}},
      {"code null", cmp("code", ovapicoEqual, QVariant(), OA_TYPE_NULL), {14}},
      {"site's name", cmp("siteP.name", ovapicoEqual, QStringLiteral("South")), {11}},
      {"downcast", cmp("[Special]extra", ovapicoEqual, qint64(1)), {13}},
      {"id", cmp("id", ovapicoGreaterOrEqual, qint64(13)), {13, 14}},
      {"plain anywhere", match("code", "pp"), {10, 11}},
      {"plain start", match("code", "^Ap"), {11}},
      {"plain end, before a last line break", match("code", "pie$"), {11}},
      {"plain whole", match("code", "^pear$"), {13}},
      {"plain not", match("code", "a", ovapicoNotEqual), {11, 12, 14}},
      {"regex dot", match("code", "^b.c$"), {12}},
      {"regex escaped dot", match("code", "b\\.c"), {12}},
      {"regex class and bound", match("code", "^[a-r]{4,5}$"), {10, 13}},
      {"regex dot stops at a line break", match("code", "pie.+"), {}},
      {"regex alternatives", match("code", "^(?:pear|apple)$"), {10, 13}},
      {"regex \\w", match("code", "^\\w+\\s"), {11}},
      {"and", both(C::And, cmp("qty", ovapicoEqual, qint64(5)), match("code", "^a")), {10}},
      {"or", both(C::Or, cmp("qty", ovapicoLess, qint64(0)), match("code", "ear")), {12, 13}},
      // qty against price, nulls as 0: 5 > 1.5; 0 > 3, -2 > 0, 5 > 5 and 0 > 0 do not hold.
      {"fields", fields, {10}},
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    const auto predicate = orvane::Predicate::Bind(*schema, item, c.condition, status);
    ASSERT_TRUE(predicate) << c.what;
    ASSERT_TRUE(store->CanSearch(*predicate)) << c.what;
    const auto found = store->Search(item, {predicate.get()}, {});
    std::vector<int32_t> ids;
    for (const auto& hit : found.hits) ids.push_back(hit.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.hits) << c.what;
  }
  // An id list, with the key values of each hit (a null double reads as 0).
  orvane::Predicate in;
  in.kind = orvane::Predicate::IdIn;
  in.ids = std::make_shared<std::unordered_set<int32_t>>(std::unordered_set<int32_t>{11, 14, 99});
  const auto price = schema->ResolvePath(&item, u"price");
  const auto site = schema->ResolvePath(&item, u"siteP.name");
  const auto found = store->Search(item, {&in}, {&*price, &*site});
  ASSERT_EQ(found.hits.size(), 2u);
  const int first = found.hits[0].id == 11 ? 0 : 1;
  EXPECT_EQ(found.keys[size_t(2 * first)], QVariant(3.0));
  EXPECT_EQ(found.keys[size_t(2 * first + 1)], QVariant(QStringLiteral("South")));
  EXPECT_EQ(found.keys[size_t(2 * (1 - first))], QVariant(0.0));
  EXPECT_EQ(found.keys[size_t(2 * (1 - first) + 1)], QVariant(QStringLiteral("")));
  // Carried values go to the visitor with each hit.
  const auto qty = schema->ResolvePath(&item, u"qty");
  std::map<int32_t, qint64> carried;
  const auto keep = [&](const orvane::StoredRow& row) { carried[row.Id()] = row.Value(0).integer; };
  const orvane::RowVisitor visit(keep);
  store->Search(item, {&in}, {}, {&*qty}, &visit);
  EXPECT_EQ(carried, (std::map<int32_t, qint64>{{11, 0}, {14, 0}}));
  // A lookbehind the store cannot say the same way: the caller matches it.
  int32_t status = 0;
  const auto behind = orvane::Predicate::Bind(*schema, item, match("code", "(?<=a)p"), status);
  ASSERT_TRUE(behind);
  if (GetParam() == Kind::Postgres) {
    EXPECT_FALSE(store->CanSearch(*behind));
  }
}

// Scenarios, credentials and commit ids round trip.
TEST_P(StorageTest, ScenariosCredentialsAndCommitIdsRoundTrip) {
  const ClassDef& item = Class("Item");
  orvane::StoredScenario s;
  s.name = QStringLiteral("What if");
  s.description = QStringLiteral("more stock");
  s.flags = 3;
  s.readOnly = true;
  s.ownerId = 7;
  s.ownerName = QStringLiteral("planner");
  s.language = QStringLiteral("DEU");
  s.objects.push_back({5, &item, 2, 1, 6, false, false, QByteArray("\x01\x00\x02", 3)});
  s.objects.push_back({9, &item, 1, 0, 0, true, true, {}});
  s.links.push_back({item.Field(u"tagsPV"), 5, 8, true, &item});
  orvane::StoredScenario other;
  other.name = QStringLiteral("Another");
  store->SaveScenario(s, true, {}, true);
  store->SaveScenario(other, true, {}, true);
  auto got = store->Scenarios();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, s.name);  // in the order they were made
  EXPECT_EQ(got[0].description, s.description);
  EXPECT_EQ(got[0].flags, 3);
  EXPECT_TRUE(got[0].readOnly);
  EXPECT_FALSE(got[0].ownerReadOnly);
  EXPECT_EQ(got[0].ownerId, 7);
  EXPECT_EQ(got[0].ownerName, s.ownerName);
  EXPECT_EQ(got[0].language, s.language);
  ASSERT_EQ(got[0].objects.size(), 2u);
  EXPECT_EQ(got[0].objects[0].values, s.objects[0].values);
  EXPECT_EQ(got[0].objects[0].written, 6u);
  EXPECT_EQ(got[0].objects[0].baseVersion, 1);
  EXPECT_TRUE(got[0].objects[1].destroyed && got[0].objects[1].whole);
  ASSERT_EQ(got[0].links.size(), 1u);
  EXPECT_EQ(got[0].links[0].index, item.Field(u"tagsPV"));
  EXPECT_EQ(got[0].links[0].member, 8);
  // Changes of one: an object out, another changed, the links kept.
  s.description = QStringLiteral("less");
  s.objects = {{5, &item, 3, 1, 2, false, false, QByteArray("x")}};
  const int32_t gone[] = {9};
  store->SaveScenario(s, false, gone, false);
  got = store->Scenarios();
  EXPECT_EQ(got[0].description, QStringLiteral("less"));
  ASSERT_EQ(got[0].objects.size(), 1u);
  EXPECT_EQ(got[0].objects[0].version, 3);
  EXPECT_EQ(got[0].links.size(), 1u);
  store->RemoveScenario(s.name);
  got = store->Scenarios();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].name, other.name);

  store->SetPasswordHash(QStringLiteral("Planner"), QStringLiteral("h1"));
  store->SetPasswordHash(QStringLiteral("PLANNER"), QStringLiteral("h2"));
  EXPECT_EQ(store->PasswordHash(QStringLiteral("planner")), QStringLiteral("h2"));
  EXPECT_EQ(store->PasswordHash(QStringLiteral("nobody")), QString());

  store->Begin();
  store->RecordCommit("kept");
  store->Commit();
  store->Begin();
  store->RecordCommit("dropped");
  store->Rollback();
  EXPECT_TRUE(store->HasCommit("kept"));
  EXPECT_FALSE(store->HasCommit("dropped"));
}

// A copy is a new SQLite file with the same objects, links, credentials,
// scenarios and commit ids.
TEST_P(StorageTest, CopyToMakesTheSameDatabaseInASqliteFile) {
  const ClassDef& item = Class("Item");
  Put("Tag", 1, {{"name", QStringLiteral("t")}});
  std::vector<TestRow> rows;
  for (int32_t id = 2; id < 5000; ++id) rows.emplace_back(id, ItemValues(item, {{"qty", qint64(id)}}));
  std::vector<Storage::NewRow> batch;
  for (const TestRow& r : rows) batch.push_back({&r, r.id});
  store->Begin();
  store->InsertMany(item, batch);
  store->AddLink(*item.Field(u"tagsPV"), 2, 1);
  store->RecordCommit("c1");
  store->Commit();
  store->SetPasswordHash(QStringLiteral("u"), QStringLiteral("h"));
  orvane::StoredScenario s;
  s.name = QStringLiteral("S");
  store->SaveScenario(s, true, {}, true);
  const QString path = dir.filePath(QStringLiteral("copy.sqlite"));
  store->CopyTo(path);
  EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  const auto copy = orvane::OpenSqliteStorage(path, schema, false);
  EXPECT_EQ(copy->Property(QStringLiteral("version")), QStringLiteral("7"));
  EXPECT_EQ(copy->Extent(item).size(), 4998u);
  EXPECT_EQ(copy->Read(4999)->version, 4999);
  EXPECT_EQ(copy->Read(4999)->values[size_t(Index("Item", "qty"))], QVariant(qint64(4999)));
  EXPECT_EQ(copy->Members(*item.Field(u"tagsPV"), 2), std::vector<int32_t>{1});
  EXPECT_EQ(copy->PasswordHash(QStringLiteral("U")), QStringLiteral("h"));
  EXPECT_EQ(copy->Scenarios().size(), 1u);
  EXPECT_TRUE(copy->HasCommit("c1"));
  EXPECT_THROW(store->CopyTo(path), orvane::StorageError);  // it exists
}

INSTANTIATE_TEST_SUITE_P(BothStores, StorageTest, ::testing::Values(Kind::Sqlite, Kind::Postgres), KindName);

// Two stores (two server processes) on one PostgreSQL database.
class TwoStoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PostgresCluster::Ready()) GTEST_SKIP() << PostgresCluster::skipped.toStdString();
    database = NewDatabase();
    a = orvane::OpenPostgresStorage(database, schema, true);
    b = OpenAgain();
  }
  void TearDown() override {
    a.reset();
    b.reset();
    if (!database.schema.isEmpty()) orvane::RemovePostgresDatabase(database);
  }
  std::unique_ptr<Storage> OpenAgain() {
    return orvane::OpenStoredPostgresStorage(database, [&](const QString& name) {
      return name == schema->Name() ? schema : nullptr;
    });
  }
  const ClassDef& Class(const char* name) const { return *schema->Class(QString::fromLatin1(name)); }
  // Reads on b until it has seen a commit of a (notifications come a moment after the commit).
  void SeenByB(uint64_t changesBefore) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (b->Changes() == changesBefore && std::chrono::steady_clock::now() < until) {
      b->ClassOf(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::shared_ptr<const orvane::Schema> schema = TestSchema();
  orvane::PostgresDatabase database;
  std::unique_ptr<Storage> a, b;
};

// What one commits, the other's class index, Changes and TakeOtherWrites
// follow; its own commits are not among the other writes.
TEST_F(TwoStoresTest, OnesCommitIsSeenByTheOther) {
  const ClassDef& item = Class("Item");
  ASSERT_TRUE(b);
  EXPECT_EQ(orvane::PostgresStorageSchemaName(database), schema->Name());
  a->Begin();
  a->Insert(item, TestRow(1, ItemValues(item, {{"qty", qint64(1)}})), 1);
  a->Insert(Class("Tag"), TestRow(2, {QVariant()}), 1);
  a->Commit();
  EXPECT_EQ(b->Extent(item), std::vector<int32_t>{1});  // its class index read from the tables
  const uint64_t before = b->Changes();
  a->Begin();
  a->Insert(item, TestRow(3, ItemValues(item, {})), 1);
  a->Update(item, TestRow(1, ItemValues(item, {{"qty", qint64(2)}})), 2, 1, ~uint64_t(0));
  a->AddLink(*item.Field(u"tagsPV"), 1, 2);
  a->Commit();
  SeenByB(before);
  EXPECT_GT(b->Changes(), before);
  EXPECT_EQ(b->ClassOf(3), &item);
  EXPECT_EQ(b->Version(item, 1), 2);
  EXPECT_EQ(b->Extent(item), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(b->NextFreeId(), 4);
  const auto others = b->TakeOtherWrites();
  EXPECT_FALSE(others.whole);
  EXPECT_EQ(others.ids, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(b->TakeOtherWrites().ids.empty());
  EXPECT_TRUE(a->TakeOtherWrites().ids.empty());

  // b removes; a's read of it right after finds nothing (its index may not know yet), and so does
  // its next write transaction.
  b->Begin();
  b->Remove(3);
  b->Commit();
  EXPECT_EQ(a->Read(3), std::nullopt);
  a->Begin();
  EXPECT_EQ(a->ClassOf(3), nullptr);
  a->Rollback();
  EXPECT_EQ(a->TakeOtherWrites().ids, std::vector<int32_t>{3});
}

// A row read shows another writer's commit before its notification may
// have come: the version the store answers then is never older than the
// one read (a write computes its new version from it; an older one would
// store the same version again and let a later write over it).
TEST_F(TwoStoresTest, TheVersionAnsweredIsNeverOlderThanARowRead) {
  const ClassDef& item = Class("Item");
  a->Begin();
  a->Insert(item, TestRow(1, ItemValues(item, {{"qty", qint64(1)}})), 1);
  a->Commit();
  EXPECT_EQ(b->Version(item, 1), 1);
  for (qint64 version = 2; version <= 6; ++version) {
    b->ClassOf(1);  // b has just looked for notifications
    a->Begin();
    ASSERT_TRUE(a->Update(item, TestRow(1, ItemValues(item, {{"qty", version}})), version, version - 1, ~uint64_t(0)));
    a->Commit();
    if (version % 2) {
      const auto row = b->Read(1);
      ASSERT_TRUE(row);
      EXPECT_EQ(row->version, version);
    } else {
      const auto rows = b->ReadMany(item, {1});
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].version, version);
    }
    EXPECT_GE(b->Version(item, 1).value_or(0), version) << "after the read of version " << version;
  }
}

// Two writers of one object from the same base version: exactly one update
// goes through, the other answers false; neither is lost or doubled.
TEST_F(TwoStoresTest, ConcurrentUpdatesFromOneBaseVersionLetExactlyOneThrough) {
  const ClassDef& item = Class("Item");
  a->Begin();
  a->Insert(item, TestRow(1, ItemValues(item, {{"qty", qint64(0)}})), 1);
  a->Commit();
  for (int round = 1; round <= 20; ++round) {
    std::atomic<int> through{0};
    const auto write = [&](Storage& store, qint64 qty) {
      store.Begin();
      if (store.Update(item, TestRow(1, ItemValues(item, {{"qty", qty}})), round + 1, round, ~uint64_t(0))) ++through;
      store.Commit();
    };
    std::thread first(write, std::ref(*a), qint64(100 + round)), second(write, std::ref(*b), qint64(200 + round));
    first.join();
    second.join();
    ASSERT_EQ(through.load(), 1) << "round " << round;
    const auto row = a->Read(1, &item);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->version, round + 1);
  }
}

// An id both handed out at once: the second writer's check under the lock
// finds it taken (the "created id another writer took" conflict), and its
// insert is refused.
TEST_F(TwoStoresTest, AnIdCreatedByBothIsTakenByOneOnly) {
  const ClassDef& item = Class("Item");
  const int32_t id = a->NextFreeId();
  ASSERT_EQ(b->NextFreeId(), id);
  a->Begin();
  a->Insert(item, TestRow(id, ItemValues(item, {})), 1);
  a->Commit();
  b->Begin();
  EXPECT_GT(b->NextFreeId(), id);
  EXPECT_EQ(b->ClassOf(id), &item);
  EXPECT_THROW(b->Insert(Class("Tag"), TestRow(id, {QVariant()}), 1), orvane::StorageError);
  b->Rollback();
}

// Log rows older than ten minutes go at a store's next trim; a store that
// had not read them yet reads its class index again and hands out "whole".
TEST_F(TwoStoresTest, OldLogRowsAreTrimmedAndAStoreThatMissedThemTakesEverythingAsChanged) {
  const ClassDef& item = Class("Item");
  EXPECT_EQ(b->Extent(item), std::vector<int32_t>{});
  a->Begin();
  a->Insert(item, TestRow(1, ItemValues(item, {})), 1);
  a->Commit();
  Sql(QStringLiteral("UPDATE \"%1\".\"_commit_log\" SET at = at - interval '1 hour'").arg(database.schema));
  const auto c = OpenAgain();  // its first commit trims
  c->Begin();
  c->Insert(item, TestRow(2, ItemValues(item, {})), 1);
  c->Commit();
  EXPECT_EQ(SqlValue(QStringLiteral("SELECT count(*) FROM \"%1\".\"_commit_log\"").arg(database.schema)), "1");
  b->Begin();
  b->Rollback();
  EXPECT_TRUE(b->TakeOtherWrites().whole);
  EXPECT_EQ(b->Extent(item), (std::vector<int32_t>{1, 2}));
  // a had read the trimmed row: it follows c's commit row by row.
  a->Begin();
  a->Rollback();
  const auto others = a->TakeOtherWrites();
  EXPECT_FALSE(others.whole);
  EXPECT_EQ(others.ids, std::vector<int32_t>{2});
}

// A connection string is checked before it is used: a password in it is
// refused (it belongs in the password file or the environment), and so is a
// schema name PostgreSQL cannot hold.
TEST(PostgresOpenTest, RefusesAPasswordInTheConnectionStringAndABadSchemaName) {
  const auto schema = TestSchema();
  struct Case {
    const char* what;
    orvane::PostgresDatabase database;
    const char* message;
  };
  const Case cases[] = {
      {"keyword", {QStringLiteral("host=/nowhere password=secret"), QStringLiteral("s")}, "password"},
      {"URI", {QStringLiteral("postgresql://u:secret@/db?host=/nowhere"), QStringLiteral("s")}, "password"},
      {"unreadable", {QStringLiteral("host"), QStringLiteral("s")}, "host"},
      {"empty schema", {QStringLiteral("host=/nowhere"), QString()}, "schema name"},
      {"long schema", {QStringLiteral("host=/nowhere"), QString(64, u'x')}, "schema name"},
  };
  for (const Case& c : cases) {
    try {
      orvane::OpenPostgresStorage(c.database, schema, true);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const orvane::StorageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << c.what;
    }
    EXPECT_EQ(orvane::OpenStoredPostgresStorage(c.database, [&](const QString&) { return schema; }), nullptr);
  }
}

// A write transaction that cannot start (here its log is gone) throws,
// and the store goes on reading.
TEST_F(TwoStoresTest, ABeginThatFailsLeavesTheStoreReadable) {
  const ClassDef& item = Class("Item");
  a->Begin();
  a->Insert(item, TestRow(1, ItemValues(item, {{"qty", qint64(4)}})), 1);
  a->Commit();
  Sql(QStringLiteral("DROP TABLE \"%1\".\"_commit_log\"").arg(database.schema));
  EXPECT_THROW(a->Begin(), orvane::StorageError);
  const auto row = a->Read(1, &item);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->values[size_t(item.FieldIndex(item.Field(u"qty")))], QVariant(qint64(4)));
  EXPECT_THROW(a->Begin(), orvane::StorageError);
}

// Every class of the server's own schema, each field at its default, reads
// back from PostgreSQL as from SQLite.
TEST(BuiltInSchemaTest, EveryClassReadsBackTheSameFromBothStores) {
  if (!PostgresCluster::Ready()) GTEST_SKIP() << PostgresCluster::skipped.toStdString();
  const auto schema = orvane::Schema::Builtin();
  QTemporaryDir dir;
  const orvane::PostgresDatabase database = NewDatabase();
  auto sqlite = orvane::OpenSqliteStorage(dir.filePath(QStringLiteral("b.sqlite")), schema, true);
  auto postgres = orvane::OpenPostgresStorage(database, schema, true);
  std::vector<std::pair<const ClassDef*, TestRow>> rows;
  int32_t id = 0;
  for (const auto& cls : schema->Classes()) {
    std::vector<QVariant> values(cls->fields.size());
    for (size_t i = 0; i < values.size(); ++i)
      values[i] = cls->fields[i]->holdsClassId ? QVariant(qint64(cls->id)) : cls->fields[i]->defaultValue;
    rows.emplace_back(cls.get(), TestRow(++id, std::move(values)));
  }
  for (Storage* store : {sqlite.get(), postgres.get()}) {
    store->Begin();
    for (const auto& [cls, row] : rows) store->Insert(*cls, row, 1);
    store->Commit();
  }
  for (const auto& [cls, row] : rows) {
    const auto a = sqlite->Read(row.id), b = postgres->Read(row.id);
    ASSERT_TRUE(a && b) << cls->name.toStdString();
    EXPECT_EQ(b->cls, cls);
    for (size_t i = 0; i < cls->fields.size(); ++i) {
      EXPECT_EQ(a->values[i].typeId(), b->values[i].typeId()) << cls->name.toStdString() << "." << cls->fields[i]->name.toStdString();
      EXPECT_EQ(a->values[i], b->values[i]) << cls->name.toStdString() << "." << cls->fields[i]->name.toStdString();
    }
  }
  postgres.reset();
  orvane::RemovePostgresDatabase(database);
}

// libpq (and the libraries it brings) is not mapped with the store's library,
// only once a PostgreSQL store is opened. The body runs in a fresh run of this
// executable (death test, "threadsafe" style), so that no earlier test of the
// same run has loaded it.
TEST(PostgresLibraryTest, LibpqComesWithTheFirstStore) {
  if (!PostgresCluster::Ready()) GTEST_SKIP() << PostgresCluster::skipped.toStdString();
  qputenv("ORVANE_TEST_POSTGRES", PostgresCluster::conninfo.toUtf8());  // the fresh run takes this cluster
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto fail = [](int code, const std::string& why) {
          std::fprintf(stderr, "%s\n", why.c_str());
          std::_Exit(code);
        };
        if (!Mapped("libOrvaneAPI.so")) fail(1, "libOrvaneAPI is not mapped");
        if (Mapped("libpq.so")) fail(2, "libpq is mapped before any PostgreSQL call");
        const orvane::PostgresDatabase database = NewDatabase();
        try {
          auto store = orvane::OpenPostgresStorage(database, TestSchema(), true);
          if (!Mapped("libpq.so")) fail(3, "libpq is not mapped with a PostgreSQL store open");
          store->Begin();
          store->Commit();
          store.reset();
          orvane::RemovePostgresDatabase(database);
        } catch (const std::exception& e) {
          fail(4, e.what());
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
