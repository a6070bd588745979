#pragma once
// The fixture of the demo database tests: one data folder, password file and
// small demo database "demo" for the whole suite, the logons and cursors the
// tests read it through, and running a service to its end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <chrono>
#include <functional>
#include <algorithm>
#include <tuple>
#include <map>
#include <optional>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoUseUp.h"
#include "orvane/server/Server.h"
#include "orvane/server/Services.h"

namespace demo_test {

using namespace orvane::demo;

inline QString Text(OAString s) { return s ? QString::fromUtf8(static_cast<const char*>(s)) : QString(); }

// One data folder, password file and small demo database "demo" for the whole suite.
class DemoDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    ASSERT_TRUE(s_dir->isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(s_dir->filePath(QStringLiteral("databases"))));
    OAUseWideStrings(0);
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    s_passwords = new std::map<QByteArray, QByteArray>;
    QByteArray lines;
    for (const char* user : {kAdministrator, kPlanner, kViewer, kClerk, kDispatcher}) {
      (*s_passwords)[user] = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
      lines += QByteArray(user) + '\t' + (*s_passwords)[user] + '\n';
    }
    s_passwordFile = new QString(WriteFile(QStringLiteral("passwords"), lines));
    QString error;
    ASSERT_EQ(Make(QStringLiteral("demo"), 1, &error), 0) << error.toStdString();
  }
  static void TearDownTestSuite() {
    delete s_dir;
    delete s_passwords;
    delete s_passwordFile;
  }
  void TearDown() override {
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) it->second(it->first);
  }

  static QString WriteFile(const QString& name, const QByteArray& content) {
    QFile file(s_dir->filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }
  static int32_t Make(const QString& name, uint64_t seed, QString* error, const QString& passwordFile = {},
                      Made* made = nullptr) {
    Options options;
    options.seed = seed;
    options.database = name;
    options.passwordFile = passwordFile.isEmpty() ? *s_passwordFile : passwordFile;
    return CreateDemoDatabase(options, made, error);
  }

  OAHandle Keep(OAHandle handle, int32_t (*release)(OAHandle)) {
    if (handle != OA_NULL_HANDLE) m_opened.emplace_back(handle, release);
    return handle;
  }
  OAHandle Server() { return Keep(OAConnectServer("", "OrvaneOS20"), OADisconnectServer); }
  OAHandle LogOn(const char* user, const QByteArray& password, const char* database = "demo", const char* plan = "") {
    const OAHandle server = Server();
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    return Keep(OACreateSession(server, user, password.constData(), database, meta, plan), OAReleaseSession);
  }
  // A finite plan of the database reads no overload in the load services.
  void FinitePlanOverloadsNothing(const char* database, bool performanceFigures);
  OAHandle LogOn(const char* user) {
    const OAHandle session = LogOn(user, s_passwords->at(user));
    EXPECT_NE(session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    return session;
  }

  // Calls visit with the values of every object of the class (its
  // descendants' included) in the order of names, of those that meet the
  // condition when one is given (it is released).
  void ForEach(OAHandle transaction, const char* cls, const std::vector<QByteArray>& names,
               const std::function<void(int32_t id, const OAField* values)>& visit,
               OAHandle condition = OA_NULL_HANDLE) {
    const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
    if (condition != OA_NULL_HANDLE) {
      ASSERT_EQ(OASetFilterCondition(sort, condition), 0);
      OAReleaseCondition(condition);
    }
    std::vector<OAString> list;
    for (const QByteArray& name : names) list.push_back(name.constData());
    const OAHandle cursor =
        Keep(OACreateCursor(transaction, cls, list.data(), int32_t(list.size()), "", sort), OAReleaseCursor);
    ASSERT_NE(cursor, OA_NULL_HANDLE) << cls << ": " << OAGetLastCursorError();
    Visit(cursor, visit);
  }
  static void Visit(OAHandle cursor, const std::function<void(int32_t id, const OAField* values)>& visit) {
    OASetFetchBuffer(cursor, 500);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == 0) visit(record.recordId, record.values);
  }
  // The codes of the objects of the class that meet the condition (or all).
  QStringList Codes(OAHandle transaction, const char* cls, OAHandle condition = OA_NULL_HANDLE) {
    QStringList codes;
    ForEach(transaction, cls, {"code"}, [&](int32_t, const OAField* v) { codes << Text(v[0].value.asString); },
            condition);
    codes.sort();
    return codes;
  }
  // The codes of the members an index chain leads to from the object (of the class, when one is given).
  QStringList MemberCodes(OAHandle transaction, int32_t master, const char* chain, const char* cls = "") {
    const OAString names[] = {"code"};
    const OAHandle cursor =
        Keep(OACreateChildCursor(master, transaction, chain, cls, names, 1, OA_NULL_HANDLE), OAReleaseCursor);
    QStringList codes;
    if (cursor == OA_NULL_HANDLE) return {QStringLiteral("error %1").arg(OAGetLastCursorError())};
    Visit(cursor, [&](int32_t, const OAField* v) { codes << Text(v[0].value.asString); });
    codes.sort();
    return codes;
  }
  // The record id of the object of the class with the code.
  int32_t IdOf(OAHandle transaction, const char* cls, const char* code) {
    int32_t found = OA_INVALID_RECORD_ID;
    ForEach(transaction, cls, {"code"}, [&](int32_t id, const OAField* v) {
      if (Text(v[0].value.asString) == QLatin1StringView(code)) found = id;
    });
    EXPECT_NE(found, OA_INVALID_RECORD_ID) << cls << " " << code;
    return found;
  }

  // Conditions as the data layer makes them: a field with no value, a text
  // matching a regular expression, a field equal to a record id, and an
  // index that does (not) contain a member meeting a condition.
  static OAHandle IsNull(const char* field) {
    OAField none{};
    none.type = OA_TYPE_NULL;
    return OAMakeNewCondition(field, ovapicoEqual, &none, ovapicmpaValue);
  }
  static OAHandle Matches(const char* field, const char* expression) {
    OAField text{};
    text.type = OA_TYPE_STRING;
    text.value.asString = expression;
    return OAMakeNewCondition(field, ovapicoEqual, &text, ovapicmpaRegularExpression);
  }
  static OAHandle Refers(const char* field, int32_t id) {
    OAField value{};
    value.type = field == QByteArrayView("id") ? OA_TYPE_RECORD_ID : OA_TYPE_REFERENCE;
    value.value.asInt = id;
    return OAMakeNewCondition(field, ovapicoEqual, &value, ovapicmpaValue);
  }
  static OAHandle Contains(const char* index, OAHandle member, bool negate) {
    return OAMakeContainsFieldAsCondition(index, member, negate ? ovapiTrue : ovapiFalse);
  }

  // The text export of a database, written for its administrator.
  QByteArray Export(const char* name) {
    const QString file = s_dir->filePath(QStringLiteral("%1.txt").arg(QLatin1StringView(name)));
    EXPECT_NE(LogOn(kAdministrator, s_passwords->at(kAdministrator), name), OA_NULL_HANDLE);
    EXPECT_EQ(OASaveDBToAsciiFile(Server(), name, file.toUtf8().constData()), 0);
    QFile read(file);
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    // Each logon (the demo's own too) moves its user's lastLogin: the objects are compared without it.
    return QString::fromUtf8(read.readAll())
        .replace(QRegularExpression(QStringLiteral(" lastLogin=\\S+")), QString())
        .toUtf8();
  }

  static QTemporaryDir* s_dir;
  static std::map<QByteArray, QByteArray>* s_passwords;
  static QString* s_passwordFile;
  std::vector<std::pair<OAHandle, int32_t (*)(OAHandle)>> m_opened;
};

// Runs a service in the transaction to its end: its return value (-1 when it did not complete).
inline int32_t RunService(OAHandle transaction, const char* name, std::vector<OAArgumentValue> args) {
  OAHandle service = OA_NULL_HANDLE;
  if (OACreateServiceInstance(transaction, name, &service) != OA_OK) return -1;
  int32_t value = -1;
  if (OAStartService(service, args.data(), int32_t(args.size())) == OA_OK) {
    int32_t status;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    const OAField* answer = status == OA_SERVICE_COMPLETED ? OAGetServiceReturnValue(service) : nullptr;
    if (answer) value = answer->value.asInt;  // none for a service without a return value
  }
  OAReleaseService(service);
  return value;
}

}  // namespace demo_test
