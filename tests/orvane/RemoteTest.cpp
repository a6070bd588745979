// The client library's calls against the embedded server and against an
// orvane-server process on a temporary socket (the same answers both ways),
// and what only a server process has: handles of one connection only, bad
// messages, and clients and servers that die.

#include <gtest/gtest.h>

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <condition_variable>
#include <map>
#include <csignal>
#include <mutex>
#include <random>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "OrvaneFixture.h"
#include "orvane/remote/Connection.h"
#include "orvane/remote/Listener.h"
#include "orvane/remote/Peer.h"
#include "orvane/remote/Protocol.h"
#include "orvane/server/Server.h"
#include "orvane/remote/Tls.h"
#include <atomic>
#include <thread>

namespace {

// The events a session's callback got, as "type:code:values".
struct CallbackLog {
  static void Callback(const OAEvent* event, void* userData) {
    auto* log = static_cast<CallbackLog*>(userData);
    QStringList values;
    for (int32_t i = 0; i < event->count; ++i) {
      const OAField& f = event->values[i];
      values << (f.type == OA_TYPE_STRING ? QString::fromUtf8(static_cast<const char*>(f.value.asString))
                                          : QString::number(f.value.asInt));
    }
    std::lock_guard lock(log->mutex);
    log->lines << QStringLiteral("%1:%2:%3").arg(event->type).arg(event->code).arg(values.join(u','));
    log->arrived.notify_all();
  }
  // The events once there are n of them, or those there are after the timeout.
  QStringList WaitFor(int n, int milliseconds = 2000) {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return lines.size() >= n; });
    return lines;
  }
  std::mutex mutex;
  std::condition_variable arrived;
  QStringList lines;
};

