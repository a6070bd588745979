// Pictures of the Storage and Transportation Utilization applet over the
// small demo: the request list and the global view after a site is dropped,
// the detailed view of its first storage resource, the categories of its
// pallet places, the options page and the question of a type change, saved
// as PNG files into the folder OV_SHOT_DIR names.

#include <QtCore/QDir>
#include <QtCore/QTimer>

#include "charts/OVChartView_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "orvane/demo/DemoData.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationClearModalForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationForm_FRM.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

// Drives one applet through its views 0 to 3 and then two modal dialogs, and grabs a picture at
// each stop. The steps form a chain: the site dropped in view 0 comes before the run awaited in
// view 1, and the series selected in one chart is set before the next view opens. Save drains the
// event queue before it grabs, so pending layout and paint work reaches the picture, and a failed
// write is reported under the picture's name without ending the test.
void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

}  // namespace

class CapacityUtilizationShot : public ResourcesUtilizationAnalysisTest {};

TEST_F(CapacityUtilizationShot, TheThreeViewsTheOptionsAndTheQuestion) {
  Browser()->Available << HorizonOptionsPageVerbGUID;
  services->Texts.insert(ReadStringTable(QDir(QStringLiteral(OV_FOUNDATION_RESOURCES)).filePath(QStringLiteral("strings.txt"))));
  auto* applet = dynamic_cast<TOVCapacityUtilizationForm*>(Execute(CapacityUtilizationVerbGUID));
  ASSERT_TRUE(applet);
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1300, 860);
  applet->SetBounds(0, 0, 1280, 800);
  applet->Show();
  // 25569 is the TDateTime day number of 1970-01-01, so Unix seconds divided by 86400 and added to
  // it give a date; trunc drops the time of day. For example, 129600 seconds give 25570.5, which
  // becomes 25570.
  const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  applet->HorizonOptions->Set_Mode(0);
  applet->HorizonOptions->Set_AbsoluteStart(start);
  applet->HorizonOptions->Set_AbsoluteEnd(start + 28);
  applet->TakeHorizon();
  QCoreApplication::processEvents();

  // The first storage resource's site.
  TOVTable storages(nullptr);
  storages.SetTransaction(Reading());
  storages.SetTableName(QStringLiteral("BOStorageResource"));
  storages.AddFieldByName(QStringLiteral("parentSiteP"));
  storages.Open();
  // The table stands on its first record after Open. This id is used again below to find the
  // resource's series in the global chart, so the site dropped and the series selected belong to
  // the same record.
  const int32_t storage = storages.GetRecordID();
  const int32_t site = storages.FieldByName(QStringLiteral("parentSiteP"))->AsInteger();
  ComPtr<IOVMasterData> master = Master({{SiteKey, OleVariant(site)}});
  TOVDragObject drag(master.get(), nullptr, nullptr);
  applet->SetView(0);
  applet->ViewDragDrop(&drag);
  Save(applet, "capacity_utilization_request.png");
  applet->SetView(1);
  // The services work while events are processed, so the wait keeps the event loop going, for at
  // most 60 seconds. The series is looked up only after they have stopped.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000));
  Save(applet, "capacity_utilization_global.png");

  TChartSeries* series = applet->GlobalChartView->GetSeriesById(storage);
  ASSERT_TRUE(series);
  applet->GlobalChart->AddSelection(series);
  // The selection handler is called by hand once the selection is set, and before view 2 opens.
  applet->ChartAfterSelectionChange(applet->GlobalChart);
  applet->SetView(2);
  TDataSet& uoms = *applet->DataModule->CapacityUOMDataset;
  // Stays -1 when no unit has the code PALLET. The scan runs to the end, so the last match would
  // win.
  int32_t pallet = -1;
  for (uoms.First(); !uoms.Eof(); uoms.Next())
    if (uoms.FieldByName(QStringLiteral("code"))->AsString() == QLatin1String("PALLET"))
      pallet = uoms.FieldByName(QStringLiteral("id"))->AsInteger();
  TChartSeries* unit = applet->DetailedRcsChartView->GetSeriesById(pallet);
  ASSERT_TRUE(unit);
  applet->DetailedRscChart->AddSelection(unit);
  applet->ChartAfterSelectionChange(applet->DetailedRscChart);
  applet->DetailedRcsChartView->CalcMetrics();
  applet->UpdateMetricsPanel();
  Save(applet, "capacity_utilization_detailed_resource.png");
  applet->SetView(3);
  Save(applet, "capacity_utilization_categories.png");

  {
    // The hook lives only inside this block, so the next dialog meets its own hook. Any window of
    // another type is answered with mrCancel; the expected one gets its own Cancel click after the
    // picture.
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationOptionForm*>(shown.Window);
      if (!dialog) return mrCancel;
      dialog->resize(440, 360);
      dialog->PageControl->SetActivePage(dialog->OtherTabSheet);
      Save(dialog, "capacity_utilization_options.png");
      dialog->OVModalButtonBarModalButtonClick(dialog->OVModalButtonBar, ovmbCancel);
      return mrNone;
    });
    applet->ShowOptions();
  }
  {
    TModalDialogHookScope hook([&](const TModalDialog& shown) {
      auto* dialog = dynamic_cast<TOVCapacityUtilizationClearModalForm*>(shown.Window);
      if (!dialog) return mrCancel;
      Save(dialog, "capacity_utilization_question.png");
      dialog->CancelButtonClick();
      return mrNone;
    });
    applet->SetResourceType(1);
  }
  // Events posted while closing are delivered here, before the fixture is torn down.
  applet->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}
