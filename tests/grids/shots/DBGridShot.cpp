// Shows a data grid with read-write, read-only and denied columns, booleans,
// two sort levels, the indicator and the check-box editor, and saves a
// picture of its window as the PNG file named on the command line. Run
// under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Shows its levels' arrows; the rows are already in that order.
class TShotSortHandler : public TOVSortHandler {
  OV_CLASS(TShotSortHandler, TOVSortHandler)
 public:
  using TOVSortHandler::TOVSortHandler;

 protected:
  void InternalUpdateCurrentSort() override {}
  void InternalSort(bool& done) override { done = true; }
  void ValidateDataSetClass() override {}
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TTestDataSet dataSet;
  dataSet.columns = {{"Item", ftString}, {"Qty", ftInteger}, {"Cost", ftFloat}, {"Active", ftBoolean},
                     {"Due", ftDate}};
  const char* items[] = {"Bolt M8", "Bracket", "Nut M8", "Rivet", "Washer"};
  for (int i = 0; i < 5; ++i)
    dataSet.AddRow({QString(items[i]), 40 - 5 * i, 0.25 * (i + 1), OleVariant(i % 2 == 0), OleVariant(46000.0 + 7 * i)});
  dataSet.rows[3].values[3] = OleVariant();
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  dataSet.Open();
  dataSet.FieldByName("Cost")->SetVisible(false);  // denied

  TForm form(nullptr);
  form.SetCaption("Data grid");
  form.SetBounds(100, 100, 480, 200);
  auto* grid = new TOVDBGrid(&form, &form);
  grid->SetAlign(alClient);
  grid->Columns().SetState(csCustomized);
  for (const char* name : {"Item", "Qty", "Cost", "Active", "Due"}) grid->Columns().Add()->SetFieldName(name);
  grid->Columns()[1]->SetReadOnly(true);
  grid->SetDataSource(&source);
  TShotSortHandler sorter(nullptr);
  sorter.Set_SortDepth(2);
  grid->SetSortHandler(&sorter);
  sorter.Add(dataSet.FieldByName("Item"), ovsoSortAscending);
  sorter.Add(dataSet.FieldByName("Qty"), ovsoSortDescending);
  form.Show();
  dataSet.MoveBy(1);
  grid->setFocus();
  grid->SetSelectedIndex(3);
  grid->ShowEditor();
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