// A client that speaks the messages itself.
class RawClient {
 public:
  // Over a connected socket (one end of a pair).
  explicit RawClient(int fd) : connected(true), m_fd(fd) {
    timeval wait{5, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  explicit RawClient(const QString& path) {
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(address.sun_path, p.constData(), size_t(p.size()));
    connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    timeval wait{5, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { Close(); }
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  bool Send(const QByteArray& bytes) { return orvane::remote::WriteAll(m_fd, bytes); }
  // Says no more: the server reads to the end.
  void Finish() { ::shutdown(m_fd, SHUT_WR); }
  // The next message; none when the server closed the connection.
  std::optional<QCborMap> Receive() {
    char buffer[4096];
    for (;;) {
      QCborMap message;
      QString reason;
      if (m_reader.Next(message, reason) == orvane::remote::MessageReader::Message) return message;
      const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (n <= 0) return std::nullopt;
      m_reader.Append(buffer, n);
    }
  }
  // Says hello: the server's handle for the connection.
  qint64 Hello() {
    SendHello();
    return HelloAnswer();
  }
  void SendHello() {
    QCborMap hello;
    hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
    hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
    Send(orvane::remote::Frame(hello));
  }
  qint64 HelloAnswer() {
    const auto answer = Receive();
    return answer ? answer->value(QStringLiteral("server")).toInteger() : 0;
  }
  // Whether the server sent something (or closed) within ms.
  bool Readable(int ms) {
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  // A call's result; none when the connection ended.
  std::optional<QCborArray> Call(const QString& name, const QCborArray& args) {
    QCborMap request;
    request[QStringLiteral("id")] = ++m_id;
    request[QStringLiteral("call")] = name;
    request[QStringLiteral("args")] = args;
    if (!Send(orvane::remote::Frame(request))) return std::nullopt;
    for (;;) {
      const auto answer = Receive();
      if (!answer) return std::nullopt;
      if (answer->contains(QStringLiteral("result"))) return answer->value(QStringLiteral("result")).toArray();
    }
  }
  // Logs on to plan01: the session and its root.
  std::pair<qint64, qint64> LogOn(qint64 server, const char* user, const char* password) {
    const auto metas = Call(QStringLiteral("OASearchMeta"), {server, "Orvane", "2_008"});
    const qint64 meta = metas ? metas->at(0).toInteger() : 0;
    const auto session = Call(QStringLiteral("OACreateSession"), {server, user, password, "plan01", meta, ""});
    return session ? std::pair(session->at(0).toInteger(), session->at(2).toInteger()) : std::pair<qint64, qint64>();
  }

  bool connected = false;

 private:
  int m_fd = -1;
  qint64 m_id = 0;
  orvane::remote::MessageReader m_reader;
};

// The plan database, reached embedded or through an orvane-server process.
class ServerFixture : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    CreatePlan();
    // The client process a kill test runs uses its parent's server: one of
    // its own would outlive it.
    if (Remote() && qEnvironmentVariableIsEmpty("ORVANE_TEST_SOCKET")) StartServer();
  }
  void TearDown() override {
    OrvaneFixture::TearDown();
    StopServer();
  }
  virtual bool Remote() const { return true; }

  QString SocketPath() const { return m_dir.filePath(QStringLiteral("run/OrvaneOS20.sock")); }
  QByteArray Host() const { return Remote() ? "unix:" + QFile::encodeName(SocketPath()) : QByteArray(); }

  void StartServer(const QStringList& more = {}) {
    m_server = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    m_server->setProcessEnvironment(env);
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->start(QStringLiteral(ORVANE_SERVER_PATH), QStringList{QStringLiteral("--socket"), SocketPath()} + more);
    ASSERT_TRUE(m_server->waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    while (!RawClient(SocketPath()).connected && waited.elapsed() < 10000) QThread::msleep(20);
    ASSERT_TRUE(RawClient(SocketPath()).connected) << "the server does not listen";
  }
  void StopServer() {
    if (!m_server) return;
    m_server->terminate();
    EXPECT_TRUE(m_server->waitForFinished(10000));
    m_server.reset();
  }

  OAHandle Server() {
    const OAHandle server = Keep(OAConnectServer(Host().constData(), "OrvaneOS20"), OADisconnectServer);
    EXPECT_NE(server, OA_NULL_HANDLE) << OAGetLastConnectError();
    return server;
  }
  OAHandle Session(const char* user, const char* password) {
    const OAHandle server = Server();
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    return Keep(OACreateSession(server, user, password, "plan01", meta, ""), OAReleaseSession);
  }
  OAHandle Start(OAHandle parent, int32_t flags = OA_TRN_READ_WRITE) {
    return Keep(OAStartTransaction(parent, flags, "work"), OAReleaseTransaction);
  }
  int32_t CreateSite(OAHandle trn, const char* code, int32_t* id) {
    OAFieldEx values[1]{};
    values[0].name = "code";
    values[0].field.type = OA_TYPE_STRING;
    values[0].field.value.asString = code;
    return OACreateObject(trn, "BOSite", values, 1, id);
  }
  QString Code(OAHandle trn, int32_t id) {
    const OAHandle object = OAGetObject(trn, id);
    const OAString names[] = {"code"};
    const OAField* values = nullptr;
    const int32_t status = OAGetValues(object, names, 1, &values);
    const QString code = status == OA_OK ? Text(values[0].value.asString) : QStringLiteral("status %1").arg(status);
    OAReleaseObject(object);
    return code;
  }

  std::unique_ptr<QProcess> m_server;
};

class BothWays : public ServerFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool Remote() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(, BothWays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Remote" : "Embedded"; });

TEST_P(BothWays, LogsOnAndAnswersMetadata) {
  const OAHandle server = Server();
  int32_t count = 0;
  const OAHandle* metas = OAGetAvailableMetas(server, &count);
  ASSERT_GE(count, 1);
  EXPECT_EQ(Text(OAGetMetaName(metas[0])), "Orvane");
  const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
  const OAString* names = OAGetAvailableDatabases(server, meta, &count);
  EXPECT_TRUE(Texts(names, count).contains("plan01"));

  EXPECT_EQ(OACreateSession(server, "admin", "wrong", "plan01", meta, ""), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
  EXPECT_EQ(OACreateSession(server, "nobody", "x", "plan01", meta, ""), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_USER_NOT_FOUND);

  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  const int32_t site = OAGetClassID(admin, "BOSite");
  EXPECT_GT(site, 0);
  EXPECT_EQ(Text(OAGetClassName(admin, site)), "BOSite");
  EXPECT_EQ(OAGetClassID(admin, "NoSuchClass"), OA_INVALID_CLASS_ID);
  names = OAGetTableNames(admin, &count);
  EXPECT_TRUE(Texts(names, count).contains("BOWarehouseSKUItem"));
  names = OAGetConnectedUsers(planner, ovapiTrue, ovapiTrue, &count);
  EXPECT_EQ(Texts(names, count), (QStringList{"admin", "planner"}));
  EXPECT_EQ(Text(OAGetTransactionName(OAGetRootTrn(admin))), "Root");
}

// The metadata answers are the same both ways, and kept beyond the next call.
TEST_P(BothWays, AnswersTheSchemaAndClassEvents) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  int32_t count = 0;
  const OAFieldDescription* fields = OAGetFields(admin, "BOSite", ovapiTrue, &count);
  ASSERT_GT(count, 0);
  QStringList names;
  for (int32_t i = 0; i < count; ++i) names << Text(fields[i].name);
  EXPECT_TRUE(names.contains("code"));
  const int32_t site = int32_t(names.indexOf("siteGroupP"));
  ASSERT_GE(site, 0);
  EXPECT_EQ(fields[site].type, OA_TYPE_REFERENCE);
  EXPECT_EQ(Text(fields[site].relatedClass), "BOSiteGroup");
  int32_t own = 0;
  OAGetFields(admin, "BOSite", ovapiFalse, &own);
  EXPECT_LE(own, count);
  EXPECT_EQ(Text(fields[0].name), names[0]) << "kept beyond the next call";
  EXPECT_EQ(OAGetFields(admin, "NoSuchClass", ovapiTrue, &count), nullptr);

  EXPECT_EQ(OAIsDescendentOf(admin, "BOWarehouseSKUItem", "BOWarehouseItem"), ovapiTrue);
  EXPECT_EQ(OAIsDescendentOf(admin, "BOSite", "BOWarehouseItem"), ovapiFalse);
  EXPECT_EQ(Text(OAGetBaseClass(admin, "BOWarehouseSKUItem")), "BOWarehouseItem");
  EXPECT_TRUE(Texts(OAGetDescendents(admin, "BOWarehouseItem", &count), count).contains("BOWarehouseSKUItem"));
  EXPECT_EQ(OAGetClassRootAccess(admin, "BOSite"), 1);
  EXPECT_EQ(OAGetClassRootAccess(admin, "NoSuchClass"), 3);
  EXPECT_EQ(Text(OAFormatMessage(admin, OA_LOCK_REFUSED, 0)), "Another session holds a lock on what is to be changed.");
  EXPECT_EQ(OAChangeSessionLanguage(admin, "x"), OA_UNDEFINED);

  // A subscriber hears of commits into its class.
  const OAHandle planner = Session("planner", "plan");
  CallbackLog log;
  ASSERT_EQ(OARegisterEventCallback(planner, &CallbackLog::Callback, &log), 0);
  const int32_t siteClass = OAGetClassID(planner, "BOSite");
  ASSERT_EQ(OASubscribeToTableTriggers(planner, "BOSite", OA_TRIGGER_INSERT, 0), 0);
  EXPECT_EQ(OASubscribeToTableTriggers(planner, "NoSuchClass", OA_TRIGGER_INSERT, 0), OA_UNDEFINED);
  const OAHandle work = Start(OAGetRootTrn(admin));
  int32_t id = 0;
  ASSERT_EQ(CreateSite(work, "East", &id), 0);
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);
  // The class, then the writer and the number of its commit.
  EXPECT_EQ(log.WaitFor(1), QStringList{QStringLiteral("5:0:%1,admin,1").arg(siteClass)});
  ASSERT_EQ(OAUnsubscribeToTableTriggers(planner, "BOSite"), 0);
  EXPECT_EQ(OARegisterEventCallback(planner, nullptr, nullptr), 0);
}

TEST_P(BothWays, CommitsWritesAndReportsConflicts) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const OAHandle root = OAGetRootTrn(admin);
  const OAHandle work = Start(root);
  int32_t id = 0;
  ASSERT_EQ(CreateSite(work, "South", &id), 0);
  EXPECT_GT(id, 0);
  EXPECT_EQ(Code(root, id), "status -3") << "not in the root before the commit";
  std::vector<int> progress;
  static std::vector<int>* seen;
  seen = &progress;
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, [](int16_t percent, OAString, int32_t, OAHandle) { seen->push_back(percent); },
                     1),
            0);
  ASSERT_FALSE(progress.empty()) << "progress delivered before the commit returns";
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(Code(root, id), "South");

  // Two writers of one object: the second commit conflicts, with the object in its error.
  const OAHandle first = Start(root), second = Start(root);
  const OAHandle a = Keep(OAGetObject(first, 21), OAReleaseObject), b = Keep(OAGetObject(second, 21), OAReleaseObject);
  const OAString code[] = {"code"};
  const OAField* read = nullptr;
  ASSERT_EQ(OAGetValues(a, code, 1, &read), 0);
  ASSERT_EQ(OAGetValues(b, code, 1, &read), 0);
  EXPECT_EQ(Text(read[0].value.asString), "North");
  OAFieldEx change{};
  change.name = "code";
  change.field.type = OA_TYPE_STRING;
  change.field.value.asString = "First";
  ASSERT_EQ(OASetValues(a, &change, 1), 0);
  change.field.value.asString = "Second";
  ASSERT_EQ(OASetValues(b, &change, 1), 0);
  change.field.type = OA_TYPE_INTEGER;
  EXPECT_EQ(OASetValues(b, &change, 1), OA_UNDEFINED) << "a value of another type";
  ASSERT_EQ(OACommit(first, ovapicfNormal, 0, nullptr, 0), 0);
  EXPECT_EQ(OACommit(second, ovapicfWithRestart, 0, nullptr, 0), OA_COMMIT_CONFLICT);
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(second, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(errors[0].code, OA_COMMIT_CONFLICT);
  EXPECT_EQ(errors[0].recordId, 21);
  EXPECT_TRUE(Text(OAFormatError(admin, &errors[0], 0)).contains("BOSite 21")) << Text(OAFormatError(admin, &errors[0], 0)).toStdString();
  EXPECT_EQ(OAGetLastErrors(second, &count), nullptr) << "handed out once";
  EXPECT_EQ(Code(root, 21), "First");
  EXPECT_EQ(OAStartTransaction(OA_NULL_HANDLE, OA_TRN_READ_WRITE, "x"), OA_NULL_HANDLE);
  EXPECT_EQ(OACommit(root, ovapicfNormal, 0, nullptr, 0), 0) << "the root has nothing to commit";
}

TEST_P(BothWays, CursorsReadInBlocksSortedAndFiltered) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const OAHandle root = OAGetRootTrn(admin);
  const OAHandle work = Start(root);
  for (int i = 0; i < 250; ++i) {
    const QByteArray code = QByteArray("Site ") + QByteArray::number(i).rightJustified(3, '0');
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, code.constData(), &id), 0);
  }
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);

  const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  ASSERT_EQ(OAAddSortField(sort, "code", ovapisoDescending), 0);
  const OAString fields[] = {"code", "id"};
  const OAHandle cursor = Keep(OACreateCursor(root, "BOSite", fields, 2, nullptr, sort), OAReleaseCursor);
  ASSERT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
  ASSERT_EQ(OASetFetchBuffer(cursor, 7), 0);
  EXPECT_EQ(OAGetCount(cursor), 252);
  QStringList codes;
  std::vector<int32_t> ids;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) {
    codes << Text(record.values[0].value.asString);
    ids.push_back(record.recordId);
    EXPECT_EQ(record.values[1].value.asInt, record.recordId);
    EXPECT_GT(record.version, 0);
  }
  ASSERT_EQ(codes.size(), 252);
  QStringList sorted = codes;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  EXPECT_EQ(codes, sorted);
  EXPECT_EQ(codes.value(1), "Site 249");

  // Positions the server's cursor follows: within a block, after a move, after the ends.
  ASSERT_EQ(OAGotoFirst(cursor), 0);
  EXPECT_EQ(OAGetCurrentRecordID(cursor), ids[0]);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  EXPECT_EQ(record.recordId, ids[2]);
  EXPECT_EQ(OAGetCurrentRecordID(cursor), ids[2]);
  EXPECT_EQ(OAGetCurrentRecordPos(cursor), 2);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  EXPECT_EQ(record.recordId, ids[3]);
  ASSERT_EQ(OAGotoRecordID(cursor, ids[100]), 0);
  ASSERT_EQ(OAGetCurrentValues(cursor, &record), 0);
  EXPECT_EQ(Text(record.values[0].value.asString), codes[100]);
  ASSERT_EQ(OAGetNextRecord(cursor, &record), 0);
  EXPECT_EQ(record.recordId, ids[101]);
  ASSERT_EQ(OAGotoLast(cursor), 0);
  EXPECT_EQ(OAGetNextRecord(cursor, &record), OA_OUT_OF_BOUNDS);

  // A filter made in the library goes to the server with the cursor.
  OAField value{};
  value.type = OA_TYPE_STRING;
  value.value.asString = "^Site 1";
  const OAHandle filtered = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  ASSERT_EQ(OASetFilterCondition(filtered, OAMakeNewCondition("code", ovapicoEqual, &value, ovapicmpaRegularExpression)), 0);
  const OAHandle some = Keep(OACreateCursor(root, "BOSite", fields, 1, nullptr, filtered), OAReleaseCursor);
  ASSERT_NE(some, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetCount(some), 100);
  const OAString unknown[] = {"noSuchField"};
  EXPECT_EQ(OACreateCursor(root, "BOSite", unknown, 1, nullptr, OA_NULL_HANDLE), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastCursorError(), OA_UNDEFINED);

  // Writes through the cursor.
  ASSERT_EQ(OAGotoFirst(cursor), 0);
  const OAHandle edit = Start(root);
  const OAHandle editing = Keep(OACreateCursor(edit, "BOSite", fields, 1, nullptr, sort), OAReleaseCursor);
  ASSERT_EQ(OAGetNextRecord(editing, &record), 0);
  ASSERT_EQ(OAGetNextRecord(editing, &record), 0);
  OAFieldEx change{};
  change.name = "code";
  change.field.type = OA_TYPE_STRING;
  change.field.value.asString = "Renamed";
  ASSERT_EQ(OASetCurrentValues(editing, &change, 1), 0);
  ASSERT_EQ(OACommit(edit, ovapicfNormal, 0, nullptr, 0), 0);
  EXPECT_EQ(Code(root, ids[1]), "Renamed");
}

