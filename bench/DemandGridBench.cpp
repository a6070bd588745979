// Select all and delete-all of the demand grid base over the forecasts of a
// demo database, as the Forecasts page of the Demand Plan runs them: the
// forecast grid in a view of the demo's scenario, every forecast selected
// with progress (a step every hundredth row), then the navigator's delete
// of them all in one delete-all and one commit. The server refuses to
// delete a forecast its demand transaction still refers to, so before the
// timing the forecasts' demand transactions go (committed apart). Prints
// the rows and the seconds of each.
// Usage: bench_demand_grid [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "charts/OVReportDBGrid_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/demandmanagement/OVForecastGrid_FRM.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"

namespace {

template <class I = IOVContainerForm>
ComPtr<I> Intf(TOVContainerForm* form) {
  return QueryTo<I>(form->FormControler()->GetUnknown());
}

// The forecasts' demand transactions, and the forecasts' links to them, go.
bool DropForecastDemand(IOVTransaction& transaction) {
  const OAHandle trn = transaction.Get_Handle();
  std::vector<int32_t> forecasts;
  const OAString names[] = {u"id"};
  const OAHandle cursor = OACreateCursor(trn, u"BOForecast", names, 1, u"", OA_NULL_HANDLE);
  if (cursor == OA_NULL_HANDLE) return false;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) forecasts.push_back(record.recordId);
  OAReleaseCursor(cursor);
  const OAString fields[] = {u"id", u"demandOrderTransactionP"};
  const OAHandle batch = OABatchPrepare(trn, u"BOForecast", fields, 2);
  OAField values[2]{};
  values[0].type = OA_TYPE_RECORD_ID;
  values[1].type = OA_TYPE_REFERENCE;
  values[1].value.asInt = OA_INVALID_RECORD_ID;
  for (int32_t id : forecasts) {
    values[0].value.asInt = id;
    OABatchNewObject(batch, values, 2, 1);
  }
  int32_t failed = 0;
  const int32_t saved = OABatchSaveRecords(batch, &failed);
  OAReleaseBatch(batch);
  OAField seven{};
  seven.type = OA_TYPE_INTEGER;
  seven.value.asInt = 7;
  const OAHandle condition = OAMakeNewCondition(u"type", ovapicoEqual, &seven, ovapicmpaValue);
  int32_t destroyed = 0;
  const int32_t status = OADestroyAll(trn, u"BODemandOrderTransaction", condition, &destroyed);
  OAReleaseCondition(condition);
  if (saved != OA_OK || failed != 0 || status != OA_OK) {
    std::fprintf(stderr, "cannot free the forecasts: batch %d (%d failed), destroy %d\n", saved, failed, status);
    return false;
  }
  return transaction.Commit(true, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  auto* services = new TFormServicesDouble;
  services->Texts.insert(ReadStringTable(QStringLiteral(OV_DEMAND_STRINGS)));
  const ComPtr<IUnknown> servicesHold = services->GetUnknown();
  auto* browser = new TMDBrowser(services->GetUnknown());
  g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
  auto* plugIn = new TMDPlugIn;
  const ComPtr<IOVPlugIn> plugInHold(static_cast<IOVPlugIn*>(plugIn));
  plugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000D1}"));
  browser->PlugIn = plugIn;
  plugIn->Resources = services;
  auto* host = TOVForm::Create<TDataAppletHostForm>(nullptr);
  const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
  TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
  auto* document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Intf(host), scenario});
  auto* view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("Demand"), Intf(document)});
  browser->View = Intf(view);
  browser->ViewForm = view;
  auto* grid = TOVForm::Create<TOVForecastGridForm>(
      TOVContainedFormArgs{QStringLiteral("Forecasts"), Intf(view), plugInHold, 1, {}});
  grid->Constructed = true;
  for (TForm* form : std::initializer_list<TForm*>{host, document, view, grid}) form->Show();
  QCoreApplication::processEvents();

  // A message the grid shows (a refused delete, the question to save at the end) is printed and answered No.
  const TModalDialogHookScope dialogs([](const TModalDialog& dialog) {
    std::fprintf(stderr, "shown: %s\n", qPrintable(dialog.Text));
    return int(mrNo);
  });
  int result = 1;
  int rows = 0, selected = 0, left = -1;
  double selectSeconds = 0, deleteSeconds = 0;
  try {
    if (DropForecastDemand(*grid->ForecastTbl_->Transaction())) {
      grid->OpenGridTables();
      rows = grid->ForecastTbl_->RecordCount();
      QElapsedTimer timer;
      timer.start();
      grid->SelectAllRecords(grid, grid->ForecastDBGrd);
      selectSeconds = double(timer.nsecsElapsed()) / 1e9;
      selected = grid->ForecastDBGrd->SelectedRows().Count();
      timer.restart();
      grid->ForecastDBNvgtr->BtnClick(nbDelete);
      deleteSeconds = double(timer.nsecsElapsed()) / 1e9;
      grid->ForecastTbl_->Close();
      grid->ForecastTbl_->Open();
      left = grid->ForecastTbl_->RecordCount();
      result = rows > 0 && selected == rows && left == 0 ? 0 : 1;
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "demand grid: %s\n", qPrintable(e.Message()));
  }
  if (result == 0)
    std::printf("forecasts: %d rows; select all %.3f s (%.0f rows/s); delete-all with its commit %.3f s\n", rows,
                selectSeconds, rows / std::max(selectSeconds, 1e-9), deleteSeconds);
  else
    std::fprintf(stderr, "demand grid: %d rows, %d selected, %d left after the delete\n", rows, selected, left);
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{grid, view, document})
    form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  host->Free();
  g_dataAppletBrowser.Reset();
  TDemoScenarioDocument::NextSession.Reset();
  return result;
}
