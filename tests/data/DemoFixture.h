#pragma once
// The small demo database "demo", made once per process and copied into each
// test's data folder, with the server, schema and database proxies over it,
// the administrator's session and an applet transaction.

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include "data/OVDataSet_CO_Session.h"
#include "orvane/demo/DemoData.h"
#include "tests/data/DataFixture.h"

inline const QString kDemoAdminPassword = QStringLiteral("Adm1n-Demo");

class DemoFixture : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyDemo());
    server = new TOVServerInterface;
    schema = new TOVSchemaInterface;
    schema->Set_Name(QStringLiteral("Orvane"));
    schema->Set_Version(QStringLiteral("2_008"));
    schema->Set_Server(server.get());
    database = new TOVDatabaseInterface;
    database->Set_Name(QStringLiteral("demo"));
    database->Set_Schema(schema.get());
    session = new TOVSessionInterface;
    session->Set_UserName(QString::fromLatin1(orvane::demo::kAdministrator));
    session->Set_Password(kDemoAdminPassword);
    session->Set_Database(database.get());
    transaction = new TOVTransactionInterface;
    transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
  }
  void TearDown() override {
    transaction.Reset();
    session.Reset();
    database.Reset();
    schema.Reset();
    server.Reset();
    DataFixture::TearDown();
  }

  // The demo is made with the library speaking UTF-8, as the maker expects.
  void CopyDemo() {
    static QTemporaryDir store;
    const QString stored = store.filePath(QStringLiteral("demo.odb"));
    const QString here = DataDir() + QStringLiteral("/demo.odb");
    if (!QFile::exists(stored)) {
      QFile passwords(m_dir.filePath(QStringLiteral("demo-passwords")));
      ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
      for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
        passwords.write(QByteArray(user) + '\t' + kDemoAdminPassword.toUtf8() + '\n');
      passwords.close();
      orvane::demo::Options options;
      options.database = QStringLiteral("demo");
      options.passwordFile = passwords.fileName();
      QString error;
      OAUseWideStrings(0);
      const int32_t status = orvane::demo::CreateDemoDatabase(options, nullptr, &error);
      OAUseWideStrings(1);
      ASSERT_EQ(status, 0) << error.toStdString();
      orvane::EmbeddedServer::Instance().Start();  // closes the new database
      ASSERT_TRUE(QFile::copy(here, stored));
      return;
    }
    QDir().mkpath(DataDir());
    ASSERT_TRUE(QFile::copy(stored, here));
    orvane::EmbeddedServer::Instance().Start();
  }

  ComPtr<TOVServerInterface> server;
  ComPtr<TOVSchemaInterface> schema;
  ComPtr<TOVDatabaseInterface> database;
  ComPtr<TOVSessionInterface> session;
  ComPtr<TOVTransactionInterface> transaction;
};
