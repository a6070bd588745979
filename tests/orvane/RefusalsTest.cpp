// What the server refuses, by caller: administration (only for an
// administrator's session of the caller: over a connection that connection's
// own, embedded one of the process), a read-only user's scenario start, and
// a write through a second handle after another session's commit. The table
// runs as it stands embedded, over the socket (Remote.) and over TLS (Tls.).

#include <QtCore/QDir>
#include <functional>

#include "tests/orvane/OrvaneFixture.h"

namespace {

class RefusalsTest : public OrvaneFixture {
 protected:
  // A connection of its own, logged on as user (none: never logged on).
  struct Caller {
    OAHandle server = OA_NULL_HANDLE;
    OAHandle session = OA_NULL_HANDLE;
  };
  Caller Open(const char* user = nullptr, const char* password = nullptr) {
    Caller c;
    c.server = Connect();
    if (user) {
      c.session = Keep(OACreateSession(c.server, user, password, "plan01", Meta(c.server), ""), OAReleaseSession);
      EXPECT_NE(c.session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    }
    return c;
  }
  QStringList Databases(OAHandle server) {
    int32_t count = 0;
    const OAString* names = OAGetAvailableDatabases(server, Meta(server), &count);
    return Texts(names, count);
  }
  QStringList RootNames(OAHandle server) {
    int32_t count = 0;
    const OAString* names = OAGetAvailableTransactions(server, "plan01", 1, &count);
    return Texts(names, count);
  }
  static OAFieldEx Code(const char* value) {
    OAFieldEx f{};
    f.name = "code";
    f.field.type = OA_TYPE_STRING;
    f.field.value.asString = value;
    return f;
  }
  static int32_t Read(OAHandle object) {
    const OAString names[] = {"code"};
    const OAField* values = nullptr;
    return OAGetValues(object, names, 1, &values);
  }
  // Writes the site's code in a transaction of its own and commits.
  int32_t CommitCode(OAHandle session, const char* code) {
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "a"), OAReleaseTransaction);
    const OAHandle object = Keep(OAGetObject(trn, 21), OAReleaseObject);
    const OAFieldEx change = Code(code);
    if (OASetValues(object, &change, 1) != 0) return -100;
    return OACommit(trn, ovapicfNormal, 0, nullptr, 0);
  }
};