// Readers going block after block (the next block asked for before the last
// is read) on one connection: two cursors read in turns, with other calls and
// position questions between their reads, each get every record once in order.
TEST_P(BothWays, CursorsReadInTurnsGetEveryRecordOnceInOrder) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const OAHandle root = OAGetRootTrn(admin);
  const OAHandle work = Start(root);
  for (int i = 0; i < 3000; ++i) {
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, QByteArray("Turn " + QByteArray::number(i)).constData(), &id), 0);
  }
  ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);
  const OAString fields[] = {"code"};
  auto open = [&] {
    const OAHandle cursor = Keep(OACreateCursor(root, "BOSite", fields, 1, nullptr, OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_EQ(OASetFetchBuffer(cursor, 10), 0);
    return cursor;
  };
  std::vector<std::pair<int32_t, QString>> expected;
  {
    const OAHandle cursor = open();
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK)
      expected.emplace_back(record.recordId, Text(record.values[0].value.asString));
  }
  ASSERT_GE(expected.size(), 3000u);
  // Another call just at the end of a block (blocks of 10 and 40: the 50th
  // record), while the next one is asked for already.
  {
    const OAHandle cursor = open();
    std::vector<std::pair<int32_t, QString>> read;
    OARecordValues record{};
    while (read.size() < 50 && OAGetNextRecord(cursor, &record) == OA_OK)
      read.emplace_back(record.recordId, Text(record.values[0].value.asString));
    EXPECT_EQ(Code(root, expected[0].first), expected[0].second);
    while (OAGetNextRecord(cursor, &record) == OA_OK)
      read.emplace_back(record.recordId, Text(record.values[0].value.asString));
    EXPECT_EQ(read, expected);
  }
  const OAHandle a = open(), b = open();
  std::vector<std::pair<int32_t, QString>> readA, readB;
  bool aDone = false, bDone = false;
  for (int turn = 0; !aDone || !bDone; ++turn) {
    OARecordValues record{};
    for (int i = 0; i < 17 && !aDone; ++i) {
      if (OAGetNextRecord(a, &record) != OA_OK) {
        aDone = true;
        break;
      }
      readA.emplace_back(record.recordId, Text(record.values[0].value.asString));
    }
    if (turn % 5 == 0 && !aDone) {
      EXPECT_EQ(OAGetCurrentRecordPos(a), int32_t(readA.size()) - 1);
      EXPECT_EQ(OAGetCurrentRecordID(a), readA.back().first);
    }
    if (turn % 3 == 0) EXPECT_EQ(Code(root, expected[size_t(turn) % expected.size()].first),
                                 expected[size_t(turn) % expected.size()].second);
    for (int i = 0; i < 290 && !bDone; ++i) {
      if (OAGetNextRecord(b, &record) != OA_OK) {
        bDone = true;
        break;
      }
      readB.emplace_back(record.recordId, Text(record.values[0].value.asString));
    }
  }
  EXPECT_EQ(readA, expected);
  EXPECT_EQ(readB, expected);
}

TEST_P(BothWays, LocksAreRefusedAndAnnouncedToTheirHolder) {
  const OAHandle admin = Session("admin", "S3cret!");
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  CallbackLog adminLog;
  ASSERT_EQ(OARegisterEventCallback(admin, &CallbackLog::Callback, &adminLog), 0);
  const OAHandle sites = Start(OAGetRootTrn(admin));
  ASSERT_EQ(OALockTable(sites, OA_NULL_HANDLE, 60, "BOSite"), 0);
  const OAHandle plannerWork = Start(OAGetRootTrn(planner));
  EXPECT_EQ(OALockTable(plannerWork, OA_NULL_HANDLE, 15, "BOSite"), OA_LOCK_REFUSED);
  EXPECT_EQ(adminLog.WaitFor(1), QStringList{"3:112:Root,planner,15,false"});
  EXPECT_EQ(OALockDatabase(plannerWork, OA_NULL_HANDLE, 15), OA_LOCK_REFUSED);
  ASSERT_EQ(OARollback(sites), 0);
  EXPECT_EQ(OALockTable(plannerWork, OA_NULL_HANDLE, 15, "BOSite"), 0);
  EXPECT_EQ(OARegisterEventCallback(admin, nullptr, nullptr), 0);
}

using RemoteServerTest = ServerFixture;

// A handle answers on the connection that made it only; another's is an invalid handle.
TEST_F(RemoteServerTest, HandlesBelongToTheirConnection) {
  RawClient a(SocketPath()), b(SocketPath());
  const qint64 serverA = a.Hello(), serverB = b.Hello();
  ASSERT_GT(serverA, 0);
  ASSERT_GT(serverB, 0);
  const auto [session, root] = a.LogOn(serverA, "admin", "S3cret!");
  ASSERT_GT(session, 0);
  const qint64 site = a.Call(QStringLiteral("OAGetClassID"), {session, "BOSite"})->at(0).toInteger();
  EXPECT_GT(site, 0);
  EXPECT_EQ(b.Call(QStringLiteral("OAGetClassID"), {session, "BOSite"})->at(0).toInteger(), OA_INVALID_CLASS_ID);
  EXPECT_EQ(b.Call(QStringLiteral("OAStartTransaction"), {root, OA_TRN_READ_WRITE, "x"})->at(0).toInteger(), 0);
  EXPECT_EQ(b.Call(QStringLiteral("OAReleaseSession"), {session})->at(0).toInteger(), OA_INVALID_HANDLE);
  // A handle of another kind of this connection is none either.
  EXPECT_EQ(a.Call(QStringLiteral("OAGetFlags"), {session})->at(0).toInteger(), 0);
  EXPECT_EQ(a.Call(QStringLiteral("OAGetClassID"), {session, "BOSite"})->at(0).toInteger(), site);
}

// A message that does not check ends its connection, with the reason logged; others go on.
TEST_F(RemoteServerTest, BadMessagesEndTheirConnectionOnly) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  auto framed = [](const QByteArray& body) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(body.size()), out.data());
    return out + body;
  };
  QCborMap unknownCall, wrongTypes, noArgs;
  unknownCall[QStringLiteral("id")] = 1;
  unknownCall[QStringLiteral("call")] = QStringLiteral("system");
  unknownCall[QStringLiteral("args")] = QCborArray{"rm -rf /"};
  wrongTypes[QStringLiteral("id")] = 1;
  wrongTypes[QStringLiteral("call")] = QStringLiteral("OAGetClassID");
  wrongTypes[QStringLiteral("args")] = QCborArray{"not a handle", 3};
  noArgs[QStringLiteral("id")] = 1;
  noArgs[QStringLiteral("call")] = QStringLiteral("OAGetClassID");
  const struct {
    const char* what;
    QByteArray bytes;
    bool greet;
  } cases[] = {
      {"a wrong hello", orvane::remote::Frame(QCborMap{{QStringLiteral("hello"), QStringLiteral("Other")}}), false},
      {"an oversized length", QByteArray::fromHex("7fffffff00"), true},
      {"a zero length", QByteArray::fromHex("00000000"), true},
      {"no CBOR", framed("\xff\xff\xff"), true},
      {"an array, not a map", framed(QCborValue(QCborArray{1, 2}).toCbor()), true},
      {"bytes after the map", framed(QCborValue(QCborMap{{1, 2}}).toCbor() + "x"), true},
      {"an unknown call", orvane::remote::Frame(unknownCall), true},
      {"arguments of other types", orvane::remote::Frame(wrongTypes), true},
      {"no arguments", orvane::remote::Frame(noArgs), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient raw(SocketPath());
    if (c.greet) ASSERT_GT(raw.Hello(), 0);
    ASSERT_TRUE(raw.Send(c.bytes));
    std::optional<QCborMap> answer;
    while ((answer = raw.Receive()) && !answer->contains(QStringLiteral("error"))) {
    }
    EXPECT_FALSE(raw.Receive()) << "the connection ended";
    EXPECT_EQ(OAGetClassID(admin, "BOSite"), OAGetClassID(admin, "BOSite"));
    EXPECT_GT(OAGetClassID(admin, "BOSite"), 0) << "the good client goes on";
  }
}

