#pragma once
// A demo database made in a temporary data folder of the embedded server,
// and an applet transaction of the administrator's session on it, for the
// benchmarks and picture programs that read the demo through the data
// components.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <memory>

#include "data/OVDataSet_CMP.h"
#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"

struct TDemoSession {
  QTemporaryDir dir;
  ComPtr<TOVServerInterface> server;
  ComPtr<TOVSchemaInterface> schema;
  ComPtr<TOVDatabaseInterface> database;
  ComPtr<TOVSessionInterface> session;
  ComPtr<TOVTransactionInterface> transaction;

  ~TDemoSession() {
    if (transaction) transaction->Set_ParentTransaction(nullptr);
  }

  // Makes the demo database "demo" of the size and logs on; false with error.
  bool Open(orvane::demo::Size size, QString* error) {
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
    orvane::EmbeddedServer::Instance().Start();
    const QByteArray password = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QFile passwords(dir.filePath(QStringLiteral("passwords")));
    if (!passwords.open(QIODevice::WriteOnly)) {
      *error = passwords.errorString();
      return false;
    }
    for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
      passwords.write(QByteArray(user) + '\t' + password + '\n');
    passwords.close();
    orvane::demo::Options options;
    options.size = size;
    options.database = QStringLiteral("demo");
    options.passwordFile = passwords.fileName();
    OAUseWideStrings(0);  // the demo is written in UTF-8
    const int32_t made = orvane::demo::CreateDemoDatabase(options, nullptr, error);
    OAUseWideStrings(1);
    if (made != 0) return false;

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
    session->Set_Password(QString::fromLatin1(password));
    session->Set_Database(database.get());
    transaction = new TOVTransactionInterface;
    transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    return true;
  }

  // A closed table of the class in the transaction.
  std::unique_ptr<TOVTable> Table(const QString& className) const {
    auto table = std::make_unique<TOVTable>();
    table->SetTransaction(transaction.get());
    table->SetTableName(className);
    return table;
  }
};
