// Shows a data grid over a bucketer dataset (rows of two resources bucketed
// by week, the quantity cumulated and the load averaged) sorted through a
// memory dataset sorter, and saves a picture of its window as the PNG file
// named on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "grids/OVDBGrid_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"
#include "tests/grids/RAMTableFixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  const auto table = MakeTable({{"start", ovrftDateTime}, {"ResourceID", ovrftInteger}, {"Qty", ovrftFloat},
                                {"Load", ovrftFloat}});
  TOVMemoryDatasetBucketer buckets(nullptr);
  buckets.SetRAMTable(table.get());
  buckets.SetBucketedField("start;ResourceID");
  buckets.SetGroupMode(ovgrOneWeek);
  buckets.BucketFieldDefs()->Add("Qty", ovbtCumulate);
  buckets.BucketFieldDefs()->Add("Load", ovbtAverage);
  buckets.SetSortedField("ResourceID.A;start.D");
  buckets.Open();
  buckets.BeginUpdate();
  for (int day = 0; day < 21; ++day)
    for (int resource = 1; resource <= 2; ++resource) {
      buckets.Append();
      buckets.FieldByName("start")->SetAsDateTime(EncodeDate(2026, 3, 2) + day);
      buckets.FieldByName("ResourceID")->SetAsInteger(100 + resource);
      buckets.FieldByName("Qty")->SetAsFloat(1.5 * resource);
      buckets.FieldByName("Load")->SetAsFloat(40.0 + day % 7 * 5 + resource);
      buckets.Post();
    }
  buckets.EndUpdate();
  buckets.First();
  // Two decimals, as the plug-ins set them on their fields.
  for (const char* name : {"Qty", "Load"}) static_cast<TFloatField*>(buckets.FieldByName(name))->SetPrecision(2);
  TDataSource source(nullptr);
  source.SetDataSet(&buckets);

  TForm form(nullptr);
  form.SetCaption("Weekly buckets");
  form.SetBounds(100, 100, 420, 200);
  auto* grid = new TOVDBGrid(&form, &form);
  grid->SetAlign(alClient);
  TOVMemoryDatasetSorter sorter(nullptr);
  sorter.Set_SortDepth(3);
  grid->SetSortHandler(&sorter);
  grid->SetDataSource(&source);
  form.Show();
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  grid->SetDataSource(nullptr);
  return result;
}
