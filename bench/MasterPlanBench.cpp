// The Master Plan applet over a buyer/planner of a demo database: two years
// from the plan's horizon start, the server's master plan loaded into its
// daily records and grouped in day buckets, then regrouped into weeks,
// months and years and back into days (each regrouping with its grid).
// Prints the days, the buckets and the seconds of each step.
// Usage: bench_master_plan [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanning_FRM.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/data/DemoSession.h"
#include "tests/osframework/AppletSurroundings.h"

namespace {

// The interface is asked of the form's controller, not of the form object. The default suits the
// places below that need a container.
template <class I = IOVContainerForm>
ComPtr<I> Intf(TOVContainerForm* form) {
  return QueryTo<I>(form->FormControler()->GetUnknown());
}

// The main window's services with the whole-day rounding of the real international service.
class TBenchServices : public TFormServicesDouble {
  OV_CLASS(TBenchServices, TFormServicesDouble)
 public:
  // At least one day is added, and the time of day of the start is kept: 10.25 to 12.5 is 2.25
  // days, rounded up to 3, which gives 13.25. An end at or before the start gives the start plus
  // one day.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
};

// The plan's horizon start as the document's last on-hand update, as the program's planning document has it.
const TDateTime HorizonStart = 25569.0 + double(orvane::demo::kHorizonStart) / 86400;

// Answers for the document with a fixed on-hand date, null for every parameter, and drops
// parameters that are set.
class TBenchDocumentInner
    : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm, IOVBaseOSDocumentForm> {
  OV_CLASS(TBenchDocumentInner, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return HorizonStart; }
  OleVariant GetParam(int32_t) override { return OleVariant::Null(); }
  void SetParam(int32_t, const OleVariant&) override {}
};

class TBenchDocument : public TDemoScenarioDocument {
  OV_CLASS(TBenchDocument, TDemoScenarioDocument)
 public:
  using TDemoScenarioDocument::TDemoScenarioDocument;
  // The base version is not called, so this is the one inner object made here.
  void CreateInnerObjects() override { new TBenchDocumentInner(FormControler()); }
};
// Registered during static initialization, before main creates the document; the loader leaves the
// component as it is.
const TFormResourceRegistration benchDocumentResource(TBenchDocument::StaticClass(), [](TComponent&) {});

// Gives -1 both when the cursor cannot be opened and when the class has no records; main accepts
// only an id above 0. An opened cursor is released on either outcome of the read.
int32_t FirstBuyerPlanner(IOVTransaction& transaction) {
  const OAString names[] = {u"id"};
  const OAHandle cursor = OACreateCursor(transaction.Get_Handle(), u"BOBuyerPlanner", names, 1, u"", OA_NULL_HANDLE);
  if (cursor == OA_NULL_HANDLE) return -1;
  OARecordValues record{};
  const int32_t id = OAGetNextRecord(cursor, &record) == OA_OK ? record.recordId : -1;
  OAReleaseCursor(cursor);
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which chooses its platform plugin while it is constructed. A
  // value already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  auto* services = new TBenchServices;
  services->Texts.insert(ReadStringTable(QStringLiteral(OV_SYNC_STRINGS)));
  // Holds a reference until main ends, while the plug-in below is given the plain pointer.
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
  // A static of the document class, so it is set before the document is created and cleared again
  // at the end.
  TDemoScenarioDocument::NextSession = ScenarioSession(static_cast<IOVSession*>(demo.session.get()), scenario);
  // Every message is told on standard error and answered at once, from the applet's construction on.
  const TModalDialogHookScope dialogs([](const TModalDialog& dialog) {
    std::fprintf(stderr, "shown: %s\n", qPrintable(dialog.Text));
    return int(mrOk);
  });
  // Each form takes the interface of the one that contains it, so the order is fixed: host,
  // document, view, applet.
  auto* document = TOVForm::Create<TBenchDocument>(TOVDocumentFormArgs{scenario, false, Intf(host), scenario});
  auto* view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("Plan"), Intf(document), {}, 0, {}});
  browser->View = Intf(view);
  browser->ViewForm = view;
  auto* applet = TOVForm::Create<TOVConstrainedMasterPlanningForm>(
      TOVContainedFormArgs{QStringLiteral("MasterPlan"), Intf(view), plugInHold, 1, {}});
  applet->Constructed = true;
  for (TForm* form : std::initializer_list<TForm*>{host, document, view, applet}) form->Show();
  QCoreApplication::processEvents();

  int result = 1;
  const int32_t buyer = FirstBuyerPlanner(*applet->GetBRTriggerTransaction());
  // Two years are taken as 2 x 365 = 730 days.
  applet->SetDates(HorizonStart, HorizonStart + 730.0);
  applet->SelectionKind = 6;
  applet->SelectedID = buyer;
  QElapsedTimer timer;
  // The load time covers the selection change, the wait for the runs and the grouping into days.
  timer.start();
  applet->SelectionChanged();
  // Events are processed here so that the runs can report back to this thread, with a short sleep
  // to keep the loop from spinning. The wait ends after ten minutes at the latest, and the test of
  // DataLoaded below then decides.
  while (applet->PendingRuns > 0 && timer.elapsed() < 600000) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  applet->SetGroupMode(ovgrOneDay);
  const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;
  // One entry of each list is left out of the count, so 731 entries give 730 days. An empty list
  // gives -1, which fails the test below.
  const int days = applet->DailyPlan.GetCount() - 1, dayBuckets = applet->BucketPlan.GetCount() - 1;
  // Anything above 700 days passes, not just the full 730. Otherwise the result stays 1, and the
  // forms are still closed below.
  if (buyer > 0 && applet->DataLoaded && days > 700) {
    result = 0;
    std::printf("buyer/planner %d, two years: %d days loaded and grouped into %d day buckets in %.3f s\n", buyer,
                days, dayBuckets, loadSeconds);
    // The plan is in day buckets at this point, so every step changes the mode, and the last one
    // measures the way back from years to days. The timer restarts each time, so the figures do
    // not add up.
    for (TOVGroupMode mode : {ovgrOneWeek, ovgrOneMonth, ovgrOneYear, ovgrOneDay}) {
      timer.restart();
      applet->SetGroupMode(mode);
      std::printf("  regrouped into %d %s buckets with the grid in %.3f s\n", applet->BucketPlan.GetCount() - 1,
                  qPrintable(GetGroupName(mode)), double(timer.nsecsElapsed()) / 1e9);
    }
  } else {
    std::fprintf(stderr, "master plan: buyer/planner %d, loaded %d, %d days\n", buyer, int(applet->DataLoaded), days);
  }
  // Closed from the inside out, the reverse of their creation, so that no form outlives its
  // container.
  for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{applet, view, document})
    form->ContainedInterface()->Close();
  // What the closing has posted is delivered while the host still exists; only then is the host
  // freed.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  host->Free();
  // Both references are static, so without these resets they would be released after main, when
  // the demo session and the application are already gone.
  g_dataAppletBrowser.Reset();
  TDemoScenarioDocument::NextSession.Reset();
  return result;
}