// A client that goes leaves nothing behind: its transaction is rolled back,
// its lock ends at once and its session leaves the connected users.
TEST_F(RemoteServerTest, AClientThatDiesLeavesNoLockBehind) {
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  auto raw = std::make_unique<RawClient>(SocketPath());
  const qint64 server = raw->Hello();
  const auto [session, root] = raw->LogOn(server, "admin", "S3cret!");
  const qint64 work = raw->Call(QStringLiteral("OAStartTransaction"), {root, OA_TRN_READ_WRITE, "x"})->at(0).toInteger();
  ASSERT_EQ(raw->Call(QStringLiteral("OALockTable"), {work, 600, "BOSite"})->at(0).toInteger(), 0);
  const OAHandle mine = Start(OAGetRootTrn(planner));
  ASSERT_EQ(OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite"), OA_LOCK_REFUSED);
  int32_t count = 0;
  EXPECT_EQ(Texts(OAGetConnectedUsers(planner, ovapiFalse, ovapiTrue, &count), count), QStringList{"admin"});

  raw.reset();  // as the kernel closes a killed process's socket
  QElapsedTimer waited;
  waited.start();
  int32_t status = OA_LOCK_REFUSED;
  while ((status = OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite")) == OA_LOCK_REFUSED && waited.elapsed() < 1000)
    QThread::msleep(10);
  EXPECT_EQ(status, 0) << "the lock within a second";
  EXPECT_LT(waited.elapsed(), 1000);
  EXPECT_TRUE(Texts(OAGetConnectedUsers(planner, ovapiFalse, ovapiTrue, &count), count).isEmpty());
}

// A server's event that comes in the same bytes as a call's reply reaches its
// session at once, not only when more comes over the socket.
TEST(RemoteConnectionTest, AnEventReadWithAReplyIsDeliveredWithoutAnotherCall) {
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fake.sock")));
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listening, 1), 0);
  constexpr qint64 kRemoteSession = 55;
  std::thread server([&] {
    const int fd = ::accept(listening, nullptr, nullptr);
    orvane::remote::MessageReader reader;
    char buffer[4096];
    auto receive = [&]() -> std::optional<QCborMap> {
      for (;;) {
        QCborMap message;
        QString reason;
        if (reader.Next(message, reason) == orvane::remote::MessageReader::Message) return message;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        reader.Append(buffer, n);
      }
    };
    QCborMap hello;
    hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
    hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
    hello[QStringLiteral("server")] = 1;
    if (receive()) orvane::remote::WriteAll(fd, orvane::remote::Frame(hello));
    if (const auto request = receive()) {
      QCborMap reply, event;
      reply[QStringLiteral("id")] = request->value(QStringLiteral("id"));
      reply[QStringLiteral("result")] = QCborArray{0};
      event[QStringLiteral("event")] =
          QCborArray{kRemoteSession, ovapievServerEvent, 7, QCborArray{QCborArray{OA_TYPE_STRING, "x"}}};
      orvane::remote::WriteAll(fd, orvane::remote::Frame(reply) + orvane::remote::Frame(event));
    }
    receive();  // until the client goes
    ::close(fd);
  });
  int32_t error = 0;
  auto connection = orvane::remote::Connection::Open(QString::fromLocal8Bit(path), error);
  ASSERT_TRUE(connection) << error;
  const OAHandle local = OAHandle(0x7eed0001);
  CallbackLog log;
  orvane::EmbeddedServer::Instance().Events().Register(local, &CallbackLog::Callback, &log);
  connection->MapSession(kRemoteSession, local);
  const auto result = connection->Call(QStringLiteral("OAGetClassID"), {});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->at(0).toInteger(), 0);
  EXPECT_EQ(log.WaitFor(1), QStringList{QStringLiteral("%1:7:x").arg(ovapievServerEvent)})
      << "the event stayed in the connection's buffer";
  orvane::EmbeddedServer::Instance().Events().Unregister(local);
  connection.reset();
  server.join();
  ::close(listening);
}

// A server that dies: the sessions get the communication failure within a
// second, and the calls answer that the server is down.
TEST_F(RemoteServerTest, AServerThatDiesIsAConnectionLost) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  CallbackLog log;
  ASSERT_EQ(OARegisterEventCallback(admin, &CallbackLog::Callback, &log), 0);
  const OAHandle root = OAGetRootTrn(admin);
  ::kill(pid_t(m_server->processId()), SIGKILL);
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(log.WaitFor(1, 1000), QStringList{QStringLiteral("%1:0:").arg(ovapievCommunicationFailure)});
  EXPECT_LT(waited.elapsed(), 1000);
  EXPECT_EQ(OAStartTransaction(root, OA_TRN_READ_WRITE, "x"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetClassID(admin, "BOSite"), OA_INVALID_CLASS_ID);
  EXPECT_EQ(OALockDatabase(root, OA_NULL_HANDLE, 1), OA_COMMUNICATION_EXCEPTION);
  m_server->waitForFinished(5000);
  m_server.reset();
  // Released all the same.
  EXPECT_EQ(OARegisterEventCallback(admin, nullptr, nullptr), OA_COMMUNICATION_EXCEPTION);
}

// 10 000 mutated and random messages, each on a connection of its own that
// the client ends after it: the server answers or drops each, and a good client
// beside them keeps working.
TEST_F(RemoteServerTest, MutatedAndRandomMessagesNeverStopTheServer) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  const int32_t site = OAGetClassID(admin, "BOSite");
  std::vector<QByteArray> seeds;
  auto request = [&](const char* call, const QCborArray& args) {
    QCborMap m;
    m[QStringLiteral("id")] = 7;
    m[QStringLiteral("call")] = QString::fromLatin1(call);
    m[QStringLiteral("args")] = args;
    seeds.push_back(orvane::remote::Frame(m));
  };
  request("OAGetAvailableMetas", {1});
  request("OASearchMeta", {1, "Orvane", "2_008"});
  request("OACreateSession", {1, "admin", "S3cret!", "plan01", 2, ""});
  request("OAGetValues", {5, QCborArray{"code", "siteP.code"}});
  request("OACreateObject", {3, "BOSite", QCborArray{QCborArray{"code", QCborArray{OA_TYPE_STRING, "x"}}}});
  request("OACreateCursor", {3, "BOSite", QCborArray{"code"}, QCborValue(nullptr),
                             QCborMap{{QStringLiteral("filter"), QCborMap{{QStringLiteral("k"), 3}}}}});
  request("ReadBlock", {9, 100});
  request("OACommit", {3, 0, 1});
  QCborMap hello;
  hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
  hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
  const QByteArray greeting = orvane::remote::Frame(hello);

  std::mt19937 random(20261219);
  int answered = 0, dropped = 0;
  for (int i = 0; i < 10000; ++i) {
    QByteArray bytes;
    if (i % 10 == 0) {
      bytes.resize(qsizetype(random() % 64));
      for (char& c : bytes) c = char(random());
    } else {
      bytes = seeds[random() % seeds.size()];
      const int edits = 1 + int(random() % 4);
      for (int e = 0; e < edits; ++e) {
        const qsizetype at = qsizetype(random() % quint32(bytes.size()));
        switch (random() % 4) {
          case 0: bytes[at] = char(random()); break;
          case 1: bytes.truncate(at); break;
          case 2: bytes.insert(at, char(random())); break;
          default: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
        }
        if (bytes.isEmpty()) break;
      }
    }
    RawClient raw(SocketPath());
    ASSERT_TRUE(raw.connected) << "message " << i;
    if (i % 2 == 0) raw.Send(greeting);
    raw.Send(bytes);
    raw.Finish();
    bool anything = false;
    while (raw.Receive()) anything = true;
    (anything ? answered : dropped)++;
    if (i % 500 == 0) ASSERT_EQ(OAGetClassID(admin, "BOSite"), site) << "after message " << i;
  }
  EXPECT_EQ(OAGetClassID(admin, "BOSite"), site);
  EXPECT_GT(answered, 0);
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// The socket is its owner's only; a folder the server makes for it is too,
// and a folder it did not make (a shared one, 1777) keeps its mode.
TEST_F(RemoteServerTest, TheSocketIsPrivateAndAFolderNotItsOwnKeepsItsMode) {
  auto mode = [](const QString& path) {
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
  };
  const QString shared = m_dir.filePath(QStringLiteral("shared"));
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString made = m_dir.filePath(QStringLiteral("made/run"));
  for (const QString& socket : {shared + QStringLiteral("/x.sock"), made + QStringLiteral("/x.sock")}) {
    SCOPED_TRACE(socket.toStdString());
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(ORVANE_SERVER_PATH), {QStringLiteral("--socket"), socket});
    ASSERT_TRUE(server.waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    while (!RawClient(socket).connected && waited.elapsed() < 10000) QThread::msleep(20);
    EXPECT_EQ(mode(socket), 0600);
    server.terminate();
    EXPECT_TRUE(server.waitForFinished(10000));
  }
  EXPECT_EQ(mode(shared), 01777) << "not the server's to change";
  EXPECT_EQ(mode(made), 0700);
  EXPECT_EQ(mode(m_dir.filePath(QStringLiteral("made"))), 0700);
}

