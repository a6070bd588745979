// The Resource Utilization applet's loads: the arguments of the global and
// the detailed load service, their start and their completions (the copies
// themselves are the data module's).

#include <cmath>

#include "charts/OVChartView_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"

namespace {

using RUForm = TOVResourcesUtilisationAnalysistForm;

constexpr int32_t SLoadResource = 13952;
// IsRequestClass tests list entries and the detailed resource against these classes, so a class
// added here is sent to both services.
constexpr int32_t kRequestClasses[] = {31, 32, 40, 41};  // resource, resource group, site, site group

// A missing or null return value becomes COVAPIInvalidRecordID, so the copy calls in the
// completions get an id in every case.
int32_t ResultOf(TOVDBService& service) {
  ComPtr<IOVFieldValue> value = service.GetService()->Get_ReturnValue();
  return !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
}

}  // namespace

// ---- requests

bool TOVResourcesUtilisationAnalysistForm::IsRequestClass(int32_t recordID) {
  for (int32_t classID : kRequestClasses)
    if (IDIsClass(recordID, classID)) return true;
  return false;
}

// Fills the global service's arguments from the horizon, the dragged objects and the capacity
// mode, then starts it; ResourceUtilizationServiceUpdate takes over when it completes.
void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationServiceRefresh() {
  TTraceScope trace(*this, "ResourceUtilizationServiceRefresh");
  if (!DataModule) return;
  // An empty list clears the data and resets the chart here, then falls through: the loop below
  // adds nothing and the added == 0 test returns before a service is started.
  if (DragInfoListView->ItemCount() == 0) {
    ResourceUtilizationClearData();
    SetRequestPending(false);
    RestartChartView();
    ResourceUtilizationView->RefreshView();
    HideStaticLines();
  }
  TOVDBService& service = *DataModule->ResourceUtilizationService;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant::FromDate(HorizonStart));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(RoundedHorizonEnd()));
  ComPtr<IOVArgument> objects = service.GetArgument(2);
  int added = 0;
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i) {
    const int32_t id = DragInfoListView->GetId(i);
    // Entries of other classes are skipped and not counted, so a list holding only such entries
    // starts no load either.
    if (!IsRequestClass(id)) continue;
    objects->AddValue(OleVariant(id));
    ++added;
  }
  // The service counts capacity modes from 1 and the option from 0: infinite 0 is sent as 1,
  // finite 1 as 2.
  service.GetArgument(3)->Set_Value(OleVariant(int32_t(Options->CapacityMode) + 1));
  if (added == 0 || IsDBServiceRunning(service.GetService().get())) return;
  // Reached only when a load really starts; if the service is still running, the pending state is
  // left as it was.
  SetRequestPending(false);
  for (TOVTable* table :
       {DataModule->RscUtilizationTable, DataModule->PerRscUtilizationTable, DataModule->RscUtilDataTable})
    table->Close();
  // Paired with the EndBusy in EndLoad, which the completion calls.
  StartBusy();
  StartDBService(service.GetService().get(), 0, [this](IOVDBService* done, int32_t, int32_t code, bool) {
    ResourceUtilizationServiceUpdate(done, code);
  });
}

// Loads one resource, group or site. Nothing is touched while an earlier detailed load runs or
// when the id is of another class.
void TOVResourcesUtilisationAnalysistForm::DetailledResourceUtilizationServiceRefresh(int32_t resourceID) {
  TTraceScope trace(*this, "DetailledResourceUtilizationServiceRefresh");
  if (!DataModule) return;
  TOVDBService& service = *DataModule->DetailledUtilzationService;
  if (IsDBServiceRunning(service.GetService().get()) || !IsRequestClass(resourceID)) return;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant::FromDate(HorizonStart));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(RoundedHorizonEnd()));
  service.GetArgument(2)->Set_Value(OleVariant(resourceID));
  service.GetArgument(3)->Set_Value(OleVariant(int32_t(Options->CapacityMode) + 1));
  // The threshold is multiplied before it is sent: an option of 2 goes out as 172800.
  service.GetArgument(4)->Set_Value(OleVariant(Options->LatenessThreshold * 86400));
  for (TOVTable* table : {DataModule->DetailledRscUtilTable, DataModule->DetailledRscUtilDataTable}) table->Close();
  StartBusy();
  StartDBService(service.GetService().get(), 0, [this](IOVDBService* done, int32_t, int32_t code, bool) {
    DetailledResourceUtilizationServiceUpdate(done, code);
  });
}