// Rows: what is asked, by whom, and the status embedded and over a connection.
TEST_F(RefusalsTest, EachCallerGetsWhatItsOwnSessionAllows) {
  CreatePlan();
  const bool embedded = !RemoteRun();
  const char* transport = RemoteMode() == 2 ? "TLS" : RemoteMode() == 1 ? "socket" : "embedded";
  SCOPED_TRACE(transport);
  Caller viewer = Open("viewer", "view"), planner = Open("planner", "plan"), nobody = Open();
  Caller admin;  // logged on after the first rows
  const QString folder = m_dir.filePath(QStringLiteral("out"));
  ASSERT_TRUE(QDir().mkpath(folder));
  int made = 0;
  // Each call's effect is checked beside its status: done on 0, nothing left otherwise.
  auto clone = [&](const Caller& c) {
    const QByteArray name = "copy" + QByteArray::number(++made);
    const int32_t status = OACloneDB(c.server, "plan01", name.constData());
    EXPECT_EQ(Databases(c.server).contains(QString::fromLatin1(name)), status == 0);
    return status;
  };
  auto dump = [&](const Caller& c) {
    const QString file = folder + QStringLiteral("/dump%1.txt").arg(++made);
    const int32_t status = OASaveDBToAsciiFile(c.server, "plan01", file.toUtf8().constData());
    EXPECT_EQ(QFile::exists(file), status == 0);
    return status;
  };
  auto journal = [&](const Caller& c) {
    const QString file = folder + QStringLiteral("/journal%1.txt").arg(++made);
    const int32_t status = OAEnableJournal(c.server, "plan01", file.toUtf8().constData());
    EXPECT_EQ((OAGetFlags(OAGetRootTrn(viewer.session)) & OA_TRN_DATABASE_LOGGING) != 0, status == 0);
    if (status == 0) EXPECT_EQ(OADisableJournal(c.server, "plan01", ""), 0);
    return status;
  };
  // A refused scenario start leaves no scenario: 1 when one was stored anyway.
  auto scenario = [&](const Caller& c, int32_t flags) {
    const QByteArray name = "Scenario" + QByteArray::number(++made);
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(c.session), flags, name.constData()), OAReleaseTransaction);
    const int32_t status = trn ? OAGetStartTransactionError(trn) : -100;
    const bool stored = RootNames(viewer.server).contains(QString::fromLatin1(name));
    if (stored != (status == 0)) return 1;
    return status;
  };
  // B reads the site through one handle, A commits a change of it, B writes
  // it through a fresh handle (after reading it again when refreshed).
  auto secondHandle = [&](const Caller& a, const Caller& b, bool refreshed) {
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(b.session), OA_TRN_READ_WRITE, "b"), OAReleaseTransaction);
    const OAHandle first = Keep(OAGetObject(trn, 21), OAReleaseObject);
    EXPECT_EQ(Read(first), 0);
    EXPECT_EQ(CommitCode(a.session, "By A"), 0);
    if (refreshed) {
      EXPECT_EQ(Read(first), 0);
    }
    const OAHandle second = Keep(OAGetObject(trn, 21), OAReleaseObject);
    const OAFieldEx change = Code("By B");
    EXPECT_EQ(OASetValues(second, &change, 1), 0);
    const int32_t status = OACommit(trn, ovapicfWithRestart, 0, nullptr, 0);
    if (status == OA_COMMIT_CONFLICT) {
      int32_t count = 0;
      const OAError* errors = OAGetLastErrors(trn, &count);
      EXPECT_TRUE(count == 1 && errors[0].recordId == 21) << "the object is named";
    }
    return status;
  };

  struct Row {
    const char* call;
    const char* caller;
    std::function<int32_t()> run;
    int32_t embedded, connection;
  };
  const Row before[] = {
      {"OAEnableJournal", "viewer, no administrator anywhere", [&] { return journal(viewer); }, OA_ACCESS_DENIED,
       OA_ACCESS_DENIED},
      {"OAEnableJournal", "never logged on, no administrator anywhere", [&] { return journal(nobody); },
       OA_ACCESS_DENIED, OA_ACCESS_DENIED},
      {"OACloneDB", "viewer, no administrator anywhere", [&] { return clone(viewer); }, OA_ACCESS_DENIED,
       OA_ACCESS_DENIED},
  };
  const Row after[] = {
      // An administrator is logged on through a connection of its own.
      {"OACloneDB", "viewer", [&] { return clone(viewer); }, 0, OA_ACCESS_DENIED},
      {"OACloneDB", "never logged on", [&] { return clone(nobody); }, 0, OA_ACCESS_DENIED},
      {"OASaveDBToAsciiFile", "viewer", [&] { return dump(viewer); }, 0, OA_ACCESS_DENIED},
      {"OASaveDBToAsciiFile", "never logged on", [&] { return dump(nobody); }, 0, OA_ACCESS_DENIED},
      {"OAEnableJournal", "viewer", [&] { return journal(viewer); }, 0, OA_ACCESS_DENIED},
      {"OAEnableJournal", "never logged on", [&] { return journal(nobody); }, 0, OA_ACCESS_DENIED},
      {"OACloneDB", "administrator", [&] { return clone(admin); }, 0, 0},
      {"OASaveDBToAsciiFile", "administrator", [&] { return dump(admin); }, 0, 0},
      {"OAEnableJournal", "administrator", [&] { return journal(admin); }, 0, 0},
      {"two-phase scenario start", "viewer",
       [&] { return scenario(viewer, OA_TRN_TWO_PHASE | OA_TRN_READ_WRITE); }, OA_READ_ONLY_GRANTED,
       OA_READ_ONLY_GRANTED},
      {"persistent scenario start", "viewer", [&] { return scenario(viewer, OA_TRN_PERSISTENT | OA_TRN_READ_WRITE); },
       OA_READ_ONLY_GRANTED, OA_READ_ONLY_GRANTED},
      {"two-phase scenario start", "planner",
       [&] { return scenario(planner, OA_TRN_TWO_PHASE | OA_TRN_READ_WRITE); }, 0, 0},
      {"OACommit after a write through a second handle", "planner after the administrator's commit",
       [&] { return secondHandle(admin, planner, false); }, OA_COMMIT_CONFLICT, OA_COMMIT_CONFLICT},
      {"OACommit after a write through a second handle, the first read again", "planner",
       [&] { return secondHandle(admin, planner, true); }, 0, 0},
  };
  for (const Row& row : before) {
    SCOPED_TRACE(QStringLiteral("%1 by %2").arg(row.call, row.caller).toStdString());
    EXPECT_EQ(row.run(), embedded ? row.embedded : row.connection);
  }
  admin = Open("admin", "S3cret!");
  for (const Row& row : after) {
    SCOPED_TRACE(QStringLiteral("%1 by %2").arg(row.call, row.caller).toStdString());
    EXPECT_EQ(row.run(), embedded ? row.embedded : row.connection);
  }
}

}  // namespace
