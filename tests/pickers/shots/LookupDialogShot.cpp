// Makes the small demo database in a temporary folder, shows the lookup
// dialog over its warehouses with "s02-w" typed in and saves a picture of it
// as the PNG file named on the command line; "edit" after the name shows the
// dialog for editing, with its navigator. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "pickers/OVDBLookupDialog_CMP.h"
#include "tests/data/DemoSession.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [edit]\n", argv[0]);
    return 2;
  }
  int result = 1;
  {
    TDemoSession demo;
    QString error;
    if (!demo.Open(orvane::demo::Size::Small, &error)) {
      std::fprintf(stderr, "no demo database: %s\n", qPrintable(error));
      return 1;
    }
    TOVTable warehouses(nullptr);
    warehouses.SetName(QStringLiteral("Warehouses"));
    warehouses.SetTransaction(demo.transaction.get());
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
