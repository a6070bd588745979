// orvane-demo making a large database, killed at several moments: the name
// then holds either nothing or the whole database, and the next create of the
// name removes what the killed one left.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <map>
#include <optional>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"

namespace {

class KilledMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    QFile passwords(m_dir.filePath(QStringLiteral("passwords")));
    ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
    passwords.write("admin\tA-1\nplanner\tP-1\nviewer\tV-1\n");
    m_passwords = passwords.fileName();
  }

  QString Data() const { return m_dir.filePath(QStringLiteral("databases")); }

  // Runs the maker for a large database of that name, killed after the
  // milliseconds when given: whether it ran to a good end.
  bool Make(const QString& name, std::optional<int> killAfter = std::nullopt) {
    QProcess maker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANE_DATA_DIR"), Data());
    maker.setProcessEnvironment(environment);
    maker.start(QStringLiteral(ORVANE_DEMO_PATH),
                {QStringLiteral("--size"), QStringLiteral("large"), QStringLiteral("--passwords"), m_passwords, name});
    EXPECT_TRUE(maker.waitForStarted());
    if (killAfter && !maker.waitForFinished(*killAfter)) maker.kill();
    EXPECT_TRUE(maker.waitForFinished(240000));
    return maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
  }

  // What SQLite's integrity check says of the database file.
  static QString Integrity(const QString& path) {
    sqlite3* db = nullptr;
    QString answer = QStringLiteral("cannot open");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return answer;
  }

  // The objects of each class (with its descendants) as the library reads them.
  std::map<QString, int32_t> Counts(const char* name) {
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(Data()));
    orvane::EmbeddedServer::Instance().Start();
    std::map<QString, int32_t> counts;
    const OAHandle server = OAConnectServer("", "OrvaneOS20");
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    const OAHandle session = OACreateSession(server, "admin", "A-1", name, meta, "");
    EXPECT_NE(session, OA_NULL_HANDLE) << name << ": " << OAGetLastSessionError();
    int32_t classes = 0;
    const OAString* names = session ? OAGetTableNames(session, &classes) : nullptr;
    for (int32_t i = 0; i < classes; ++i) {
      const OAHandle cursor = OACreateCursor(OAGetRootTrn(session), names[i], nullptr, 0, "", OA_NULL_HANDLE);
      counts[QString::fromUtf8(static_cast<const char*>(names[i]))] = OAGetCount(cursor);
      OAReleaseCursor(cursor);
    }
    OAReleaseSession(session);
    OAReleaseMeta(meta);
    OADisconnectServer(server);
    return counts;
  }

  QTemporaryDir m_dir;
  QString m_passwords;
};

TEST_F(KilledMakerTest, AKilledMakerLeavesNothingOrTheWholeDatabase) {
  ASSERT_TRUE(Make(QStringLiteral("whole")));
  EXPECT_FALSE(QFile::exists(Data() + QStringLiteral("/whole.odb-wal"))) << "closed cleanly at the end";
  const std::map<QString, int32_t> whole = Counts("whole");
  ASSERT_GT(whole.at(QStringLiteral("BOOrder")), 0);

  QStringList unmade;
  for (const int killAfter : {300, 1500, 4000}) {
    SCOPED_TRACE(killAfter);
    const QString name = QStringLiteral("killed%1").arg(killAfter);
    Make(name, killAfter);
    const QString path = Data() + u'/' + name + QStringLiteral(".odb");
    if (!QFile::exists(path)) {
      unmade << name;
      continue;
    }
    EXPECT_EQ(Integrity(path), QStringLiteral("ok"));
    EXPECT_EQ(Counts(name.toUtf8().constData()), whole);
  }
  ASSERT_FALSE(unmade.isEmpty()) << "a kill came before the end";

  // The next create of the name makes it whole, and nothing of the killed one stays.
  ASSERT_TRUE(Make(unmade.first()));
  EXPECT_EQ(Counts(unmade.first().toUtf8().constData()), whole);
  EXPECT_EQ(QDir(Data()).entryList({unmade.first() + QStringLiteral("*")}, QDir::Files),
            QStringList{unmade.first() + QStringLiteral(".odb")});
}

}  // namespace
