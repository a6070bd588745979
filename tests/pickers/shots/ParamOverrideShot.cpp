// Makes the small demo database in a temporary folder, shows the parameter
// override dialog on its first warehouse item with a row of each editor kind
// and saves a picture of it as the PNG file named on the command line. Run
// under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "platform/vcl/ImgList.h"
#include "tests/data/DemoSession.h"

namespace {

// A coloured disc per level: the item itself, its warehouse, its site, none.
QImage LevelImage(QColor color) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so without this the area around the disc would show
  // garbage.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(color.darker());
  painter.drawEllipse(2, 2, 12, 12);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  // Stays 1 unless the picture is saved, so a failed save also gives a failing exit code.
  int result = 1;
  {
    // The session and all that is declared after it in this block are destroyed before the server
    // is stopped below.
    TDemoSession demo;
    QString error;
    if (!demo.Open(orvane::demo::Size::Small, &error)) {
      std::fprintf(stderr, "no demo database: %s\n", qPrintable(error));
      return 1;
    }
    TOVTable items(nullptr);
    items.SetTransaction(demo.transaction.get());
    items.SetTableName(QStringLiteral("BOWarehouseSKUItem"));
    items.Open();
    TDataSource source(nullptr);
    source.SetDataSet(&items);
    TOVEnumLookupDataSet constraintTypes(nullptr);
    constraintTypes.SetDataSet(&items);
    constraintTypes.SetDataField(QStringLiteral("constraintType"));
    TDataSource constraintTypeSource(nullptr);
    constraintTypeSource.SetDataSet(&constraintTypes);
    TImageList images(nullptr);
    images.SetSize(16, 16);
    // The order fixes the indices that the image handler returns: 0 green, 1 amber, 2 blue, 3
    // grey.
    for (QColor color : {QColor(40, 160, 60), QColor(230, 170, 20), QColor(50, 90, 200), QColor(150, 150, 150)})
      images.Add(LevelImage(color));

    TOVParamOverrideDialog dialog(nullptr);
    dialog.SetFormCaption(QStringLiteral("Parameters of ") + items.FieldByName(QStringLiteral("code"))->AsString());
    dialog.SetDataSource(&source);
    dialog.SetImageList(&images);
    dialog.SetClassTypeFieldName(QStringLiteral("cls"));
    dialog.SetFirstLevelClassImageIndex(2);
    dialog.SetDurUnit(ovduDay);
    // Null is tested first, because AsInteger could not tell it from a stored 0. A value of 60
    // gives image 1, 40 gives image 2 and any other value image 0.
    dialog.SetOnGetImageIndex([](TField* field, int& index) {
      index = field->IsNull() ? 3 : field->AsInteger() == 60 ? 1 : field->AsInteger() == 40 ? 2 : 0;
    });
    struct Row {
      const char* caption;
      const char* field;
      TDataSource* list;
    };
    // Only the constraint type has a list source; the other rows pass null.
    for (const Row& row : {Row{"Safety stock", "safetyStock", nullptr}, Row{"Lead time", "leadTime", nullptr},
                           Row{"Constraint type", "constraintType", &constraintTypeSource},
                           Row{"Lot size", "lotSize", nullptr}, Row{"Nettable", "nettable", nullptr},
                           Row{"Next review", "nextReviewDate", nullptr}}) {
      TOVParamOverride* item = dialog.ParamsOverride().Add();
      item->SetCaption(QString::fromLatin1(row.caption));
      item->SetParamFieldName(QString::fromLatin1(row.field));
      // The image field's name is derived from the parameter's, as in safetyStock and
      // safetyStockCls, so a row added here needs a field of that name too.
      item->SetImageFieldName(QString::fromLatin1(row.field) + QStringLiteral("Cls"));
      item->SetListSource(row.list);
      item->SetMaxValue(10000);
    }
    // Must be set before Execute, which blocks until the dialog closes. The timer fires inside the
    // dialog's own event loop, when the form exists and has had a second to paint. Setting the
    // modal result then ends that loop; without it the program would wait for a user.
    QTimer::singleShot(1000, [&] {
      TOVParamOverrideForm* form = dialog.Form();
      const QPixmap shot = form->screen()->grabWindow(form->winId());
      result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
      form->SetModalResult(mrCancel);
    });
    dialog.Execute();
  }
  orvane::EmbeddedServer::Instance().Stop();
  return result;
}