// Both services get this end, while the views are given HorizonEnd - 1. Without the international
// service the end is passed unrounded.
TDateTime TOVResourcesUtilisationAnalysistForm::RoundedHorizonEnd() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? TDateTime(intl->RoundUpToWholeDays(HorizonStart, HorizonEnd)) : HorizonEnd;
}

// ---- completions

void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationServiceUpdate(IOVDBService*, int32_t code) {
  TTraceScope trace(*this, "ResourceUtilizationServiceUpdate");
  if (!DataModule) return;
  if (code == 0) {
    // Must come before the copy, because LoadProgress reports only while ProgressCookie is
    // nonzero.
    CaptureProgressBar(ProgressCookie, false);
    DataModule->CopyGlobalResult(ResultOf(*DataModule->ResourceUtilizationService), LoadProgress());
    // The view is inactive while its horizon and group mode change, and is activated once all are
    // set.
    ResourceUtilizationView->SetActive(false);
    ResourceUtilizationView->SetHorizonStartDate(HorizonStart);
    // Dates count in days, so a horizon ending on 10 June gives the view 9 June as its last date.
    ResourceUtilizationView->SetHorizonEndDate(HorizonEnd - 1);
    ResourceUtilizationView->SetGroupMode(GroupMode);
    ResourceUtilizationView->SetActive(true);
    SetVerticalAxis(ResourceChart);
    ShowResourceChartLines();
  }
  // Runs for failed loads as well, so the transaction is rolled back and the busy state ended
  // whatever the code.
  EndLoad();
}

void TOVResourcesUtilisationAnalysistForm::DetailledResourceUtilizationServiceUpdate(IOVDBService*, int32_t code) {
  TTraceScope trace(*this, "DetailledResourceUtilizationServiceUpdate");
  if (!DataModule) return;
  if (code == 0) {
    CaptureProgressBar(ProgressCookie, false);
    bool seriesAdded = false;
    DataModule->CopyDetailedResult(ResultOf(*DataModule->DetailledUtilzationService), SelectedResourceID,
                                   LoadProgress(), seriesAdded);
    // CopyDetailedResult sets the flag, so reloading a resource whose series is already there does
    // not add its code to the caption again.
    if (seriesAdded) AddToCompoundAppletCaption(SelectedResourceCode);
    DetailedChartView->SetActive(false);
    DetailedChartView->SetHorizonStartDate(HorizonStart);
    DetailedChartView->SetHorizonEndDate(HorizonEnd - 1);
    DetailedChartView->SetGroupMode(GroupMode);
    TDataSet& series = *DataModule->RUSeriesMemoryDataset;
    // Takes the resource of the dataset's current record; with no series there is no record to
    // read and the selection stays unchanged.
    if (!series.IsEmpty()) DetailedChartView->SetSelectedRecord(series.FieldByName(QStringLiteral("ResourceID"))->AsInteger());
    ShowDetailedSeries();
    ShowDetailedChartLines();
    DetailedChartView->SetActive(true);
    SetVerticalAxis(DetailledChart);
  }
  EndLoad();
}

TOVResourcesUtilisationDataModule::TLoadProgress TOVResourcesUtilisationAnalysistForm::LoadProgress() {
  // The cookie is read at each call, not when the callback is made, so a call after EndLoad has
  // zeroed it does nothing.
  return [this](int percent, const QString& code) {
    if (ProgressCookie != 0) SetProgress(ProgressCookie, percent, Format(Message(SLoadResource), {code}));
  };
}

void TOVResourcesUtilisationAnalysistForm::EndLoad() {
  // The result objects never outlive one load.
  DataModule->ServiceTransaction->Rollback(false);
  // Zero when the load failed, since the bar is captured only on success.
  if (ProgressCookie != 0) {
    SetProgress(ProgressCookie, 100, QStringLiteral(" "));
    ReleaseProgressBar(ProgressCookie);
    ProgressCookie = 0;
  }
  EndBusy();
}

// ---- clearing

void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationClearData() {
  TTraceScope trace(*this, "ResourceUtilizationClearData");
  if (DataModule) DataModule->ClearData();
}

// Removes the points of the selected resource only, where ResourceUtilizationClearData clears the
// whole data module. DataModule must be set.
void TOVResourcesUtilisationAnalysistForm::DetailedUtilizationClearData() {
  TTraceScope trace(*this, "DetailedUtilizationClearData");
  DataModule->ClearPointsOf(SelectedResourceID);
}

int32_t TOVResourcesUtilisationAnalysistForm::LocateSeriesRecord(int32_t resourceID) {
  TTraceScope trace(*this, "LocateSeriesRecord");
  return DataModule->LocateSeriesRecord(resourceID);
}
