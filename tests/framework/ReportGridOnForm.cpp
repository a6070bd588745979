/*
 * Builds a report grid over a small data set and prints it with a hook answering the dialog. The
 * grid travels as a plain TComponent, so PrintReportGrid has to cast it back and throws for any
 * other component.
 */
#include "tests/framework/ReportGridOnForm.h"

#include "charts/OVReportDBGrid_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "tests/platform/vcl/TestDataSet.h"

TComponent* NewReportGrid(TComponent* owner, QWidget* parent) {
  auto* grid = new TOVReportDBGrid(owner, parent);
  // Two rows to report, owned by the grid.
  auto* dataSet = new TTestDataSet(grid);
  dataSet->Fill(2);
  auto* source = new TDataSource(grid);
  source->SetDataSet(dataSet);
  dataSet->Open();
  grid->SetDataSource(source);
  return grid;
}

void PrintReportGrid(TComponent& component, const std::function<void()>& whilePreparing,
                     const std::function<void()>& whileShown) {
  auto& grid = dynamic_cast<TOVReportDBGrid&>(component);
  grid.OnUpdateReportHeader = [&](TObject*, TOVReportGenerator*, int&) { whilePreparing(); };
  const TModalDialogHookScope hook([&](const TModalDialog&) {
    whileShown();
    return int(mrCancel);
  });
  grid.Print();
  // The handler refers to this call's arguments, so it must not outlive the call.
  grid.OnUpdateReportHeader = nullptr;
}
