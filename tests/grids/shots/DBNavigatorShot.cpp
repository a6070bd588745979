// Shows a data grid with its record navigator above it, rule groups shown,
// and saves a picture of the window as the PNG file named on the command
// line; with a second PNG file named, the grid's column chooser opens over
// it and the whole screen is saved there too. Run under xvfb-run.

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBGridChooser_FRM.h"
#include "grids/OVDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/vcl/TestDataSet.h"

// Builds five resource rows in a test dataset and shows them in a navigator and a grid that share
// one data source, so both follow the same current record. The picture is taken from a timer after
// the event loop has run for 800 ms, which gives the window time to paint. When a second path is
// given, the same callback opens the column chooser modally and a hook stands in for its user. The
// exit code is 2 without a path, 1 when a picture can't be saved and 0 otherwise.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [chooser.png]\n", argv[0]);
    return 2;
  }
  TTestDataSet dataSet;
  dataSet.columns = {{"Resource", ftString}, {"Used", ftFloat}, {"Available", ftFloat}, {"Overload", ftFloat}};
  const char* names[] = {"Press 1", "Press 2", "Lathe", "Mill", "Oven"};
  const double used[] = {40, 55, 12, 80, 30};
  const double available[] = {50, 50, 40, 60, 0};
  // The overload is cut off at zero: Press 1 uses 40 of 50 and gets 0, Press 2 uses 55 of 50 and
  // gets 5.
  for (int i = 0; i < 5; ++i)
    dataSet.AddRow({QString(names[i]), used[i], available[i], std::max(0.0, used[i] - available[i])});
  TDataSource source(nullptr);
  source.SetDataSet(&dataSet);
  dataSet.Open();

  TForm form(nullptr);
  form.SetCaption("Record navigator");
  form.SetBounds(100, 100, 480, 220);
  auto* navigator = new TOVDBNavigator(&form, &form);
  navigator->move(4, 4);
  auto* rule = navigator->Rules().Add();
  rule->SetCaption("Overload");
  rule->SetField("Overload");
  rule->SetCondition(ovccGT);
  rule->SetValue(0.0);
  // Available <= 0 holds for Oven alone. Its overload is 30 - 0 = 30, so that record meets the
  // first rule as well.
  rule = navigator->Rules().Add();
  rule->SetCaption("Infinite");
  rule->SetField("Available");
  rule->SetCondition(ovccLE);
  rule->SetValue(0.0);
  navigator->SetShowRules(true);
  navigator->SetButtonSize(0);
  navigator->SetDataSource(&source);
  navigator->UpdateRuleGroup(true);
  auto* grid = new TOVDBGrid(&form, &form);
  grid->SetBounds(4, 30, 472, 186);
  grid->Columns().SetState(csCustomized);
  for (const char* field : {"Resource", "Used", "Available", "Overload"}) grid->Columns().Add()->SetFieldName(field);
  // Index 3 is Overload, the last column added. It is hidden in the grid, while the field stays in
  // the dataset for the navigator's rule.
  grid->Columns()[3]->SetVisible(false);
  grid->SetDataSource(&source);
  navigator->SetGrid(grid);
  TOVColumnChooserDialog chooser(&form);
  chooser.SetName("ColumnChooser");
  TOVDBGridLink* link = chooser.DBGridLinks().Add();
  link->SetDBGrid(grid);
  link->SetTabCaption("Capacity");
  link->ColumnLinks().Get_ColumnLink(0)->SetUserOptions({});
  // A second grid, not shown, gets a tab named after it.
  auto* loadGrid = new TOVDBGrid(&form, nullptr);
  loadGrid->SetName("LoadGrid");
  loadGrid->Columns().SetState(csCustomized);
  for (const char* field : {"Resource", "Used"}) loadGrid->Columns().Add()->SetFieldName(field);
  loadGrid->SetDataSource(&source);
  chooser.DBGridLinks().Add()->SetDBGrid(loadGrid);
  form.Show();
  dataSet.MoveBy(1);
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    if (argc < 3) {
      app.quit();
      return;
    }
    // The hook has to be in place before Execute, which runs the dialog, and its return value
    // serves as the dialog's answer.
    TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      auto* window = static_cast<TOVDBGridChooserForm*>(dialog.Window);
      window->move(form.x() + 120, form.y() + 40);
      // A nested loop keeps events running so that the chooser is moved and painted before the
      // screen is grabbed.
      QEventLoop wait;
      QTimer::singleShot(800, &wait, &QEventLoop::quit);
      wait.exec();
      const QPixmap screen = window->screen()->grabWindow(0);
      // A failure sets the result, but a success leaves it alone, so that a failed first picture
      // still shows in the exit code.
      if (!screen.save(QString::fromLocal8Bit(argv[2]), "PNG")) result = 1;
      return int(mrCancel);
    });
    chooser.Execute(0);
    app.quit();
  });
  app.exec();
  return result;
}
