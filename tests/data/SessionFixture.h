#pragma once
// A plan database with three users (an administrator, a planner who may
// change data and a viewer who may only read it), the server, schema and
// database proxies over it, and sessions of those users. The library spy
// starts each test afresh.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "data/OVDataSet_CO_Session.h"
#include "tests/data/DataFixture.h"
#include "tests/data/LibrarySpy.h"
#include "tests/data/ProxyDoubles.h"

// No test database grows this far: the security domains take ids after the plan's.
inline constexpr int32_t kNoSuchObject = 99'999'999;

inline const char* const kSessionPlanData = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
BOSiteGroup id=20 code="EU"
BOSite id=21 code="North" siteGroupP=20
BOSite id=22 code="South" siteGroupP=20
BOWarehouse id=30 code="W1" siteP=21
)";

inline const QString kAdminPassword = QStringLiteral("S3cret!");
inline const QString kPlannerPassword = QStringLiteral("Pl4nner#");
inline const QString kViewerPassword = QStringLiteral("V1ewer$");

class SessionFixture : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    TLibrarySpy::Instance().Reset();
    ASSERT_NO_FATAL_FAILURE(CopyPlan());
    MakeProxies();
  }
  // The server, schema and database proxies of plan01.
  void MakeProxies() {
    server = new TOVServerInterface;
    schema = new TOVSchemaInterface;
    schema->Set_Name(QStringLiteral("Orvane"));
    schema->Set_Version(QStringLiteral("2_008"));
    schema->Set_Server(server.get());
    database = new TOVDatabaseInterface;
    database->Set_Name(QStringLiteral("plan01"));
    database->Set_Schema(schema.get());
  }
  void TearDown() override {
    sessions.clear();
    database.Reset();
    schema.Reset();
    server.Reset();
    TLibrarySpy::Instance().Reset();
    DataFixture::TearDown();
  }

  // The plan is made once (hashing the passwords takes long) and copied
  // into each test's data folder.
  void CopyPlan() {
    static QTemporaryDir store;
    const QString stored = store.filePath(QStringLiteral("plan01.odb"));
    if (!QFile::exists(stored)) {
      QFile file(m_dir.filePath(QStringLiteral("sessionplan.txt")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(kSessionPlanData);
      file.close();
      QString error;
      ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                    QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("plan01"), file.fileName(),
                    {{QStringLiteral("admin"), kAdminPassword},
                     {QStringLiteral("planner"), kPlannerPassword},
                     {QStringLiteral("viewer"), kViewerPassword}},
                    &error),
                0)
          << error.toStdString();
      orvane::EmbeddedServer::Instance().Start();  // closes the new database
      ASSERT_TRUE(QFile::copy(DataDir() + QStringLiteral("/plan01.odb"), stored));
      return;
    }
    QDir().mkpath(DataDir());
    ASSERT_TRUE(QFile::copy(stored, DataDir() + QStringLiteral("/plan01.odb")));
    orvane::EmbeddedServer::Instance().Start();
  }

  // A session of the user on the database (not connected yet); kept until the test ends.
  ComPtr<TOVSessionInterface> Session(const QString& user = QStringLiteral("admin"),
                                      const QString& password = kAdminPassword, const QString& root = QString()) {
    ComPtr<TOVSessionInterface> session(new TOVSessionInterface);
    session->Set_UserName(user);
    session->Set_Password(password);
    session->Set_RootTransactionName(root);
    session->Set_Database(database.get());
    sessions.push_back(session);
    return session;
  }
  static ComPtr<IOVBaseTransaction> Root(const ComPtr<TOVSessionInterface>& session) {
    return session->Get_RootTransaction();
  }
  // An applet transaction under parent.
  static ComPtr<TOVTransactionInterface> Transaction(IOVBaseTransaction* parent) {
    ComPtr<TOVTransactionInterface> transaction(new TOVTransactionInterface);
    transaction->Set_ParentTransaction(parent);
    return transaction;
  }
  // Writes a string field of the record through the transaction.
  static int32_t SetText(IOVProxy* transaction, int32_t recordID, const char16_t* field, const QString& value) {
    const OAHandle object = OAGetObject(transaction->Get_Handle(), recordID);
    if (object == OA_NULL_HANDLE) return OA_RECORD_NOT_FOUND;
    OAFieldEx values{};
    values.name = field;
    values.field.type = OA_TYPE_STRING;
    values.field.value.asString = value.utf16();
    const int32_t status = OASetValues(object, &values, 1);
    OAReleaseObject(object);
    return status;
  }
  // A text of the record as the transaction sees it.
  static QString GetText(IOVProxy* transaction, int32_t recordID, const char16_t* field) {
    const OAHandle object = OAGetObject(transaction->Get_Handle(), recordID);
    if (object == OA_NULL_HANDLE) return QStringLiteral("<none>");
    const OAString names[] = {field};
    const OAField* values = nullptr;
    QString text;
    if (OAGetValues(object, names, 1, &values) == 0 && values)
      text = QString::fromUtf16(static_cast<const char16_t*>(values[0].value.asString));
    OAReleaseObject(object);
    return text;
  }

  ComPtr<TOVServerInterface> server;
  ComPtr<TOVSchemaInterface> schema;
  ComPtr<TOVDatabaseInterface> database;
  std::vector<ComPtr<TOVSessionInterface>> sessions;
};

// Logs the events of the proxies it listens to ("name:code") until it goes.
struct TEventLog {
  QStringList events;
  ComPtr<TRecordingHandler> handler;
  explicit TEventLog(const QString& name = QStringLiteral("h")) : handler(new TRecordingHandler(name, &events)) {}
  ~TEventLog() {
    for (const ComPtr<IOVProxy>& proxy : m_proxies) proxy->UnregisterEventHandler(handler.get());
  }
  void Listen(IOVProxy* proxy) {
    proxy->RegisterEventHandler(handler.get());
    m_proxies.emplace_back(proxy);
  }
  void Forget(IOVProxy* proxy) { proxy->UnregisterEventHandler(handler.get()); }

 private:
  std::vector<ComPtr<IOVProxy>> m_proxies;
};