// The resident memory of a process, in kB.
qint64 ResidentKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Short connections that log on and register for events leave nothing
// behind: the callback contexts of a peer go with its registration and its
// connection (in process), and the server's resident memory stays within
// 1 MB once the first connections have warmed it up (ORVANE_SOAK_CONNECTIONS
// sets their number; bench/README.md has the figure for 10 000).
TEST_F(RemoteServerTest, ShortConnectionsLeaveNoMemoryBehind) {
  {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    orvane::remote::Listener listener([](const QString&) {});
    const int64_t before = orvane::remote::Peer::EventContexts();
    listener.Serve(fds[0], false);
    RawClient raw(fds[1]);
    const qint64 server = raw.Hello();
    const auto [session, root] = raw.LogOn(server, "admin", "S3cret!");
    ASSERT_GT(session, 0);
    ASSERT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 1})->at(0).toInteger(), 0);
    EXPECT_EQ(orvane::remote::Peer::EventContexts(), before + 1);
    ASSERT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 0})->at(0).toInteger(), 0);
    EXPECT_EQ(orvane::remote::Peer::EventContexts(), before) << "gone with the registration";
    ASSERT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 1})->at(0).toInteger(), 0);
    raw.Close();
    listener.Stop();
    EXPECT_EQ(orvane::remote::Peer::EventContexts(), before) << "gone with the connection";
  }
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "resident memory is not measured under AddressSanitizer: it holds freed memory back";
#endif
  // Connections that log on, register for events and go; the resident
  // memory after the first tenth of them and after the last. One worker
  // serves them, so that the malloc arenas of several threads do not enter
  // the figure.
  StopServer();
  StartServer({QStringLiteral("--workers"), QStringLiteral("1")});
  const qint64 pid = m_server->processId();
  auto soak = [&](int total) {
    std::pair<qint64, qint64> memory;
    for (int i = 1; i <= total; ++i) {
      RawClient raw(SocketPath());
      const qint64 server = raw.Hello();
      const auto [session, root] = raw.LogOn(server, "planner", "plan");
      EXPECT_GT(session, 0) << i;
      if (session <= 0) break;
      EXPECT_EQ(raw.Call(QStringLiteral("OARegisterEventCallback"), {session, 1})->at(0).toInteger(), 0);
      raw.Close();
      if (i == total / 10 || i == total) {
        QThread::msleep(200);
        (i == total ? memory.second : memory.first) = ResidentKb(pid);
      }
    }
    return memory;
  };
  // The database opens and closes with each of them: what it holds goes each time.
  const auto [reopenWarm, reopened] = soak(400);
  EXPECT_LE(reopened - reopenWarm, 1024) << reopenWarm << " kB, then " << reopened << " kB";
  // A user stays logged on throughout, as on a server in use (the database stays open).
  RawClient held(SocketPath());
  ASSERT_GT(held.LogOn(held.Hello(), "admin", "S3cret!").first, 0);
  const int total = std::max(2000, qEnvironmentVariableIntValue("ORVANE_SOAK_CONNECTIONS"));
  QElapsedTimer took;
  took.start();
  const auto [afterWarm, after] = soak(total);
  std::printf("server resident memory after %d connections %lld kB, after %d %lld kB (%.1f s)\n", total / 10,
              qint64(afterWarm), total, qint64(after), took.elapsed() / 1000.0);
  EXPECT_LE(after - afterWarm, 1024);
}

// The threads of a process.
qint64 ThreadsOf(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toLongLong();
  return -1;
}

// What a caller costs the server before it logs on, with the limits set
// small: connections of one peer not logged on, connections at once, the
// time to log on, the largest message before it, and the delays of failed
// password checks (doubling, per user and per peer, reset by a success).
TEST_F(RemoteServerTest, ACallerCostsLittleBeforeItLogsOn) {
  StopServer();
  StartServer({QStringLiteral("--max-connections"), QStringLiteral("8"), QStringLiteral("--max-anonymous-per-peer"),
               QStringLiteral("3"), QStringLiteral("--logon-timeout"), QStringLiteral("1"),
               QStringLiteral("--max-message-before-logon"), QStringLiteral("4096"), QStringLiteral("--password-delay"),
               QStringLiteral("0.3")});
  const qint64 pid = m_server->processId();
  QThread::msleep(200);  // the start's probes are gone
  const qint64 threads = ThreadsOf(pid);

  // A flood of connections that never log on: three are served, five more
  // (up to the connections at once) wait, the rest are refused at once.
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 10; ++i) {
    flood.push_back(std::make_unique<RawClient>(SocketPath()));
    flood.back()->SendHello();
  }
  for (int i = 0; i < 3; ++i) EXPECT_GT(flood[i]->HelloAnswer(), 0) << i;
  for (int i = 8; i < 10; ++i) EXPECT_FALSE(flood[i]->Receive()) << i << " refused";
  for (int i = 3; i < 8; ++i) EXPECT_FALSE(flood[i]->Readable(0)) << i << " waits";
  EXPECT_LE(ThreadsOf(pid), threads + 3);
  // The served are dropped once their time to log on is over; a waiting one
  // is served meanwhile and dropped in turn, or refused past its wait.
  QElapsedTimer waited;
  waited.start();
  for (auto& c : flood)
    while (c->Receive()) {
    }
  EXPECT_LT(waited.elapsed(), 3500);
  flood.clear();
  QThread::msleep(100);
  EXPECT_LE(ThreadsOf(pid), threads);

  // Connections at once: eight, however many are logged on.
  std::vector<std::unique_ptr<RawClient>> users;
  for (int i = 0; i < 8; ++i) {
    users.push_back(std::make_unique<RawClient>(SocketPath()));
    ASSERT_GT(users.back()->LogOn(users.back()->Hello(), "planner", "plan").first, 0) << i;
  }
  RawClient ninth(SocketPath());
  EXPECT_EQ(ninth.Hello(), 0) << "refused";
  // Logged on, a connection may send large messages.
  const auto large = users[0]->Call(QStringLiteral("OAGetClassID"), {1, QString(10000, u'x')});
  ASSERT_TRUE(large) << "answered after the logon";
  users.clear();
  QThread::msleep(100);

  // Before the logon a message past the limit ends the connection at once,
  // even half sent.
  {
    RawClient half(SocketPath());
    ASSERT_GT(half.Hello(), 0);
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(1 << 20), frame.data());
    ASSERT_TRUE(half.Send(frame + QByteArray(2048, 'x')));
    waited.restart();
    EXPECT_FALSE(half.Receive());
    EXPECT_LT(waited.elapsed(), 900) << "before the logon time-out";
  }

  // Password guesses, each on a connection of its own (this process is one
  // peer): each failure doubles the wait of the next check of that user or
  // from that peer; a success resets it.
  auto check = [&](const char* user, const char* password, qint64& ms) {
    RawClient guesser(SocketPath());
    const qint64 server = guesser.Hello();
    const qint64 meta = guesser.Call(QStringLiteral("OASearchMeta"), {server, "Orvane", "2_008"})->at(0).toInteger();
    waited.restart();
    const auto answer = guesser.Call(QStringLiteral("OACheckPassword"), {server, user, password, "plan01", meta});
    ms = waited.elapsed();
    return answer ? answer->at(0).toInteger() : -100;
  };
  qint64 first = 0, second = 0, third = 0, other = 0, right = 0, after = 0;
  EXPECT_EQ(check("planner", "guess1", first), OA_INVALID_PASSWORD);
  EXPECT_EQ(check("planner", "guess2", second), OA_INVALID_PASSWORD);
  EXPECT_EQ(check("planner", "guess3", third), OA_INVALID_PASSWORD);
  EXPECT_EQ(check("nobody", "guess4", other), OA_USER_NOT_FOUND);
  EXPECT_EQ(check("planner", "plan", right), 0);
  EXPECT_EQ(check("planner", "guess5", after), OA_INVALID_PASSWORD);
  EXPECT_LT(first, 300);
  EXPECT_GE(second, 300);
  EXPECT_GE(third, 600);
  EXPECT_GE(other, 1200) << "the same peer";
  EXPECT_GE(right, 2400) << "a right password waits as long";
  EXPECT_LT(after, 300) << "reset by the success";
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// A client process of its own (this program, run for the test below): it
// logs on over the socket ORVANE_TEST_SOCKET names, locks the sites, says
// "locked" and waits to be killed.
TEST_F(RemoteServerTest, HoldsALockUntilKilledWhenItsTestRunsIt) {
  const QByteArray socket = qgetenv("ORVANE_TEST_SOCKET");
  if (socket.isEmpty()) GTEST_SKIP() << "run by AKilledClientProcessLeavesNoLockBehind";
  const OAHandle server = OAConnectServer("unix:" + socket, "OrvaneOS20");
  ASSERT_NE(server, OA_NULL_HANDLE);
  const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
  const OAHandle session = OACreateSession(server, "admin", "S3cret!", "plan01", meta, "");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAHandle work = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "held");
  ASSERT_EQ(OALockTable(work, OA_NULL_HANDLE, 600, "BOSite"), 0);
  std::printf("locked\n");
  std::fflush(stdout);
  QThread::sleep(60);
}

