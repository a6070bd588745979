// Shows the report generator's print dialog in its preview and its print
// layout over a grouped stock report with a chart, saves both as pictures,
// then prints every panel to a PDF file. Run under xvfb-run:
//   ov_shot_report preview.png print.png report.pdf

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <cmath>
#include <cstdio>

#include "charts/OVChart_CMP.h"
#include "charts/OVReportGeneratorPrintDialog_DLG.h"
#include "charts/OVReportGenerator_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "tests/platform/vcl/TestDataSet.h"

// Needs three file names and returns 2 without them; a picture that cannot be saved makes the
// result 1.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s preview.png print.png report.pdf\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  TTestDataSet dataSet;
  dataSet.columns = {{"Site", ftString}, {"Item", ftString}};
  // With Site and Item this makes 12 columns, the number the grid's column loop below relies on.
  for (int i = 1; i <= 10; ++i) dataSet.columns.push_back({QStringLiteral("Week%1").arg(i), ftInteger});
  const char* sites[] = {"Harbour", "Millbrook", "Northgate"};
  // The sites get 5, 8 and 11 rows, so the groups differ in length. The rows are added site by
  // site, which keeps each group's rows together for the grouping by Site.
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r < 5 + 3 * s; ++r) {
      std::vector<OleVariant> values{QString(sites[s]), QStringLiteral("Part %1-%2").arg(s + 1).arg(r + 1)};
      // The remainder runs from 0 to 8, so the values lie between 100 and 236. The second site's
      // first row has (0 + 1 * 3) % 9 = 3 in its second week, which gives 151.
      for (int w = 0; w < 10; ++w) values.push_back(100 + 17 * ((r + w * (s + 2)) % 9));
      dataSet.AddRow(values);
    }
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  dataSet.Open();
  auto* grid = new TOVDBGrid(&form, &form);
  grid->SetName(QStringLiteral("StockGrid"));
  grid->SetDataSource(&source);
  // The columns are defined by hand from here on; clearing first keeps columns made from the
  // dataset from appearing twice.
  grid->Columns().SetState(csCustomized);
  grid->Columns().Clear();
  for (int i = 0; i < 12; ++i) {
    TColumn* column = grid->Columns().Add();
    column->SetField(dataSet.Fields()[i]);
    column->SetWidth(i == 1 ? 160 : 120);
  }

  TOVChart chart(&form, &form);
  chart.resize(600, 300);
  chart.Title().Text = QStringList{QStringLiteral("Stock by week")};
  chart.SetView3D(false);
  const TColor colors[] = {clNavy, RGB(200, 40, 40), RGB(0, 130, 0)};
  for (int s = 0; s < 3; ++s) {
    auto* line = new TLineSeries(&form);
    line->SetTitle(QString(sites[s]));
    line->SetSeriesColor(colors[s]);
    for (int w = 1; w <= 10; ++w) line->AddXY(w, 200 + 40 * s + 30 * std::sin((w + 3 * s) / 2.0));
    line->SetParentChart(&chart);
  }

  TOVReportGenerator generator(&form);
  generator.SetGrid(grid);
  generator.SetChart(&chart);
  generator.SetGroupField(QStringLiteral("Site"));
  generator.SetOptions(true, true, false, true);
  // The description lines are added from within the event, through the captured generator, which
  // must therefore outlive the handler it holds.
  generator.OnGetDescription = [&](TObject*, int&) {
    generator.AddDescription(QStringLiteral("Horizon:"), QStringLiteral("10 weeks"));
    generator.AddDescription(QStringLiteral("Sites:"), QStringLiteral("3"));
    generator.AddDescription(QStringLiteral("Unit:"), QStringLiteral("pieces"));
  };
  generator.GetReport()->PrinterSettings().OutputFileName = QString::fromLocal8Bit(argv[3]);

  int result = 0;
  auto grabTo = [&](QWidget* window, const char* file) {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    if (!window->grab().save(QString::fromLocal8Bit(file), "PNG")) result = 1;
  };
  const char* shot = argv[1];
  bool print = false;
  // The hook captures the file name and the print flag by reference, so one hook serves both
  // calls. The preview runs with the flag off and is just pictured; both variables are changed
  // before Print, whose dialog is pictured first and then printed from.
  const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    auto* window = dynamic_cast<TOVReportGeneratorPrintDialog*>(dialog.Window);
    // Other dialogs are confirmed, so that a message does not stop the run.
    if (!window) return int(mrOk);
    grabTo(window, shot);
    if (print) window->StatusPrintButton->click();
    return int(mrCancel);
  });
  generator.PrintPreview();
  shot = argv[2];
  print = true;
  generator.Print();
  return result;
}
