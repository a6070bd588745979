#pragma once
// Each test gets its own ORVANE_DATA_DIR and a restarted embedded server; the
// library speaks UTF-16 (the data layer switched it when it was loaded).

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <functional>

#include "data/OVDataSet_CO.h"
#include "orvane/server/Server.h"

inline const char* const kPlanData = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOSiteGroup id=20 code="EU"
BOSite id=21 code="North" siteGroupP=20
BOSite id=22 code="South" siteGroupP=20
)";

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("databases"))));
    qunsetenv("ORVANE_PASSWORDS_FILE");
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
  }
  void TearDown() override {
    if (!orvane::EmbeddedServer::Instance().Running()) orvane::EmbeddedServer::Instance().Start();
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) it->second(it->first);
    m_opened.clear();
    qunsetenv("ORVANE_PASSWORDS_FILE");
    // Messages posted by a test and not handled do not reach the next one.
    QCoreApplication::sendPostedEvents();
  }

  // A database of the data (the text data format) with the administrator admin.
  void CreateDatabase(const QString& name, const char* data = kPlanData) {
    QFile file(m_dir.filePath(QStringLiteral("plan.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QString error;
    ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                  QStringLiteral("Orvane"), QStringLiteral("2_008"), name, file.fileName(),
                  {{QStringLiteral("admin"), QStringLiteral("S3cret!")}}, &error),
              0)
        << error.toStdString();
  }
  // Lets the library make databases itself (OACreateEmptyDB).
  void UsePasswordsFile() {
    QFile file(m_dir.filePath(QStringLiteral("passwords.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("admin\tS3cret!\n");
    qputenv("ORVANE_PASSWORDS_FILE", QFile::encodeName(file.fileName()));
  }

  // The handle, released when the test ends.
  OAHandle Keep(OAHandle handle, int32_t (*release)(OAHandle)) {
    if (handle != OA_NULL_HANDLE) m_opened.emplace_back(handle, release);
    return handle;
  }
  // A session of the library's own, outside every proxy.
  OAHandle RawSession(const QString& database = QStringLiteral("plan01")) {
    const OAHandle server = Keep(OAConnectServer(W(u""), W(u"OrvaneOS20")), OADisconnectServer);
    const OAHandle meta = Keep(OASearchMeta(server, W(u"Orvane"), W(u"2_008")), OAReleaseMeta);
    const OAHandle session = Keep(
        OACreateSession(server, W(u"admin"), W(u"S3cret!"), TOVAPIString(database).Get(), meta, W(u"")),
        OAReleaseSession);
    EXPECT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
    return session;
  }
  static OAString W(const char16_t* text) { return text; }

  // Runs the GUI thread's loop until done answers true or the time is up.
  static bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > milliseconds) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    return true;
  }

  QString DataDir() const { return m_dir.filePath(QStringLiteral("databases")); }

  QTemporaryDir m_dir;
  std::vector<std::pair<OAHandle, int32_t (*)(OAHandle)>> m_opened;
};