// kill -9 of a client process that holds a table lock: another client gets
// the lock within a second.
TEST_F(RemoteServerTest, AKilledClientProcessLeavesNoLockBehind) {
  const OAHandle planner = Session("planner", "plan");
  ASSERT_NE(planner, OA_NULL_HANDLE);
  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ORVANE_TEST_SOCKET"), SocketPath());
  client.setProcessEnvironment(env);
  client.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
               {QStringLiteral("--gtest_filter=RemoteServerTest.HoldsALockUntilKilledWhenItsTestRunsIt")});
  ASSERT_TRUE(client.waitForStarted(5000));
  QByteArray said;
  while (!said.contains("locked") && client.waitForReadyRead(10000)) said += client.readAllStandardOutput();
  ASSERT_TRUE(said.contains("locked")) << said.constData();
  const OAHandle mine = Start(OAGetRootTrn(planner));
  ASSERT_EQ(OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite"), OA_LOCK_REFUSED);

  ::kill(pid_t(client.processId()), SIGKILL);
  QElapsedTimer waited;
  waited.start();
  int32_t status = OA_LOCK_REFUSED;
  while ((status = OALockTable(mine, OA_NULL_HANDLE, 15, "BOSite")) == OA_LOCK_REFUSED && waited.elapsed() < 1000)
    QThread::msleep(10);
  EXPECT_EQ(status, 0) << "the lock within a second";
  EXPECT_LT(waited.elapsed(), 1000);
  client.waitForFinished(5000);
}

// kill -9 of the server while a client commits 10 000 new objects: the client
// hears of the lost connection, and after a restart the commit is there whole
// or not at all.
TEST_F(RemoteServerTest, AServerKilledDuringACommitLeavesItWholeOrNotAtAll) {
  const OAHandle admin = Session("admin", "S3cret!");
  ASSERT_NE(admin, OA_NULL_HANDLE);
  CallbackLog log;
  ASSERT_EQ(OARegisterEventCallback(admin, &CallbackLog::Callback, &log), 0);
  const OAHandle work = Start(OAGetRootTrn(admin));
  for (int i = 0; i < 10000; ++i) {
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, QByteArray("Killed-" + QByteArray::number(i)).constData(), &id), 0);
  }
  std::atomic<int32_t> committed{1};
  std::thread commit([&] { committed = OACommit(work, ovapicfNormal, 0, nullptr, 0); });
  QThread::msleep(15);
  ::kill(pid_t(m_server->processId()), SIGKILL);
  m_server->waitForFinished(5000);
  const QStringList lost = log.WaitFor(1, 1000);
  EXPECT_TRUE(lost.contains(QStringLiteral("%1:0:").arg(ovapievCommunicationFailure))) << lost.join(u' ').toStdString();

  // The commit asks the server that comes back what became of it.
  StartServer();
  commit.join();
  const OAHandle again = Session("admin", "S3cret!");
  ASSERT_NE(again, OA_NULL_HANDLE);
  const OAString fields[] = {"code"};
  const OAHandle cursor = Keep(OACreateCursor(OAGetRootTrn(again), "BOSite", fields, 1, nullptr, OA_NULL_HANDLE),
                               OAReleaseCursor);
  ASSERT_NE(cursor, OA_NULL_HANDLE);
  int killed = 0;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK)
    if (Text(record.values[0].value.asString).startsWith(u"Killed-")) ++killed;
  EXPECT_TRUE(killed == 0 || killed == 10000) << killed << " of the 10 000 objects";
  EXPECT_EQ(committed.load() == OA_OK, killed == 10000) << committed.load();
  std::printf("the commit (status %d) is %s\n", int(committed.load()), killed ? "there" : "not there");
}

// Clients that all connect at once from one peer: one past the peer's
// connections not logged on waits for a slot, and is served as soon as one
// of them logs on.
TEST_F(RemoteServerTest, AConnectionPastItsPeersLimitWaitsForALogonInsteadOfBeingRefused) {
  StopServer();
  StartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("2")});
  QThread::msleep(200);  // the start's probes are gone
  RawClient first(SocketPath()), second(SocketPath());
  const qint64 server = first.Hello();
  ASSERT_GT(server, 0);
  ASSERT_GT(second.Hello(), 0);
  RawClient third(SocketPath());
  third.SendHello();
  EXPECT_FALSE(third.Readable(300)) << "it waits, neither answered nor closed";
  ASSERT_GT(first.LogOn(server, "planner", "plan").first, 0);
  const qint64 thirdServer = third.HelloAnswer();
  ASSERT_GT(thirdServer, 0) << "served once the first logged on";
  EXPECT_GT(third.LogOn(thirdServer, "planner", "plan").first, 0);
}

// The server's threads stay few whatever its connections (its workers start
// as they are needed, four at most here): 200 that only connect, then 200
// that each make call after call, interleaved, while a session stays logged
// on (its database open).
TEST_F(RemoteServerTest, TheServersThreadsStayFewWhateverItsConnections) {
  StopServer();
  StartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("1000"), QStringLiteral("--workers"),
               QStringLiteral("4")});
  const qint64 pid = m_server->processId();
  RawClient held(SocketPath());
  const qint64 heldServer = held.Hello();
  ASSERT_GT(held.LogOn(heldServer, "planner", "plan").first, 0);
  QThread::msleep(200);
  const qint64 threads = ThreadsOf(pid);

  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(std::make_unique<RawClient>(SocketPath()));
    ASSERT_GT(idle.back()->Hello(), 0) << i;
  }
  EXPECT_LE(ThreadsOf(pid), threads + 4) << "200 idle connections";
  idle.clear();

  std::vector<std::unique_ptr<RawClient>> callers;
  std::vector<qint64> servers;
  for (int i = 0; i < 200; ++i) {
    callers.push_back(std::make_unique<RawClient>(SocketPath()));
    servers.push_back(callers.back()->Hello());
    ASSERT_GT(servers.back(), 0) << i;
  }
  qint64 most = 0;
  for (int round = 0; round < 10; ++round) {
    // Every client's call goes out before any answer is read: all are under way at once.
    for (size_t i = 0; i < callers.size(); ++i) {
      QCborMap request;
      request[QStringLiteral("id")] = round + 1;
      request[QStringLiteral("call")] = QStringLiteral("OASearchMeta");
      request[QStringLiteral("args")] = QCborArray{servers[i], "Orvane", "2_008"};
      ASSERT_TRUE(callers[i]->Send(orvane::remote::Frame(request)));
    }
    most = std::max(most, ThreadsOf(pid));
    for (size_t i = 0; i < callers.size(); ++i) {
      const auto answer = callers[i]->Receive();
      ASSERT_TRUE(answer) << i;
      EXPECT_EQ(answer->value(QStringLiteral("id")).toInteger(), round + 1);
      EXPECT_GT(answer->value(QStringLiteral("result")).toArray().at(0).toInteger(), 0) << "a meta handle";
    }
  }
  EXPECT_LE(most, threads + 4) << "200 connections calling";
  const auto meta = held.Call(QStringLiteral("OASearchMeta"), {heldServer, "Orvane", "2_008"});
  ASSERT_TRUE(meta);
  EXPECT_GT(meta->at(0).toInteger(), 0) << "the session's connection is still served";
}

