#pragma once
// A demo database made in a temporary data folder of the embedded server,
// and an applet transaction of the administrator's session on it, for the
// benchmarks and picture programs that read the demo through the data
// components.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <cstdio>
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

  // Opens the demo of the size a program's first argument names (large when
  // none), telling standard error what failed: 0, or the exit code (2 for a
  // bad size with the usage of the arguments, 1 when the demo cannot be made).
  int OpenFromArguments(int argc, char** argv, const char* usage = "[small|large]",
                        orvane::demo::Size* opened = nullptr) {
    orvane::demo::Size size = orvane::demo::Size::Large;
    if (argc > 1 && !orvane::demo::ParseSize(QString::fromLocal8Bit(argv[1]), &size)) {
      std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
      return 2;
    }
    if (opened) *opened = size;
    QString error;
    if (Open(size, &error)) return 0;
    std::fprintf(stderr, "demo database: %s\n", qPrintable(error));
    return 1;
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
