// Makes the small demo database in a temporary folder, shows the lookup
// dialog over its warehouses with "s02-w" typed in and saves a picture of it
// as the PNG file named on the command line; "edit" after the name shows the
// dialog for editing, with its navigator. Run under xvfb-run.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "tests/data/DemoDatabase.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [edit]\n", argv[0]);
    return 2;
  }
  QTemporaryDir dir;
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
  const QString password = QStringLiteral("Shot-Passw0rd");
  QString error;
  if (MakeSmallDemo(QDir(dir.path()), password, &error) != 0) {
    std::fprintf(stderr, "no demo database: %s\n", qPrintable(error));
    return 1;
  }

  int result = 1;
  {
    ComPtr<TOVServerInterface> server = new TOVServerInterface;
    ComPtr<TOVSchemaInterface> schema = new TOVSchemaInterface;
    schema->Set_Name(QStringLiteral("Orvane"));
    schema->Set_Version(QStringLiteral("2_008"));
    schema->Set_Server(server.get());
    ComPtr<TOVDatabaseInterface> database = new TOVDatabaseInterface;
    database->Set_Name(QStringLiteral("demo"));
    database->Set_Schema(schema.get());
    ComPtr<TOVSessionInterface> session = new TOVSessionInterface;
    session->Set_UserName(QString::fromLatin1(orvane::demo::kAdministrator));
    session->Set_Password(password);
    session->Set_Database(database.get());
    ComPtr<TOVTransactionInterface> transaction = new TOVTransactionInterface;
    transaction->Set_ParentTransaction(session->Get_RootTransaction().get());

    TOVTable warehouses(nullptr);
    warehouses.SetName(QStringLiteral("Warehouses"));
    warehouses.SetTransaction(transaction.get());
    warehouses.SetTableName(QStringLiteral("BOWarehouse"));
    warehouses.Open();

    TForm applet(nullptr);
    TOVDBLookupDialog dialog(&applet);
    dialog.Set_DataSet(&warehouses);
    dialog.Set_KeyFieldName(QStringLiteral("code"));
    dialog.Get_Columns().SetState(csCustomized);
    dialog.Get_Columns().Clear();
    for (const char* field : {"code", "description"}) dialog.Get_Columns().Add()->SetFieldName(QString::fromLatin1(field));
    dialog.Set_ReadOnly(!(argc > 2 && QByteArray(argv[2]) == "edit"));
    dialog.LocateValue = QStringLiteral("s02-w");
    QTimer::singleShot(1000, [&] {
      TLookupForm* form = dialog.Form();
        const QPixmap shot = form->screen()->grabWindow(form->winId());
      result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
      form->SetModalResult(mrCancel);
    });
    dialog.Execute();
  }
  orvane::EmbeddedServer::Instance().Stop();
  return result;
}