// A logged-on client is answered while 50 connections wait out the delays of
// their password checks: the delays hold none of the threads that answer.
TEST_F(RemoteServerTest, PasswordDelaysHoldNoThreadThatAnswers) {
  StopServer();
  StartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("1000"), QStringLiteral("--password-delay"),
               QStringLiteral("3"), QStringLiteral("--workers"), QStringLiteral("4")});
  RawClient user(SocketPath());
  const qint64 server = user.Hello();
  const auto [session, root] = user.LogOn(server, "planner", "plan");
  ASSERT_GT(session, 0);
  const qint64 meta = user.Call(QStringLiteral("OASearchMeta"), {server, "Orvane", "2_008"})->at(0).toInteger();
  // One failure: every later check from this process waits 3 s.
  ASSERT_EQ(user.Call(QStringLiteral("OACheckPassword"), {server, "nobody", "guess", "plan01", meta})->at(0).toInteger(),
            OA_USER_NOT_FOUND);
  std::vector<std::unique_ptr<RawClient>> guessers;
  for (int i = 0; i < 50; ++i) {
    auto& g = guessers.emplace_back(std::make_unique<RawClient>(SocketPath()));
    const qint64 s = g->Hello();
    ASSERT_GT(s, 0) << i;
    const qint64 m = g->Call(QStringLiteral("OASearchMeta"), {s, "Orvane", "2_008"})->at(0).toInteger();
    QCborMap request;
    request[QStringLiteral("id")] = 99;
    request[QStringLiteral("call")] = QStringLiteral("OACheckPassword");
    request[QStringLiteral("args")] = QCborArray{s, "nobody", QStringLiteral("guess%1").arg(i), "plan01", m};
    ASSERT_TRUE(g->Send(orvane::remote::Frame(request)));
  }
  // The user's calls are answered while every guess still waits.
  for (int i = 0; i < 20; ++i) {
    const auto code = user.Call(QStringLiteral("OAGetMetaName"), {meta});
    ASSERT_TRUE(code) << i;
    EXPECT_EQ(code->at(0).toString(), QStringLiteral("Orvane"));
  }
  int waiting = 0;
  for (auto& g : guessers) waiting += g->Readable(0) ? 0 : 1;
  EXPECT_EQ(waiting, 50) << "answered before their delay was over";
  // Each guess is answered once its delay is over.
  for (auto& g : guessers) {
    const auto answer = g->Receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value(QStringLiteral("result")).toArray().at(0).toInteger(), OA_USER_NOT_FOUND);
  }
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// A cursor's records packed for the connection come back as they were, each
// type (texts in either width, none, empty binaries among them); bytes cut
// short anywhere, or a type past the known ones, do not unpack.
TEST(RemoteProtocolTest, PackedRecordsCarryEveryTypeAndRefuseCutBytes) {
  const char bytes[] = {0, 1, 2};
  OAField in[10]{};
  in[0].type = OA_TYPE_DOUBLE;
  in[0].value.asDouble = -2.5;
  in[1].type = OA_TYPE_CURRENCY;
  in[1].value.asDouble = 1e12;
  in[2].type = OA_TYPE_DATE_TIME;
  in[2].value.asInt64 = -62135596800000LL;
  in[3].type = OA_TYPE_UNSIGNED;
  in[3].value.asUnsigned = 0xFFFFFFFFu;
  in[4].type = OA_TYPE_STRING;
  in[4].value.asString = "Zürich";
  in[5].type = OA_TYPE_STRING;  // none
  in[6].type = OA_TYPE_BINARY;
  in[6].value.asBytes = bytes;
  in[6].length = 3;
  in[7].type = OA_TYPE_BINARY;  // empty
  in[8].type = OA_TYPE_NULL;
  in[9].type = OA_TYPE_INTEGER;
  in[9].value.asInt = INT32_MIN;
  const OARecordValues record{77, in, (int64_t(1) << 40) + 3};
  QByteArray packed;
  orvane::remote::PackRecord(record, 12, 10, packed);
  orvane::remote::PackRecord(record, 13, 10, packed);
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    orvane::TextArena texts;
    OAField out[10]{};
    qsizetype at = 0;
    for (int32_t position : {12, 13}) {
      int32_t id = 0, pos = 0;
      int64_t version = 0;
      ASSERT_TRUE(orvane::remote::UnpackRecord(packed, at, 10, id, version, pos, out, texts, wide));
      EXPECT_EQ(id, 77);
      EXPECT_EQ(version, (int64_t(1) << 40) + 3);
      EXPECT_EQ(pos, position);
      for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i].type, in[i].type) << i;
      EXPECT_EQ(out[0].value.asDouble, -2.5);
      EXPECT_EQ(out[1].value.asDouble, 1e12);
      EXPECT_EQ(out[2].value.asInt64, -62135596800000LL);
      EXPECT_EQ(out[3].value.asUnsigned, 0xFFFFFFFFu);
      const QString text = wide ? QString::fromUtf16(static_cast<const char16_t*>(out[4].value.asString))
                                : QString::fromUtf8(static_cast<const char*>(out[4].value.asString));
      EXPECT_EQ(text, QStringLiteral("Zürich"));
      EXPECT_EQ(out[5].value.asString, nullptr);
      ASSERT_EQ(out[6].length, 3);
      EXPECT_EQ(QByteArray(static_cast<const char*>(out[6].value.asBytes), 3), QByteArray(bytes, 3));
      EXPECT_EQ(out[7].length, 0);
      EXPECT_EQ(out[9].value.asInt, INT32_MIN);
    }
    EXPECT_EQ(at, packed.size());
  }
  orvane::TextArena texts;
  OAField out[10]{};
  const qsizetype one = packed.size() / 2;
  for (qsizetype cut = 0; cut < one; ++cut) {
    qsizetype at = 0;
    int32_t id, pos;
    int64_t version;
    EXPECT_FALSE(orvane::remote::UnpackRecord(QByteArrayView(packed).first(cut), at, 10, id, version, pos, out, texts,
                                              false))
        << cut;
  }
  QByteArray badType = packed.left(one);
  badType[16] = char(200);
  qsizetype at = 0;
  int32_t id, pos;
  int64_t version;
  EXPECT_FALSE(orvane::remote::UnpackRecord(badType, at, 10, id, version, pos, out, texts, false));
}

// kill -9 of the server in the middle of a client's commits, at a moment that
// varies from round to round, then a restart on the same data: the status of
// the commit under way is 0 exactly when its objects are stored, the failure
// of a transaction the server no longer has otherwise, never -5 once the
// server answers again.
TEST_F(RemoteServerTest, ACommitWhoseAnswerWasLostIsReportedAsTheDatabaseHoldsIt) {
  constexpr int kRounds = 20, kObjects = 100;
  auto code = [](int round, int commit, int k) { return QStringLiteral("R%1-%2-%3").arg(round).arg(commit).arg(k).toUtf8(); };
  int landed = 0, notLanded = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const OAHandle admin = Session("admin", "S3cret!");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    const OAHandle root = OAGetRootTrn(admin);
    std::atomic<bool> committing{false}, killed{false};
    int last = -1;  // the last commit asked for, and its status
    int32_t lastStatus = OA_OK;
    std::thread client([&] {
      for (int n = 0; n < 1000 && !killed; ++n) {
        const OAHandle work = OAStartTransaction(root, OA_TRN_READ_WRITE, "work");
        if (work == OA_NULL_HANDLE) return;
        for (int k = 0; k < kObjects; ++k) {
          int32_t id = 0;
          if (CreateSite(work, code(round, n, k).constData(), &id) != OA_OK) return;
        }
        last = n;
        committing = true;
        lastStatus = OACommit(work, ovapicfNormal, 0, nullptr, 0);
        OAReleaseTransaction(work);
      }
    });
    // The kill falls 0 to 0.95 ms into the first commit, or after it.
    QElapsedTimer waited;
    waited.start();
    while (!committing && waited.elapsed() < 10000) QThread::usleep(20);
    QThread::usleep(50 * round);
    ::kill(pid_t(m_server->processId()), SIGKILL);
    killed = true;
    m_server->waitForFinished(5000);
    StartServer();
    client.join();
    ASSERT_GE(last, 0);
    EXPECT_NE(lastStatus, OA_COMMUNICATION_EXCEPTION);
    EXPECT_TRUE(lastStatus == OA_OK || lastStatus == OA_INVALID_HANDLE) << lastStatus;

    const OAHandle again = Session("admin", "S3cret!");
    ASSERT_NE(again, OA_NULL_HANDLE);
    const OAString fields[] = {"code"};
    const OAHandle cursor = Keep(OACreateCursor(OAGetRootTrn(again), "BOSite", fields, 1, nullptr, OA_NULL_HANDLE),
                                 OAReleaseCursor);
    ASSERT_NE(cursor, OA_NULL_HANDLE);
    std::map<int, int> stored;  // objects per commit of this round
    const QString prefix = QStringLiteral("R%1-").arg(round);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK) {
      const QString c = Text(record.values[0].value.asString);
      if (c.startsWith(prefix)) ++stored[c.mid(prefix.size()).section(u'-', 0, 0).toInt()];
    }
    for (int n = 0; n < last; ++n) EXPECT_EQ(stored[n], kObjects) << "commit " << n;
    EXPECT_EQ(stored[last], lastStatus == OA_OK ? kObjects : 0) << "the last commit, status " << lastStatus;
    EXPECT_EQ(stored.count(last + 1), 0u);
    ++(stored[last] ? landed : notLanded);
  }
  std::printf("the last commits of the rounds: %d landed, %d did not\n", landed, notLanded);
}

