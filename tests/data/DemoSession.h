#pragma once
// A demo database made in a temporary data folder of the embedded server,
// and an applet transaction of the administrator's session on it, for the
// benchmarks and picture programs that read the demo through the data
// components.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <memory>

#include "data/OVDataSet_CMP.h"
#include "orvane/server/Server.h"
#include "tests/data/DemoDatabase.h"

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
    const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (MakeDemo(QDir(dir.path()), password, size, error) != 0) return false;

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
    session->Set_Password(password);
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
