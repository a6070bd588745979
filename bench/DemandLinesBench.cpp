// The Customer Order Lines grid over the customer order lines of a demo
// database, opened as the Demand Plan opens it: a settled notification with
// a buyer/planner (the table follows the planner's warehouse items' orders)
// and a status group (statuses 1 and 3), then every row read through the
// grid's table. Prints the rows and the seconds of each.
// Usage: bench_demand_lines [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <map>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/demandmanagement/OVCOLineGrid_FRM.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"
#include "tests/osframework/DemoDataApplets.h"

namespace {

// Gets an interface of a form through its controller; without a template argument it is the
// container interface that a child form takes as its parent.
template <class I = IOVContainerForm>
ComPtr<I> Intf(TOVContainerForm* form) {
  return QueryTo<I>(form->FormControler()->GetUnknown());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  // The path lies in the demo's own directory, so this follows the construction of the demo, and
  // it is set before the database and the forms are opened.
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  auto* services = new TFormServicesDouble;
  services->Texts.insert(ReadStringTable(QStringLiteral(OV_DEMAND_STRINGS)));
  // This reference is held until main ends, while the plug-in and browser are also given the
  // services.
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
  // The session is placed in this static before the document is created, and is cleared again at
  // the end.
  TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
  auto* document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Intf(host), scenario});
  auto* view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("Demand"), Intf(document)});
  browser->View = Intf(view);
  browser->ViewForm = view;
  // The forms nest as host, document, view and grid, each created with the interface of its
  // container, so they are made from the outside in.
  auto* grid = TOVForm::Create<TOVCOLineGridForm>(
      TOVContainedFormArgs{QStringLiteral("Lines"), Intf(view), plugInHold, 1, {}});
  grid->Constructed = true;
  // A second applet in the same view, used for its master interface, which carries the filter
  // values to the grid.
  auto* sites = TOVForm::Create<TDemoSitesApplet>(TOVContainedFormArgs{QStringLiteral("Master"), Intf(view), plugInHold, 1, {}});
  for (TForm* form : std::initializer_list<TForm*>{host, document, view, grid}) form->Show();
  QCoreApplication::processEvents();
  // A modal dialog would stop an unattended run, so each one is printed and answered No; the hook
  // lasts through the closing of the forms below.
  const TModalDialogHookScope dialogs([](const TModalDialog& dialog) {
    std::fprintf(stderr, "shown: %s\n", qPrintable(dialog.Text));
    return int(mrNo);
  });

  int result = 1;
  try {
    // Opened before the timing starts; the planner search below then borrows the transaction of
    // the grid's table.
    grid->OpenGridTables();
    // The buyer/planner of the most lines (read untimed).
    TOVTable all(nullptr);
    all.SetTableName(QStringLiteral("BOCustomerOrderLine"));
    all.SetTransaction(grid->COLineTbl_->Transaction().get());
    all.AddFieldByName(QStringLiteral("warehouseItemP.buyerPlannerP.code"));
    all.AddFieldByName(QStringLiteral("status"));
    all.Open();
    // The first map picks the planner, the second gives the expected row count: lines in statuses
    // 1, 2, 3 and 3 count as 4 and 3.
    std::map<QString, int> linesOf, shownOf;  // all lines and those in statuses 1 and 3, by planner
    for (all.First(); !all.Eof(); all.Next()) {
      const QString code = all.Fields()[0]->AsString();
      ++linesOf[code];
      if (all.Fields()[1]->AsInteger() == 1 || all.Fields()[1]->AsInteger() == 3) ++shownOf[code];
    }
    all.Close();
    // Lines with an empty planner code are dropped, since the loop below takes an empty planner to
    // mean that none is chosen yet.
    linesOf.erase(QString());
    QString planner;
    // A tie keeps the first code in map order: with A 5, B 8 and C 8, B is chosen. The lookup adds
    // no entry during the walk, because planner is by then a key of the map.
    for (const auto& [code, lines] : linesOf)
      if (planner.isEmpty() || lines > linesOf[planner]) planner = code;
    ComPtr<IOVMasterData> master = sites->GetMasterInterface();
    master->Add(QStringLiteral("RefreshFilterFields"), 0, OleVariant(true));
    master->Add(QStringLiteral("BOBuyerPlanner.Code"), 0, OleVariant(planner));
    // The flags go by position, so true in the first and third places asks for statuses 1 and 3,
    // the same ones counted in shownOf.
    master->Add(QStringLiteral("COLineStatusFilter"), 0,
                VarArrayOf({OleVariant(true), OleVariant(false), OleVariant(true), OleVariant(false), OleVariant(false)}));
    QElapsedTimer timer;
    timer.start();
    // The timed part is the grid's reaction to the filter, not the search for the planner or the
    // first opening of the tables.
    grid->Notified(master.get(), true);
    const double openSeconds = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    int rows = 0;
    TOVTable* table = grid->COLineTbl_;
    for (table->First(); !table->Eof(); table->Next()) ++rows;
    const double readSeconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("customer order lines of buyer/planner %s in statuses 1 and 3: %d rows; open %.3f s; read %.3f s (%.0f rows/s)\n",
                qPrintable(planner), rows, openSeconds, readSeconds, rows / std::max(readSeconds, 1e-9));
    std::printf("filter: %s\n", qPrintable(table->Filter().AsString()));
    // A planner with no line in these statuses is missing from shownOf, and the lookup then gives
    // 0 as the expected count.
    if (rows != shownOf[planner]) std::fprintf(stderr, "expected %d rows\n", shownOf[planner]);
    // The table must also be active, so a closed one does not pass when both counts are 0.
    result = table->Active() && rows == shownOf[planner] ? 0 : 1;
  } catch (const Exception& e) {
    // The result is still 1 here, and the run goes on to close the forms.
    std::fprintf(stderr, "demand lines: %s\n", qPrintable(e.Message()));
  }
  // Closed from the inside out, the two applets before their view and the view before its
  // document; pending events are then handled before the host is freed.
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{sites, grid, view, document})
    form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  host->Free();
  // These globals would otherwise keep their references after main's own session and services are
  // gone.
  g_dataAppletBrowser.Reset();
  TDemoScenarioDocument::NextSession.Reset();
  return result;
}
