// A zoomed chart with a horizontal and a vertical chart scroll bar over its
// chart grid, and the chart's "Chart Properties" dialog, saved as pictures;
// the chart grid and a tree grid printed to PDF files. Run under xvfb-run:
//   ov_shot_chart_grid grid.png dialog.png chart.pdf tree.pdf

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <cmath>
#include <cstdio>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartOptionForm_FRM.h"
#include "charts/OVChartScrollBar_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGeneratorPrintDialog_DLG.h"
#include "charts/OVReportGenerator_CMP.h"
#include "charts/OVTreeDBGrid_CMP.h"
#include "platform/tree/Tree.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/TestDataSet.h"

// Returns 2 when arguments are missing, 1 when a picture could not be saved and 0 otherwise. The
// steps share one form and data source, and the print dialogs are answered by hooks, so the
// program runs without a user.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s grid.png dialog.png chart.pdf tree.pdf\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption(QStringLiteral("Resource utilisation"));
  form.resize(640, 560);
  TTestDataSet dataSet;
  dataSet.columns = {{"Week", ftInteger}, {"Resource", ftString}, {"Load", ftInteger}};
  // Week 1 gives Press 2 with a load of 69, cut from about 69.8; weeks 2 and 3 give Press 3 and
  // Press 1, and then the presses repeat.
  for (int w = 1; w <= 20; ++w)
    dataSet.AddRow({w, QStringLiteral("Press %1").arg(1 + w % 3), int(60 + 30 * std::sin(w / 3.0))});
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  dataSet.Open();

  auto* chart = new TOVChart(&form, &form);
  chart->SetName(QStringLiteral("ResourceChart"));
  chart->SetBounds(8, 8, 600, 280);
  chart->Title().Text = QStringList{QStringLiteral("Load by week")};
  auto* line = new TLineSeries(&form);
  line->SetTitle(QStringLiteral("Load"));
  line->SetSeriesColor(clNavy);
  for (int w = 1; w <= 20; ++w) line->AddXY(w, 60 + 30 * std::sin(w / 3.0));
  line->SetParentChart(chart);
  auto* horizontal = new TOVChartScrollBar(&form, &form);
  horizontal->SetBounds(8, 288, 600, 17);
  auto* vertical = new TOVChartScrollBar(&form, &form);
  vertical->SetKind(sbVertical);
  vertical->SetBounds(608, 8, 17, 280);
  horizontal->SetChart(chart);
  vertical->SetChart(chart);
  chart->SetAxisLimit(chart->BottomAxis(), 1, 20, 8);
  // The limits 30 and 90 are the lowest and highest values that 60 + 30 * sin can reach. The range
  // set next covers 40 of these 60 units, which leaves the vertical bar something to scroll.
  chart->SetAxisLimit(chart->LeftAxis(), 30, 90, 40);
  chart->LeftAxis()->SetMinMax(50, 90);

  TOVChartView view(&form);
  view.SetChart(chart);
  view.SetHorizonStartDate(EncodeDate(2026, 1, 5));
  // The end lies 19 weeks after the start, so the horizon has 20 week starts, one for each week of
  // data.
  view.SetHorizonEndDate(EncodeDate(2026, 5, 18));
  view.SetUseHorizon(true);
  auto* grid = new TOVChartDBGrid(&form, &form);
  grid->SetBounds(8, 312, 617, 240);
  grid->SetDataSource(&source);
  grid->SetChartView(&view);
  grid->SetTitle(QStringLiteral("Resource load"));
  form.Show();

  int result = 0;
  // One round is not enough, because handling an event can post new ones, such as a paint after a
  // layout.
  auto settle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  };
  auto grabTo = [&](QWidget* window, const char* file) {
    settle();
    // The result is never set back to 0, so one failed picture decides the exit code even if later
    // ones succeed.
    if (!window->grab().save(QString::fromLocal8Bit(file), "PNG")) result = 1;
  };
  // The bars follow the chart's first drawing.
  chart->grab();
  grabTo(&form, argv[1]);

  {
    // The hook has to be in place before the dialog opens. Its scope ends with this block, so it
    // is gone before the printing hook is installed. Cancel closes the dialog without taking over
    // settings.
    const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      if (dynamic_cast<TOVChartOptionForm*>(dialog.Window)) grabTo(dialog.Window, argv[2]);
      return int(mrCancel);
    });
    chart->ChangeChartLook();
  }

  // Prints from the print dialog's print layout.
  const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    if (auto* window = dynamic_cast<TOVReportGeneratorPrintDialog*>(dialog.Window)) {
      settle();
      // The button starts the printing, so the Cancel returned afterwards just closes the dialog.
      window->StatusPrintButton->click();
    }
    return int(mrCancel);
  });
  // The file name must be set before Print, which runs through the dialog and the printing in one
  // call.
  grid->ReportGenerator()->GetReport()->PrinterSettings().OutputFileName = QString::fromLocal8Bit(argv[3]);
  grid->Print();

  form.Hide();
  TTree tree(&form, &form);
  tree.SetBounds(8, 8, 400, 200);
  TTreeNodeShape* plant = tree.AddRoot(QStringLiteral("Plant"));
  // The tree has seven nodes on three levels: the plant, three presses and one tool under each
  // press.
  for (int i = 1; i <= 3; ++i) {
    TTreeNodeShape* press = plant->AddChild(QStringLiteral("Press %1").arg(i));
    press->AddChild(QStringLiteral("Tool %1a").arg(i));
  }
  // A form of its own: the chart grid's form stays as it was shot.
  TForm treeForm(nullptr);
  treeForm.resize(640, 300);
  auto* treeGrid = new TOVTreeDBGrid(&treeForm, &treeForm);
  treeGrid->SetBounds(8, 8, 600, 280);
  treeGrid->SetDataSource(&source);
  treeGrid->SetTree(&tree);
  treeGrid->SetTitle(QStringLiteral("Resources"));
  treeGrid->ReportGenerator()->GetReport()->PrinterSettings().OutputFileName = QString::fromLocal8Bit(argv[4]);
  treeGrid->Print();
  return result;
}