// The server over TLS: its certificate is checked against ORVANE_CA_FILE, a
// client that does not speak TLS gets nothing, and the calls go as over the
// socket; administration over the network needs an administrator.
class TlsServerTest : public ServerFixture {
 protected:
  bool Remote() const override { return false; }
  void SetUp() override {
    ServerFixture::SetUp();
    QString error;
    ASSERT_TRUE(orvane::remote::MakeCertificate(m_dir.filePath(QStringLiteral("ours")), error)) << error.toStdString();
    ASSERT_TRUE(orvane::remote::MakeCertificate(m_dir.filePath(QStringLiteral("other")), error)) << error.toStdString();
    m_port = FreePort();
    StartServer({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("--certificate"),
                 m_dir.filePath(QStringLiteral("ours/certificate.pem")), QStringLiteral("--key"),
                 m_dir.filePath(QStringLiteral("ours/key.pem"))});
  }
  void TearDown() override {
    ServerFixture::TearDown();
    qunsetenv("ORVANE_CA_FILE");
  }
  void Trust(const char* folder) {
    qputenv("ORVANE_CA_FILE", QFile::encodeName(m_dir.filePath(QString::fromLatin1(folder) + "/certificate.pem")));
  }
  QByteArray Address(const char* host = "127.0.0.1") const { return host + QByteArray(":") + QByteArray::number(m_port); }
  void RestartServer(const QStringList& more) {
    StopServer();
    StartServer(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                            QStringLiteral("--certificate"), m_dir.filePath(QStringLiteral("ours/certificate.pem")),
                            QStringLiteral("--key"), m_dir.filePath(QStringLiteral("ours/key.pem"))} +
                more);
  }
  quint16 m_port = 0;
};

TEST_F(TlsServerTest, ChecksTheServersCertificateAndCarriesTheCalls) {
  Trust("ours");
  const OAHandle trusted = OAConnectServer(Address().constData(), "OrvaneOS20");
  ASSERT_NE(trusted, OA_NULL_HANDLE) << "the server listens";
  OADisconnectServer(trusted);
  Trust("other");
  EXPECT_EQ(OAConnectServer(Address().constData(), "OrvaneOS20"), OA_NULL_HANDLE) << "a certificate no one vouches for";
  EXPECT_EQ(OAGetLastConnectError(), OA_COMMUNICATION_EXCEPTION);
  qunsetenv("ORVANE_CA_FILE");
  EXPECT_EQ(OAConnectServer(Address().constData(), "OrvaneOS20"), OA_NULL_HANDLE) << "the system's do not vouch either";
  EXPECT_EQ(OAConnectServer("127.0.0.1:notaport", "OrvaneOS20"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastConnectError(), OA_INVALID_HOST);

  Trust("ours");
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    const OAHandle server = Keep(OAConnectServer(Address(host).constData(), "OrvaneOS20"), OADisconnectServer);
    ASSERT_NE(server, OA_NULL_HANDLE) << OAGetLastConnectError();
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    EXPECT_EQ(OACreateSession(server, "admin", "wrong", "plan01", meta, ""), OA_NULL_HANDLE);
    EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);
    const OAHandle planner = Keep(OACreateSession(server, "planner", "plan", "plan01", meta, ""), OAReleaseSession);
    ASSERT_NE(planner, OA_NULL_HANDLE);
    EXPECT_EQ(Code(OAGetRootTrn(planner), 21), "North");
    // Making and destroying databases over the network: an administrator's.
    EXPECT_EQ(OACloneDB(server, "plan01", "copy"), OA_ACCESS_DENIED);
    EXPECT_EQ(OADestroyDB(server, "plan01"), OA_ACCESS_DENIED);
    const OAHandle admin = Keep(OACreateSession(server, "admin", "S3cret!", "plan01", meta, ""), OAReleaseSession);
    ASSERT_NE(admin, OA_NULL_HANDLE);
    const OAHandle work = Start(OAGetRootTrn(admin));
    int32_t id = 0;
    ASSERT_EQ(CreateSite(work, host, &id), 0);
    ASSERT_EQ(OACommit(work, ovapicfNormal, 0, nullptr, 0), 0);
    EXPECT_EQ(Code(OAGetRootTrn(planner), id), host);
    EXPECT_EQ(OACloneDB(server, "plan01", QByteArray("copy-" + QByteArray(host)).constData()), 0);
  }

  // A client that speaks no TLS gets no answer.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  QCborMap hello;
  hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
  hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
  orvane::remote::WriteAll(fd, orvane::remote::Frame(hello));
  char buffer[256];
  QByteArray answer;
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
  ::close(fd);
  EXPECT_FALSE(answer.contains("OrvaneOS20")) << "no hello in the clear";
  EXPECT_EQ(m_server->state(), QProcess::Running);
}

// Over TLS too the server's threads stay as they are: 200 connections, each
// making calls, read and written in the server's one watching thread.
TEST_F(TlsServerTest, TheServersThreadsStayFewWhateverItsConnections) {
  RestartServer({QStringLiteral("--max-anonymous-per-peer"), QStringLiteral("1000"), QStringLiteral("--workers"),
                 QStringLiteral("4")});
  Trust("ours");
  const qint64 pid = m_server->processId();
  const OAHandle first = Keep(OAConnectServer(Address().constData(), "OrvaneOS20"), OADisconnectServer);
  ASSERT_NE(first, OA_NULL_HANDLE) << OAGetLastConnectError();
  const OAHandle firstMeta = Keep(OASearchMeta(first, "Orvane", "2_008"), OAReleaseMeta);
  ASSERT_NE(Keep(OACreateSession(first, "planner", "plan", "plan01", firstMeta, ""), OAReleaseSession), OA_NULL_HANDLE);
  QThread::msleep(200);
  const qint64 threads = ThreadsOf(pid);

  std::vector<OAHandle> servers;
  for (int i = 0; i < 200; ++i) {
    servers.push_back(OAConnectServer(Address().constData(), "OrvaneOS20"));
    ASSERT_NE(servers.back(), OA_NULL_HANDLE) << i << ": " << OAGetLastConnectError();
  }
  EXPECT_LE(ThreadsOf(pid), threads + 4) << "200 TLS connections";
  // Each connection calls from a thread of its own, all at once.
  std::atomic<int> answered{0};
  std::atomic<qint64> most{0};
  std::vector<std::thread> callers;
  for (OAHandle server : servers)
    callers.emplace_back([&, server] {
      for (int round = 0; round < 5; ++round) {
        const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
        if (meta != OA_NULL_HANDLE && QByteArray(static_cast<const char*>(OAGetMetaName(meta))) == "Orvane") ++answered;
        OAReleaseMeta(meta);
        if (round == 2) {
          const qint64 now = ThreadsOf(pid);
          qint64 seen = most;
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
        }
      }
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(answered, 1000);
  EXPECT_LE(most, threads + 4) << "200 TLS connections calling";
  for (OAHandle server : servers) OADisconnectServer(server);
}

// Clients that reset their TLS connection while the server answers them
// leave the server running (a write to such a connection fails; it kills no
// process).
TEST_F(TlsServerTest, ClientsThatResetTheirConnectionLeaveTheServerRunning) {
  // This process writes to connections the server has dropped too.
  const auto pipe = std::signal(SIGPIPE, SIG_IGN);
  const auto restore = qScopeGuard([&] { std::signal(SIGPIPE, pipe); });
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());  // no check of the server: only its staying up counts
  QCborMap hello;
  hello[QStringLiteral("hello")] = QStringLiteral("OrvaneOS20");
  hello[QStringLiteral("version")] = orvane::remote::kProtocolVersion;
  QByteArray hellos;
  for (int i = 0; i < 50; ++i) hellos += orvane::remote::Frame(hello);
  int connected = 0;
  for (; connected < 100; ++connected) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      break;
    }
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    if (SSL_connect(ssl) == 1) SSL_write(ssl, hellos.constData(), int(hellos.size()));
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    SSL_free(ssl);
    ::close(fd);
  }
  SSL_CTX_free(context);
  EXPECT_EQ(connected, 100) << "the server went";
  ASSERT_FALSE(m_server->waitForFinished(300)) << "the server ended with " << m_server->exitCode() << ", signal "
                                               << (m_server->exitStatus() == QProcess::CrashExit);
  Trust("ours");
  const OAHandle server = Keep(OAConnectServer(Address().constData(), "OrvaneOS20"), OADisconnectServer);
  EXPECT_NE(server, OA_NULL_HANDLE) << "still serving";
}

}  // namespace
